#pragma once
// Whether the network is there at all, for the explanations of failed sends:
// a DNS look-up of the API host, limited to 3 s.

#include <optional>
#include <string>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"

typedef struct _GResolver GResolver;

namespace zavilo {

// true when the API host resolves to an address, false when the look-up
// finds none or fails for want of a network, and no value when it cannot be
// told: the host is empty, an IP literal or "localhost" (no look-up is made),
// or the look-up fails otherwise or takes more than 3 s. Never throws.
Task<std::optional<bool>> hayInternet();

// The same for any base URL, clock and resolver (null: the system's).
Task<std::optional<bool>> hayInternet(std::string baseUrl, Clock& clock, GResolver* resolver = nullptr);

}  // namespace zavilo
