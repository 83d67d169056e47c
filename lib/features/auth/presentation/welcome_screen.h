#pragma once
// The first screen of a device without a session: paste the invitation link
// or code and continue to its activation, or (off phones) link this device
// by QR code from a phone that already has the account open.

#include "features/auth/presentation/piezas_de_ingreso.h"

#include <gtkmm/entry.h>

namespace zavilo {

class AuthRepository;

class WelcomeScreen : public Gtk::Bin {
 public:
  // No QR button when `entrarConQr` is empty.
  WelcomeScreen(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio,
                std::function<void()> entrarConQr);

 private:
  void continuar();

  AuthRepository& auth_;
  std::string deviceKind_;
  ConstructorDeInicio inicio_;
  Gtk::Entry* campo_ = nullptr;
};

}  // namespace zavilo
