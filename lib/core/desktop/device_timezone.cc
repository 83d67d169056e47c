#include "core/desktop/device_timezone.h"

#include <exception>

#include <glib.h>

#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

namespace {

constexpr std::string_view kTag = "[tz] ";

}  // namespace

DeviceTimezone::Source DeviceTimezone::platformSource() {
  return [] {
    GTimeZone* zone = g_time_zone_new_local();
    std::string name = g_time_zone_get_identifier(zone);
    g_time_zone_unref(zone);
    return name;
  };
}

std::optional<std::string> DeviceTimezone::read(const Source& source) {
  try {
    std::string name = source();
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  } catch (const std::exception& error) {
    debugLog(kTag, std::string("no se pudo leer la zona del dispositivo: ") + error.what());
    return std::nullopt;
  }
}

Task<> DeviceTimezone::report(ApiClient& api, Source source) {
  auto name = read(source);
  if (!name) co_return;
  std::exception_ptr failure;
  try {
    co_await api.post("/api/devices/timezone", Json{{"timezone", *name}});
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) debugLog(kTag, "no se pudo informar la zona (" + *name + "): " + describeError(failure));
}

}  // namespace zavilo
