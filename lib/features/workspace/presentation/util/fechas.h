#pragma once
// The fixed Spanish forms of times and dates on every screen: the clock time of
// a message, the chat list's time, the feed's day separators, the moment of an
// activity entry and a task's deadline with its overdue state. Instants are
// epoch milliseconds; everything is read in a time zone, the device's unless a
// caller (a test) names another. "Now" is passed in or read from the system.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glib.h>

#include "core/utils/json.h"

namespace zavilo {

// A time zone to read instants in.
class ZonaHoraria {
 public:
  static ZonaHoraria local();
  // An IANA name such as "Europe/Madrid"; UTC when the name is unknown.
  static ZonaHoraria de(const std::string& identificador);

  GTimeZone* get() const { return zona_.get(); }

 private:
  explicit ZonaHoraria(GTimeZone* zona) : zona_(zona, &g_time_zone_unref) {}
  std::shared_ptr<GTimeZone> zona_;
};

// A deadline as shown: its text and whether it is overdue.
struct FechaLimiteVista {
  std::string texto;
  bool vencida = false;
  bool operator==(const FechaLimiteVista&) const = default;
};

using Instante = std::optional<std::int64_t>;

// "9:05": hours unpadded, minutes two digits.
std::string clockLabel(Instante instante, std::string_view fallback = {},
                       const ZonaHoraria& zona = ZonaHoraria::local());
// "9:05", "Ayer 9:05", "5 Mar, 9:05" or "28 Dic 2024, 17:40".
std::string momentoLabel(Instante instante, Instante ahora = {}, std::string_view fallback = {},
                         const ZonaHoraria& zona = ZonaHoraria::local());
// `momentoLabel` of an activity map's "createdAtMs", falling back to its "time".
std::string horaDeActividad(const Json& entrada, Instante ahora = {},
                            const ZonaHoraria& zona = ZonaHoraria::local());
// "7 Mar", or "7 Mar 2027" when the year is not the current one.
std::string diaYMesLabel(std::int64_t instante, Instante ahora = {}, const ZonaHoraria& zona = ZonaHoraria::local());
// The chat list's time: clock time, "Ayer", a weekday or "03/02/25".
std::string chatListLabel(Instante instante, std::string_view fallback = {}, Instante ahora = {},
                          const ZonaHoraria& zona = ZonaHoraria::local());
// A day separator: "Hoy", "Ayer", a weekday or "03/02/2025".
std::string dayLabel(std::int64_t instante, Instante ahora = {}, const ZonaHoraria& zona = ZonaHoraria::local());
bool sameLocalDay(std::int64_t a, std::int64_t b, const ZonaHoraria& zona = ZonaHoraria::local());
// The local calendar day that holds an instant, from its midnight to the
// next, so that a long run of instants is sorted into days without asking
// the time zone for each one.
struct DiaLocal {
  std::int64_t desde = 0;  // epoch ms, inclusive
  std::int64_t hasta = 0;  // epoch ms, exclusive
  bool contiene(std::int64_t ms) const { return ms >= desde && ms < hasta; }
};
std::optional<DiaLocal> diaLocalDe(std::int64_t instante, const ZonaHoraria& zona = ZonaHoraria::local());

// The first local midnight after `ahora`, in epoch milliseconds: when the
// texts above that name a day ("Ayer", a weekday) change. It also names the
// day `ahora` falls in.
std::int64_t siguienteMedianoche(std::int64_t ahora, const ZonaHoraria& zona = ZonaHoraria::local());

// The calendar date and clock time of an instant in a time zone.
struct PartesLocales {
  int anio = 1970;
  int mes = 1;
  int dia = 1;
  int hora = 0;
  int minuto = 0;
};
std::optional<PartesLocales> partesLocales(std::int64_t instante, const ZonaHoraria& zona = ZonaHoraria::local());

// "Ene" … "Dic" for the months 1 to 12; the empty text for any other number.
std::string_view abreviaturaDeMes(int mes);
// The month 1 to 12 of an exact abbreviation, or 0.
int mesDeAbreviatura(std::string_view abreviatura);

// The deadline of a task map ("dueHasTime", "dueAt", "dueDate").
FechaLimiteVista fechaLimiteDeTarea(const Json& tarea, Instante ahora = {},
                                    const ZonaHoraria& zona = ZonaHoraria::local());
FechaLimiteVista fechaLimiteParaMostrar(std::optional<bool> dueHasTime, Instante dueAt, std::string_view dueDate,
                                        Instante ahora = {}, const ZonaHoraria& zona = ZonaHoraria::local());

}  // namespace zavilo
