#pragma once
// Persistence of the session: the device token, the user's id and user name.
// Keys are given without the "zavilo_" prefix that the stored names carry.

#include <memory>
#include <optional>
#include <string>

#include "core/auth/secret_store.h"
#include "core/runtime/task.h"

namespace zavilo {

class TokenStorage {
 public:
  virtual ~TokenStorage() = default;

  virtual Task<std::optional<std::string>> read(std::string key) = 0;
  virtual Task<> write(std::string key, std::string value) = 0;
  // Removes every stored setting whose name begins with "zavilo_" (the
  // session, and also the theme, the window placement...) and the device
  // token; other settings survive.
  virtual Task<> deleteAll() = 0;

  // The preferences store with the device token in the platform's secret store.
  static std::unique_ptr<TokenStorage> platform();
};

// Keeps every value in the process-wide preferences store under
// "zavilo_" + key, except the device token ("device_token"), which is a
// secret and goes to the secret store. A failed write throws.
class PrefsTokenStorage : public TokenStorage {
 public:
  explicit PrefsTokenStorage(std::unique_ptr<SecretStore> secret);

  Task<std::optional<std::string>> read(std::string key) override;
  Task<> write(std::string key, std::string value) override;
  Task<> deleteAll() override;

 private:
  std::unique_ptr<SecretStore> secret_;
};

}  // namespace zavilo
