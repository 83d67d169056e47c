#pragma once
// The start screen of a device without a session: the welcome screen, with
// the QR entry off phones.

#include "features/auth/presentation/piezas_de_ingreso.h"

namespace zavilo {

class AuthRepository;

class PantallaSinSesion : public Gtk::Bin {
 public:
  PantallaSinSesion(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio);
};

}  // namespace zavilo
