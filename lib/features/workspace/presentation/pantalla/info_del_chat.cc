#include "features/workspace/presentation/pantalla/info_del_chat.h"

namespace zavilo::pantalla {

PasosDeInfo pasosDeInfoEnComputadora(bool grupo, std::string_view modo, bool mostrado, bool cabe) {
  PasosDeInfo pasos;
  // What shows already is the information: the tap hides it.
  if (mostrado && cabe && (!grupo || modo == "info")) {
    pasos.ocultarPanel = true;
    return pasos;
  }
  pasos.salirDeTarea = grupo && modo == "details";
  pasos.infoDelGrupo = grupo;
  pasos.dialogo = !cabe;
  return pasos;
}

}  // namespace zavilo::pantalla
