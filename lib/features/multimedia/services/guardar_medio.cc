/*
 * Saves a media file where the user chooses and tells them how it went. guardarMedio guards the
 * URL's download state and runs the current save step, by default guardarEnDispositivo, which
 * picks the destination first and only then calls back for the bytes. The outcome goes into the
 * state and into a notice that offers to open the file or to retry. The dialog, the downloads
 * folder, the opener and the save itself are all taken from GuardarMedio::actual().
 */
#include "features/multimedia/services/guardar_medio.h"

#include <glib.h>

#include <chrono>
#include <memory>
#include <system_error>

#include "core/media/nombres_de_archivo.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/multimedia/services/audio_fuera_de_la_app.h"

namespace zavilo {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The co_return is not reached, but it makes this a coroutine, so the exception comes out at the
// co_await. guardarEnDispositivo catches it there and falls back to the downloads folder.
Task<std::optional<fs::path>> sinDialogo(std::string) {
  throw std::runtime_error("no hay diálogo de guardar en esta sesión");
  co_return std::nullopt;
}

std::optional<fs::path> descargasDelUsuario() {
  const char* carpeta = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // GLib returns null when the user has no such folder configured.
  if (!carpeta || !*carpeta) return std::nullopt;
  return fs::path(carpeta);
}

std::string uriDe(const fs::path& ruta) {
  // The conversion returns null for a path that is not absolute; the result is then an empty
  // string.
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(ruta.c_str(), nullptr, nullptr), g_free);
  return uri ? std::string(uri.get()) : std::string();
}

void escribir(const fs::path& ruta, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  // The error is ignored on purpose: if the folder could not be made, the write below fails and
  // reports it.
  fs::create_directories(ruta.parent_path(), error);
  GError* fallo = nullptr;
  // A temporary name, flushed to disk, then renamed: a failed write never
  // leaves half a file under the chosen name.
  const bool escrito = g_file_set_contents_full(
      ruta.c_str(), reinterpret_cast<const gchar*>(bytes.data()), static_cast<gssize>(bytes.size()),
      static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0644, &fallo);
  if (escrito) return;
  debugLog("[guardar] ", "no se pudo escribir " + ruta.string() + ": " + (fallo ? fallo->message : "sin detalle"));
  g_clear_error(&fallo);
  throw FalloDeDescarga("No se pudo escribir en esa carpeta");
}

void avisarGuardado(Avisador& avisos, const fs::path& ruta) {
  const std::string carpeta = ruta.parent_path().filename().string();
  Aviso aviso;
  aviso.titulo = carpeta.empty() ? "Guardado" : "Guardado en " + carpeta;
  aviso.descripcion = ruta.filename().string();
  aviso.icono = Aviso::Icono::descargaLista;
  aviso.accion = "Abrir";
  // The path is copied, but the notifier is held by reference and must outlive the notice.
  aviso.alActuar = [&avisos, ruta] { abrirGuardado(avisos, ruta); };
  avisos.mostrar(std::move(aviso));
}

}  // namespace

GuardarMedio& GuardarMedio::actual() {
  // The opener is looked up again on each call, so a later change of it takes effect here too. One
  // instance serves the whole process, and callers get it by reference, so replacing a step
  // affects the saves that follow.
  static GuardarMedio pasos{guardarEnDispositivo, [](const std::string& uri) { return ::zavilo::abrirConElSistema()(uri); },
                            sinDialogo, descargasDelUsuario};
  return pasos;
}

Task<std::optional<Guardado>> guardarEnDispositivo(std::string nombre, BajarParaGuardar bajar) {
  GuardarMedio& pasos = GuardarMedio::actual();
  // Names come from the server or a caption: made safe before any becomes a
  // path, the dialog's included ("../" would step out of the folder it shows).
  nombre = nombreSeguro(nombre);
  std::optional<fs::path> ruta;
  bool sinDialogoDisponible = false;
  try {
    ruta = co_await pasos.dialogoGuardarComo(nombre);
    // An empty result is the user cancelling and ends the save without downloading anything. An
    // exception means there is no dialog, and takes the other way through the downloads folder.
    if (!ruta) co_return std::nullopt;
  } catch (...) {
    debugLog("[guardar] ", "sin diálogo de guardar (" + describeError(std::current_exception()) + "): va a Descargas");
    sinDialogoDisponible = true;
  }
  if (sinDialogoDisponible) {
    auto descargas = pasos.carpetaDeDescargas ? pasos.carpetaDeDescargas() : std::nullopt;
    if (!descargas) throw FalloDeDescarga("No se pudo abrir el diálogo para elegir dónde guardarlo");
    ruta = rutaLibre(*descargas, nombre);
  }
  // Nothing is written until the whole body is in memory, so a failed download leaves no file
  // behind.
  const std::vector<std::uint8_t> bytes = co_await bajar();
  escribir(*ruta, bytes);
  co_return Guardado{Guardado::Lugar::carpeta, *ruta};
}

// An empty result covers three cases: a download of this URL is already running, the user
// cancelled, or it failed. Only the last one shows an error notice.
Task<std::optional<Guardado>> guardarMedio(Avisador& avisos, std::string nombre, std::string url, bool avisarInicio) {
  ValueNotifier<EstadoDeDescarga>& estado = Descargas::de(url);
  if (estado.value().fase == FaseDeDescarga::bajando) co_return std::nullopt;
  const EstadoDeDescarga antes = estado.value();
  // No suspension lies between the check above and this line, so on the main loop two calls for
  // one URL cannot both start.
  estado.setValue({FaseDeDescarga::bajando, std::nullopt, std::nullopt});
  std::optional<int> avisoDeInicio;
  // Runs only once a destination is known, so the starting notice does not appear behind the
  // dialog. Its captured references live in this coroutine's frame, which stays alive while it
  // awaits the save below.
  auto bajar = [&]() -> Task<std::vector<std::uint8_t>> {
    if (avisarInicio) {
      Aviso aviso;
      aviso.titulo = "Descargando…";
      aviso.descripcion = nombre;
      aviso.icono = Aviso::Icono::descarga;
      aviso.duracion = 120s;
      avisoDeInicio = avisos.mostrar(std::move(aviso));
    }
    co_return co_await bajarBytesDeMedia(url, [&estado](double fraccion) {
      estado.setValue({FaseDeDescarga::bajando, fraccion, std::nullopt});
    });
  };
  std::optional<Guardado> guardado;
  // Stays empty on a cancel, which is how the end of the function tells it from a failure.
  std::string motivo;
  try {
    guardado = co_await GuardarMedio::actual().guardar(nombre, bajar);
  } catch (const FalloDeDescarga& fallo) {
    motivo = fallo.motivo();
  } catch (...) {
    debugLog("[guardar] ", url + ": " + describeError(std::current_exception()));
    motivo = "No se pudo guardar el archivo";
  }
  // Hidden on success and on failure alike, without waiting for its 120 s to run out.
  if (avisoDeInicio) avisos.ocultar(*avisoDeInicio);
  if (guardado) {
    estado.setValue({FaseDeDescarga::lista, std::nullopt, guardado->ruta.string()});
    avisarGuardado(avisos, guardado->ruta);
    co_return guardado;
  }
  // Puts back what was there before, so a file saved earlier keeps its path after a cancelled
  // second save. It also lifts the downloading phase, which would otherwise make a retry return at
  // once.
  estado.setValue(antes);
  if (!motivo.empty()) {
    Aviso aviso;
    aviso.titulo = "No se pudo descargar";
    aviso.descripcion = motivo;
    aviso.esError = true;
    aviso.accion = "Reintentar";
    aviso.alActuar = [&avisos, nombre, url, avisarInicio] {
      // The retry is a new task with its own copies of the name and URL, since this coroutine has
      // ended by the time the button is pressed.
      spawn(guardarMedio(avisos, nombre, url, avisarInicio), "[guardar] ");
    };
    aviso.duracion = 7s;
    avisos.mostrar(std::move(aviso));
  }
  co_return std::nullopt;
}

void abrirGuardado(Avisador& avisos, const fs::path& ruta) {
  bool abierto = false;
  try {
    const auto& abrir = GuardarMedio::actual().abrirConElSistema;
    // A missing opener, one that returns false and one that throws all end the same way, with a
    // notice that tells the user where the file is.
    abierto = abrir && abrir(uriDe(ruta));
  } catch (...) {
    debugLog("[guardar] ", "no se pudo abrir " + ruta.string() + ": " + describeError(std::current_exception()));
  }
  if (abierto) return;
  Aviso aviso;
  aviso.titulo = "No hay una app para abrir esto";
  aviso.descripcion = "Está en " + ruta.string();
  aviso.esError = true;
  aviso.duracion = 5s;
  avisos.mostrar(std::move(aviso));
}

}  // namespace zavilo
