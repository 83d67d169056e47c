/*
 * Routes session values by key: device_token goes to the secret store, and other keys go to the
 * preferences under a prefixed name, so user_id becomes zavilo_user_id. read and write make the
 * same comparison, which keeps the token out of the preferences. deleteAll empties both places.
 */
#include "core/auth/token_storage.h"

#include <stdexcept>

#include "core/preferences/preferences.h"

namespace zavilo {
namespace {

constexpr std::string_view kPrefix = "zavilo_";
constexpr std::string_view kDeviceToken = "device_token";

std::string storedName(std::string_view key) { return std::string(kPrefix) + std::string(key); }

[[noreturn]] void preferencesFailed() { throw std::runtime_error("No se pudieron guardar los ajustes"); }

}  // namespace

std::unique_ptr<TokenStorage> TokenStorage::platform() {
  return std::make_unique<PrefsTokenStorage>(SecretStore::platform());
}

PrefsTokenStorage::PrefsTokenStorage(std::unique_ptr<SecretStore> secret) : secret_(std::move(secret)) {}

Task<std::optional<std::string>> PrefsTokenStorage::read(std::string key) {
  if (key == kDeviceToken) co_return co_await secret_->lookup();
  co_return Preferences::instance().getString(storedName(key));
}

Task<> PrefsTokenStorage::write(std::string key, std::string value) {
  if (key == kDeviceToken) {
    co_await secret_->store(std::move(value));
    co_return;
  }
  // A false result becomes an exception, so callers see failures the same way from both stores.
  if (!Preferences::instance().setString(storedName(key), value)) preferencesFailed();
}

Task<> PrefsTokenStorage::deleteAll() {
  Preferences& preferences = Preferences::instance();
  bool allRemoved = true;
  for (const std::string& name : preferences.keys()) {
    // A failed removal is only noted, so the remaining settings and the secret are still attempted
    // before the throw.
    if (name.starts_with(kPrefix) && !preferences.remove(name)) allRemoved = false;
  }
  co_await secret_->clear();
  if (!allRemoved) preferencesFailed();
}

}  // namespace zavilo
