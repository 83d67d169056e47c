#pragma once
// The picture on the clipboard, as encoded bytes. The runner publishes the
// GTK clipboard's under "pasteboard_image".

#include "core/runtime/task.h"
#include "engine/plugin_registry.h"

#include <optional>
#include <string>

namespace zavilo::plugins {

class PasteboardImage : public engine::Plugin {
 public:
  // The bytes of the first picture format the clipboard offers (PNG, JPEG,
  // GIF, WebP, BMP in that order of preference); none when it holds none.
  virtual Task<std::optional<std::string>> readImage() = 0;
};

}  // namespace zavilo::plugins
