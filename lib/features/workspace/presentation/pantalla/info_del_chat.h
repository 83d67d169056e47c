#pragma once
// What the desktop chat header's title does with the chat's information,
// apart from any widget: it toggles the right panel when the panel has room
// beside the chat, and opens the information dialog (readying the panel for
// a wider window) when it has none.

#include <string_view>

namespace zavilo::pantalla {

// The steps of one tap on the title, in this order.
struct PasosDeInfo {
  bool ocultarPanel = false;  // and nothing else
  bool salirDeTarea = false;  // confirm leaving the open task, then close it
  bool infoDelGrupo = false;  // the group's information; a direct chat shows the panel
  bool dialogo = false;       // no room beside the chat
};

// `modo` is the right panel's mode ("list", "info", "details"); `mostrado`
// is the right sidebar flag; `cabe` whether the panel fits beside the chat.
PasosDeInfo pasosDeInfoEnComputadora(bool grupo, std::string_view modo, bool mostrado, bool cabe);

}  // namespace zavilo::pantalla
