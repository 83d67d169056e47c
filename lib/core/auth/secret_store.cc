/*
 * Joins two secret stores into one: the keyring is tried first, and its exceptions are caught and
 * logged instead of reaching the caller. What the keyring did then decides what happens to the
 * file. Exceptions from the file store are not caught here, so they do reach the caller.
 */
#include "core/auth/secret_store.h"

#include <glib.h>

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[auth] ";

}  // namespace

std::unique_ptr<SecretStore> SecretStore::platform() {
  std::filesystem::path file = std::filesystem::path(g_get_user_config_dir()) / "zavilo" / "device_token";
  return std::make_unique<KeyringWithFileFallback>(std::make_unique<SecretServiceStore>(),
                                                   std::make_unique<OwnerOnlyFileStore>(file));
}

KeyringWithFileFallback::KeyringWithFileFallback(std::unique_ptr<SecretStore> keyring,
                                                 std::unique_ptr<SecretStore> file)
    : keyring_(std::move(keyring)), file_(std::move(file)) {}

Task<std::optional<std::string>> KeyringWithFileFallback::lookup() {
  // The exception is carried out of the handler because C++ does not allow co_await inside a catch
  // block.
  std::exception_ptr keyringFailure;
  try {
    if (auto secret = co_await keyring_->lookup()) co_return secret;
  } catch (...) {
    keyringFailure = std::current_exception();
  }
  if (keyringFailure) debugLog(kTag, "sin servicio de secretos, se lee el archivo: " + describeError(keyringFailure));
  // Also reached, without a log line, when the keyring answers but holds nothing, so a token kept
  // in the file is still found.
  co_return co_await file_->lookup();
}

Task<> KeyringWithFileFallback::store(std::string secret) {
  std::exception_ptr keyringFailure;
  try {
    // Passed as a copy, since the file store below needs the value if this fails.
    co_await keyring_->store(secret);
  } catch (...) {
    keyringFailure = std::current_exception();
  }
  if (keyringFailure) {
    debugLog(kTag, "sin servicio de secretos, se guarda en el archivo: " + describeError(keyringFailure));
    co_await file_->store(std::move(secret));
  } else {
    co_await file_->clear();
  }
}

Task<> KeyringWithFileFallback::clear() {
  std::exception_ptr keyringFailure;
  try {
    co_await keyring_->clear();
  } catch (...) {
    keyringFailure = std::current_exception();
  }
  if (keyringFailure) debugLog(kTag, "sin servicio de secretos al borrar: " + describeError(keyringFailure));
  co_await file_->clear();
}

}  // namespace zavilo
