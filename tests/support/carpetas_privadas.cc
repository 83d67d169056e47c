/*
 * Redirects the XDG base folders to subfolders of one temporary folder.
 */
#include "support/carpetas_privadas.h"

#include <glib.h>

#include "support/temp_dir.h"

namespace zavilo::testing {

void usarCarpetasPrivadas() {
  // Static: every call shares one folder, kept until process exit.
  static const TempDir carpeta;
  g_setenv("XDG_DATA_HOME", (carpeta / "data").c_str(), TRUE);
  g_setenv("XDG_CACHE_HOME", (carpeta / "cache").c_str(), TRUE);
  g_setenv("XDG_CONFIG_HOME", (carpeta / "config").c_str(), TRUE);
}

}  // namespace zavilo::testing
