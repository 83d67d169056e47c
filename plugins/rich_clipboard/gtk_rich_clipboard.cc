/*
 * Sets and reads the clipboard's text and offers a PNG picture on it. The clipboard is looked up
 * through the engine context at each operation. Reading text suspends until GTK's callback
 * resolves a completion; a picture is instead kept in a heap copy and served whenever a program
 * asks for it.
 */
#include "plugins/rich_clipboard/rich_clipboard_plugin.h"

#include "plugins/engine_context/engine_context.h"
#include "plugins/rich_clipboard/rich_clipboard.h"

#include <gtk/gtk.h>

#include <memory>
#include <stdexcept>

namespace zavilo::plugins {
namespace {

constexpr const char* kPng = "image/png";

class GtkRichClipboard : public RichClipboard {
 public:
  explicit GtkRichClipboard(std::shared_ptr<EngineContext> context) : context_(std::move(context)) {}

  void setText(const std::string& text) override {
    // The length is in bytes, not characters: "ñ" in UTF-8 counts as 2.
    gtk_clipboard_set_text(clipboard(), text.c_str(), static_cast<gint>(text.size()));
  }

  Task<std::optional<std::string>> readText() override {
    using Espera = Completion<std::optional<std::string>>;
    Espera done;
    gtk_clipboard_request_text(
        clipboard(),
        [](GtkClipboard*, const gchar* text, gpointer pending) {
          // Takes over the heap copy made for this request and frees it when the callback ends.
          std::unique_ptr<Espera> done(static_cast<Espera*>(pending));
          done->resolve(text ? std::optional<std::string>(text) : std::nullopt);
        },
        new Espera(done));
    co_return co_await done.task();
  }

  void writeImage(const std::string& png) override {
    static const GtkTargetEntry targets[] = {{const_cast<gchar*>(kPng), 0, 0}};
    // GTK asks for the bytes only when someone pastes, long after the caller's string may be gone.
    // On success the copy belongs to the clipboard, whose clear callback deletes it once other
    // contents replace it.
    auto* copia = new std::string(png);
    const gboolean set = gtk_clipboard_set_with_data(
        clipboard(), targets, 1,
        [](GtkClipboard*, GtkSelectionData* data, guint, gpointer owned) {
          const auto* bytes = static_cast<const std::string*>(owned);
          // The 8 is the bits per unit, which marks the data as plain bytes.
          gtk_selection_data_set(data, gdk_atom_intern(kPng, FALSE), 8,
                                 reinterpret_cast<const guchar*>(bytes->data()), static_cast<gint>(bytes->size()));
        },
        [](GtkClipboard*, gpointer owned) { delete static_cast<std::string*>(owned); }, copia);
    if (!set) {
      // When GTK refuses the data it calls neither callback, so the copy has to be freed here.
      delete copia;
      throw std::runtime_error("el portapapeles no aceptó la imagen");
    }
  }

 private:
  GtkClipboard* clipboard() const {
    GtkClipboard* clipboard = gtk_clipboard_get_for_display(context_->display()->gobj(), GDK_SELECTION_CLIPBOARD);
    if (!clipboard) throw std::runtime_error("sin portapapeles");
    return clipboard;
  }

  std::shared_ptr<EngineContext> context_;
};

}  // namespace
}  // namespace zavilo::plugins

void rich_clipboard_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  zavilo::plugins::publishOverEngineContext<zavilo::plugins::GtkRichClipboard>(registrar);
}
