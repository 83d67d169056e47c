/*
 * Maps the panel's state to the fixed keys and texts it shows, with no state of its own. A mode's
 * text is turned into a `SubPanel` in one place, and both the view key and the title follow from
 * that value. The remaining functions each build one text or pick contacts from their arguments
 * alone.
 */
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"

#include "core/utils/utf16.h"

namespace zavilo::panel {

// The match is exact and case-sensitive, and an unknown mode falls back to the chat list instead
// of failing.
SubPanel subPanelDe(std::string_view modo) {
  if (modo == "archived") return SubPanel::archivados;
  if (modo == "new_chat") return SubPanel::nuevoChat;
  if (modo == "profile") return SubPanel::perfil;
  if (modo == "settings") return SubPanel::ajustes;
  if (modo == "destacados") return SubPanel::destacados;
  return SubPanel::chats;
}

// The chat list leaves the switch and shares the final return, so the function has a result for
// any value. The views point to literals and stay valid.
std::string_view claveDe(SubPanel panel) {
  switch (panel) {
    case SubPanel::archivados: return "left_archived_panel";
    case SubPanel::nuevoChat: return "left_new_chat_panel";
    case SubPanel::perfil: return "left_profile_panel";
    case SubPanel::ajustes: return "left_settings_panel";
    case SubPanel::destacados: return "left_destacados_panel";
    case SubPanel::chats: break;
  }
  return "left_chats_panel";
}

std::optional<std::string> panelTitle(std::string_view modo) {
  // Going through `subPanelDe` keeps the title in step with the panel that is shown; a new mode
  // needs its text there and a case in both switches.
  switch (subPanelDe(modo)) {
    case SubPanel::archivados: return "Archivados";
    case SubPanel::nuevoChat: return "Nuevo chat";
    case SubPanel::perfil: return "Perfil";
    case SubPanel::ajustes: return "Configuración";
    case SubPanel::destacados: return "Mensajes destacados";
    case SubPanel::chats: break;
  }
  return std::nullopt;
}

// Zero takes the singular as well, hence the test against 2.
std::string etiquetaDeTareas(int n) { return std::to_string(n) + (n < 2 ? " tarea" : " tareas"); }

std::string textoDeNoLeidos(int n) { return n >= 1000 ? "999+" : std::to_string(n); }

std::string lineaDeEscritura(std::string_view quien, bool grupo) {
  return grupo ? std::string(quien) + " está escribiendo…" : "escribiendo…";
}

// Measured in UTF-16 units: a query of 100 is repeated whole, one of 101 is cut and gets the
// ellipsis on top of the limit.
std::string consultaMostrada(std::string_view consulta) {
  if (utf16::length(consulta) <= kConsultaMostrada) return std::string(consulta);
  return std::string(utf16::cutAt(consulta, kConsultaMostrada)) + "…";
}

// The order of the tests decides which reason is given, from the widest to the narrowest: no chats
// at all, everything archived, a search, a custom filter, a built-in filter.
EstadoVacio estadoVacioDeLista(const DatosDeLista& d) {
  if (!d.hayChats) {
    if (d.escritorio) return {"vacio-sin-chats", "Sin conversaciones", "Tus chats van a aparecer acá."};
    return {"vacio-sin-chats", "Todavía no tenés chats",
            "Escribile a un contacto o creá un grupo de trabajo para empezar."};
  }
  if (d.consulta.empty() && d.filtro == "todos" && d.archivados > 0) {
    return {"vacio-todo-archivado", "Todos tus chats están archivados", "Los encontrás en \"Archivados\", arriba."};
  }
  // Comes before the custom filter, so a search made inside one is blamed on the search.
  if (!d.consulta.empty()) {
    return {"vacio-sin-resultados", "Sin resultados para \"" + consultaMostrada(d.consulta) + "\"",
            "Probá con otro nombre o empezá un chat nuevo."};
  }
  if (d.nombreDelFiltroPropio) {
    return {"vacio-filtro", "Todavía no hay chats con los contactos de \"" + *d.nombreDelFiltroPropio + "\"",
            "Escribiles y van a aparecer acá."};
  }
  return {"vacio-filtro", d.filtro == "no_leidos" ? "No tenés mensajes sin leer" : "No tenés grupos",
          "Tocá \"Todos\" para ver todos tus chats."};
}

// The pointers lead into the caller's vector, which must outlive the result and stay unchanged.
// Because the query is not trimmed, a lone space matches just the names or phones that contain
// one.
std::vector<const Json*> contactosQueCoinciden(const std::vector<Json>& contactos, std::string_view consulta) {
  const std::string q = enMinusculas(consulta);
  std::vector<const Json*> salida;
  for (const Json& contacto : contactos) {
    if (q.empty() || enMinusculas(json::text(contacto, "name")).find(q) != std::string::npos ||
        enMinusculas(json::text(contacto, "phone")).find(q) != std::string::npos) {
      salida.push_back(&contacto);
    }
  }
  return salida;
}

std::string subtituloDePerfil(const std::optional<std::string>& disponibilidad, std::string_view info) {
  std::string salida;
  if (disponibilidad && !disponibilidad->empty()) salida = *disponibilidad;
  // The separator goes in only after an availability: "Ocupado" and "En obra" give "Ocupado · En
  // obra", and either one alone stands without it.
  if (!info.empty()) salida += (salida.empty() ? "" : " · ") + std::string(info);
  return salida;
}

std::string subtituloDeFondo(std::string_view tipo) {
  if (tipo == "predeterminado") return "Fondo predeterminado";
  return "Personalizado (" + std::string(tipo) + ")";
}

std::string lineaDeVersion(std::string_view version, std::string_view compilacion) {
  return "v" + std::string(version) + " (" + std::string(compilacion) + ")";
}

}  // namespace zavilo::panel
