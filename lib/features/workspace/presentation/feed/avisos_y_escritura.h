#pragma once
// The small rules of the feed's two views that are not bubbles: the title of
// a block of notices and the pulse of the typing dots.

#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::feed {

// "<n> avisos", with " de tareas" when every notice's text speaks of a task.
std::string tituloDeAvisos(const std::vector<const Json*>& avisos);

// The opacity of typing dot `punto` (0, 1, 2) at phase t in [0, 1): a
// triangle between 0.3 and 1.0, the dots peaking a third of a cycle apart.
double opacidadDePunto(int punto, double t);

}  // namespace zavilo::feed
