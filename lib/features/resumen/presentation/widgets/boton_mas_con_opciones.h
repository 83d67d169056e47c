#pragma once
// The floating "+" of the phone's personal board and its menu: a tap asks
// its owner for a menu and opens it as a layer of the navigator, over a
// dimmed screen, with the options rising above the button one after the
// other while the "+" turns into "×"; a tap on the button, on the veil,
// Esc, back or a choice closes it (the farthest option leaves first), and a
// tap while it closes opens it again. The button fades and grows in when it
// first shows and at every change of its reappear source. Every animation
// runs on frames (a test hands in its own) and jumps to its end when the
// desktop asks for no animations.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/theme/cuadros.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/boton_accesible.h"
#include "features/resumen/domain/boton_mas.h"

namespace zavilo {

class Navegador;

// An option as the menu draws it.
struct OpcionMostrada {
  std::string clave;
  std::string icono;
  std::string titulo;
  std::string subtitulo;
};

// A menu as the button opens it: options by position.
struct MenuMostrado {
  std::vector<OpcionMostrada> opciones;
  std::function<void(std::size_t)> elegir;
  std::optional<std::string> rotulo;
};

template <typename T>
MenuMostrado mostrado(MenuDelBotonMas<T> menu) {
  MenuMostrado m;
  std::vector<T> valores;
  for (auto& opcion : menu.opciones) {
    m.opciones.push_back({opcion.clave, opcion.icono, opcion.titulo, opcion.subtitulo});
    valores.push_back(std::move(opcion.valor));
  }
  m.elegir = [valores = std::move(valores), elegir = std::move(menu.elegir)](std::size_t i) {
    if (i < valores.size() && elegir) elegir(valores[i]);
  };
  m.rotulo = std::move(menu.rotulo);
  return m;
}

class BotonMasConOpciones : public ZonaActivable {
 public:
  static constexpr int kLado = 56;

  struct Opciones {
    // Asked at every tap while no menu shows; none opens nothing.
    std::function<std::optional<MenuMostrado>()> alTocar;
    std::string clave = "mi-tablero-nueva-tarea";
    std::string claveCerrar = "mi-tablero-nueva-tarea-cerrar";
    std::string claveMenu = "mi-tablero-menu-nueva-tarea";
    std::string etiqueta = "Nueva tarea";
    // Every change replays the entrance; may be null.
    Notifier* reaparecer = nullptr;
  };

  // `cuadros` gives the frames; none uses the window's frame clock.
  explicit BotonMasConOpciones(Opciones opciones, std::unique_ptr<Cuadros> cuadros = nullptr);
  ~BotonMasConOpciones() override;

  // What a tap does: opens, closes, or opens again a closing menu.
  void tocar();
  // Closes the menu when it is opening or open.
  void cerrar();
  const MenuDelBoton& menu() const { return menu_; }
  const EntradaDelBoton& entrada() const { return entrada_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_map() override;
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;

 private:
  class CapaDelMenu;

  void abrir(MenuMostrado menu);
  void elegir(std::size_t indice);
  void alCuadro(std::int64_t ms);
  void seguirCuadros();
  void terminarCierre();
  void rotular();
  void reaparecer();

  Opciones opciones_;
  std::unique_ptr<Cuadros> cuadros_;
  Timer cuadro_;
  MenuDelBoton menu_;
  EntradaDelBoton entrada_;
  Progreso presion_{90, 90};  // the button held down: 0.9 of its size
  std::optional<MenuMostrado> mostrado_;
  CapaDelMenu* capa_ = nullptr;
  Navegador* navegador_ = nullptr;
  AliveToken navegadorVivo_;
  ScopedConnection escuchaDeReaparecer_;
  Alive vida_;
};

// Draws the round button at (0, 0, lado, lado) with its "+" turned by `giro`
// (0 to about 1, times 45°) and its fill blended toward the ink by it.
void pintarBotonMas(const Cairo::RefPtr<Cairo::Context>& cr, double lado, double giro, Argb primario, Argb tinta,
                    Argb sobrePrimario);

}  // namespace zavilo
