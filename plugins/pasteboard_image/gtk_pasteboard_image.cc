/*
 * Reads a picture from the clipboard by requesting one format after another until one yields
 * bytes. GTK answers each request through a callback, which a completion on the heap ties to the
 * waiting coroutine, so the main loop must run meanwhile.
 */
#include "plugins/pasteboard_image/pasteboard_image_plugin.h"

#include "plugins/engine_context/engine_context.h"
#include "plugins/pasteboard_image/pasteboard_image.h"

#include <gtk/gtk.h>

#include <memory>

namespace zavilo::plugins {
namespace {

// Picture formats asked of the clipboard, in order of preference.
constexpr const char* kFormatos[] = {"image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"};

class GtkPasteboardImage : public PasteboardImage {
 public:
  explicit GtkPasteboardImage(std::shared_ptr<EngineContext> context) : context_(std::move(context)) {}

  Task<std::optional<std::string>> readImage() override {
    // A clipboard holding only a GIF costs two empty answers before the third request succeeds.
    for (const char* formato : kFormatos)
      if (auto bytes = co_await contenido(formato)) co_return bytes;
    co_return std::nullopt;
  }

 private:
  Task<std::optional<std::string>> contenido(const char* formato) {
    using Espera = Completion<std::optional<std::string>>;
    Espera done;
    gtk_clipboard_request_contents(
        gtk_clipboard_get_for_display(context_->display()->gobj(), GDK_SELECTION_CLIPBOARD),
        gdk_atom_intern(formato, FALSE),
        [](GtkClipboard*, GtkSelectionData* data, gpointer pending) {
          // Takes over the heap copy made for this request, so it is freed on both ways out.
          std::unique_ptr<Espera> done(static_cast<Espera*>(pending));
          // A failed conversion has a negative length; that and zero bytes both count as no
          // picture.
          const int length = data ? gtk_selection_data_get_length(data) : -1;
          if (length <= 0) return done->resolve(std::optional<std::string>());
          const auto* bytes = reinterpret_cast<const char*>(gtk_selection_data_get_data(data));
          // Copied because the selection data is GTK's and lasts only for the callback.
          done->resolve(std::optional<std::string>(std::string(bytes, static_cast<std::size_t>(length))));
        },
        new Espera(done));
    co_return co_await done.task();
  }

  std::shared_ptr<EngineContext> context_;
};

}  // namespace
}  // namespace zavilo::plugins

void pasteboard_image_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  zavilo::plugins::publishOverEngineContext<zavilo::plugins::GtkPasteboardImage>(registrar);
}
