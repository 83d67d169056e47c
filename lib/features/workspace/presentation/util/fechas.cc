/*
 * Turns epoch milliseconds into the dates, times and day limits that the screens show in a given
 * time zone. `enZona` converts each instant, and the labels then count the days between local
 * midnights to choose between a time, a day name and a date. An absent "now" means the system
 * clock. An instant that cannot be converted ends in the caller's fallback, an empty result or a
 * plain default, so each function tests the pointer before using it.
 */
#include "features/workspace/presentation/util/fechas.h"

#include <cmath>
#include <cstdio>

namespace zavilo {
namespace {

constexpr const char* kMeses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                  "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
// Starts on Monday because GLib numbers the days of the week from 1 for Monday to 7 for Sunday.
constexpr const char* kDias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
constexpr std::int64_t kDiaMs = 24LL * 60 * 60 * 1000;
constexpr std::int64_t kHoraMs = 60LL * 60 * 1000;

using Fecha = std::unique_ptr<GDateTime, decltype(&g_date_time_unref)>;

// The result is null when the instant lies outside the years GLib can represent.
Fecha enZona(std::int64_t ms, const ZonaHoraria& zona) {
  // Whole seconds toward minus infinity, so an instant just before the epoch
  // still reads as the previous second.
  const std::int64_t segundos = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  Fecha utc(g_date_time_new_from_unix_utc(segundos), &g_date_time_unref);
  if (!utc) return Fecha(nullptr, &g_date_time_unref);
  return Fecha(g_date_time_to_timezone(utc.get(), zona.get()), &g_date_time_unref);
}

// GLib's clock counts microseconds. A given "now" of 0 is used as it is, unlike the instants that
// `falta` rejects.
std::int64_t ahoraMs(Instante ahora) { return ahora ? *ahora : g_get_real_time() / 1000; }

// The local midnight that starts the day of `fecha`, in epoch milliseconds.
std::int64_t medianoche(GDateTime* fecha, const ZonaHoraria& zona) {
  // Built from the wall date and not by rounding milliseconds down, since local midnights do not
  // fall on multiples of 24 hours from the epoch.
  Fecha inicio(g_date_time_new(zona.get(), g_date_time_get_year(fecha), g_date_time_get_month(fecha),
                               g_date_time_get_day_of_month(fecha), 0, 0, 0),
               &g_date_time_unref);
  return g_date_time_to_unix(inicio.get()) * 1000;
}

// Days from the instant's midnight to now's; positive in the past.
std::int64_t diasTruncados(GDateTime* instante, GDateTime* ahora, const ZonaHoraria& zona) {
  return (medianoche(ahora, zona) - medianoche(instante, zona)) / kDiaMs;
}

// The same, counting a 23 or 25 hour day at a daylight-saving change as one.
std::int64_t diasRedondeados(GDateTime* instante, GDateTime* ahora, const ZonaHoraria& zona) {
  const std::int64_t horas = (medianoche(ahora, zona) - medianoche(instante, zona)) / kHoraMs;
  // Midnights 23 or 25 hours apart give 0.96 and 1.04, and both round to 1.
  return std::lround(static_cast<double>(horas) / 24.0);
}

// Both numbers are passed even if the pattern uses one, because printf ignores spare arguments. A
// pattern must not ask for more than these two, and the text is cut at 31 characters.
std::string formato(const char* patron, int a, int b) {
  char texto[32];
  std::snprintf(texto, sizeof texto, patron, a, b);
  return texto;
}

// "9:05", where `horaConCeros` writes "09:05".
std::string horaSinCero(GDateTime* f) {
  return formato("%d:%02d", g_date_time_get_hour(f), g_date_time_get_minute(f));
}

std::string horaConCeros(GDateTime* f) {
  return formato("%02d:%02d", g_date_time_get_hour(f), g_date_time_get_minute(f));
}

// "5 Mar", with " 2024" when the year is not the current one.
std::string diaYMes(GDateTime* f, GDateTime* ahora) {
  std::string texto = std::to_string(g_date_time_get_day_of_month(f)) + " " + kMeses[g_date_time_get_month(f) - 1];
  if (g_date_time_get_year(f) != g_date_time_get_year(ahora)) texto += " " + std::to_string(g_date_time_get_year(f));
  return texto;
}

std::string nombreDelDia(GDateTime* f) { return kDias[g_date_time_get_day_of_week(f) - 1]; }

// 5 March 2024 gives "05/03/24" with the short year and "05/03/2024" without it.
std::string fechaConBarras(GDateTime* f, bool anioCorto) {
  const int anio = g_date_time_get_year(f);
  return formato("%02d/%02d/", g_date_time_get_day_of_month(f), g_date_time_get_month(f)) +
         (anioCorto ? formato("%02d", anio % 100, 0) : std::to_string(anio));
}

// Zero counts as no date, so the functions that ask here never show the epoch itself; those that
// take a plain integer do not ask and treat 0 as a real instant.
bool falta(Instante instante) { return !instante || *instante == 0; }

}  // namespace

ZonaHoraria ZonaHoraria::local() { return ZonaHoraria(g_time_zone_new_local()); }

// An identifier that GLib does not know falls back to UTC, so there is always a zone to convert
// with.
ZonaHoraria ZonaHoraria::de(const std::string& identificador) {
  GTimeZone* zona = g_time_zone_new_identifier(identificador.c_str());
  return ZonaHoraria(zona ? zona : g_time_zone_new_utc());
}

std::string clockLabel(Instante instante, std::string_view fallback, const ZonaHoraria& zona) {
  if (falta(instante)) return std::string(fallback);
  Fecha f = enZona(*instante, zona);
  return f ? horaSinCero(f.get()) : std::string(fallback);
}

// Today shows the time alone. A future day counts as negative and so takes the last case, the date
// with its time, like any day before yesterday.
std::string momentoLabel(Instante instante, Instante ahora, std::string_view fallback, const ZonaHoraria& zona) {
  if (falta(instante)) return std::string(fallback);
  Fecha f = enZona(*instante, zona);
  Fecha hoy = enZona(ahoraMs(ahora), zona);
  if (!f || !hoy) return std::string(fallback);
  switch (diasTruncados(f.get(), hoy.get(), zona)) {
    case 0: return horaSinCero(f.get());
    case 1: return "Ayer " + horaSinCero(f.get());
    default: return diaYMes(f.get(), hoy.get()) + ", " + horaSinCero(f.get());
  }
}

std::string diaYMesLabel(std::int64_t instante, Instante ahora, const ZonaHoraria& zona) {
  Fecha f = enZona(instante, zona);
  Fecha hoy = enZona(ahoraMs(ahora), zona);
  return f && hoy ? diaYMes(f.get(), hoy.get()) : std::string();
}

std::string horaDeActividad(const Json& entrada, Instante ahora, const ZonaHoraria& zona) {
  // The "time" text is used when "createdAtMs" is absent, zero or not an integer, and an entry
  // with neither gives an empty label.
  const Json* creado = json::find(entrada, "createdAtMs");
  const Instante instante = creado ? json::asInteger(*creado) : std::nullopt;
  const Json* hora = json::find(entrada, "time");
  return momentoLabel(instante, ahora, hora ? json::asString(*hora).value_or("") : "", zona);
}

std::string chatListLabel(Instante instante, std::string_view fallback, Instante ahora, const ZonaHoraria& zona) {
  if (falta(instante)) return std::string(fallback);
  Fecha f = enZona(*instante, zona);
  Fecha hoy = enZona(ahoraMs(ahora), zona);
  if (!f || !hoy) return std::string(fallback);
  const std::int64_t dias = diasRedondeados(f.get(), hoy.get(), zona);
  // Below 1 also covers future days, so an instant ahead of now shows its time and not a date.
  if (dias < 1) return horaSinCero(f.get());
  if (dias == 1) return "Ayer";
  // Stops at six days, because seven days ago has the same weekday name as today.
  if (dias < 7) return nombreDelDia(f.get());
  return fechaConBarras(f.get(), true);
}

// The same steps as `chatListLabel`, but today and any later day read "Hoy" and the date carries
// its full year.
std::string dayLabel(std::int64_t instante, Instante ahora, const ZonaHoraria& zona) {
  Fecha f = enZona(instante, zona);
  Fecha hoy = enZona(ahoraMs(ahora), zona);
  if (!f || !hoy) return {};
  const std::int64_t dias = diasRedondeados(f.get(), hoy.get(), zona);
  if (dias < 1) return "Hoy";
  if (dias == 1) return "Ayer";
  if (dias < 7) return nombreDelDia(f.get());
  return fechaConBarras(f.get(), false);
}

// Compares wall dates and not elapsed time: 23:50 and 00:10 are twenty minutes apart but on
// different days. If either instant cannot be converted the answer is false.
bool sameLocalDay(std::int64_t a, std::int64_t b, const ZonaHoraria& zona) {
  Fecha fa = enZona(a, zona), fb = enZona(b, zona);
  if (!fa || !fb) return false;
  int ya, ma, da, yb, mb, db;
  g_date_time_get_ymd(fa.get(), &ya, &ma, &da);
  g_date_time_get_ymd(fb.get(), &yb, &mb, &db);
  return ya == yb && ma == mb && da == db;
}

std::optional<DiaLocal> diaLocalDe(std::int64_t instante, const ZonaHoraria& zona) {
  Fecha f = enZona(instante, zona);
  if (!f) return std::nullopt;
  // Adding a day in GLib keeps the wall time and moves the date, so it reaches tomorrow however
  // long today is; the end is then that date's midnight.
  Fecha manana(g_date_time_add_days(f.get(), 1), &g_date_time_unref);
  if (!manana) return std::nullopt;
  return DiaLocal{medianoche(f.get(), zona), medianoche(manana.get(), zona)};
}

std::int64_t siguienteMedianoche(std::int64_t ahora, const ZonaHoraria& zona) {
  // The wall date of tomorrow: a 23 or 25 hour day still ends at its midnight.
  if (auto dia = diaLocalDe(ahora, zona)) return dia->hasta;
  // Reached when the date cannot be worked out: a plain 24 hours still gives the caller a later
  // instant.
  return ahora + kDiaMs;
}

FechaLimiteVista fechaLimiteDeTarea(const Json& tarea, Instante ahora, const ZonaHoraria& zona) {
  const Json* conHora = json::find(tarea, "dueHasTime");
  // A value that is missing or not a boolean stays unset, and `fechaLimiteParaMostrar` then takes
  // the task as having a time.
  const std::optional<bool> dueHasTime =
      conHora && conHora->is_boolean() ? std::optional<bool>(conHora->get<bool>()) : std::nullopt;
  const Json* dueAt = json::find(tarea, "dueAt");
  const Json* dueDate = json::find(tarea, "dueDate");
  // The written date is what gets shown if "dueAt" turns out to be missing, zero or out of range;
  // a null becomes an empty text.
  const std::string texto = dueDate && !dueDate->is_null() ? json::asText(*dueDate).value_or("") : "";
  return fechaLimiteParaMostrar(dueHasTime, dueAt ? json::asInteger(*dueAt) : std::nullopt, texto, ahora, zona);
}

std::optional<PartesLocales> partesLocales(std::int64_t instante, const ZonaHoraria& zona) {
  Fecha fecha = enZona(instante, zona);
  if (!fecha) return std::nullopt;
  return PartesLocales{g_date_time_get_year(fecha.get()), g_date_time_get_month(fecha.get()),
                       g_date_time_get_day_of_month(fecha.get()), g_date_time_get_hour(fecha.get()),
                       g_date_time_get_minute(fecha.get())};
}

std::string_view abreviaturaDeMes(int mes) { return mes >= 1 && mes <= 12 ? kMeses[mes - 1] : ""; }

// Undoes `abreviaturaDeMes`: 3 gives "Mar" and "Mar" gives 3. The match is case-sensitive, and 0
// means no month, which the other function turns into an empty text.
int mesDeAbreviatura(std::string_view abreviatura) {
  for (int i = 0; i < 12; ++i)
    if (abreviatura == kMeses[i]) return i + 1;
  return 0;
}

FechaLimiteVista fechaLimiteParaMostrar(std::optional<bool> dueHasTime, Instante dueAt, std::string_view dueDate,
                                        Instante ahora, const ZonaHoraria& zona) {
  if (falta(dueAt)) return {std::string(dueDate), false};
  const bool conHora = dueHasTime.value_or(true);
  // Read once, so that the overdue test and the day count refer to the same moment even around
  // midnight.
  const std::int64_t ahoraEnMs = ahoraMs(ahora);
  Fecha limite = enZona(*dueAt, zona);
  Fecha hoy = enZona(ahoraEnMs, zona);
  if (!limite || !hoy) return {std::string(dueDate), false};
  // Days ahead of today, so the sign is the opposite of the other counts.
  const std::int64_t dias = -diasTruncados(limite.get(), hoy.get(), zona);
  const std::string hora = horaConCeros(limite.get());
  // Compares instants and not days, so a task can be overdue today: due at 10:00 and seen at
  // 15:00, it reads "Venció hoy, 10:00". From yesterday back the time is dropped. The flag is true
  // in this branch alone.
  if (*dueAt < ahoraEnMs) {
    if (dias == 0) return {conHora ? "Venció hoy, " + hora : "Venció hoy", true};
    if (dias == -1) return {"Venció ayer", true};
    return {"Venció el " + diaYMes(limite.get(), hoy.get()), true};
  }
  // Not yet due: a limit tomorrow at 9:30 reads "Mañana, 09:30", or just "Mañana" when the task
  // has no time.
  std::string texto = dias == 0 ? "Hoy" : dias == 1 ? "Mañana" : diaYMes(limite.get(), hoy.get());
  if (conHora) texto += ", " + hora;
  return {texto, false};
}

}  // namespace zavilo
