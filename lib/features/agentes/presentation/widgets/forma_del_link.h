#pragma once
// A claim link shown one of two ways: in a framed monospace box with its
// copy button, or as a QR code on white. A copy shows a check mark for 2 s
// counted from the first copy (on the given clock).

#include <functional>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/stack.h>

#include "core/runtime/clock.h"

namespace zavilo {

class FormaDelLink : public Gtk::Stack {
 public:
  // `prefijo` names the parts ("<prefijo>-url", "-copiar", "-qr"); `alCopiar`
  // runs after a copy the clipboard took.
  FormaDelLink(std::string claimUrl, int ladoQr, const std::string& prefijo, Clock& reloj,
               std::function<void()> alCopiar = {});

  void alternar();
  bool enQr() const { return get_visible_child_name() == "qr"; }
  bool copiado() const { return copiado_.isActive(); }

 private:
  void copiar();

  std::string claimUrl_;
  Clock& reloj_;
  std::function<void()> alCopiar_;
  Gtk::Button* copiar_ = nullptr;
  Timer copiado_;
};

}  // namespace zavilo
