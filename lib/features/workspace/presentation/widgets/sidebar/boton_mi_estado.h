#pragma once
// The user's own status in the top bar of the phone and tablet chat list:
// the name of their availability beside their avatar ringed in its colour.
// It shows what it is given; the screen decides what a tap opens.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/widgets/user_avatar.h"

namespace zavilo {

struct DatosDeMiEstado {
  std::optional<std::string> estado;  // the availability's name; none: only the avatar
  OpcionesDeAvatar avatar;
  bool operator==(const DatosDeMiEstado& otro) const;
};

class BotonMiEstado : public Gtk::Button {
 public:
  static constexpr int kAnchoDelEstado = 96;
  explicit BotonMiEstado(std::function<void()> alTocar);
  // Puts the button's style rules on the screen, once (the button does it itself).
  static void instalarEstilo();

  // Shows `datos`; the same data again changes nothing on screen.
  void mostrar(const DatosDeMiEstado& datos);

 private:
  Gtk::Box fila_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label* estado_ = nullptr;
  UserAvatar* avatar_ = nullptr;
  std::optional<DatosDeMiEstado> mostrado_;
};

}  // namespace zavilo
