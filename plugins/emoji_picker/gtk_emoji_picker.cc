#include "plugins/emoji_picker/emoji_picker_plugin.h"

#include "plugins/emoji_picker/emoji_picker.h"

#include <gio/gio.h>

namespace zavilo::plugins {
namespace {

constexpr const char* kTablaDeGtk = "/org/gtk/libgtk/emoji/en.data";

// GTK's own table, among the resources GTK registers when it starts.
class GtkEmojiPicker : public EmojiPicker {
 public:
  ~GtkEmojiPicker() override {
    if (tabla_ != nullptr) g_bytes_unref(tabla_);
  }

  std::string_view emojiTable() const override {
    // Looked up again until found: GTK may not have started when this is built.
    if (tabla_ == nullptr) tabla_ = g_resources_lookup_data(kTablaDeGtk, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    if (tabla_ == nullptr) return {};
    gsize largo = 0;
    const auto* datos = static_cast<const char*>(g_bytes_get_data(tabla_, &largo));
    return {datos, largo};
  }

 private:
  mutable GBytes* tabla_ = nullptr;
};

}  // namespace
}  // namespace zavilo::plugins

void emoji_picker_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GtkEmojiPicker>());
}
