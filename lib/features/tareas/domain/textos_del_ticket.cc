/*
 * Reads a task's JSON map and turns it into the short texts and the photo list its page shows.
 * Missing or blank data comes back as an empty string or nullopt, and the joining functions leave
 * an empty part out together with its separator. The page feeds the creator's name into
 * origenDeTarea, then the resulting origin and the date into metaDeCreacion.
 */
#include "features/tareas/domain/textos_del_ticket.h"

#include <cstdio>

#include <glib.h>

#include "core/utils/utf16.h"
#include "features/tareas/domain/fecha_limite_de_tarea.h"

namespace zavilo {

bool esFotoDeTarea(const Json& adjunto) {
  const std::string tipo = json::text(adjunto, "type");
  return tipo == "foto" || tipo == "captura";
}

std::vector<Json> fotosDeTarea(const Json& tarea) {
  std::vector<Json> fotos;
  for (const Json& adjunto : json::list(tarea, "attachments"))
    if (adjunto.is_object() && esFotoDeTarea(adjunto)) fotos.push_back(adjunto);
  return fotos;
}

bool mismaFoto(const Json& a, const Json& b) {
  // Equal maps match even without an id. Past this point only a usable id in the first map can
  // make two different versions count as the same photo.
  if (&a == &b || a == b) return true;
  const Json* id = json::find(a, "id");
  if (id == nullptr || id->is_null()) return false;
  const Json* otro = json::find(b, "id");
  return otro != nullptr && json::deepEqual(*id, *otro);
}

std::optional<CreadorDeTarea> creadorDeTarea(const Json& tarea) {
  const Json& creador = json::map(tarea, "createdBy");
  const std::string nombre(trim(json::text(creador, "name")));
  if (nombre.empty()) return std::nullopt;
  return CreadorDeTarea{nombre, json::optionalText(creador, "avatarUrl")};
}

std::string origenDeTarea(const Json& tarea, const std::optional<std::string>& creador) {
  if (json::text(tarea, "messageId").empty()) {
    const Json* creadoPor = json::find(tarea, "createdBy");
    return creadoPor != nullptr && creadoPor->is_object() ? "en el tablero" : "";
  }
  const std::string remitente(trim(json::text(tarea, "messageSenderName")));
  if (remitente.empty()) return "desde un mensaje del chat";
  if (creador) {
    // Case folding makes "ANA" and "Ana" the same person. GLib allocates both strings, so they are
    // freed before either return.
    gchar* a = g_utf8_casefold(remitente.c_str(), -1);
    const std::string nombre(trim(*creador));
    gchar* b = g_utf8_casefold(nombre.c_str(), -1);
    const bool suyo = g_strcmp0(a, b) == 0;
    g_free(a);
    g_free(b);
    if (suyo) return "desde un mensaje suyo";
  }
  return "desde un mensaje de " + remitente;
}

std::string fechaDeCreacion(const Json& tarea, std::int64_t ahoraMs, const ZonaHoraria& zona) {
  const Json* creada = json::find(tarea, "createdAtMs");
  if (creada == nullptr || !creada->is_number()) return "";
  const std::optional<std::int64_t> ms = json::asInteger(*creada);
  if (!ms) return "";
  const std::optional<PartesLocales> local = partesLocales(*ms, zona);
  if (!local) return "";
  const std::string hora = horaConCeros(local->hora, local->minuto);
  const DiaDelCalendario dia{local->anio, local->mes, local->dia};
  // Both days are taken in the same zone, so "hoy" follows the local calendar and not the last 24
  // hours.
  if (dia == diaDe(ahoraMs, zona)) return "hoy, " + hora;
  return diaYMesCorto(dia) + ", " + hora;
}

std::string conMayuscula(const std::string& texto) {
  if (texto.empty()) return texto;
  const gunichar primera = g_utf8_get_char_validated(texto.c_str(), static_cast<gssize>(texto.size()));
  // These are GLib's answers for invalid and for cut-off UTF-8; such text is returned unchanged,
  // before g_utf8_next_char steps over it.
  if (primera == static_cast<gunichar>(-1) || primera == static_cast<gunichar>(-2)) return texto;
  char buffer[8] = {};
  const int largo = g_unichar_to_utf8(g_unichar_toupper(primera), buffer);
  const char* resto = g_utf8_next_char(texto.c_str());
  return std::string(buffer, static_cast<std::size_t>(largo)) + std::string(resto);
}

std::string textoDeCreada(const std::string& fecha, const std::string& creador) {
  std::string texto = fecha;
  if (!trim(creador).empty()) texto += (texto.empty() ? "" : " ") + std::string("por ") + creador;
  return conMayuscula(texto);
}

std::string metaDeCreacion(const std::string& origen, const std::string& fecha) {
  if (origen.empty()) return fecha;
  if (fecha.empty()) return origen;
  return origen + " · " + fecha;
}

std::optional<std::string> textoDeEquipo(const std::optional<std::string>& chatName,
                                         const std::optional<std::string>& columnName) {
  const std::string chat(trim(chatName.value_or("")));
  const std::string columna(trim(columnName.value_or("")));
  // A column without a board gives an empty string and not nullopt, so callers can still tell that
  // there is a team to show.
  if (chat.empty() && columna.empty()) return std::nullopt;
  return chat;
}

std::string formatDuration(std::int64_t segundos) {
  if (segundos < 0) segundos = 0;
  char texto[32];
  // Minutes are not split into hours: 3675 seconds give "61:15".
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", static_cast<long long>(segundos / 60),
                static_cast<long long>(segundos % 60));
  return texto;
}

}  // namespace zavilo
