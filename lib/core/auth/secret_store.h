#pragma once
// Where the device token is kept. It is a credential, so it lives in the
// desktop's Secret Service (libsecret); where no Secret Service answers, in a
// file that only its owner may read, in the user's config directory.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/runtime/task.h"

namespace zavilo {

// One secret value: read, replaced, removed. Failures throw.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual Task<std::optional<std::string>> lookup() = 0;
  virtual Task<> store(std::string secret) = 0;
  virtual Task<> clear() = 0;

  // The keyring with its file fallback in "$XDG_CONFIG_HOME/zavilo/device_token".
  static std::unique_ptr<SecretStore> platform();
};

// The Secret Service's item for the device token. Every operation fails when
// no Secret Service answers on the session bus.
class SecretServiceStore : public SecretStore {
 public:
  // Starts looking the device token up on the calling thread, which it
  // blocks for the look-up's round trips: meant for a thread that is not the
  // main one, while the main thread starts GTK. The process's first `lookup`
  // of any store then takes its answer (on the main loop, at once or once it
  // comes) instead of asking again; a first `lookup` that came before it
  // leaves it nothing to do. It opens a Secret Service connection of its own
  // on a main context of its own and drops both, so the main thread's later
  // operations share nothing with this thread but the answer, handed over
  // through the main loop.
  static void lookUpAhead();

  Task<std::optional<std::string>> lookup() override;
  Task<> store(std::string secret) override;
  Task<> clear() override;
};

// A file readable and writable by its owner only (0600, in a 0700
// directory), replaced whole through a temporary file and a rename.
class OwnerOnlyFileStore : public SecretStore {
 public:
  explicit OwnerOnlyFileStore(std::filesystem::path file);
  Task<std::optional<std::string>> lookup() override;
  Task<> store(std::string secret) override;
  Task<> clear() override;

 private:
  std::filesystem::path file_;
};

// The keyring first, the file when the keyring fails. Storing in the keyring
// removes a file left from a time without one; clearing removes both.
class KeyringWithFileFallback : public SecretStore {
 public:
  KeyringWithFileFallback(std::unique_ptr<SecretStore> keyring, std::unique_ptr<SecretStore> file);
  Task<std::optional<std::string>> lookup() override;
  Task<> store(std::string secret) override;
  Task<> clear() override;

 private:
  std::unique_ptr<SecretStore> keyring_;
  std::unique_ptr<SecretStore> file_;
};

}  // namespace zavilo
