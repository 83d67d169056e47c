#pragma once
// The persistent stores of network pictures (`MediaCache`): downloaded files
// in a folder of their own plus a SQLite index of what each URL became and
// when it was last used. A store keeps at most its number of objects and
// forgets what went unused past its age; the index lives on the store's own
// worker thread, so the main loop never waits on it.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/media/cliente_de_media.h"
#include "core/runtime/background_worker.h"
#include "core/runtime/clock.h"
#include "core/runtime/limite_de_concurrencia.h"
#include "core/runtime/pedidos_compartidos.h"
#include "core/runtime/task.h"

namespace zavilo {

class SqliteDatabase;

// What one store is.
struct ConfigDeAlmacen {
  std::string clave;            // "zavilo_iconos": its folder name
  std::size_t maximoDeObjetos;  // files kept at most
  Millis edadMaxima;            // unused longer than this is stale
  bool achicaFotos = false;     // photos shrunk to 1280 px before they are kept
};

class AlmacenDeImagenes {
 public:
  AlmacenDeImagenes(ConfigDeAlmacen config, std::filesystem::path carpetaBase,
                    ClienteDeMedia& cliente = ClienteDeMedia::compartido(), Clock& clock = Clock::system());
  ~AlmacenDeImagenes();
  AlmacenDeImagenes(const AlmacenDeImagenes&) = delete;
  AlmacenDeImagenes& operator=(const AlmacenDeImagenes&) = delete;

  // The local file of a picture URL: the kept one while it is fresh, else
  // downloaded (and shrunk when the store does that) and kept. Concurrent
  // calls for one URL share one download. Throws ErrorDeMedia or
  // std::runtime_error ("HTTP 404", "descarga incompleta") when it has none.
  Task<std::filesystem::path> archivo(std::string url);

  // The kept file of a URL without downloading; opens the index on first use.
  Task<std::optional<std::filesystem::path>> buscar(std::string url);

  const ConfigDeAlmacen& config() const { return config_; }
  const std::filesystem::path& carpeta() const { return carpeta_; }
  // Files the index holds now (for tests and the benchmark).
  Task<std::size_t> cuenta();

 private:
  Task<std::filesystem::path> traer(std::string url);
  std::optional<std::filesystem::path> buscarEnIndice(const std::string& url, std::int64_t ahora);
  std::filesystem::path guardar(const std::string& url, const std::vector<std::uint8_t>& bytes, std::int64_t ahora);
  void recortar(std::int64_t ahora);
  SqliteDatabase& indice();

  ConfigDeAlmacen config_;
  std::filesystem::path carpeta_;
  ClienteDeMedia& cliente_;
  Clock& clock_;
  std::unique_ptr<SqliteDatabase> indice_;  // worker thread only
  PedidosCompartidos<std::filesystem::path> enCurso_;
  LimiteDeConcurrencia descargas_{10};  // fetches at a time
  BackgroundWorker trabajador_;  // last: joined before the index goes
};

// The application's picture stores, created on first use.
namespace MediaCache {
// Stickers, avatars, profile photos, the open chat's wallpaper.
AlmacenDeImagenes& iconos();
// The viewer's full image, link-preview pictures, task photo thumbnails.
AlmacenDeImagenes& imagenes();
// Photo bubbles and quoted photos, shrunk to 1280 px before they are kept.
AlmacenDeImagenes& fotosDeBurbuja();
// Map tiles.
AlmacenDeImagenes& teselas();
// Opens the indexes of the photo, icon and image stores, in that order, so
// the first picture does not wait for it. Never fails; a store that cannot
// be opened is logged and the next one is still warmed.
Task<> precalentar();
// The same for any stores, one after the other.
Task<> precalentarAlmacenes(std::vector<AlmacenDeImagenes*> almacenes);
}  // namespace MediaCache

}  // namespace zavilo
