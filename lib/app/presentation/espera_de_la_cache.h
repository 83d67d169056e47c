#pragma once
// The window's wait for the opening workspace's cache: it shows with the last
// known state, and a slow or locked cache never keeps it away.

#include "core/runtime/clock.h"
#include "engine/view.h"

namespace zavilo {

// The longest the window waits for the cache: past it, the workspace shows
// its loading state and the chats come in when the read ends.
inline constexpr Millis kEsperaDeLaCache{400};

// A hold on the window's showing, released at the end of the turn of
// `soltar()` or once `limite` has passed on `reloj`, whichever comes first.
class EsperaDeLaCache {
 public:
  EsperaDeLaCache(engine::View::ShowHold retencion, Clock& reloj, Millis limite = kEsperaDeLaCache);

  void soltar();
  bool retiene() const { return retencion_.held(); }

 private:
  engine::View::ShowHold retencion_;
  Timer limite_;
};

}  // namespace zavilo
