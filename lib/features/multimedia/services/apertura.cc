/*
 * Turns a media URL, or bytes already in memory, into a call to the desktop's launcher plus a
 * toast that explains any failure. The public functions reach the disk, network and launcher steps
 * through the table in `AbrirArchivo::actual()`, and the default steps call back through that
 * table too, so one replaced step takes effect wherever it is used. The notifier of a URL serves
 * both as the progress display and as the mark that a download is running, so it has to be emptied
 * on each way out of the download. Steps report an ordinary refusal as a result and throw for the
 * rest.
 */
#include "features/multimedia/services/apertura.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <chrono>
#include <system_error>

#include "core/media/ejecutables.h"
#include "core/media/nombres_de_archivo.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/multimedia/services/guardar_medio.h"
#include "features/multimedia/services/temporales_privados.h"

namespace zavilo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Yields an empty string when GLib cannot build the URI, for instance from a relative path. The
// smart pointer frees GLib's buffer after the text is copied.
std::string uriDe(const fs::path& ruta) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(ruta.c_str(), nullptr, nullptr), g_free);
  return uri ? std::string(uri.get()) : std::string();
}

// The executable check runs before the launcher is looked at, and a refusal counts as `sinApp`, so
// the user reads that no application opens it. A launcher that is unset or returns false gives the
// same result; an exception gives `fallo`. Nothing is thrown from the launching step itself.
ResultadoDeApertura abrirRutaConElSistema(const fs::path& ruta) {
  if (archivoEjecutable(ruta)) {
    debugLog("[abrir] ", "no se abre un programa recibido: " + ruta.filename().string());
    return ResultadoDeApertura::sinApp;
  }
  try {
    const auto& abrir = GuardarMedio::actual().abrirConElSistema;
    return abrir && abrir(uriDe(ruta)) ? ResultadoDeApertura::abierto : ResultadoDeApertura::sinApp;
  } catch (...) {
    debugLog("[abrir] ", ruta.string() + ": " + describeError(std::current_exception()));
    return ResultadoDeApertura::fallo;
  }
}

// The folder must exist before the write. A failed write is rethrown with a prefix for the log,
// and nothing is opened then. The file stays in place afterwards, which is what lets `abrirCopia`
// find it the next time under the same key and name.
ResultadoDeApertura escribirYAbrir(const BytesDeArchivo& bytes, const std::string& nombre, const std::string& clave) {
  const fs::path carpeta = carpetaDeCopia(clave);
  crearCarpetaPrivada(carpeta);
  const fs::path ruta = carpeta / nombre;
  // Written to a temporary name and renamed: a cut write is never reused.
  try {
    escribirPrivado(ruta, bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("no se pudo escribir la copia: ") + e.what());
  }
  return AbrirArchivo::actual().abrirRuta(ruta);
}

std::optional<ResultadoDeApertura> abrirCopia(const std::string& clave, const std::string& nombre) {
  const fs::path ruta = carpetaDeCopia(clave) / nombre;
  std::error_code error;
  // An empty file counts as no copy, so the caller downloads again. `file_size` reports failure
  // through `error` and returns a huge number, not 0, hence the last test.
  if (!fs::is_regular_file(ruta, error) || fs::file_size(ruta, error) == 0 || error) return std::nullopt;
  return AbrirArchivo::actual().abrirRuta(ruta);
}

// `abierto` shows nothing. `fallo` leaves the duration unset and so gets the toaster's default,
// while `sinApp` stays 6 seconds because its text is longer to read.
void avisar(Avisador& avisos, ResultadoDeApertura resultado, const std::string& nombre) {
  Aviso aviso;
  aviso.esError = true;
  switch (resultado) {
    case ResultadoDeApertura::abierto:
      return;
    case ResultadoDeApertura::sinApp:
      aviso.titulo = "No hay una app para abrir esto";
      aviso.descripcion = "Instalá una que abra este tipo de archivo, o descargalo.";
      aviso.duracion = 6s;
      break;
    case ResultadoDeApertura::fallo:
      aviso.titulo = "No se pudo abrir";
      aviso.descripcion = nombre;
      break;
  }
  avisos.mostrar(std::move(aviso));
}

}  // namespace

// The initialisers follow the field order of the struct: download, write and open, open the
// existing copy, open a path. The table is shared and mutable, so a change reaches later calls
// everywhere.
AbrirArchivo& AbrirArchivo::actual() {
  static AbrirArchivo pasos{bajarBytesDeMedia, escribirYAbrir, abrirCopia, abrirRutaConElSistema};
  return pasos;
}

// Entries are created on first request and never erased. That keeps the returned reference valid
// across the suspension in `abrirConAppDelSistema` and inside its progress callback.
ValueNotifier<std::optional<double>>& Aperturas::de(const std::string& url) {
  static std::map<std::string, std::unique_ptr<ValueNotifier<std::optional<double>>>> progresos;
  auto& progreso = progresos[url];
  if (!progreso) progreso = std::make_unique<ValueNotifier<std::optional<double>>>();
  return *progreso;
}

// One folder per key keeps two files that share a name but come from different URLs from
// overwriting each other, and the hash makes any key usable as a folder name.
fs::path carpetaDeCopia(const std::string& clave) {
  return fs::path(g_get_user_cache_dir()) / "zavilo" / "abiertos" / huellaDe(clave);
}

Task<std::optional<ResultadoDeApertura>> abrirConAppDelSistema(Avisador& avisos, std::string nombre,
                                                               std::string url) {
  ValueNotifier<std::optional<double>>& progreso = Aperturas::de(url);
  // There is no suspension between this test and the -1 set below, so two calls on the same loop
  // cannot both start downloading. The second one ends here with no toast.
  if (progreso.value()) co_return std::nullopt;
  const std::string seguro = nombreSeguro(nombre);
  const std::string clave = Descargas::claveDe(url);
  AbrirArchivo& pasos = AbrirArchivo::actual();
  std::string motivo;
  try {
    if (auto guardada = Descargas::rutaDe(url)) {
      // The result is final even when it is `sinApp` or `fallo`: the code does not go on to the
      // private copy or the download, which would hold the same content.
      const ResultadoDeApertura resultado = pasos.abrirRuta(*guardada);
      avisar(avisos, resultado, seguro);
      co_return resultado;
    }
    if (auto resultado = pasos.abrirSiYaEsta(clave, seguro)) {
      avisar(avisos, *resultado, seguro);
      co_return resultado;
    }
    progreso.setValue(-1.0);
    BytesDeArchivo bytes = co_await pasos.bajar(url, [&progreso](double f) { progreso.setValue(f); });
    // Emptied before the file is opened, so the card stops showing progress and the URL can be
    // opened again.
    progreso.setValue(std::nullopt);
    const ResultadoDeApertura resultado = pasos.abrirBytes(bytes, seguro, clave);
    avisar(avisos, resultado, seguro);
    co_return resultado;
  } catch (const FalloDeDescarga& fallo) {
    // The download error carries a text meant for the user; other exceptions are logged and
    // replaced by a general sentence.
    motivo = fallo.motivo();
  } catch (...) {
    debugLog("[abrir] ", url + ": " + describeError(std::current_exception()));
    motivo = "No se pudo abrir el archivo";
  }
  // Needed for a download that threw halfway: a value left here would make the retry return at the
  // first check.
  progreso.setValue(std::nullopt);
  Aviso aviso;
  aviso.titulo = "No se pudo abrir";
  aviso.descripcion = motivo;
  aviso.esError = true;
  aviso.accion = "Reintentar";
  // Name and URL are copied because this coroutine has ended by the time the button is pressed.
  // The toaster is held by reference and must outlive the toast.
  aviso.alActuar = [&avisos, nombre, url] { spawn(abrirConAppDelSistema(avisos, nombre, url), "[abrir] "); };
  aviso.duracion = 7s;
  avisos.mostrar(std::move(aviso));
  co_return ResultadoDeApertura::fallo;
}

// Runs without suspending and leaves the progress notifier alone, as nothing is downloaded. The
// result starts as `fallo`, so an exception needs only to be logged; its toast has no retry
// button.
ResultadoDeApertura abrirBytesConAppDelSistema(Avisador& avisos, const BytesDeArchivo& bytes,
                                               const std::string& clave, std::string nombre) {
  const std::string seguro = nombreSeguro(nombre);
  ResultadoDeApertura resultado = ResultadoDeApertura::fallo;
  try {
    resultado = AbrirArchivo::actual().abrirBytes(bytes, seguro, clave);
  } catch (...) {
    debugLog("[abrir] ", seguro + ": " + describeError(std::current_exception()));
  }
  avisar(avisos, resultado, seguro);
  return resultado;
}

// Hands the bytes straight to the caller: no copy on disk, no toast, and no entry in `Aperturas`,
// so progress reaches just the given callback.
Task<BytesDeArchivo> bajarParaVer(std::string url, AlAvanzarDescarga alAvanzar) {
  co_return co_await AbrirArchivo::actual().bajar(std::move(url), std::move(alAvanzar));
}

}  // namespace zavilo
