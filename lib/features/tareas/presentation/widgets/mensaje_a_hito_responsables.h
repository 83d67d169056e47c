#pragma once
// The sheet that adds people to a new task's assignees: the candidates with
// a search and a check on the chosen ones; each tap toggles that person at
// once, and the sheet stays open until dismissed.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo::hoja_de_hito {

Task<> elegirResponsables(const Gtk::Widget& contexto, std::function<std::vector<std::string>()> elegidos,
                          std::map<std::string, std::string> avatares, std::vector<std::string> candidatos,
                          std::function<void(const std::string&)> alternar);

}  // namespace zavilo::hoja_de_hito
