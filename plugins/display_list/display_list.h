#pragma once
// The displays attached now, as the application sees them. The runner
// publishes the GDK implementation under "display_list".

#include "engine/plugin_registry.h"
#include "plugins/window_manager/window_manager.h"

#include <optional>
#include <vector>

namespace zavilo::plugins {

// One display: its whole area and, when it reports one, the work area
// without panels.
struct Pantalla {
  Limites completa;
  std::optional<Limites> visible;
};

class DisplayList : public engine::Plugin {
 public:
  virtual std::vector<Pantalla> getAllDisplays() const = 0;
};

}  // namespace zavilo::plugins
