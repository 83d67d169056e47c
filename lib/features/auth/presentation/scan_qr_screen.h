#pragma once
// The phone side of device linking. This build has no camera scanner, so the
// screen shows the no-camera notice; it is compiled in and never routed to
// on the desktop.

#include <gtkmm/box.h>

namespace zavilo {

class AuthRepository;

// Why the camera preview cannot be shown.
enum class FalloDeCamara { sinPermiso, sinCamara, otro };

// Shown in place of the preview when the camera cannot be used.
class LectorQrError : public Gtk::Box {
 public:
  explicit LectorQrError(FalloDeCamara fallo);
};

class ScanQrScreen : public Gtk::Box {
 public:
  // The repository confirms a scanned pairing on builds that can scan.
  explicit ScanQrScreen(AuthRepository& auth);
};

}  // namespace zavilo
