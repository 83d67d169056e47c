#pragma once
// The status editor: creates a custom availability status or edits one,
// with its name, a live preview, colour swatches, the colour wheel, a
// brightness slider and the "#RRGGBB" code. It follows the overview
// controller (saving, errors) and closes itself once the save held.

#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/resumen/domain/editor_de_estado.h"

namespace zavilo {

class ColorWheel;
class MobileWorkspaceController;
class UserAvatar;

class CreateStatus : public Gtk::Box {
 public:
  // Edits `opcion` when given, else creates a new status.
  CreateStatus(MobileWorkspaceController& controller, std::optional<AvailabilityOption> opcion);
  ~CreateStatus() override;

 private:
  Gtk::Widget& construirCuerpo();
  Gtk::Widget& muestras();
  // The first time the screen has its theme: the starting colour.
  void ponerColorInicial();
  void setHsv(const Hsv& color);
  void onHexChanged();
  // Shows what depends on the name, the colour and the controller.
  void refrescar();
  Task<> guardar();

  MobileWorkspaceController& controller_;
  std::optional<AvailabilityOption> opcion_;
  std::optional<ColorDelEstado> color_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  bool escribiendoCodigo_ = false;
  bool validado_ = false;  // the form shows its messages after a save was tried

  Gtk::Entry nombre_;
  Gtk::Label errorDeNombre_;
  Gtk::Box muestra_{Gtk::ORIENTATION_HORIZONTAL, 12};
  UserAvatar* avatar_ = nullptr;
  Gtk::Label miNombre_;
  Gtk::Label nombreEnMuestra_;
  ColorWheel* rueda_ = nullptr;
  Gtk::Scale brillo_;
  Gtk::Entry codigo_;
  Gtk::Label errorDeCodigo_;
  Gtk::Label error_;
  Gtk::Button guardar_;
  ScopedConnection escucha_;
};

// Opens the editor over whatever is open (the picker stays under it): the
// overview's detail dialog on the desktop layout, else a layer that fills
// the window, as a page would but above the picker's sheet.
void abrirEditorDeEstado(const Gtk::Widget& contexto, MobileWorkspaceController& controller,
                         std::optional<AvailabilityOption> opcion);

}  // namespace zavilo
