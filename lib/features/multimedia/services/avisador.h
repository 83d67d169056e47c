#pragma once
// What the media services need of the toasts: show one (an id comes back)
// and hide it again. The screens' toaster implements it; tests record.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zavilo {

// One toast as the media services describe it.
struct Aviso {
  enum class Icono { ninguno, descarga, descargaLista };

  std::string titulo;
  std::string descripcion;
  Icono icono = Icono::ninguno;
  bool esError = false;
  std::string accion;                // the action's label; empty: none
  std::function<void()> alActuar;    // runs when the action is chosen
  std::optional<std::chrono::milliseconds> duracion;  // none: the toaster's default
};

class Avisador {
 public:
  virtual ~Avisador() = default;
  virtual int mostrar(Aviso aviso) = 0;
  virtual void ocultar(int id) = 0;
};

}  // namespace zavilo
