#pragma once
// Events: the event an "event" message carries under "event", its one-line
// fallback text (read back when the message has no event map), the date
// texts of the event views, and its iCalendar export. Every operation builds
// a new record.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/clock.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/asistencia_de_evento.h"
#include "features/workspace/domain/models/calendar_time.h"

namespace zavilo {

// A calendar event shared in a chat. A timed event starts at an instant shown
// in local time; an all-day event starts at 12:00 UTC of its day, so its UTC
// date is the same day in every time zone.
struct Evento {
  std::string title;   // trimmed
  std::int64_t startsAt = 0;  // epoch milliseconds
  bool allDay = false;
  std::optional<std::string> place;
  std::optional<std::string> description;
  bool cancelled = false;
  std::optional<AsistenciaDeEvento> attendance;  // absent when the event takes no answers
  bool deRespaldo = false;  // read back from the fallback text

  // Nothing without a non-blank text "title" and a finite numeric "startsAt"
  // within the years 1 to 9999.
  static std::optional<Evento> fromMap(const Json& map);
  // The message's "event" map, else (for an "event" message) its text.
  static std::optional<Evento> deMensaje(const Json& messageMap);
  // The event of the creation form: all-day without an hour (at 12:00 UTC of
  // the day), else at the local time of the day. Nothing for a day that does
  // not exist or an hour or minute out of range.
  static std::optional<Evento> desdeLocal(std::string_view title, CivilDate dia, std::optional<int> hora,
                                          std::optional<int> minuto, std::string_view place,
                                          std::string_view description);
  // The event read back from its fallback text, or nothing when the text
  // does not follow that form.
  static std::optional<Evento> desdeTextoDeRespaldo(std::string_view text);

  // "title", "startsAt", "allDay" (only true), "place", "description" when set.
  Json aPayload() const;
  // The payload, "cancelled" (only true) and "attendance" when there is one.
  Json toMap() const;
  Evento conAsistencia(std::optional<AsistenciaDeEvento> asistencia) const;
  // Title 1 to 200 UTF-16 units trimmed, place at most 200, description 1000.
  bool valido() const;

  std::string horaTexto() const;   // "21:30", "9:05" or "Todo el día"
  std::string mesCorto() const;    // "Mar"
  std::string fechaCorta() const;  // "14 Mar 2026, 21:30" or "3 Ene 2027"
  std::string fechaLarga() const;  // "sábado 14 de marzo de 2026"
  // "Hoy · Todo el día", "Mañana, 9:00", "Sáb 14 mar, 21:30", "Lun 4 ene 2027 · Todo el día".
  std::string fechaRelativa(const Clock& reloj = Clock::system()) const;
  // A timed event one hour after its start; an all-day event after its day.
  bool terminado(const Clock& reloj = Clock::system()) const;

  // A VCALENDAR with one VEVENT, CR LF lines, for adding the event to a
  // calendar; `uid` is the message id (or the start in epoch milliseconds).
  std::string aIcs(std::string_view uid, const Clock& reloj = Clock::system()) const;
};

// The message text of an event: "Evento: Asado · 14 Mar 2026, 21:30 · Club".
std::string textoDeEvento(const Evento& evento);
// "📅 Evento: <title>", or "📅 Evento" for a blank title.
std::string vistaPreviaDeEvento(std::string_view title);

}  // namespace zavilo
