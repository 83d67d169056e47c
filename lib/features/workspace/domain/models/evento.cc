/*
 * Builds events from message maps or from the creation form, and writes them back as maps.
 * deMensaje picks the source and fromMap does the strict reading; toMap extends the map that
 * aPayload makes. Length limits are checked only in valido, so an event that was read or built
 * successfully may still fail it.
 */
#include "features/workspace/domain/models/evento.h"

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

constexpr std::size_t kMaxTitulo = 200;
constexpr std::size_t kMaxLugar = 200;
constexpr std::size_t kMaxDescripcion = 1000;
constexpr int kMediodia = 12;

// A text key trimmed and repaired, or nothing when it is not a non-blank text.
std::optional<std::string> textoLimpio(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  if (!value || !value->is_string()) return std::nullopt;
  std::string_view trimmed = trim(value->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return utf16::sanearUtf16(trimmed);
}

// Unlike textoLimpio, this trims without repairing the UTF-16 form.
std::optional<std::string> noVacio(std::string_view text) {
  std::string_view trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

std::optional<Evento> Evento::fromMap(const Json& map) {
  auto title = textoLimpio(map, "title");
  const Json* startsAt = json::find(map, "startsAt");
  auto start = startsAt ? json::asReal(*startsAt) : std::nullopt;
  if (!title || !start) return std::nullopt;
  // The check above only establishes that the value is a number; the stored time is its integer
  // part, which must also be in range before it is used.
  auto startMs = integerPart(*startsAt);
  if (!startMs || !isRepresentable(*startMs)) return std::nullopt;
  Evento evento;
  evento.title = std::move(*title);
  evento.startsAt = *startMs;
  evento.allDay = json::flag(map, "allDay");
  evento.place = textoLimpio(map, "place");
  evento.description = textoLimpio(map, "description");
  evento.cancelled = json::flag(map, "cancelled");
  if (const Json* attendance = json::find(map, "attendance"); attendance && attendance->is_object())
    evento.attendance = AsistenciaDeEvento::fromMap(*attendance);
  return evento;
}

std::optional<Evento> Evento::deMensaje(const Json& messageMap) {
  const Json* event = json::find(messageMap, "event");
  // An event map settles the result: if fromMap rejects it, the message text is not tried.
  if (event && event->is_object()) return fromMap(*event);
  const Json* text = json::find(messageMap, "text");
  if (json::text(messageMap, "type") == "event" && text && text->is_string())
    return desdeTextoDeRespaldo(text->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<Evento> Evento::desdeLocal(std::string_view title, CivilDate dia, std::optional<int> hora,
                                         std::optional<int> minuto, std::string_view place,
                                         std::string_view description) {
  // The hour alone decides the kind of event, and a minute without an hour is ignored. Day 14
  // March 2026 with no hour starts at 12:00 UTC; with hour 9 and no minute it starts at 9:00 local
  // time. A blank title still yields an event here, which valido then rejects.
  const bool allDay = !hora;
  auto start = allDay ? utcInstant(dia.year, dia.month, dia.day, kMediodia, 0)
                      : localInstant(dia.year, dia.month, dia.day, *hora, minuto.value_or(0));
  if (!start) return std::nullopt;
  Evento evento;
  evento.title = std::string(trim(title));
  evento.startsAt = *start;
  evento.allDay = allDay;
  evento.place = noVacio(place);
  evento.description = noVacio(description);
  return evento;
}

// Cancellation and attendance are left out here and added by toMap; neither map records
// deRespaldo.
Json Evento::aPayload() const {
  Json out{{"title", title}, {"startsAt", startsAt}};
  if (allDay) out["allDay"] = true;
  if (place) out["place"] = *place;
  if (description) out["description"] = *description;
  return out;
}

Json Evento::toMap() const {
  Json out = aPayload();
  if (cancelled) out["cancelled"] = true;
  if (attendance) out["attendance"] = attendance->toMap();
  return out;
}

// Passing nothing removes the attendance from the copy.
Evento Evento::conAsistencia(std::optional<AsistenciaDeEvento> asistencia) const {
  Evento out = *this;
  out.attendance = std::move(asistencia);
  return out;
}

// Absent place and description pass. Lengths count UTF-16 units, so an emoji such as 📅 uses two of
// the title's 200. Only the title is trimmed before counting; outer spaces in the other two count.
bool Evento::valido() const {
  const std::size_t titulo = utf16::length(trim(title));
  return titulo >= 1 && titulo <= kMaxTitulo && (!place || utf16::length(*place) <= kMaxLugar) &&
         (!description || utf16::length(*description) <= kMaxDescripcion);
}

std::string vistaPreviaDeEvento(std::string_view title) {
  std::string_view trimmed = trim(title);
  return trimmed.empty() ? "📅 Evento" : "📅 Evento: " + std::string(trimmed);
}

}  // namespace zavilo
