/*
 * Decides whether a file belongs to the application by resolving both it and each root to real
 * paths and comparing them.
 */
#include "features/multimedia/services/directorios_propios.h"

#include <algorithm>
#include <system_error>

#include <glib.h>

namespace zavilo {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so "/d/zavilo2/x" is not under "/d/zavilo", and the root itself
// does not count as inside.
bool estaDebajo(const fs::path& file, const fs::path& raiz) {
  const auto [finRaiz, enArchivo] = std::mismatch(raiz.begin(), raiz.end(), file.begin(), file.end());
  return finRaiz == raiz.end() && enArchivo != file.end();
}

}  // namespace

DirectoriosPropios::DirectoriosPropios(std::vector<fs::path> raices) : raices_(std::move(raices)) {}

DirectoriosPropios DirectoriosPropios::delUsuario() {
  return DirectoriosPropios({fs::path(g_get_user_data_dir()) / "zavilo", fs::path(g_get_user_cache_dir()) / "zavilo"});
}

bool DirectoriosPropios::contiene(const fs::path& file) const {
  std::error_code error;
  const fs::path real = fs::canonical(file, error);
  // A missing file fails to resolve and is refused, as is a directory.
  if (error || !fs::is_regular_file(real, error)) return false;
  return std::any_of(raices_.begin(), raices_.end(), [&](const fs::path& raiz) {
    std::error_code sinRaiz;
    const fs::path raizReal = fs::canonical(raiz, sinRaiz);
    return !sinRaiz && estaDebajo(real, raizReal);
  });
}

}  // namespace zavilo
