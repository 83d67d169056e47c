// The platform side of the clipboard: GtkClipboard for text and pictures, and
// the default download of a picture with the media headers.

#include <memory>
#include <stdexcept>

#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include "core/config/api_config.h"
#include "core/desktop/portapapeles.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {

namespace {

constexpr const char* kPng = "image/png";
// Picture formats asked of the clipboard, in order of preference.
constexpr const char* kFormatosDeImagen[] = {"image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"};

GtkClipboard* clipboard() {
  GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
  if (!clipboard) throw std::runtime_error("sin portapapeles");
  return clipboard;
}

Task<std::optional<std::string>> contenido(const char* formato) {
  Completion<std::optional<std::string>> done;
  gtk_clipboard_request_contents(
      clipboard(), gdk_atom_intern(formato, FALSE),
      [](GtkClipboard*, GtkSelectionData* data, gpointer pending) {
        std::unique_ptr<Completion<std::optional<std::string>>> done(
            static_cast<Completion<std::optional<std::string>>*>(pending));
        const int length = data ? gtk_selection_data_get_length(data) : -1;
        if (length <= 0) return done->resolve(std::optional<std::string>());
        const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(data));
        done->resolve(std::optional<std::string>(std::string(bytes, static_cast<std::size_t>(length))));
      },
      new Completion<std::optional<std::string>>(done));
  co_return co_await done.task();
}

// GtkClipboard behind `Portapapeles`.
class GtkPortapapeles : public Portapapeles {
 public:
  void setText(const std::string& text) override {
    gtk_clipboard_set_text(clipboard(), text.c_str(), static_cast<gint>(text.size()));
  }

  Task<std::optional<std::string>> readText() override {
    Completion<std::optional<std::string>> done;
    gtk_clipboard_request_text(
        clipboard(),
        [](GtkClipboard*, const gchar* text, gpointer pending) {
          std::unique_ptr<Completion<std::optional<std::string>>> done(
              static_cast<Completion<std::optional<std::string>>*>(pending));
          done->resolve(text ? std::optional<std::string>(text) : std::nullopt);
        },
        new Completion<std::optional<std::string>>(done));
    co_return co_await done.task();
  }

  Task<std::optional<std::string>> readImage() override {
    for (const char* formato : kFormatosDeImagen)
      if (auto bytes = co_await contenido(formato)) co_return bytes;
    co_return std::nullopt;
  }
};

void escribirPng(const std::string& png) {
  static const GtkTargetEntry targets[] = {{const_cast<gchar*>(kPng), 0, 0}};
  auto* copia = new std::string(png);
  const gboolean set = gtk_clipboard_set_with_data(
      clipboard(), targets, 1,
      [](GtkClipboard*, GtkSelectionData* data, guint, gpointer owned) {
        const auto* bytes = static_cast<const std::string*>(owned);
        gtk_selection_data_set(data, gdk_atom_intern(kPng, FALSE), 8,
                               reinterpret_cast<const guchar*>(bytes->data()), static_cast<gint>(bytes->size()));
      },
      [](GtkClipboard*, gpointer owned) { delete static_cast<std::string*>(owned); }, copia);
  if (!set) {
    delete copia;
    throw std::runtime_error("el portapapeles no aceptó la imagen");
  }
}

Task<std::optional<std::string>> bajarConCabeceras(std::string url) {
  GObjectPtr<SoupSession> session = adoptGObject(soup_session_new());
  GObjectPtr<SoupMessage> message = adoptGObject(soup_message_new(SOUP_METHOD_GET, url.c_str()));
  if (!message) throw std::runtime_error("dirección inválida");
  for (const auto& [name, value] : ApiConfig::mediaHeaders())
    soup_message_headers_replace(soup_message_get_request_headers(message.get()), name.c_str(), value.c_str());
  Completion<std::string> done;
  soup_session_send_and_read_async(
      session.get(), message.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer pending) {
        std::unique_ptr<Completion<std::string>> done(static_cast<Completion<std::string>*>(pending));
        GError* error = nullptr;
        GBytes* body = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
        if (!body) {
          done->reject(std::make_exception_ptr(std::runtime_error(error->message)));
          g_error_free(error);
          return;
        }
        gsize size = 0;
        const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
        done->resolve(std::string(data ? data : "", size));
        g_bytes_unref(body);
      },
      new Completion<std::string>(done));
  std::string body = co_await done.task();
  if (soup_message_get_status(message.get()) != SOUP_STATUS_OK) co_return std::nullopt;
  co_return body;
}

}  // namespace

Portapapeles& portapapelesDelSistema() {
  static GtkPortapapeles sistema;
  return sistema;
}

BajarImagen& bajarImagen() {
  static BajarImagen bajar = bajarConCabeceras;
  return bajar;
}

EscribirImagen& escribirImagen() {
  static EscribirImagen escribir = escribirPng;
  return escribir;
}

}  // namespace zavilo
