#pragma once
// Whether the desktop prefers dark: the desktop portal's "color-scheme"
// setting, followed live, with the GNOME interface setting as the fallback
// where no portal answers. Asks asynchronously; false until an answer comes.

#include <memory>
#include <optional>
#include <string_view>

#include "core/runtime/notifier.h"

namespace zavilo {

// The portal's value: 1 prefers dark; 0 (no preference) and 2 prefer light.
bool oscuroSegunPortal(std::uint32_t colorScheme);
// The GNOME value: "prefer-dark" is dark.
bool oscuroSegunGnome(std::string_view colorScheme);

class PreferenciaOscuraDelSistema : public ValueNotifier<bool> {
 public:
  PreferenciaOscuraDelSistema();
  ~PreferenciaOscuraDelSistema() override;

  // Starts asking the session bus; a second call does nothing.
  void iniciar();

 private:
  struct Estado;
  std::shared_ptr<Estado> estado_;
};

}  // namespace zavilo
