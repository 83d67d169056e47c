#pragma once
// Calendar arithmetic over GLib's GDateTime for the records that show dates:
// an instant in epoch milliseconds seen as a civil date and time in UTC or in
// the local time zone (the TZ environment when set, else the system's).

#include <cstdint>
#include <optional>

namespace zavilo {

// A civil date and time; `weekday` 1 is Monday, 7 Sunday.
struct CivilTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;
};

// A day of the calendar, as a date picker gives it.
struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
};

// Instants before year 1 or after year 9999 are shown at the nearest end of
// that range; GDateTime knows no others.
CivilTime utcCivil(std::int64_t epochMs);
CivilTime localCivil(std::int64_t epochMs);

// The instant of a civil date and time, or nothing when the date does not
// exist (31 April, day 0, year 0) or a field is out of range.
std::optional<std::int64_t> utcInstant(int year, int month, int day, int hour, int minute);
std::optional<std::int64_t> localInstant(int year, int month, int day, int hour, int minute);

// Whether the instant lies in the years GDateTime represents (1 to 9999).
bool isRepresentable(std::int64_t epochMs);

// A running day count, so that the difference of two dates is a number of days.
std::int64_t dayNumber(int year, int month, int day);

}  // namespace zavilo
