/*
 * Keeps one process-wide fetch function and calls it for URLs that GLib accepts as absolute.
 */
#include "core/media/precarga_de_medio.h"

#include <exception>
#include <utility>

#include <glib.h>

#include "core/runtime/debug_log.h"

namespace zavilo {
namespace {

PrecargaDeMedio& instalada() {
  // Built on first use, so a fetch can be installed even during static initialisation.
  static PrecargaDeMedio precarga;
  return precarga;
}

}  // namespace

void precargarMedio(const std::string& url) {
  if (url.empty() || !g_uri_is_valid(url.c_str(), G_URI_FLAGS_NONE, nullptr)) return;
  const PrecargaDeMedio& precarga = instalada();
  // Calling an empty std::function would throw.
  if (!precarga) return;
  try {
    precarga(url);
  } catch (const std::exception& error) {
    debugLog("[media] ", std::string("no se pudo precargar: ") + error.what());
  }
}

PrecargaDeMedio ponerPrecargaDeMedio(PrecargaDeMedio precarga) { return std::exchange(instalada(), std::move(precarga)); }

}  // namespace zavilo
