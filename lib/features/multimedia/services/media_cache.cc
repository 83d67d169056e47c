/*
 * Turns a media URL into the path of a local file. A request registers its progress listener,
 * joins or starts the download that shares its key, and then removes its listener. The download
 * looks on disk first; otherwise it streams the body into a partial file that is renamed once
 * complete. Listeners are kept apart from the download, so a request that joins late still hears
 * the remaining progress. A failed download is logged and comes back as an empty path.
 */
#include "features/multimedia/services/media_cache.h"

#include <glib.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/media/nombres_de_archivo.h"
#include "core/media/precarga_de_medio.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

namespace fs = std::filesystem;

CacheDeMedios::CacheDeMedios(fs::path carpeta, ClienteDeMedia& cliente)
    : carpeta_(std::move(carpeta)), cliente_(cliente) {}

std::string CacheDeMedios::claveDe(const std::string& url) { return "med_" + huellaDe(url) + extensionLimpiaDeUrl(url); }

Task<std::optional<fs::path>> CacheDeMedios::cachedMediaPath(std::string url, AlAvanzar alAvanzar) {
  const std::string clave = claveDe(url);
  std::optional<std::uint64_t> oyente;
  if (alAvanzar) {
    // Registered before the wait so that no progress is missed. The number finds this listener
    // again afterwards, since std::function values cannot be compared with each other.
    oyente = siguienteOyente_++;
    oyentes_[clave].emplace_back(*oyente, std::move(alAvanzar));
  }
  auto ruta = co_await enCurso_.pedir(clave, [this, url, clave] { return bajar(url, clave); });
  if (oyente) {
    auto& lista = oyentes_[clave];
    std::erase_if(lista, [&](const auto& uno) { return uno.first == *oyente; });
    // Dropping the empty list keeps the map from growing with every URL asked for.
    if (lista.empty()) oyentes_.erase(clave);
  }
  co_return ruta;
}

Task<std::optional<fs::path>> CacheDeMedios::bajar(std::string url, std::string clave) {
  const fs::path destino = carpeta_ / clave;
  const fs::path parcial = carpeta_ / (clave + ".part");
  std::optional<fs::path> ruta;
  std::error_code error;
  // When it fails, file_size returns the largest value, which would pass the test above zero, so
  // the error code is checked too. An empty file counts as missing and is downloaded again.
  if (fs::is_regular_file(destino, error) && fs::file_size(destino, error) > 0 && !error) {
    ruta = destino;
  } else {
    try {
      auto archivo = std::make_shared<std::ofstream>();
      auto recibidos = std::make_shared<std::int64_t>(0);
      auto ultimo = std::make_shared<int>(-1);
      auto largo = std::make_shared<std::int64_t>(-1);
      const CabeceraDeMedia cabecera = co_await cliente_.bajar(
          url,
          [&, archivo, largo](const CabeceraDeMedia& llegada) {
            if (llegada.status != 200) return false;
            *largo = llegada.largo;
            fs::create_directories(carpeta_);
            // Sets the mode even when the folder already existed with a wider one.
            fs::permissions(carpeta_, fs::perms::owner_all, fs::perm_options::replace);
            archivo->open(parcial, std::ios::binary | std::ios::trunc);
            if (!*archivo) throw std::runtime_error("no se pudo crear " + parcial.string());
            return true;
          },
          [this, clave, archivo, recibidos, ultimo, largo](std::span<const std::uint8_t> trozo) {
            archivo->write(reinterpret_cast<const char*>(trozo.data()), static_cast<std::streamsize>(trozo.size()));
            archivo->flush();  // on disk piece by piece, never whole in memory
            if (!*archivo) throw std::runtime_error("no se pudo escribir el archivo");
            *recibidos += static_cast<std::int64_t>(trozo.size());
            if (*largo < 1) return;
            // With 1500 of 4000 bytes received this gives 37, told to listeners as 0.37; the clamp
            // holds it at 100 if more arrives than was declared.
            const int porcentaje = static_cast<int>(std::clamp<std::int64_t>(*recibidos * 100 / *largo, 0, 100));
            if (porcentaje == *ultimo) return;
            *ultimo = porcentaje;
            avisar(clave, porcentaje / 100.0);
          });
      if (cabecera.status != 200) {
        debugLog("[media_cache] ", clave + " → HTTP " + std::to_string(cabecera.status));
      } else {
        archivo->close();
        if (!*archivo) throw std::runtime_error("no se pudo cerrar el archivo");
        // If 4000 bytes were declared and 3000 arrived, this throws before the rename, so the
        // short file never gets the final name.
        if (cabecera.largo >= 1 && static_cast<std::int64_t>(fs::file_size(parcial)) != cabecera.largo)
          throw std::runtime_error("descarga incompleta");
        fs::rename(parcial, destino);
        ruta = destino;
      }
    } catch (...) {
      debugLog("[media_cache] ", "no se pudo bajar " + url + ": " + describeError(std::current_exception()));
    }
    // Passing the error code keeps a missing partial file, as after an HTTP error, from throwing
    // here.
    if (!ruta) fs::remove(parcial, error);
  }
  co_return ruta;
}

void CacheDeMedios::avisar(const std::string& clave, double fraccion) {
  auto lista = oyentes_.find(clave);
  if (lista == oyentes_.end()) return;
  const auto copia = lista->second;  // a listener may leave while it is told
  for (const auto& [id, alAvanzar] : copia) alAvanzar(fraccion);
}

CacheDeMedios& CacheDeMedios::compartida() {
  static CacheDeMedios cache(fs::path(g_get_user_data_dir()) / "zavilo" / "media_cache", ClienteDeMedia::compartido());
  return cache;
}

void instalarPrecargaDeMedios() {
  ponerPrecargaDeMedio([](const std::string& url) {
    spawn(CacheDeMedios::compartida().cachedMediaPath(url), "[media_cache] ");
  });
}

}  // namespace zavilo
