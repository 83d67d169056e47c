/*
 * Joins both parts with a slash: "c1" and "m2" give "c1/m2".
 */
#include "features/workspace/presentation/controllers/tareas/altas_de_tareas.h"

namespace zavilo {

std::string AltasDeTareas::claveDe(const std::string& chatId, const std::string& messageIdOTitulo) {
  return chatId + "/" + messageIdOTitulo;
}

}  // namespace zavilo
