#pragma once
// Activation by invitation: checks the code with the server, then lets a new
// user complete a profile (or a returning user enter again) and claims the
// invitation; with the session stored the whole stack becomes the home page.

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "features/auth/presentation/piezas_de_ingreso.h"

#include <gtkmm/entry.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <optional>

namespace zavilo {

class AuthRepository;

class ActivationScreen : public Gtk::Bin {
 public:
  enum class Etapa { loading, invalid, form, submitting };

  ActivationScreen(AuthRepository& auth, std::string code, std::string deviceKind, ConstructorDeInicio inicio);
  ~ActivationScreen() override;

  Etapa etapa() const { return etapa_; }
  // Presses the activation button.
  void activar();

 private:
  Task<> validar();
  Task<> reclamar(std::optional<std::string> nombre, std::optional<std::string> usuario,
                  std::optional<std::string> telefono);
  void mostrarInvalida(const std::string& motivo);
  void mostrarFormulario(bool reingreso, const std::string& saludo);
  void ponerError(const std::optional<std::string>& error);
  void ponerEtapa(Etapa etapa);
  Gtk::Entry& campo(Gtk::Box& columna, const std::string& rotulo, const std::string& pista, const std::string& nombre,
                    const char* ayuda, const char* prefijo);

  AuthRepository& auth_;
  std::string code_;
  std::string deviceKind_;
  ConstructorDeInicio inicio_;
  Etapa etapa_ = Etapa::loading;
  bool reingreso_ = false;
  Gtk::Stack stack_;
  Gtk::Entry* nombre_ = nullptr;
  Gtk::Entry* usuario_ = nullptr;
  Gtk::Entry* telefono_ = nullptr;
  Gtk::Label* error_ = nullptr;
  Gtk::Button* boton_ = nullptr;
  Gtk::Label* etiquetaDelBoton_ = nullptr;
  Gtk::Spinner* enviando_ = nullptr;
  std::optional<std::string> nombreSugerido_;
  std::optional<std::string> usuarioSugerido_;
  Alive vida_;
};

}  // namespace zavilo
