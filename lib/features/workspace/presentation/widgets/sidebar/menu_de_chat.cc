/*
 * Turns a chat's flags into menu options, and the chosen option into one controller call. Each
 * option carries a short key that the coroutine compares with the same literal, so a renamed or
 * added key has to change in both functions. The flags come from the chat copy taken before the
 * menu opens, so a toggle asks for the opposite of the state the user saw, even if the chat
 * changes meanwhile. Closing the menu or declining the confirmation ends the task with no call
 * made.
 */
#include "features/workspace/presentation/widgets/sidebar/menu_de_chat.h"

#include "core/widgets/adaptativo.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Labels name the action to take, not the present state. A one-to-one chat that is archived, read
// and not muted gives four options: Desarchivar chat, Marcar como no leído, Silenciar
// notificaciones and Eliminar chat.
std::vector<OpcionDeMenu> opcionesDelMenuDeChat(const Json& chat) {
  const bool archivado = WorkspaceController::esArchivado(chat);
  const bool noLeido = WorkspaceController::tieneNoLeidos(chat);
  const bool fijado = WorkspaceController::esFijado(chat);
  const bool silenciado = json::flag(chat, "isMuted");
  const bool grupo = json::flag(chat, "isGroup");
  std::vector<OpcionDeMenu> opciones;
  opciones.push_back({"archive", "chat-menu-archivar", archivado ? "mail-unread-symbolic" : "folder-symbolic",
                      archivado ? "Desarchivar chat" : "Archivar chat"});
  opciones.push_back({"unread", "chat-menu-no-leido", noLeido ? "mail-read-symbolic" : "mail-unread-symbolic",
                      noLeido ? "Marcar como leído" : "Marcar como no leído"});
  // An archived chat gets no pin option, whatever its pinned flag says.
  if (!archivado) {
    opciones.push_back({"pin", "chat-menu-fijar", "view-pin-symbolic", fijado ? "Desfijar chat" : "Fijar chat"});
  }
  opciones.push_back({"mute", "chat-menu-silenciar",
                      silenciado ? "audio-volume-high-symbolic" : "audio-volume-muted-symbolic",
                      silenciado ? "Reactivar notificaciones" : "Silenciar notificaciones"});
  // The key is "delete" for a group as well; the coroutine reads `isGroup` again to choose between
  // the leaving and the deleting question.
  opciones.push_back({"delete", "chat-menu-eliminar", grupo ? "application-exit-symbolic" : "user-trash-symbolic",
                      grupo ? "Salir del grupo de trabajo" : "Eliminar chat", true});
  return opciones;
}

Task<> mostrarMenuDeChat(Gtk::Widget& fila, AliveToken filaViva, double x, double y, Json chat,
                         WorkspaceController& controller) {
  const std::string id = json::text(chat, "id");
  const bool archivado = WorkspaceController::esArchivado(chat);
  const bool noLeido = WorkspaceController::tieneNoLeidos(chat);
  const bool fijado = WorkspaceController::esFijado(chat);
  const bool silenciado = json::flag(chat, "isMuted");
  const bool grupo = json::flag(chat, "isGroup");
  const std::string nombre = json::text(chat, "name", "este chat");
  // Looked up before the first wait, while the row is certainly there to search from.
  const std::optional<Toaster> toaster = Toaster::maybeOf(fila);
  const auto punto = sidebar::enNavegador(fila, x, y);
  // Without a position in the navigator there is nothing to anchor the menu to, so none opens.
  if (!punto) co_return;
  const auto elegido =
      co_await elegirEnMenu(fila, opcionesDelMenuDeChat(chat), Rectangulo{punto->x, punto->y, 40, 40});
  if (!elegido) co_return;
  if (*elegido == "archive") {
    if (auto error = co_await controller.archivarChat(id, !archivado)) {
      sidebar::avisarError(toaster, archivado ? "No se pudo desarchivar" : "No se pudo archivar", *error);
    }
  } else if (*elegido == "unread") {
    if (auto error = co_await controller.marcarNoLeido(id, !noLeido)) {
      sidebar::avisarError(toaster, "No se pudo marcar el chat", *error);
    }
  } else if (*elegido == "pin") {
    if (auto error = co_await controller.fijarChat(id, !fijado)) {
      sidebar::avisarError(toaster, fijado ? "No se pudo desfijar" : "No se pudo fijar", *error);
    }
  } else if (*elegido == "mute") {
    controller.muteChat(id, !silenciado);
  } else if (*elegido == "delete") {
    // The confirmation is opened from the row, which may have gone while the menu was open.
    if (!filaViva) co_return;
    const bool confirmado =
        grupo ? co_await confirmarAdaptativo(fila, "¿Salir de «" + nombre + "»?",
                                             "Si sos el administrador, otro miembro va a tomar ese rol.", "Salir", true)
              : co_await confirmarAdaptativo(fila, "¿Eliminar el chat con " + nombre + "?",
                                             "Se elimina tu copia del chat. El otro conserva la suya.", "Eliminar",
                                             true);
    if (!confirmado) co_return;
    if (auto error = co_await controller.deleteChatFromList(id); error && filaViva) {
      sidebar::avisarError(toaster, *error);
    }
  }
}

}  // namespace zavilo
