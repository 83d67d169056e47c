/*
 * Converts between epoch milliseconds and civil dates in UTC or the local zone, and numbers days
 * for date differences. The UTC and local functions each pick a zone and share one helper per
 * direction: civilIn clamps the instant and breaks it into fields, instantIn checks the fields and
 * builds the instant. GLib objects are held by owning pointers, so early returns release them.
 * dayNumber is pure integer arithmetic and uses neither GLib nor a zone.
 */
#include "features/workspace/domain/models/calendar_time.h"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace zavilo {
namespace {

struct DateTimeUnref {
  void operator()(GDateTime* value) const { g_date_time_unref(value); }
};
struct TimeZoneUnref {
  void operator()(GTimeZone* value) const { g_time_zone_unref(value); }
};
using DateTimePtr = std::unique_ptr<GDateTime, DateTimeUnref>;
using TimeZonePtr = std::unique_ptr<GTimeZone, TimeZoneUnref>;

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z in epoch milliseconds.
constexpr std::int64_t kFirstMs = -62135596800000;
constexpr std::int64_t kLastMs = 253402300799999;

TimeZonePtr localZone() { return TimeZonePtr(g_time_zone_new_local()); }
TimeZonePtr utcZone() { return TimeZonePtr(g_time_zone_new_utc()); }

CivilTime civilIn(std::int64_t epochMs, GTimeZone* zone) {
  // The clamp comes first, so the negation in the next step cannot overflow, even for the smallest
  // 64-bit value.
  epochMs = std::clamp(epochMs, kFirstMs, kLastMs);
  // Rounds down, also before 1970: -1 ms gives -((1 + 999) / 1000) = -1 s, which is 23:59:59 on 31
  // December 1969. Plain division would give 0 and show the next day.
  const std::int64_t seconds = epochMs >= 0 ? epochMs / 1000 : -((-epochMs + 999) / 1000);
  DateTimePtr utc(g_date_time_new_from_unix_utc(seconds));
  DateTimePtr moment(utc ? g_date_time_to_timezone(utc.get(), zone) : nullptr);
  // Near the ends of the range the shift to a zone may leave it.
  if (!moment) return CivilTime{};
  GDateTime* m = moment.get();
  return CivilTime{g_date_time_get_year(m),   g_date_time_get_month(m),  g_date_time_get_day_of_month(m),
                   g_date_time_get_hour(m),   g_date_time_get_minute(m), g_date_time_get_second(m),
                   g_date_time_get_day_of_week(m)};
}

std::optional<std::int64_t> instantIn(GTimeZone* zone, int year, int month, int day, int hour, int minute) {
  // Year and month are checked before they are cast for the days-in-month lookup, which needs a
  // valid pair; the short-circuit keeps that order.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > g_date_get_days_in_month(static_cast<GDateMonth>(month), static_cast<GDateYear>(year)) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59)
    return std::nullopt;
  DateTimePtr moment(g_date_time_new(zone, year, month, day, hour, minute, 0));
  if (!moment) return std::nullopt;
  return g_date_time_to_unix(moment.get()) * 1000;
}

}  // namespace

// The temporary zone lives until the end of the full expression, so the raw pointer stays valid
// during the call.
CivilTime utcCivil(std::int64_t epochMs) { return civilIn(epochMs, utcZone().get()); }
CivilTime localCivil(std::int64_t epochMs) { return civilIn(epochMs, localZone().get()); }

std::optional<std::int64_t> utcInstant(int year, int month, int day, int hour, int minute) {
  return instantIn(utcZone().get(), year, month, day, hour, minute);
}

std::optional<std::int64_t> localInstant(int year, int month, int day, int hour, int minute) {
  return instantIn(localZone().get(), year, month, day, hour, minute);
}

bool isRepresentable(std::int64_t epochMs) { return epochMs >= kFirstMs && epochMs <= kLastMs; }

std::int64_t dayNumber(int year, int month, int day) {
  // Days from the civil calendar (proleptic Gregorian), valid for any year.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  // Division rounded down to 400-year blocks: y = -1 gives era -1 and yearOfEra 399, so yearOfEra
  // stays within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // Months count from March (March 0, February 11), which puts the leap day at the end of the
  // year. For 1 April, (153 * 1 + 2) / 5 = 31, the days of March.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // The offset makes 1970-01-01 day 0: era 4 and dayOfEra 135080 give 584388 + 135080 - 719468 =
  // 0.
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace zavilo
