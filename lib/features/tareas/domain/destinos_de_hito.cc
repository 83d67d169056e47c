/*
 * Builds the destinations a task can go to from the chats the controller holds when called;
 * nothing is cached here. Groups come from gruposDelUsuario, while a private chat is looked up by
 * id and given its two people. gruposConOrigen joins both: it puts the origin first and leaves
 * privado true on it just when destinoPrivado accepted the chat. responsablesDeArranque depends on
 * that first place and on that flag, so the order of the list matters.
 */
#include "features/tareas/domain/destinos_de_hito.h"

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// Gives back the controller's own pointer, not a copy, and null when no chat has the id.
const Json* chatDe(const WorkspaceController& controller, const std::string& chatId) {
  for (const Json* chat : controller.chatsEnOrden()) {
    if (json::text(*chat, "id") == chatId) return chat;
  }
  return nullptr;
}

}  // namespace

std::vector<GrupoDestino> gruposDestino(const WorkspaceController& controller) {
  std::vector<GrupoDestino> grupos;
  for (const Json& chat : controller.gruposDelUsuario()) {
    const std::string id = json::text(chat, "id");
    const Json* completo = chatDe(controller, id);
    // The group's entry supplies the name, but photos need the full chat; when the lookup finds
    // none, the map stays empty and the group is still offered.
    grupos.push_back({id, json::text(chat, "name"), controller.nombresDeMiembros(id),
                      completo ? WorkspaceController::fotosPorNombre(json::list(*completo, "members"))
                               : std::map<std::string, std::string>{},
                      false});
  }
  return grupos;
}

std::optional<GrupoDestino> destinoPrivado(const WorkspaceController& controller, const std::string& chatId) {
  const Json* chat = chatDe(controller, chatId);
  if (!chat || !TareasDelWorkspace::esPrivadoConTickets(*chat)) return std::nullopt;
  GrupoDestino destino{chatId, std::string(trim(json::text(*chat, "name"))), controller.nombresDeMiembros(chatId),
                       controller.avataresDeMiembros(chatId), true};
  if (destino.miembros.size() < 2) {
    // The chat lists only the other person, or nobody: the two of us.
    destino.miembros.clear();
    const std::string yo(trim(controller.profileName));
    if (!yo.empty()) destino.miembros.push_back(yo);
    // With profile "Ana" and chat "Luis" the members become Ana, Luis; a chat named like the user
    // adds nobody twice.
    if (!destino.nombre.empty() && destino.nombre != yo) destino.miembros.push_back(destino.nombre);
  }
  return destino;
}

std::vector<GrupoDestino> gruposConOrigen(const WorkspaceController& controller, const std::string& chatId,
                                          const std::string& nombre) {
  // An origin that is a group, or an id with no chat, takes the caller's name and privado false.
  GrupoDestino origen = destinoPrivado(controller, chatId)
                            .value_or(GrupoDestino{chatId, nombre, controller.nombresDeMiembros(chatId),
                                                   controller.avataresDeMiembros(chatId), false});
  std::vector<GrupoDestino> lista{origen};
  for (GrupoDestino& grupo : gruposDestino(controller)) {
    // An origin that is itself a group comes back in this list, so its id is skipped here.
    if (grupo.id != origen.id) lista.push_back(std::move(grupo));
  }
  return lista;
}

std::vector<std::string> responsablesDeArranque(const std::vector<GrupoDestino>& destinos) {
  if (destinos.empty() || !destinos.front().privado) return {};
  return destinos.front().miembros;
}

}  // namespace zavilo
