/*
 * Joins a recorder and a GStreamer player into one service and falls back to another application
 * when the player cannot work. `playUrl` calls `reproducir`, which silences what is running,
 * resolves the note to a URI through `uriDeLaNota` and starts the player. Reports from the
 * recorder and player travel back through the `informar…` methods of the base class to its
 * listeners. The recorder is optional, so the methods that use it test for null first.
 */
#include "features/multimedia/services/audio_gstreamer.h"

#include <glib.h>

#include "core/config/api_config.h"
#include "core/runtime/debug_log.h"
#include "features/multimedia/services/media_cache.h"

namespace zavilo {

namespace fs = std::filesystem;

namespace {

std::string uriDeArchivo(const fs::path& file) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(file.c_str(), nullptr, nullptr), g_free);
  return uri ? std::string(uri.get()) : std::string();
}

// The media token goes only to the workspace server, never to another host.
bool esDelServidor(const std::string& url) {
  // The slash closes the host name: with a base ending in `host`, the prefix becomes `host/`, and
  // an address beginning `host.other/` does not match. A plain prefix test would accept it and
  // send the headers there.
  const std::string& base = ApiConfig::baseUrl();
  const std::string raiz = base.ends_with('/') ? base : base + "/";
  return url.starts_with(raiz);
}

}  // namespace

fs::path carpetaDeGrabaciones() { return fs::path(g_get_user_cache_dir()) / "zavilo" / "grabaciones"; }

// `opciones_` is declared first, so `clock_` and `fuera_` can be built from it. `fuera_` takes
// copies, since `uriDeLaNota` goes on using the same folders and cache function.
AudioGStreamer::AudioGStreamer(Opciones opciones)
    : opciones_(std::move(opciones)),
      clock_(opciones_.clock ? *opciones_.clock : Clock::system()),
      fuera_(opciones_.propios, opciones_.copiaEnCache) {
  if (opciones_.grabadora) grabadora_ = opciones_.grabadora([this](double db) { informarNivel(db); });
  // The callbacks hold `this`, so the service must stay at one address while the player lives.
  reproductor_ = std::make_unique<ReproductorGst>(
      opciones_.salida, clock_,
      ReproductorGst::Avisos{[this](Millis p) { informarPosicion(p); },
                             [this](std::optional<Millis> d) { informarDuracion(d); },
                             [this](const PlayerState& s) { informarEstado(s); }});
}

Task<bool> AudioGStreamer::hasPermission() { co_return true; }

Task<std::string> AudioGStreamer::start() {
  if (!grabadora_) throw ElementoFaltante("no hay grabadora en este escritorio");
  co_return co_await grabadora_->empezar();
}

Task<std::optional<std::string>> AudioGStreamer::stop() {
  if (!grabadora_) co_return std::nullopt;
  co_return co_await grabadora_->parar();
}

// Just the two exception types caught here lead to the other application; others go to the caller.
// The fallback comes after the handlers because `co_await` is not allowed inside one, so each
// message is kept in a variable. `reproducir` receives copies, which leaves both arguments intact
// for the final move.
Task<bool> AudioGStreamer::playUrl(std::string url, std::optional<std::string> localPath, double desdeFraccion) {
  std::optional<std::string> sinReproductor;
  std::optional<std::string> falla;
  try {
    co_await reproducir(url, localPath, desdeFraccion);
    co_return true;
  } catch (const ElementoFaltante& e) {
    sinReproductor = e.what();
  } catch (const FalloDeTuberia& e) {
    falla = e.what();
  }
  if (sinReproductor) debugLog("[audio] ", "sin reproductor en esta plataforma: " + *sinReproductor);
  if (falla) debugLog("[audio] ", "el reproductor falló: " + *falla);
  co_return co_await fuera_.abrir(std::move(url), std::move(localPath));
}

Task<> AudioGStreamer::reproducir(std::string url, std::optional<std::string> localPath, double desdeFraccion) {
  // An active recording is ended before playback starts, and the path it yields is dropped here.
  if (grabadora_ && grabadora_->grabando()) {
    try {
      co_await grabadora_->parar();
    } catch (const std::exception&) {
      // A recording that could not end properly does not stop playback.
    }
  }
  // GStreamer has no session to set up on the desktop: the sound server
  // routes the stream. The flag still marks that the first play happened.
  sesionConfigurada_ = true;
  // Done before the URI is resolved, as that may suspend on the cache and the previous note would
  // go on sounding meanwhile.
  reproductor_->detener();
  const std::string uri = co_await uriDeLaNota(url, localPath);
  auto cabeceras = esDelServidor(uri) ? ApiConfig::mediaHeaders() : ApiConfig::Headers{};
  co_await reproductor_->reproducir(uri, std::move(cabeceras), desdeFraccion);
}

// Prefers the local file, then the cache's copy, then streaming; paths outside our folders are
// skipped. An address that is not http or https throws `FalloDeTuberia`, which `playUrl` treats
// like a player failure and answers with the fallback.
Task<std::string> AudioGStreamer::uriDeLaNota(const std::string& url, const std::optional<std::string>& localPath) {
  if (localPath && !localPath->empty() && opciones_.propios.contiene(*localPath)) co_return uriDeArchivo(*localPath);
  if (opciones_.copiaEnCache && !url.empty()) {
    const auto copia = co_await opciones_.copiaEnCache(url);
    if (copia && opciones_.propios.contiene(*copia)) co_return uriDeArchivo(*copia);
  }
  if (!url.starts_with("http://") && !url.starts_with("https://")) throw FalloDeTuberia("la nota no tiene archivo ni dirección");
  co_return url;
}

Task<> AudioGStreamer::seek(Millis position) {
  reproductor_->buscar(position);
  co_return;
}

Task<> AudioGStreamer::pause() {
  reproductor_->pausar();
  co_return;
}

Task<> AudioGStreamer::stopPlayback() {
  reproductor_->detener();
  co_return;
}

void AudioGStreamer::dispose() {
  // Discards the recording rather than stopping it through `parar`, as nobody is left to receive a
  // file.
  if (grabadora_) grabadora_->descartar();
  reproductor_->detener();
}

// Starts empty, and an empty function here means a service without a recorder: `start` throws and
// `stop` yields nothing.
CrearGrabadora& grabadorasDelSistema() {
  static CrearGrabadora grabadoras;
  return grabadoras;
}

std::unique_ptr<AudioService> crearAudioService() {
  // The recorder factory is copied now, so connecting one later affects just the services created
  // after that.
  AudioGStreamer::Opciones opciones{.grabadora = grabadorasDelSistema(),
                                    .propios = DirectoriosPropios::delUsuario(),
                                    .copiaEnCache = [](std::string url) {
                                      return CacheDeMedios::compartida().cachedMediaPath(std::move(url));
                                    }};
  return std::make_unique<AudioGStreamer>(std::move(opciones));
}

}  // namespace zavilo
