#pragma once
// The start screen of a device without a session: the welcome screen, with
// the QR entry off phones.

#include "core/runtime/clock.h"
#include "features/auth/presentation/piezas_de_ingreso.h"

namespace zavilo {

class AuthRepository;

class PantallaSinSesion : public Gtk::Bin {
 public:
  // `reloj` times the renewals of the linking screen's code.
  PantallaSinSesion(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio,
                    Clock& reloj = Clock::system());
};

}  // namespace zavilo
