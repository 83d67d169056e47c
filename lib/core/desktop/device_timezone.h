#pragma once
// The device's time zone (an IANA name) and its report to the server, so
// that the server writes dates in the user's own zone.

#include <functional>
#include <optional>
#include <string>

#include "core/runtime/task.h"

namespace zavilo {

class ApiClient;

class DeviceTimezone {
 public:
  // Where the name comes from: the runner's time-zone-name plugin unless a
  // test says otherwise.
  using Source = std::function<std::string()>;

  // The trimmed name, none when blank; a failure is logged and gives none.
  static std::optional<std::string> read(const Source& source = platformSource());
  // Posts "/api/devices/timezone" with {"timezone": name}; failures are logged.
  static Task<> report(ApiClient& api, Source source = platformSource());

  static Source platformSource();
};

}  // namespace zavilo
