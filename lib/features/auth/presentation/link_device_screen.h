#pragma once
// Linking this device by QR code: asks the server for a pairing, shows its
// token as a QR code, renews it before it expires and waits on the pairing
// socket until the phone confirms; then the whole stack becomes the home page.

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/auth/presentation/piezas_de_ingreso.h"

#include <memory>
#include <optional>

namespace zavilo {

class AuthRepository;
class PairingWaiter;

class LinkDeviceScreen : public Gtk::Bin {
 public:
  LinkDeviceScreen(AuthRepository& auth, std::string deviceKind, ConstructorDeInicio inicio,
                   std::function<void()> tengoInvitacion, Clock& reloj = Clock::system());
  ~LinkDeviceScreen() override;

  const std::optional<std::string>& token() const { return token_; }
  const std::optional<std::string>& error() const { return error_; }
  bool renovacionArmada() const { return renovacion_.isActive(); }
  // Starts a new pairing, closing the previous socket first ("Reintentar").
  void reintentar();

 private:
  Task<> iniciarVinculacion();
  void mostrarAreaQr();

  AuthRepository& auth_;
  std::string deviceKind_;
  ConstructorDeInicio inicio_;
  Clock& reloj_;
  std::optional<std::string> token_;
  std::optional<std::string> error_;
  std::unique_ptr<PairingWaiter> espera_;
  Timer renovacion_;
  Gtk::Box* areaQr_ = nullptr;
  Gtk::Box* areaError_ = nullptr;
  Gtk::Label* textoDeError_ = nullptr;
  Alive vida_;
};

}  // namespace zavilo
