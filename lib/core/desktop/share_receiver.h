#pragma once
// The receiver of items other applications share with this one. The screen
// that takes them registers one handler; registering another replaces it.
// This desktop build has no system share source: nothing outside the
// application hands items over, so the handler is only reached through
// `recibir`.

#include <functional>
#include <vector>

#include <sigc++/sigc++.h>

#include "core/runtime/notifier.h"
#include "features/workspace/presentation/selectores/compartido.h"

namespace zavilo {

class ShareReceiver {
 public:
  using Handler = std::function<void(const std::vector<SharedItem>&)>;

  static ShareReceiver& instance();

  // Registers `handler` until the connection goes (detach).
  [[nodiscard]] ScopedConnection attach(Handler handler);
  // Hands items to the registered handler; nothing without one.
  void recibir(const std::vector<SharedItem>& items);

 private:
  sigc::signal<void(const std::vector<SharedItem>&)> signal_;
  sigc::connection handler_;
};

}  // namespace zavilo
