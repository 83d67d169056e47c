#pragma once
// A change notifier for one aspect of the workspace (typing, receipts, the
// messages of a chat, ...), keyed by the chat or person it concerns, so a
// screen rebuilds only where that key shows.

#include <optional>
#include <string>

#include "core/runtime/notifier.h"

namespace zavilo {

class AvisoFino : public Notifier {
 public:
  // Notifies about `clave`; no key concerns everyone. Nothing after dispose.
  void avisar(std::optional<std::string> clave = std::nullopt) {
    if (cerrado_) return;
    clave_ = std::move(clave);
    notifyListeners();
  }

  // Whether the last notification concerns `clave`.
  bool afectaA(const std::string& clave) const { return !clave_ || *clave_ == clave; }
  // Whether the last notification was for everyone (no key).
  bool paraTodos() const { return !clave_; }

  void dispose() { cerrado_ = true; }

 private:
  std::optional<std::string> clave_;
  bool cerrado_ = false;
};

}  // namespace zavilo
