#pragma once
// The device's local time zone by name. The runner publishes GLib's view of
// it under "time_zone_name".

#include "engine/plugin_registry.h"

#include <string>

namespace zavilo::plugins {

class TimeZoneName : public engine::Plugin {
 public:
  // The zone's identifier as the system gives it (an IANA name such as
  // "America/Argentina/Cordoba" on a usual desktop), untrimmed.
  virtual std::string localTimeZone() const = 0;
};

}  // namespace zavilo::plugins
