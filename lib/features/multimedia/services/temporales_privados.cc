/*
 * Creates folders and writes files that only the current user can open, turning GLib failures into
 * exceptions.
 */
#include "features/multimedia/services/temporales_privados.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <stdexcept>
#include <string>

namespace zavilo {
namespace fs = std::filesystem;

void crearCarpetaPrivada(const fs::path& carpeta) {
  if (g_mkdir_with_parents(carpeta.c_str(), 0700) != 0) throw std::runtime_error("no se pudo crear la carpeta privada");
  // The mode given at creation does not apply to a folder that already exists, so it is set again
  // here.
  g_chmod(carpeta.c_str(), 0700);
}

fs::path carpetaTemporalPrivada() {
  fs::path carpeta = fs::path(g_get_user_cache_dir()) / "zavilo" / "temporales";
  crearCarpetaPrivada(carpeta);
  return carpeta;
}

void escribirPrivado(const fs::path& ruta, const std::vector<std::uint8_t>& bytes) {
  GError* error = nullptr;
  // The CONSISTENT flag makes a reader find either the old contents or the new ones, not a
  // half-written file.
  if (!g_file_set_contents_full(ruta.c_str(), reinterpret_cast<const gchar*>(bytes.data()),
                                static_cast<gssize>(bytes.size()),
                                static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT), 0600, &error)) {
    // The message is copied before the error that owns it is freed.
    std::string texto = error ? error->message : "sin detalle";
    g_clear_error(&error);
    throw std::runtime_error(texto);
  }
}

}  // namespace zavilo
