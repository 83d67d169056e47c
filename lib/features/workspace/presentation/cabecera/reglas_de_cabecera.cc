/*
 * Reads the open chat into one DatosDeCabecera and derives the subtitles, the task wording and the
 * menu from it. datosDe is where the controller is queried; the functions taking the struct depend
 * on nothing else, so one reading keeps a whole header consistent. The overloads that take a
 * controller read everything again on each call, so a caller that already holds the struct should
 * pass that.
 */
#include "features/workspace/presentation/cabecera/reglas_de_cabecera.h"

#include "core/config/api_config.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo::cabecera {

std::optional<std::string> otraPersonaDe(const Json& chat, const std::optional<std::string>& miId) {
  if (json::flag(chat, "isGroup") || json::flag(chat, "isBroadcast") || json::flag(chat, "isSelf")) return std::nullopt;
  // An empty or non-text "peerUserId" counts as absent, and the search goes on to the members.
  if (const Json* peer = json::find(chat, "peerUserId"); peer && peer->is_string() && !peer->get<std::string>().empty())
    return peer->get<std::string>();
  // Entries that are not maps, or whose id is missing, empty or not text, are skipped. With `miId`
  // "a" and members "a" and "b", the answer is "b".
  for (const Json& miembro : json::list(chat, "members")) {
    if (!miembro.is_object()) continue;
    const Json* id = json::find(miembro, "id");
    std::optional<std::string> texto = id ? json::asString(*id) : std::nullopt;
    if (texto && !texto->empty() && texto != miId) return texto;
  }
  return std::nullopt;
}

DatosDeCabecera datosDe(const WorkspaceController& controller) {
  const Json& chat = controller.activeChat();
  DatosDeCabecera d;
  d.id = json::text(chat, "id");
  d.nombre = json::text(chat, "name");
  d.esGrupo = json::flag(chat, "isGroup");
  d.silenciado = json::flag(chat, "isMuted");
  d.privadoConTickets = TareasDelWorkspace::esPrivadoConTickets(chat);
  // Empty texts leave the optional fields unset, so a view only has to test whether a value is
  // present.
  if (std::string url = json::text(chat, "avatarUrl"); !url.empty()) d.avatarUrl = ApiConfig::mediaUrl(std::string_view(url));
  if (std::string color = json::text(chat, "equipoColor"); !color.empty()) d.equipoColor = color;
  d.otraPersona = otraPersonaDe(chat, controller.myUserId());
  // otraPersona must be filled in before this line. Without another person the block list is not
  // consulted and the flag stays false.
  d.otraBloqueada = d.otraPersona && controller.estaBloqueado(d.otraPersona);
  d.conServidor = controller.trabajaConServidor();
  // Availability belongs to one person, so for a group both fields stay unset.
  if (!d.esGrupo) {
    if (auto opcion = controller.availabilityForChat(chat)) d.disponibilidad = opcion->name;
    d.colorDeDisponibilidad = controller.availabilityColorForChat(chat);
  }
  d.escribiendo = controller.activeTypingLabel();
  return d;
}

std::string textoNuevaTarea(const DatosDeCabecera& datos) {
  return datos.privadoConTickets ? "Nueva tarea" : "Nueva tarea para un grupo";
}

std::string textoNuevaTarea(const WorkspaceController& controller) { return textoNuevaTarea(datosDe(controller)); }

std::string directChatSubtitle(const DatosDeCabecera& datos) {
  // An availability with an empty name is treated like none, so the subtitle is not left blank by
  // it.
  return datos.disponibilidad && !datos.disponibilidad->empty() ? *datos.disponibilidad : "Chat directo";
}

std::string directChatSubtitle(const WorkspaceController& controller) {
  return directChatSubtitle(datosDe(controller));
}

Subtitulo subtituloDeComputadora(const DatosDeCabecera& datos) {
  // A typing label "Ana" gives "Ana está escribiendo…" with the flag set. An empty label counts as
  // nobody typing.
  if (datos.escribiendo && !datos.escribiendo->empty()) return {*datos.escribiendo + " está escribiendo…", true};
  // Both headers share this wording, so a change to the phone subtitle shows on the desktop as
  // well.
  return {subtituloDeTelefono(datos), false};
}

std::string subtituloDeTelefono(const DatosDeCabecera& datos) {
  return datos.esGrupo ? "Grupo de trabajo" : directChatSubtitle(datos);
}

// The order of the pushes is the order of the menu. A direct chat without selection or server gets
// info, buscar, silenciar, nueva-tarea and eliminar.
std::vector<EntradaDeMenu> menuDeChat(const DatosDeCabecera& d, bool conSeleccion) {
  std::vector<EntradaDeMenu> menu;
  menu.push_back({"info", d.esGrupo ? "Info del grupo" : "Info del contacto", "dialog-information-symbolic"});
  menu.push_back({"buscar", "Buscar", "system-search-symbolic"});
  // `valor` is "silenciar" in both states; only the label and the icon tell which way the entry
  // goes.
  menu.push_back(d.silenciado ? EntradaDeMenu{"silenciar", "Reactivar notificaciones", "audio-volume-high-symbolic"}
                              : EntradaDeMenu{"silenciar", "Silenciar notificaciones", "audio-volume-muted-symbolic"});
  if (d.esGrupo) {
    menu.push_back({"tablero", "Tablero del grupo", "view-grid-symbolic"});
    menu.push_back({"copiar-link", "Copiar link del grupo", "insert-link-symbolic"});
  } else {
    menu.push_back({"nueva-tarea", textoNuevaTarea(d), "list-add-symbolic"});
  }
  if (conSeleccion) menu.push_back({"seleccionar", "Seleccionar mensajes", "object-select-symbolic"});
  // Blocking needs a server and a known person, so broadcasts and my own chat, where otraPersona
  // is unset, do not get this entry.
  if (!d.esGrupo && d.conServidor && d.otraPersona) {
    // Only blocking is marked as dangerous; undoing it is not.
    menu.push_back(d.otraBloqueada ? EntradaDeMenu{"bloquear", "Desbloquear", "changes-allow-symbolic"}
                                   : EntradaDeMenu{"bloquear", "Bloquear", "action-unavailable-symbolic", true});
  }
  // Leaving a group and deleting a chat share the value "eliminar", so the value alone does not
  // tell them apart.
  menu.push_back(d.esGrupo ? EntradaDeMenu{"eliminar", "Salir del grupo de trabajo", "application-exit-symbolic", true}
                           : EntradaDeMenu{"eliminar", "Eliminar chat", "user-trash-symbolic", true});
  return menu;
}

}  // namespace zavilo::cabecera
