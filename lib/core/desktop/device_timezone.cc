/*
 * Reads the device's time zone name through a replaceable source and posts it to the server.
 * report relies on read, which turns a failing or blank source into no name, and then sends
 * nothing.
 */
#include "core/desktop/device_timezone.h"

#include <exception>
#include <stdexcept>

#include "core/desktop/plugins_del_proceso.h"
#include "core/network/api_client.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "plugins/time_zone_name/time_zone_name.h"

namespace zavilo {

namespace {

constexpr std::string_view kTag = "[tz] ";

}  // namespace

DeviceTimezone::Source DeviceTimezone::platformSource() {
  // The plugin is looked up when the source is called, so a missing one throws inside read's try
  // and is logged there.
  return [] {
    const auto zona = pluginDe<plugins::TimeZoneName>(engine::PluginKind::TimeZoneName);
    if (!zona) throw std::runtime_error("falta el plugin time_zone_name");
    return zona->localTimeZone();
  };
}

std::optional<std::string> DeviceTimezone::read(const Source& source) {
  try {
    std::string name = source();
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    // With a space before and a newline after Europe/Madrid, first is 1 and the last match 13,
    // giving 13 characters.
    return name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  } catch (const std::exception& error) {
    debugLog(kTag, std::string("no se pudo leer la zona del dispositivo: ") + error.what());
    return std::nullopt;
  }
}

// The api reference is used across the await, so the client must outlive this task.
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
