/*
 * Keeps downloaded files on disk, one folder per store, with an SQLite index of each URL's file
 * and last use. A request looks in the index first; on a miss it downloads, checks the reply,
 * shrinks it if the store is set to, saves it and trims the store. The index is used only in jobs
 * on trabajador_, which opens it at the first job, so it needs no lock. MediaCache holds the
 * application's shared stores, each with its own count and age limits.
 */
#include "features/multimedia/services/almacen_de_imagenes.h"

#include <glib.h>

#include <fstream>
#include <system_error>

#include "core/config/api_config.h"
#include "core/media/achicar_foto.h"
#include "core/media/nombres_de_archivo.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/workspace/data/local/sqlite_database.h"

namespace zavilo {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEsquema =
    "CREATE TABLE IF NOT EXISTS objetos ("
    " url TEXT PRIMARY KEY, archivo TEXT NOT NULL, usado INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS objetos_por_uso ON objetos(usado);";

// The error_code form does not throw: a file already gone or impossible to delete is ignored.
void borrarArchivo(const fs::path& ruta) {
  std::error_code error;
  fs::remove(ruta, error);
}

}  // namespace

AlmacenDeImagenes::AlmacenDeImagenes(ConfigDeAlmacen config, fs::path carpetaBase, ClienteDeMedia& cliente,
                                     Clock& clock)
    : config_(std::move(config)),
      carpeta_(std::move(carpetaBase) / config_.clave),
      cliente_(cliente),
      clock_(clock),
      trabajador_("almacen " + config_.clave) {}

AlmacenDeImagenes::~AlmacenDeImagenes() {
  // The worker is joined first (declared last) so no job touches a closed index.
  trabajador_.post([this] { indice_.reset(); });
}

SqliteDatabase& AlmacenDeImagenes::indice() {
  if (!indice_) {
    fs::create_directories(carpeta_);
    fs::permissions(carpeta_, fs::perms::owner_all, fs::perm_options::replace);
    prepareSqliteEngine();
    auto db = std::make_unique<SqliteDatabase>(carpeta_ / "indice.sqlite");
    db->execute(kEsquema);
    // Assigned only once the schema is in place, so a failed opening is tried again by the next
    // job.
    indice_ = std::move(db);
  }
  return *indice_;
}

// A hit renews the last use, so age counts from the last use and not from the download. An entry
// whose file is missing, empty or too old is deleted and reported as a miss.
std::optional<fs::path> AlmacenDeImagenes::buscarEnIndice(const std::string& url, std::int64_t ahora) {
  SqliteDatabase& db = indice();
  auto fila = db.prepare("SELECT archivo, usado FROM objetos WHERE url = ?");
  fila.bindAll(url);
  if (!fila.step()) return std::nullopt;
  const fs::path ruta = carpeta_ / fila.text(0);
  const std::int64_t usado = fila.integer(1);
  // Ends the read before the same table is written below.
  fila.reset();
  std::error_code error;
  // On failure file_size returns the largest value, which passes the test against 0, so the error
  // is checked as well.
  const bool presente = fs::is_regular_file(ruta, error) && fs::file_size(ruta, error) > 0 && !error;
  if (!presente || ahora - usado > config_.edadMaxima.count()) {
    db.run("DELETE FROM objetos WHERE url = ?", url);
    borrarArchivo(ruta);
    return std::nullopt;
  }
  db.run("UPDATE objetos SET usado = ? WHERE url = ?", ahora, url);
  return ruta;
}

fs::path AlmacenDeImagenes::guardar(const std::string& url, const std::vector<std::uint8_t>& bytes,
                                    std::int64_t ahora) {
  SqliteDatabase& db = indice();
  const std::string nombre = huellaDe(url) + extensionLimpiaDeUrl(url);
  // Written under another name and then renamed in the same folder, so a half-written file never
  // bears the final name.
  const fs::path parcial = carpeta_ / (nombre + ".part");
  {
    std::ofstream salida(parcial, std::ios::binary | std::ios::trunc);
    salida.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is buffered, so a full disk shows up in the test that follows and not
    // unnoticed in the destructor.
    salida.close();
    if (!salida) {
      borrarArchivo(parcial);
      throw std::runtime_error("no se pudo escribir " + parcial.filename().string());
    }
  }
  fs::rename(parcial, carpeta_ / nombre);
  // The row comes after the rename, so it does not name a file that is yet to be put in place. A
  // URL already indexed has its row updated.
  db.run("INSERT INTO objetos(url, archivo, usado) VALUES(?, ?, ?) "
         "ON CONFLICT(url) DO UPDATE SET archivo = excluded.archivo, usado = excluded.usado",
         url, nombre, ahora);
  recortar(ahora);
  return carpeta_ / nombre;
}

// Drops what went stale, then the least recently used past the count.
void AlmacenDeImagenes::recortar(std::int64_t ahora) {
  SqliteDatabase& db = indice();
  // UNION lists a row once even if it is both stale and past the count. With a limit of 300 and
  // 302 fresh rows, the two least recently used come out; equal times are settled by rowid, the
  // higher one staying.
  auto viejos = db.prepare(
      "SELECT url, archivo FROM objetos WHERE usado < ? "
      "UNION SELECT url, archivo FROM objetos WHERE url NOT IN "
      "(SELECT url FROM objetos ORDER BY usado DESC, rowid DESC LIMIT ?)");
  viejos.bindAll(ahora - config_.edadMaxima.count(), static_cast<std::int64_t>(config_.maximoDeObjetos));
  // The rows are collected first so that nothing is deleted from the table while it is being read.
  std::vector<std::pair<std::string, std::string>> fuera;
  while (viejos.step()) fuera.emplace_back(viejos.text(0), viejos.text(1));
  viejos.reset();
  if (fuera.empty()) return;
  // One transaction covers all the deletions. Should the commit fail, a row may outlive its file;
  // buscarEnIndice removes such rows when they are next looked up.
  SqliteTransaction transaccion(db);
  for (const auto& [url, archivo] : fuera) {
    db.run("DELETE FROM objetos WHERE url = ?", url);
    borrarArchivo(carpeta_ / archivo);
  }
  transaccion.commit();
}

Task<std::optional<fs::path>> AlmacenDeImagenes::buscar(std::string url) {
  const std::int64_t ahora = clock_.nowMs();
  co_return co_await trabajador_.run([this, url, ahora] { return buscarEnIndice(url, ahora); });
}

Task<fs::path> AlmacenDeImagenes::archivo(std::string url) {
  return enCurso_.pedir(url, [this, url] { return traer(url); });
}

Task<fs::path> AlmacenDeImagenes::traer(std::string url) {
  if (auto guardado = co_await buscar(url)) co_return *guardado;
  MedioEnMemoria medio;
  {
    // The turn is held only inside this block, so shrinking and saving do not keep other downloads
    // waiting.
    auto turno = co_await descargas_.esperar();
    medio = co_await cliente_.bajarEnMemoria(url);
  }
  if (medio.cabecera.status != 200) throw std::runtime_error("HTTP " + std::to_string(medio.cabecera.status));
  // A negative length skips the check. With 100 bytes announced and 80 received this throws, and
  // nothing is stored.
  if (medio.cabecera.largo >= 0 && static_cast<std::int64_t>(medio.bytes.size()) != medio.cabecera.largo)
    throw std::runtime_error("descarga incompleta");
  if (config_.achicaFotos) {
    // A photo that cannot be shrunk is kept as it came.
    if (auto chica = co_await achicarFoto(medio.bytes)) medio.bytes = std::move(*chica);
  }
  // Read again because the download may have taken long since the lookup.
  const std::int64_t ahora = clock_.nowMs();
  // Shared so that copying the job copies a pointer and not the image.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(medio.bytes));
  co_return co_await trabajador_.run([this, url, bytes, ahora] { return guardar(url, *bytes, ahora); });
}

Task<std::size_t> AlmacenDeImagenes::cuenta() {
  return trabajador_.run([this] {
    auto fila = indice().prepare("SELECT COUNT(*) FROM objetos");
    fila.step();
    return static_cast<std::size_t>(fila.integer(0));
  });
}

namespace MediaCache {
namespace {

// The product is 64-bit because n is: 30 days are 2,592,000,000 ms, more than a 32-bit int holds.
constexpr Millis dias(std::int64_t n) { return Millis{n * 24 * 60 * 60 * 1000}; }

fs::path carpetaBase() { return fs::path(g_get_user_cache_dir()) / "zavilo"; }

}  // namespace

AlmacenDeImagenes& iconos() {
  // Built at the first call and shared from then on; C++ makes this initialisation happen once
  // even with several threads.
  static AlmacenDeImagenes almacen({"zavilo_iconos", 2000, dias(90)}, carpetaBase());
  return almacen;
}

AlmacenDeImagenes& imagenes() {
  static AlmacenDeImagenes almacen({"zavilo_imagenes", 300, dias(365)}, carpetaBase());
  return almacen;
}

AlmacenDeImagenes& fotosDeBurbuja() {
  static AlmacenDeImagenes almacen({"zavilo_fotos_burbuja", 3000, dias(365), true}, carpetaBase());
  return almacen;
}

AlmacenDeImagenes& teselas() {
  // The tile server asks every client to say who it is.
  static ClienteDeMedia cliente(Clock::system(), {}, "Zavilo/2 (+" + ApiConfig::baseUrl() + ")");
  // Declared after its client, so at exit it is destroyed before the client it was given.
  static AlmacenDeImagenes almacen({"zavilo_teselas", 400, dias(30)}, carpetaBase(), cliente);
  return almacen;
}

Task<> precalentar() { return precalentarAlmacenes({&fotosDeBurbuja(), &iconos(), &imagenes()}); }

Task<> precalentarAlmacenes(std::vector<AlmacenDeImagenes*> almacenes) {
  for (AlmacenDeImagenes* almacen : almacenes) {
    try {
      // The lookup is made for its side effect: it creates the folder and opens the index, sparing
      // the first real request that wait. A store that fails is logged and the rest still follow.
      co_await almacen->buscar("__zavilo_precalentar__");
    } catch (...) {
      debugLog("[media] ", "no se pudo precalentar la caché: " + describeError(std::current_exception()));
    }
  }
}

}  // namespace MediaCache

}  // namespace zavilo
