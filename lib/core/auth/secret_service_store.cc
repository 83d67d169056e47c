#include <libsecret/secret.h>

#include <stdexcept>

#include "core/auth/secret_store.h"

namespace zavilo {
namespace {

const SecretSchema* deviceTokenSchema() {
  static const SecretSchema schema = {
      "com.zavilo.zavilo.DeviceToken",
      SECRET_SCHEMA_NONE,
      {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

constexpr const char* kKey = "device_token";

// The Secret Service's own wording of the failure: names services and
// collections, never the secret.
std::exception_ptr failure(GError* error) {
  std::string text = error ? error->message : "sin detalle";
  g_clear_error(&error);
  return std::make_exception_ptr(std::runtime_error("Servicio de secretos: " + text));
}

}  // namespace

Task<std::optional<std::string>> SecretServiceStore::lookup() {
  Completion<std::optional<std::string>> done;
  secret_password_lookup(
      deviceTokenSchema(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Completion<std::optional<std::string>>> done(
            static_cast<Completion<std::optional<std::string>>*>(data));
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_finish(result, &error);
        if (error) return done->reject(failure(error));
        std::optional<std::string> value;
        if (secret) value = secret;
        secret_password_free(secret);
        done->resolve(std::move(value));
      },
      new Completion<std::optional<std::string>>(done), "key", kKey, nullptr);
  co_return co_await done.task();
}

Task<> SecretServiceStore::store(std::string secret) {
  Completion<> done;
  secret_password_store(
      deviceTokenSchema(), SECRET_COLLECTION_DEFAULT, "Zavilo: token del dispositivo", secret.c_str(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Completion<>> done(static_cast<Completion<>*>(data));
        GError* error = nullptr;
        if (!secret_password_store_finish(result, &error)) return done->reject(failure(error));
        done->resolve();
      },
      new Completion<>(done), "key", kKey, nullptr);
  co_await done.task();
}

Task<> SecretServiceStore::clear() {
  Completion<> done;
  secret_password_clear(
      deviceTokenSchema(), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Completion<>> done(static_cast<Completion<>*>(data));
        GError* error = nullptr;
        secret_password_clear_finish(result, &error);  // false also when there was nothing to remove
        if (error) return done->reject(failure(error));
        done->resolve();
      },
      new Completion<>(done), "key", kKey, nullptr);
  co_await done.task();
}

}  // namespace zavilo
