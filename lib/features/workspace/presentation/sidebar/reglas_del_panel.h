#pragma once
// The left panel's decisions without GTK: titles of the sub-panels, what a
// chat row writes (unread count, task badge, typing line), which empty state
// the chat list shows, the contact search, and the texts of the settings and
// profile tiles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::panel {

// The sub-panel of a mode; any other text shows the chat list.
enum class SubPanel { chats, archivados, nuevoChat, perfil, ajustes, destacados };
SubPanel subPanelDe(std::string_view modo);
// The key of a sub-panel's view ("left_chats_panel", ...).
std::string_view claveDe(SubPanel panel);
// The title of the mode's sub-panel; none for "chats" and any unknown text.
std::optional<std::string> panelTitle(std::string_view modo);

// "1 tarea", "0 tarea", "2 tareas".
std::string etiquetaDeTareas(int n);
// The unread pill: the count, or "999+" from 1000.
std::string textoDeNoLeidos(int n);
// The typing line of a row: "<who> está escribiendo…" in a group, else
// "escribiendo…".
std::string lineaDeEscritura(std::string_view quien, bool grupo);

// The empty state of the chat list when nothing is visible.
struct EstadoVacio {
  std::string clave;
  std::string titulo;
  std::optional<std::string> mensaje;
};
struct DatosDeLista {
  bool hayChats = false;         // the controller has any chat at all
  bool escritorio = true;
  std::string consulta;          // chatSearchQuery
  std::string filtro;            // chatFilter
  int archivados = 0;
  std::optional<std::string> nombreDelFiltroPropio;  // the active custom filter
};
EstadoVacio estadoVacioDeLista(const DatosDeLista& datos);
// A search as the empty list repeats it: a pasted page of text is cut, so
// its title stays a few lines that lay out at once.
inline constexpr std::size_t kConsultaMostrada = 100;
std::string consultaMostrada(std::string_view consulta);

// The archived row shows only without a search (blanks count as text).
inline bool muestraFilaDeArchivados(int archivados, std::string_view consulta) {
  return archivados > 0 && consulta.empty();
}

// Contacts whose lower-cased name or phone contains the lower-cased query
// (not trimmed), in the given order.
std::vector<const Json*> contactosQueCoinciden(const std::vector<Json>& contactos, std::string_view consulta);

// The profile card's subtitle: availability name and info, the present and
// non-empty ones, joined by " · ".
std::string subtituloDePerfil(const std::optional<std::string>& disponibilidad, std::string_view info);
// The wallpaper tile's subtitle.
std::string subtituloDeFondo(std::string_view tipo);
// The version footer's second line: "v<version> (<build>)".
std::string lineaDeVersion(std::string_view version, std::string_view compilacion);

}  // namespace zavilo::panel
