#pragma once
// What the application's own emoji picker needs of the platform: its table of
// emoji. The runner publishes GTK's table under "emoji_picker".

#include "engine/plugin_registry.h"

#include <string_view>

namespace zavilo::plugins {

class EmojiPicker : public engine::Plugin {
 public:
  // The encoded table as GTK ships it (a serialized GVariant of type
  // "a(ausasu)"), valid for the plugin's life; empty when there is none.
  virtual std::string_view emojiTable() const = 0;
};

}  // namespace zavilo::plugins
