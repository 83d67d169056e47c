#include "core/auth/session_store.h"

#include "core/config/api_config.h"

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

SessionStore::SessionStore(std::unique_ptr<TokenStorage> storage, SessionPanel& estado, SessionPanel& tareas)
    : storage_(std::move(storage)), estado_(estado), tareas_(tareas) {}

Task<> SessionStore::load() {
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
  co_await storage_->write("device_token", token);
  co_await storage_->write("user_id", std::move(userId));
  if (username) co_await storage_->write("username", std::move(*username));
  estado_.guardarSesion(token);
}

Task<> SessionStore::clear() {
  token_.reset();
  ApiConfig::setMediaToken(std::nullopt);
  co_await storage_->deleteAll();
  estado_.cerrarSesion();
  tareas_.cerrarSesion();
}

}  // namespace zavilo
