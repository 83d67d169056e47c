#include <libsecret/secret.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "core/auth/secret_store.h"
#include "core/runtime/main_loop.h"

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

// The look-up made ahead of the process's first: open while nobody has
// asked yet; its answer, once started, for the first who asks.
struct LookupAhead {
  std::mutex mutex;
  bool closed = false;
  std::optional<Task<std::optional<std::string>>> answer;

  static LookupAhead& instance() {
    static LookupAhead* unica = new LookupAhead();  // never destroyed: the thread may outlive main
    return *unica;
  }
};

// The device token read with a Secret Service connection of this thread's
// own; what the asynchronous look-up does, in the same calls.
std::optional<std::string> lookupOnThisThread() {
  // The connection's proxy delivers its signals to the main context of the
  // thread that made it, the main loop's when the thread has none of its own:
  // it gets one, which dies with it once what the connection left in it ran.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  const std::unique_ptr<GMainContext, void (*)(GMainContext*)> ownContext(context, [](GMainContext* own) {
    while (g_main_context_iteration(own, FALSE)) {
    }
    g_main_context_pop_thread_default(own);
    g_main_context_unref(own);
  });
  GError* error = nullptr;
  SecretService* service =
      secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (service == nullptr) std::rethrow_exception(failure(error));
  GHashTable* attributes = secret_attributes_build(deviceTokenSchema(), "key", kKey, nullptr);
  SecretValue* value = secret_service_lookup_sync(service, deviceTokenSchema(), attributes, nullptr, &error);
  g_hash_table_unref(attributes);
  g_object_unref(service);
  if (error) std::rethrow_exception(failure(error));
  std::optional<std::string> secret;
  if (value) {
    if (const gchar* text = secret_value_get_text(value)) secret = text;
    secret_value_unref(value);
  }
  return secret;
}

}  // namespace

void SecretServiceStore::lookUpAhead() {
  LookupAhead& ahead = LookupAhead::instance();
  Completion<std::optional<std::string>> done;
  {
    const std::lock_guard<std::mutex> lock(ahead.mutex);
    if (ahead.closed || ahead.answer) return;
    ahead.answer = done.task();
  }
  // The completion goes whole to the main loop, so nothing of the task is
  // released on this thread.
  try {
    auto secret = std::make_shared<std::optional<std::string>>(lookupOnThisThread());
    postToMainLoop([done = std::move(done), secret] { done.resolve(std::move(*secret)); });
  } catch (...) {
    postToMainLoop([done = std::move(done), error = std::current_exception()] { done.reject(error); });
  }
}

Task<std::optional<std::string>> SecretServiceStore::lookup() {
  std::optional<Task<std::optional<std::string>>> ahead;
  {
    LookupAhead& state = LookupAhead::instance();
    const std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.closed) {
      state.closed = true;
      ahead = std::move(state.answer);
    }
  }
  if (ahead) co_return co_await std::move(*ahead);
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
