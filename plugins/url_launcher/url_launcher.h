#pragma once
// Opening an address (a web page, a local file's "file:" URI) in the
// desktop's default application for it. The runner publishes GIO's default
// applications under "url_launcher". Which addresses may be opened at all is
// the application's rule, decided before it asks.

#include "engine/plugin_registry.h"

#include <string>

namespace zavilo::plugins {

class UrlLauncher : public engine::Plugin {
 public:
  // Throws std::runtime_error with the desktop's reason when no application
  // took the address.
  virtual void launch(const std::string& uri) = 0;
};

}  // namespace zavilo::plugins
