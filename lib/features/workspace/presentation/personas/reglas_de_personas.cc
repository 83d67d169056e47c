/*
 * Turns the server's JSON maps and typed text into values that the people and chat flows can show
 * directly. The functions keep no state, and an absent or blank field becomes either a fallback
 * text or an empty optional, so the widgets need no checks of their own.
 */
#include "features/workspace/presentation/personas/reglas_de_personas.h"

#include "core/utils/utf16.h"

namespace zavilo::personas {

Json chatLocalCon(const std::string& nombre, std::int64_t ahoraMs) {
  // `milestones` is an explicit empty array, not null, and `messages` holds one object, the system
  // line that opens the chat.
  return Json{{"id", std::to_string(ahoraMs)},
              {"name", nombre},
              {"isGroup", false},
              {"unreadCount", 0},
              {"lastMessage", "Conversación iniciada hoy"},
              {"lastMessageTime", "Ahora"},
              {"milestones", Json::array()},
              {"messages", Json::array({{{"id", "dm_init"},
                                         {"sender", "Sistema"},
                                         {"text", "Empezaste un chat privado con " + nombre + "."},
                                         {"type", "system"},
                                         {"time", "Ahora"}}})}};
}

// The name must match exactly, case included, and of several matches the first in list order wins.
// The pointer is the caller's own, so it lasts as long as that chat does.
const Json* chatDirectoPorNombre(const std::vector<const Json*>& chats, const std::string& nombre) {
  for (const Json* chat : chats) {
    if (json::text(*chat, "name") == nombre && !json::flag(*chat, "isGroup") && !json::flag(*chat, "isBroadcast"))
      return chat;
  }
  return nullptr;
}

TextosDeEliminarChat textosDeEliminarChat(bool esGrupo, const std::string& nombre) {
  if (esGrupo) {
    return {"Salir del grupo de trabajo",
            "¿Salir de \"" + nombre + "\"? Si sos el administrador, otro miembro va a tomar ese rol.", "Salir"};
  }
  return {"Eliminar chat", "¿Eliminar tu copia del chat con " + nombre + "? El otro conserva la suya.", "Eliminar"};
}

FilaDeAgente filaDeAgente(const Json& agente) {
  FilaDeAgente fila;
  fila.id = json::text(agente, "id");
  fila.nombre = json::text(agente, "name");
  // Only the derived texts get a fallback: a nameless agent keeps an empty `nombre`, while its
  // avatar reads "?" and its chat "Agente".
  fila.letraDe = fila.nombre.empty() ? "?" : fila.nombre;
  fila.nombreDelChat = fila.nombre.empty() ? "Agente" : fila.nombre;
  // An empty address leaves the optional unset, so having a value means there is an address to
  // load.
  if (const std::string url = json::text(agente, "avatarUrl"); !url.empty()) fila.avatarUrl = url;
  return fila;
}

std::optional<std::string> nombreDeAcceso(const std::string& escrito) {
  // The trimmed text is what gets returned: "  Ana " gives "Ana", and "   " gives none.
  std::string nombre(trim(escrito));
  if (nombre.empty()) return std::nullopt;
  return nombre;
}

LinkGenerado linkGenerado(const Json& link) {
  const std::string chatName = json::text(link, "chatName");
  LinkGenerado generado;
  generado.explicacion = chatName.empty() ? "Dáselo al agente/extremo que quieras conectar."
                                          : "Al usarlo, se abrirá el chat «" + chatName +
                                                "». Dáselo al agente/extremo que quieras conectar.";
  generado.claimUrl = json::text(link, "claimUrl");
  return generado;
}

}  // namespace zavilo::personas
