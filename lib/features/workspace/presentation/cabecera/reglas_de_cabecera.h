#pragma once
// What the open chat's header says and offers, apart from its widgets: the
// chat's facts read once per build, the subtitles, the new-task wording and
// the entries of the phone header's menu.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "core/utils/zavilo_colors.h"

namespace zavilo {

class WorkspaceController;

namespace cabecera {

// The facts of the open chat that the headers show.
struct DatosDeCabecera {
  std::string id;
  std::string nombre;
  bool esGrupo = false;
  bool silenciado = false;
  bool privadoConTickets = false;  // a direct chat with a peer
  std::optional<std::string> avatarUrl;  // absolute
  std::optional<std::string> equipoColor;
  std::optional<std::string> otraPersona;  // who a direct chat is with, never me
  bool otraBloqueada = false;
  bool conServidor = false;  // not the offline demo workspace
  std::optional<std::string> disponibilidad;  // the other person's, by name
  std::optional<Argb> colorDeDisponibilidad;
  std::optional<std::string> escribiendo;  // the chat's typing label
};

// Reads the facts of the controller's open chat.
DatosDeCabecera datosDe(const WorkspaceController& controller);
// Who a direct chat is with, other than `miId`: its "peerUserId", else the
// first other member; none for groups, broadcasts and my own chat.
std::optional<std::string> otraPersonaDe(const Json& chat, const std::optional<std::string>& miId);

// "Nueva tarea" for a direct chat with a peer; "Nueva tarea para un grupo" otherwise.
std::string textoNuevaTarea(const DatosDeCabecera& datos);
std::string textoNuevaTarea(const WorkspaceController& controller);
// The other person's availability, or "Chat directo".
std::string directChatSubtitle(const DatosDeCabecera& datos);
std::string directChatSubtitle(const WorkspaceController& controller);

struct Subtitulo {
  std::string texto;
  bool escribiendo = false;  // shown in the accent colour, semi-bold
};
// The desktop header's subtitle: who is typing, else what the chat is.
Subtitulo subtituloDeComputadora(const DatosDeCabecera& datos);
// The phone header's subtitle, which never shows typing.
std::string subtituloDeTelefono(const DatosDeCabecera& datos);

// One entry of the phone header's menu; its key is "chat-menu-" + `valor`.
struct EntradaDeMenu {
  std::string valor;
  std::string etiqueta;
  std::string icono;
  bool peligro = false;
  bool operator==(const EntradaDeMenu&) const = default;
};
// The entries in order; "seleccionar" only when `conSeleccion`.
std::vector<EntradaDeMenu> menuDeChat(const DatosDeCabecera& datos, bool conSeleccion);

}  // namespace cabecera
}  // namespace zavilo
