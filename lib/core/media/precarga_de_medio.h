#pragma once
// Fetching media ahead, so a voice note or video plays from the device when
// it is opened. The downloaded-media cache installs the fetch; until one is
// installed nothing is fetched.

#include <functional>
#include <string>

namespace zavilo {

using PrecargaDeMedio = std::function<void(const std::string& url)>;

// Starts fetching an absolute URL without waiting; anything else is ignored,
// and so are the result and any failure.
void precargarMedio(const std::string& url);

// Installs the fetch and hands back the one it replaces.
PrecargaDeMedio ponerPrecargaDeMedio(PrecargaDeMedio precarga);

}  // namespace zavilo
