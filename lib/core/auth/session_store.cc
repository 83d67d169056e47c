/*
 * Keeps the session token in memory and in storage, running one storage operation at a time. save
 * and clear change the token before they queue, while load sets it after its read. Each operation
 * holds a Turn while it works, and the Turn's destructor passes the turn to the oldest waiter
 * through the main loop. The panels are told last, once the storage work has succeeded.
 */
#include "core/auth/session_store.h"

#include "core/config/api_config.h"
#include "core/runtime/main_loop.h"

namespace zavilo {
namespace {

class NoPanel : public SessionPanel {
 public:
  void guardarSesion(const std::string&) override {}
  void cerrarSesion() override {}
};

}  // namespace

SessionPanel& SessionPanel::none() {
  static NoPanel panel;
  return panel;
}

// Holds the turn for as long as it lives.
class SessionStore::Turn {
 public:
  explicit Turn(SessionStore* owner) : owner_(owner) {}
  // The moved-from Turn loses its owner, so the turn is ended once, by the object that finally
  // holds it.
  Turn(Turn&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
  Turn& operator=(Turn&&) = delete;
  ~Turn() {
    if (owner_) owner_->endTurn();
  }

 private:
  SessionStore* owner_;
};

Task<SessionStore::Turn> SessionStore::waitForTurn() {
  if (busy_) {
    Completion<> turn;
    waiting_.push_back(turn);
    co_await turn.task();
  }
  busy_ = true;
  co_return Turn(this);
}

void SessionStore::endTurn() {
  busy_ = false;
  if (waiting_.empty()) return;
  Completion<> next = waiting_.front();
  waiting_.pop_front();
  // Stays busy until the woken waiter resumes, so an operation arriving in between queues behind
  // it.
  busy_ = true;
  // The next operation starts on the next turn of the loop, not inside the
  // end of this one.
  postToMainLoop([next] { next.resolve(); });
}

SessionStore::SessionStore(std::unique_ptr<TokenStorage> storage, SessionPanel& estado, SessionPanel& tareas)
    : storage_(std::move(storage)), estado_(estado), tareas_(tareas) {}

Task<> SessionStore::load() {
  Turn turn = co_await waitForTurn();
  token_ = co_await storage_->read("device_token");
  ApiConfig::setMediaToken(token_);
  if (isLoggedIn()) {
    estado_.guardarSesion(*token_);
  } else {
    estado_.cerrarSesion();
    tareas_.cerrarSesion();
  }
}

Task<> SessionStore::save(std::string token, std::string userId, std::optional<std::string> username) {
  token_ = token;
  ApiConfig::setMediaToken(token_);
  // A write that throws still destroys this local, which gives the turn back; estado_ is then not
  // told.
  Turn turn = co_await waitForTurn();
  co_await storage_->write("device_token", token);
  co_await storage_->write("user_id", std::move(userId));
  if (username) co_await storage_->write("username", std::move(*username));
  estado_.guardarSesion(token);
}

Task<> SessionStore::clear() {
  token_.reset();
  ApiConfig::setMediaToken(std::nullopt);
  Turn turn = co_await waitForTurn();
  co_await storage_->deleteAll();
  estado_.cerrarSesion();
  tareas_.cerrarSesion();
}

}  // namespace zavilo
