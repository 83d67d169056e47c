#pragma once
// The two steps of an external access around its creation: the dialog
// "Crear link de acceso" that asks for the chat's name, and the sheet
// "Link de acceso" that shows the created link to copy or scan.

#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// The dialog; answers the field's text when "Generar link" was pressed,
// none on "Cancelar" or dismissal.
Task<std::optional<std::string>> pedirNombreDeAcceso(Gtk::Widget& contexto);

// The sheet's content: title, explanation, the claim link as text with a
// copy button or as a QR code, and the line that switches between them. A
// copy shows a check mark for 2 s from the first copy (on `reloj`).
class HojaDeLinkGenerado : public Gtk::Box {
 public:
  explicit HojaDeLinkGenerado(const Json& link, Clock& reloj = Clock::system());
  bool copiado() const { return copiado_.isActive(); }

 private:
  void alternarQr();
  void copiar();
  // The toggle's bold accent text and the button's accessible name.
  void ponerTextoDeAlternar(const std::string& texto);

  std::string claimUrl_;
  Clock& reloj_;
  Gtk::Stack formas_;
  Gtk::Label* alternar_ = nullptr;
  Gtk::Button* copiar_ = nullptr;
  Timer copiado_;
};

// Opens the sheet for a link map as the server answered it; completes when
// it closes.
Task<> showGeneratedLinkSheet(Gtk::Widget& contexto, const Json& link);

}  // namespace zavilo
