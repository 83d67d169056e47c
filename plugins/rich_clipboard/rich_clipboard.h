#pragma once
// The clipboard's text and the pictures the application copies. The runner
// publishes the GTK clipboard's under "rich_clipboard". Drops of files on a
// widget stay with the widget (GTK drag and drop), as GTK delivers them there.

#include "core/runtime/task.h"
#include "engine/plugin_registry.h"

#include <optional>
#include <string>

namespace zavilo::plugins {

// Calls that change the clipboard throw when the clipboard refuses them.
class RichClipboard : public engine::Plugin {
 public:
  virtual void setText(const std::string& text) = 0;
  // The plain text on the clipboard, none when it holds none.
  virtual Task<std::optional<std::string>> readText() = 0;
  // Puts `png` on the clipboard as one "image/png" item.
  virtual void writeImage(const std::string& png) = 0;
};

}  // namespace zavilo::plugins
