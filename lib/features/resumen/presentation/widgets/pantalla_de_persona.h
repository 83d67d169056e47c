#pragma once
// The person screen: a person's avatar and status and the tasks the user
// shares with them, grouped by state. It loads the person's tasks once when
// it opens (and on "Reintentar") and follows the overview controller, whose
// later loads keep the list fresh.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/notifier.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

class MobileWorkspaceController;

class PersonScreen : public Gtk::Box {
 public:
  PersonScreen(AvailabilityPerson persona, MobileWorkspaceController& controller,
               std::function<void(const std::string&)> onOpenChat);
  ~PersonScreen() override;

  bool cargando() const { return cargando_; }

 private:
  Task<> cargar();
  void construir();

  AvailabilityPerson persona_;
  MobileWorkspaceController& controller_;
  std::function<void(const std::string&)> onOpenChat_;
  bool cargando_ = true;
  std::optional<std::string> error_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  Gtk::Box cuerpo_{Gtk::ORIENTATION_VERTICAL, 0};
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
};

// Pushes the person screen as a full page, on every layout.
void abrirPersona(const Gtk::Widget& contexto, MobileWorkspaceController& controller, const AvailabilityPerson& persona,
                  std::function<void(const std::string&)> onOpenChat);
// Opens it as a 760-wide dialog on the desktop layout, else as a page.
void openPerson(const Gtk::Widget& contexto, MobileWorkspaceController& controller, const AvailabilityPerson& persona,
                std::function<void(const std::string&)> onOpenChat);

}  // namespace zavilo
