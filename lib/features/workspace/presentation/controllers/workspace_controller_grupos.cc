// Administering the active group: its name, policy, members and admins
// (confirmed changes undone when refused), its photo, the rights the user
// has in it, and the member lists the screens show.

#include <algorithm>
#include <utility>

#include "core/runtime/debug_log.h"
#include "core/utils/utf16.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Changes to the name, policy, members and admins go through _cambiarGrupo: the change is made in
// memory, the server is asked, and a refusal runs the undo that the change handed back. Photos go
// the other way, server first, and memory follows the answer. Both paths end in _applyChatUpdate,
// which merges what the server returned. The rights and the member lists are computed from the
// chat maps at each call, so they reflect unconfirmed changes too.
constexpr const char* kFalloDeFoto = "No se pudo subir la foto del grupo de trabajo";

bool tieneId(const Json& member, const std::string& id) { return json::text(member, "id") == id; }

// Writes one key of the chat map; answers its undo, which leaves a value
// that someone else wrote since.
std::function<void(Json&)> ponerClave(Json& chat, const std::string& clave, Json valor) {
  // The record is copied into the returned function, which outlives this call. The chat is passed
  // in again at undo time because this reference may no longer be valid by then.
  CambioDeClaves cambio;
  cambio.poner(chat, clave, std::move(valor));
  return [cambio](Json& c) { cambio.deshacer(c); };
}

}  // namespace

void WorkspaceController::_applyChatUpdate(const Json& answer) {
  // A null answer is normal: removeMember produces one, and the local change then simply stands.
  if (!answer.is_object()) return;
  // Found by the id in the answer, not by the active chat, so an answer that arrives after the
  // user has moved on still reaches its own group.
  Json* chat = _chatPorId(json::text(answer, "id"));
  if (!chat) return;
  for (const char* clave : {"name", "avatarUrl", "members", "ownerId", "adminsOnlyManage", "agentesPermitidos"}) {
    // Only keys present in the answer are written, so a partial answer leaves the rest alone. A
    // key present with null is copied as null.
    if (answer.contains(clave)) (*chat)[clave] = answer[clave];
  }
  notifyListeners();
}

Task<std::optional<std::string>> WorkspaceController::_cambiarGrupo(
    std::function<std::function<void(Json&)>(Json&)> cambiar, std::function<Task<Json>(std::string)> pedir,
    std::string textoBase) {
  // Copied once, before any wait: the change, the request and the undo must all refer to the same
  // group even if the user opens another chat.
  const std::string chatId = activeChatId;
  std::function<void(Json&)> deshacer;
  // The undo stays empty when the chat is not in memory or when the change had nothing to do. The
  // request goes out all the same, without the early notification.
  if (Json* chat = _chatPorId(chatId)) deshacer = cambiar(*chat);
  if (deshacer) notifyListeners();
  PedidoDeAccion<Json> pedido;
  pedido.pedir = [pedir, chatId] { return pedir(chatId); };
  pedido.alConfirmar = [this](Json answer) { _applyChatUpdate(answer); };
  pedido.deshacer = [this, chatId, deshacer] {
    // The group looked up again: the list may have changed meanwhile.
    if (Json* actual = _chatPorId(chatId); actual && deshacer) deshacer(*actual);
  };
  pedido.siFalla("[server] ", textoBase, textoBase);
  co_return co_await _acciones.confirmar(std::move(pedido));
}

Task<std::optional<std::string>> WorkspaceController::renameGroup(std::string name) {
  const std::string nombre(trim(name));
  // A blank name ends quietly, with no request and the same empty result as a success.
  if (nombre.empty()) co_return std::nullopt;
  co_return co_await _cambiarGrupo([nombre](Json& chat) { return ponerClave(chat, "name", nombre); },
                                   [repo = repository, nombre](std::string chatId) {
                                     return repo->patchChat(chatId, Json{{"name", nombre}});
                                   },
                                   "No se pudo cambiar el nombre del grupo");
}

Task<std::optional<std::string>> WorkspaceController::setManagePolicy(bool adminsOnly) {
  co_return co_await _cambiarGrupo(
      [adminsOnly](Json& chat) { return ponerClave(chat, "adminsOnlyManage", adminsOnly); },
      [repo = repository, adminsOnly](std::string chatId) {
        return repo->patchChat(chatId, Json{{"adminsOnlyManage", adminsOnly}});
      },
      "No se pudo cambiar quién administra el grupo");
}

Task<std::optional<std::string>> WorkspaceController::addMember(std::string userId, std::string name) {
  co_return co_await _cambiarGrupo(
      [userId, name](Json& chat) {
        // A copy of the list is edited and written back whole, so the undo deals with the single
        // key "members" and not with separate entries.
        Json miembros = json::list(chat, "members");
        // Someone already listed is not added twice, though the server is still asked.
        if (std::none_of(miembros.begin(), miembros.end(), [&](const Json& m) { return tieneId(m, userId); })) {
          // A provisional entry without admin rights; a "members" list in the server's answer
          // replaces it.
          miembros.push_back(Json{{"id", userId}, {"name", name}, {"isAdmin", false}});
        }
        return ponerClave(chat, "members", std::move(miembros));
      },
      [repo = repository, userId](std::string chatId) { return repo->addMember(chatId, userId); },
      "No se pudo agregar a " + (name.empty() ? std::string("la persona") : name));
}

Task<std::optional<std::string>> WorkspaceController::removeMember(std::string userId) {
  co_return co_await _cambiarGrupo(
      [userId](Json& chat) {
        Json miembros = json::list(chat, "members");
        // Takes out every entry with that id. If there is none, the same list is written back and
        // the request still goes out.
        miembros.erase(std::remove_if(miembros.begin(), miembros.end(),
                                      [&](const Json& m) { return tieneId(m, userId); }),
                       miembros.end());
        return ponerClave(chat, "members", std::move(miembros));
      },
      [repo = repository, userId](std::string chatId) -> Task<Json> {
        co_await repo->removeMember(chatId, userId);
        // The request must yield a Json for _cambiarGrupo, and this call brings none;
        // _applyChatUpdate ignores the null.
        co_return Json();
      },
      "No se pudo quitar a la persona del grupo");
}

Task<std::optional<std::string>> WorkspaceController::setMemberAdmin(std::string userId, bool admin) {
  co_return co_await _cambiarGrupo(
      [userId, admin](Json& chat) -> std::function<void(Json&)> {
        Json miembros = json::list(chat, "members");
        auto miembro = std::find_if(miembros.begin(), miembros.end(), [&](const Json& m) { return tieneId(m, userId); });
        // Nobody to change here; the server still hears it.
        if (miembro == miembros.end()) return nullptr;
        (*miembro)["isAdmin"] = admin;
        return ponerClave(chat, "members", std::move(miembros));
      },
      [repo = repository, userId, admin](std::string chatId) { return repo->setMemberAdmin(chatId, userId, admin); },
      admin ? "No se pudo hacer administrador" : "No se pudo quitar el rol de administrador");
}

Task<std::optional<std::string>> WorkspaceController::_subirFotoDeGrupo(std::string chatId, std::string ruta,
                                                                       std::string nombre) {
  PedidoDeAccion<Json> pedido;
  // This lambda is a coroutine that reads its captures again after the upload, so the closure has
  // to stay alive until the task ends.
  pedido.pedir = [repo = repository, chatId, ruta, nombre]() -> Task<Json> {
    // The patch needs the path the upload returns. If the upload throws, the group is never
    // patched and keeps its photo.
    std::string path = co_await repo->uploadFileRelative(ruta, nombre);
    co_return co_await repo->patchChat(chatId, Json{{"avatarUrl", path}});
  };
  pedido.alConfirmar = [this](Json answer) { _applyChatUpdate(answer); };
  pedido.siFalla("[chat] ", "no se pudo subir la foto de " + chatId, kFalloDeFoto, Redaccion::delServidor);
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "");
}

Task<std::optional<std::string>> WorkspaceController::pickGroupAvatar(OrigenDeImagen source) {
  if (!conectado() || !_elector) co_return std::nullopt;
  // Taken before the picker opens, so the photo goes to the group the user started from, whichever
  // chat is active when the picker closes.
  const std::string chatId = activeChatId;
  auto elector = _elector;
  std::optional<ArchivoElegido> elegido = co_await elector->elegirImagen({source, 720, std::nullopt, 85});
  if (!elegido || !elegido->ruta) co_return std::nullopt;
  co_return co_await _subirFotoDeGrupo(chatId, *elegido->ruta, elegido->nombre);
}

Task<std::optional<std::string>> WorkspaceController::pickGroupAvatarFile() {
  if (!conectado() || !_elector) co_return std::nullopt;
  const std::string chatId = activeChatId;
  auto elector = _elector;
  std::optional<ArchivoElegido> elegido =
      co_await elector->elegirArchivo({"svg", "png", "jpg", "jpeg", "webp", "gif"});
  // No file, or one without a name, counts as a cancelled choice and shows nothing. A named file
  // without a usable path is reported on the next line instead.
  if (!elegido || elegido->nombre.empty()) co_return std::nullopt;
  if (!elegido->ruta || elegido->ruta->empty()) co_return "No se pudo leer el archivo";
  co_return co_await _subirFotoDeGrupo(chatId, *elegido->ruta, elegido->nombre);
}

Task<> WorkspaceController::removeGroupAvatar() {
  if (!conectado()) co_return;
  PedidoDeAccion<Json> pedido;
  // The null is sent explicitly to clear the photo. The local copy changes only if the answer
  // carries "avatarUrl".
  pedido.pedir = [repo = repository, chatId = activeChatId] {
    return repo->patchChat(chatId, Json{{"avatarUrl", nullptr}});
  };
  pedido.alConfirmar = [this](Json answer) { _applyChatUpdate(answer); };
  pedido.siFalla("[chat] ", "no se pudo quitar la foto del grupo", "");
  co_await _acciones.primeroElServidor(std::move(pedido), "");
}

// --- rights ---

bool WorkspaceController::isActiveChatAdmin() const {
  // Rights are denied while the user's own id is unknown: nobody could be
  // told apart from the owner or an admin.
  const auto yo = myUserId();
  // An empty id is refused like a missing one, since it would compare equal to an empty "ownerId".
  if (!yo || yo->empty()) return false;
  const Json& chat = activeChat();
  // The owner passes without needing the admin flag in the member list.
  if (json::text(chat, "ownerId") == *yo) return true;
  const Json& miembros = json::list(chat, "members");
  return std::any_of(miembros.begin(), miembros.end(),
                     [&](const Json& m) { return tieneId(m, *yo) && json::flag(m, "isAdmin"); });
}

bool WorkspaceController::canManageActiveChat() const {
  const auto yo = myUserId();
  if (!yo || yo->empty()) return false;
  const Json* politica = json::find(activeChat(), "adminsOnlyManage");
  // Only a real boolean false opens management to every user with a known id. A missing key, null
  // or any other type leaves the decision to the admin check.
  if (politica && politica->is_boolean() && !politica->get<bool>()) return true;
  return isActiveChatAdmin();
}

bool WorkspaceController::puedoEliminarGrupo() const {
  const auto yo = myUserId();
  if (!yo || yo->empty()) return false;
  const Json& miembros = json::list(activeChat(), "members");
  // Once any member carries "isResponsable", only members with that flag may delete the group. If
  // the owner lacks it and another member has it, the owner gets false and that member true. With
  // no such flag in the list, the owner and the admins may.
  if (std::any_of(miembros.begin(), miembros.end(), [](const Json& m) { return json::flag(m, "isResponsable"); })) {
    return std::any_of(miembros.begin(), miembros.end(),
                       [&](const Json& m) { return tieneId(m, *yo) && json::flag(m, "isResponsable"); });
  }
  return isActiveChatAdmin();
}

bool WorkspaceController::esMiembroProtegido(const Member& member) const {
  // Either condition is enough, so the owner is protected even without the flag.
  return member.isResponsable || member.id == json::text(activeChat(), "ownerId");
}

// --- member lists ---

std::vector<Json> WorkspaceController::activeMembers() const {
  std::vector<Json> miembros;
  for (const Json& m : json::list(activeChat(), "members")) {
    // Entries that are not objects are dropped here, so activeMembersTyped hands only objects to
    // Member::fromMap.
    if (m.is_object()) miembros.push_back(m);
  }
  return miembros;
}

std::vector<Member> WorkspaceController::activeMembersTyped() const {
  std::vector<Member> miembros;
  for (const Json& m : activeMembers()) miembros.push_back(Member::fromMap(m));
  return miembros;
}

std::vector<std::string> WorkspaceController::nombresDeMiembros(const std::string& chatId) const {
  std::vector<std::string> nombres;
  const Json* chat = _chatPorId(chatId);
  if (!chat) return nombres;
  for (const Json& m : json::list(*chat, "members")) {
    // An entry that is not an object becomes an empty name and is left out below, as is a name
    // made only of spaces. List order and repeated names are kept.
    std::string nombre(trim(m.is_object() ? json::text(m, "name") : std::string()));
    if (!nombre.empty()) nombres.push_back(std::move(nombre));
  }
  return nombres;
}

std::map<std::string, std::string> WorkspaceController::fotosPorNombre(const Json& members) {
  std::map<std::string, std::string> fotos;
  if (!members.is_array()) return fotos;
  for (const Json& m : members) {
    if (!m.is_object()) continue;
    const Json* nombre = json::find(m, "name");
    const Json* url = json::find(m, "avatarUrl");
    std::string clave(trim(nombre ? json::asText(*nombre).value_or("") : ""));
    std::string foto = url ? json::asText(*url).value_or("") : "";
    // Members who share a trimmed name share one key, and the last one with a photo wins. "Ana"
    // with a.png followed by "Ana" with b.png gives b.png; a third "Ana" without a photo changes
    // nothing.
    if (!clave.empty() && !foto.empty()) fotos[clave] = std::move(foto);
  }
  return fotos;
}

std::map<std::string, std::string> WorkspaceController::avataresDeMiembros(const std::string& chatId) const {
  const Json* chat = _chatPorId(chatId);
  // An unknown chat gives an empty map.
  return chat ? fotosPorNombre(json::list(*chat, "members")) : std::map<std::string, std::string>{};
}

std::vector<Json> WorkspaceController::gruposDelUsuario() const {
  std::vector<Json> grupos;
  for (const Json& chat : _chats) {
    // The groups are copied in list order, so later changes to the chats do not show in the
    // result.
    if (json::flag(chat, "isGroup")) grupos.push_back(chat);
  }
  return grupos;
}

}  // namespace zavilo
