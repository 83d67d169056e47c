/*
 * Prepares a task from a chat message and words what is told about it afterwards. Title, notes and
 * photo are suggested from the message's Json; the user's choices arrive as DatosDeHito and
 * nuevaTareaDe turns them into a NuevaTarea. Deadlines pass through two steps: fechaLimiteDeHito
 * writes a picked date as text, possibly "Hoy" or "Mañana", and fechaLimiteParaEnviar replaces
 * those relative words with a dated label before sending. Dates are handled through GLib in the
 * given zone, and titles are cut with ICU.
 */
#include "features/tareas/domain/hito_desde_mensaje.h"

#include <algorithm>
#include <memory>

#include <glib.h>
#include <unicode/ubrk.h>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"

namespace zavilo {
namespace {

constexpr std::size_t kGrafemasDelTitulo = 120;

// Runs of white space as one space, trimmed.
std::string unaSolaLinea(std::string_view texto) {
  std::string limpio;
  bool espacio = false;
  for (std::size_t i = 0; i < texto.size();) {
    // A nonzero length says how many bytes the white space takes, so multi-byte spaces are skipped
    // whole.
    if (const std::size_t largo = whiteSpaceAt(texto, i)) {
      espacio = true;
      i += largo;
      continue;
    }
    // The space is written when the next visible character arrives, so leading and trailing runs
    // leave nothing: "  a \n b " becomes "a b".
    if (espacio && !limpio.empty()) limpio += ' ';
    espacio = false;
    limpio += texto[i++];
  }
  return limpio;
}

struct CierreDeIterador {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// The first `cuantos` grapheme clusters of the text, or none when it has no more.
std::optional<std::u16string> primerosGrafemas(const std::u16string& texto, std::size_t cuantos) {
  UErrorCode estado = U_ZERO_ERROR;
  // ICU keeps pointing at the caller's text instead of copying it, so the text must outlive the
  // iterator.
  std::unique_ptr<UBreakIterator, CierreDeIterador> it(
      ubrk_open(UBRK_CHARACTER, nullptr, texto.data(), static_cast<int32_t>(texto.size()), &estado));
  // A failure looks the same as a short text, and the title is then left uncut.
  if (U_FAILURE(estado)) return std::nullopt;
  int32_t fin = ubrk_first(it.get());
  for (std::size_t i = 0; i < cuantos; ++i) {
    fin = ubrk_next(it.get());
    if (fin == UBRK_DONE) return std::nullopt;
  }
  // A text of exactly `cuantos` clusters ends here and counts as having no more, so it gets no
  // ellipsis.
  if (ubrk_next(it.get()) == UBRK_DONE) return std::nullopt;
  return texto.substr(0, static_cast<std::size_t>(fin));
}

std::string nombreDelTipo(const std::string& tipo) {
  if (tipo == "image") return "Imagen";
  if (tipo == "audio") return "Audio";
  if (tipo == "video") return "Video";
  if (tipo == "file") return "Archivo";
  if (tipo == "sticker") return "Sticker";
  return {};
}

bool tieneBytes(const Json& message) {
  const Json* bytes = json::find(message, "bytes");
  // An empty array counts as no bytes, so a message with just that and no address offers no photo.
  return bytes && ((bytes->is_array() && !bytes->empty()) || bytes->is_binary());
}

using Fecha = std::unique_ptr<GDateTime, decltype(&g_date_time_unref)>;

Fecha enZona(std::int64_t ms, const ZonaHoraria& zona) {
  // An instant GLib cannot represent gives null, which is passed on for the callers to test.
  Fecha utc(g_date_time_new_from_unix_utc(ms / 1000), &g_date_time_unref);
  return Fecha(utc ? g_date_time_to_timezone(utc.get(), zona.get()) : nullptr, &g_date_time_unref);
}

bool mismoDia(GDateTime* a, const FechaLocal& b) {
  return g_date_time_get_year(a) == b.anio && g_date_time_get_month(a) == b.mes &&
         g_date_time_get_day_of_month(a) == b.dia;
}

// The instant of a local date's noon: clear of any daylight-saving edge.
std::optional<std::int64_t> mediodia(const FechaLocal& fecha, const ZonaHoraria& zona) {
  Fecha f(g_date_time_new(zona.get(), fecha.anio, fecha.mes, fecha.dia, 12, 0, 0), &g_date_time_unref);
  // Null when the date does not exist, such as 31 February.
  if (!f) return std::nullopt;
  return g_date_time_to_unix(f.get()) * 1000;
}

}  // namespace

const GrupoDestino& GrupoDestino::miTablero() {
  // One shared instance for the whole process. The empty id is what descripcionDeTareaCreada
  // recognises as the user's own board.
  static const GrupoDestino destino{"", "Mi tablero", {}, {}, false};
  return destino;
}

const GrupoDestino& GrupoDestino::soloParaMi() {
  static const GrupoDestino destino{"", "Solo para mí", {}, {}, false};
  return destino;
}

std::string tituloSugeridoParaHito(const Json& message) {
  const std::string texto = unaSolaLinea(json::text(message, "text"));
  if (!texto.empty()) {
    const std::u16string u = utf16::aUtf16(texto);
    // Clusters, not bytes or code units, are counted, so an emoji or an accented letter is not
    // split.
    const std::optional<std::u16string> corte = primerosGrafemas(u, kGrafemasDelTitulo);
    if (!corte) return texto;
    std::u16string cortado = utf16::aUtf16(trim(utf16::aUtf8(*corte)));
    const std::size_t espacio = cortado.rfind(u' ');
    // Backs up to the last space unless that would lose half of the title or more. In 120 units, a
    // space at 110 cuts there, while one at 40 leaves the word broken.
    if (espacio != std::u16string::npos && espacio > cortado.size() / 2) cortado.resize(espacio);
    return utf16::aUtf8(cortado) + "…";
  }
  const std::string tipo = nombreDelTipo(json::text(message, "type"));
  if (tipo.empty()) return {};
  // Without text the title names the kind of message: "Imagen que mandé" for mine, "Audio de Luis"
  // for another's, and the kind alone when the sender is blank.
  if (json::flag(message, "isMe")) return tipo + " que mandé";
  const std::string sender(trim(json::text(message, "sender")));
  return sender.empty() ? tipo : tipo + " de " + sender;
}

std::string descripcionSugeridaParaHito(const Json& message) {
  // The suggested title is worked out again and passed in, and just the notes are taken from the
  // result.
  const Json campos =
      reglas_de_tareas::loQueElMensajeLleva(message, tituloSugeridoParaHito(message), std::nullopt, false);
  return json::text(campos, "notes");
}

std::optional<Json> fotoDelMensajeParaHito(const Json& message) {
  if (json::text(message, "type") != "image") return std::nullopt;
  const std::string url = json::text(message, "mediaUrl");
  const bool bytes = tieneBytes(message);
  if (url.empty() && !bytes) return std::nullopt;
  Json foto{{"type", "foto"}, {"name", "Foto del mensaje"}};
  // Address and bytes are independent; when the message has both, the photo carries both.
  if (!url.empty()) foto["mediaUrl"] = url;
  if (bytes) foto["bytes"] = message.at("bytes");
  return foto;
}

std::vector<std::string> miembrosEnComun(const std::vector<GrupoDestino>& grupos) {
  if (grupos.empty()) return {};
  std::vector<std::string> comunes;
  // The first group sets the order: Ana, Luis, Eva against Eva, Ana leaves Ana, Eva. A single
  // group gives back all its members.
  for (const std::string& nombre : grupos.front().miembros) {
    const bool enTodos = std::all_of(grupos.begin(), grupos.end(), [&](const GrupoDestino& g) {
      return std::find(g.miembros.begin(), g.miembros.end(), nombre) != g.miembros.end();
    });
    if (enTodos) comunes.push_back(nombre);
  }
  return comunes;
}

std::string fechaLimiteDeHito(const FechaLocal& fecha, std::int64_t ahoraMs, const ZonaHoraria& zona) {
  Fecha hoy = enZona(ahoraMs, zona);
  if (hoy && mismoDia(hoy.get(), fecha)) return "Hoy";
  if (hoy) {
    // Adds a calendar day, not 24 hours, so a clock change cannot skip or repeat a date.
    Fecha manana(g_date_time_add_days(hoy.get(), 1), &g_date_time_unref);
    if (manana && mismoDia(manana.get(), fecha)) return "Mañana";
  }
  const std::optional<std::int64_t> instante = mediodia(fecha, zona);
  // A date that does not exist gives an empty text, which fechaLimiteParaEnviar treats as no
  // deadline.
  return instante ? diaYMesLabel(*instante, ahoraMs, zona) : std::string();
}

std::optional<std::string> fechaLimiteParaEnviar(const std::string& fechaLimite, std::int64_t elegidaMs,
                                                 const ZonaHoraria& zona) {
  if (fechaLimite.empty()) return std::nullopt;
  if (fechaLimite != "Hoy" && fechaLimite != "Mañana") return fechaLimite;
  // Relative words count from the moment they were chosen. "Mañana" picked late on 3 March and
  // sent after midnight still means 4 March.
  Fecha dia = enZona(elegidaMs, zona);
  if (!dia) return fechaLimite;
  if (fechaLimite == "Mañana") dia = Fecha(g_date_time_add_days(dia.get(), 1), &g_date_time_unref);
  if (!dia) return fechaLimite;
  const FechaLocal local{g_date_time_get_year(dia.get()), g_date_time_get_month(dia.get()),
                         g_date_time_get_day_of_month(dia.get())};
  const std::optional<std::int64_t> instante = mediodia(local, zona);
  // If no instant can be formed the relative word is sent as it is, so the deadline is not lost.
  return instante ? diaYMesLabel(*instante, elegidaMs, zona) : fechaLimite;
}

NuevaTarea nuevaTareaDe(const DatosDeHito& datos, std::int64_t ahoraMs, const ZonaHoraria& zona) {
  NuevaTarea tarea;
  tarea.title = datos.titulo;
  // Without a recorded moment of choice, the words are read as chosen now.
  tarea.dueDate = fechaLimiteParaEnviar(datos.fechaLimite, datos.fechaElegidaMs.value_or(ahoraMs), zona);
  tarea.assignees = datos.responsables;
  tarea.descripcion = datos.descripcion;
  tarea.copiarFoto = datos.incluirFotoDelMensaje;
  tarea.subtareas = datos.subtareas;
  tarea.ticket = datos.ticket;
  return tarea;
}

std::optional<std::string> textoDeLoQueFalto(int fotosFallidas, int subtareasSinGuardar) {
  if (fotosFallidas <= 0 && subtareasSinGuardar <= 0) return std::nullopt;
  // Tested before the single cases, so 2 photos and 1 subtask give the joint message without
  // numbers; 0 and 3 give "No se pudieron guardar 3 subtareas".
  if (fotosFallidas > 0 && subtareasSinGuardar > 0) return "Faltaron fotos y subtareas";
  if (subtareasSinGuardar == 1) return "No se pudo guardar una subtarea";
  if (subtareasSinGuardar > 1) return "No se pudieron guardar " + std::to_string(subtareasSinGuardar) + " subtareas";
  if (fotosFallidas == 1) return "No se pudo subir una foto";
  return "No se pudieron subir " + std::to_string(fotosFallidas) + " fotos";
}

std::string descripcionDeTareaCreada(const GrupoDestino& destino) {
  // Private comes before the empty id check, so a private destination is worded by its person's
  // name.
  if (destino.privado) return "Quedó entre vos y " + destino.nombre;
  if (destino.id.empty()) return "Ya está en Mi tablero";
  return "Ya está en el tablero de " + destino.nombre;
}

std::string nombreDeFotoDeHito(std::int64_t ahoraMs, const std::string& extension) {
  return "foto_" + std::to_string(ahoraMs) + "." + extension;
}

std::string extensionDeFoto(const std::string& nombre) {
  const std::size_t punto = nombre.rfind('.');
  // The last dot decides: "a.tar.gz" gives "gz", and a name without a dot gives "png".
  return punto == std::string::npos ? "png" : nombre.substr(punto + 1);
}

}  // namespace zavilo
