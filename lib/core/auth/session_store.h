#pragma once
// The session of this device: the device token in memory for the REST client
// and the socket URLs, persisted through `TokenStorage`. Start-up loads it
// before anything talks to the server; activation and pairing save it;
// logout clears it. The media headers (ApiConfig) always follow the token.
//
// The token in memory changes at once; the stored session changes one
// operation at a time, in the order they were asked for, so a logout that
// comes while a save is still writing leaves nothing behind, and of two
// saves the later one is what stays on disk.

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/auth/token_storage.h"
#include "core/runtime/task.h"

namespace zavilo {

// A home-screen panel that mirrors the session on phones (the status panel
// and the tasks panel). On the desktop the panels do nothing, but the
// session tells them at the same points.
class SessionPanel {
 public:
  virtual ~SessionPanel() = default;
  virtual void guardarSesion(const std::string& token) = 0;
  virtual void cerrarSesion() = 0;

  // A panel that does nothing.
  static SessionPanel& none();
};

class SessionStore {
 public:
  explicit SessionStore(std::unique_ptr<TokenStorage> storage, SessionPanel& estado = SessionPanel::none(),
                        SessionPanel& tareas = SessionPanel::none());

  const std::optional<std::string>& token() const { return token_; }
  // A stored empty token counts as logged out.
  bool isLoggedIn() const { return token_ && !token_->empty(); }

  // Reads the device token; tells the status panel of the session, or both
  // panels that there is none.
  Task<> load();
  // Stores the token, then the user id, then the user name when one is given
  // (an older one is kept otherwise), each write awaited in turn.
  Task<> save(std::string token, std::string userId, std::optional<std::string> username = std::nullopt);
  // Forgets the token at once, then removes every "zavilo_" setting and the
  // stored token.
  Task<> clear();

 private:
  // One stored operation at a time; the others wait for their turn.
  class Turn;
  Task<Turn> waitForTurn();
  void endTurn();

  std::unique_ptr<TokenStorage> storage_;
  bool busy_ = false;
  std::deque<Completion<>> waiting_;
  SessionPanel& estado_;
  SessionPanel& tareas_;
  std::optional<std::string> token_;
};

}  // namespace zavilo
