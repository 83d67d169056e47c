/*
 * Passes shared items to the single handler connected to a signal, where attaching a new handler
 * first disconnects the previous one.
 */
#include "core/desktop/share_receiver.h"

namespace zavilo {

ShareReceiver& ShareReceiver::instance() {
  static ShareReceiver receptor;
  return receptor;
}

ScopedConnection ShareReceiver::attach(Handler handler) {
  handler_.disconnect();
  handler_ = signal_.connect(std::move(handler));
  return ScopedConnection(handler_);
}

void ShareReceiver::recibir(const std::vector<SharedItem>& items) { signal_.emit(items); }

}  // namespace zavilo
