// The platform side of the clipboard: the clipboard plugins of the runner
// for text and pictures, and the default download of a picture with the
// media headers.

#include <memory>
#include <stdexcept>

#include <libsoup/soup.h>

#include "core/config/api_config.h"
#include "core/desktop/plugins_del_proceso.h"
#include "core/desktop/portapapeles.h"
#include "core/runtime/gobject_ptr.h"
#include "plugins/pasteboard_image/pasteboard_image.h"
#include "plugins/rich_clipboard/rich_clipboard.h"

namespace zavilo {

namespace {

// Looks the plugin up again on each call and turns a missing one into an exception, so the callers
// below can use the result without testing it for null.
template <class Plugin>
std::shared_ptr<Plugin> requerido(engine::PluginKind kind) {
  auto plugin = pluginDe<Plugin>(kind);
  if (!plugin) throw std::runtime_error("sin portapapeles: falta el plugin " + std::string(engine::registrarName(kind)));
  return plugin;
}

std::shared_ptr<plugins::RichClipboard> portapapelesRico() {
  return requerido<plugins::RichClipboard>(engine::PluginKind::RichClipboard);
}

// The rich-clipboard plugin for text, the pasteboard-image plugin for pictures.
class PortapapelesDeLosPlugins : public Portapapeles {
 public:
  void setText(const std::string& text) override { portapapelesRico()->setText(text); }
  Task<std::optional<std::string>> readText() override { return portapapelesRico()->readText(); }
  Task<std::optional<std::string>> readImage() override {
    return requerido<plugins::PasteboardImage>(engine::PluginKind::PasteboardImage)->readImage();
  }
};

// Pictures are written through the rich-clipboard plugin, although `readImage` above takes them
// from the pasteboard-image plugin.
void escribirPng(const std::string& png) { portapapelesRico()->writeImage(png); }

// Wraps libsoup's callback in a coroutine. `url` is taken by value so that it lives in the
// coroutine frame and not with the caller.
Task<std::optional<std::string>> bajarConCabeceras(std::string url) {
  GObjectPtr<SoupSession> session = adoptGObject(soup_session_new());
  GObjectPtr<SoupMessage> message = adoptGObject(soup_message_new(SOUP_METHOD_GET, url.c_str()));
  // libsoup returns null for an address it cannot parse, so this is checked before the headers are
  // set.
  if (!message) throw std::runtime_error("dirección inválida");
  for (const auto& [name, value] : ApiConfig::mediaHeaders())
    soup_message_headers_replace(soup_message_get_request_headers(message.get()), name.c_str(), value.c_str());
  Completion<std::string> done;
  soup_session_send_and_read_async(
      session.get(), message.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer pending) {
        // Takes back ownership of the heap copy made at the end of this call, so it is freed on
        // both the failure and the success path.
        std::unique_ptr<Completion<std::string>> done(static_cast<Completion<std::string>*>(pending));
        GError* error = nullptr;
        GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
        if (!body) {
          // The message is copied into the exception before the GError that owns it is freed.
          done->reject(std::make_exception_ptr(std::runtime_error(error->message)));
          g_error_free(error);
          return;
        }
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
        // GLib may give a null pointer for an empty body; the empty literal with size 0 then makes
        // an empty string.
        done->resolve(std::string(data ? data : "", size));
        g_bytes_unref(body);
      },
      new Completion<std::string>(done));
  // A transport failure is thrown here, while the session and the message stay alive in the
  // suspended frame.
  std::string body = co_await done.task();
  // The status is looked at after the whole body has arrived: a 404 page is dropped and gives
  // none, unlike a failed connection, which throws.
  if (soup_message_get_status(message.get()) != SOUP_STATUS_OK) co_return std::nullopt;
  co_return body;
}

}  // namespace

Portapapeles& portapapelesDelSistema() {
  static PortapapelesDeLosPlugins sistema;
  return sistema;
}

// Returns a reference to one static object, so assigning to it changes the download for later
// callers too.
BajarImagen& bajarImagen() {
  static BajarImagen bajar = bajarConCabeceras;
  return bajar;
}

EscribirImagen& escribirImagen() {
  static EscribirImagen escribir = escribirPng;
  return escribir;
}

}  // namespace zavilo
