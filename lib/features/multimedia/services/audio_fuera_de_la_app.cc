/*
 * Resolves a voice note to a local file, checks its content type and passes its URI to a
 * process-wide opener. `abrir` drives the sequence: `archivoDe` picks a path within the
 * application's folders, `tipoDelArchivo` asks GIO for its type, and the opener has the last word.
 * Whatever stops the sequence ends in an exception, so a normal return means the opener accepted
 * the file.
 */
#include "features/multimedia/services/audio_fuera_de_la_app.h"

#include <memory>
#include <stdexcept>
#include <string_view>

#include <gio/gio.h>

#include "core/runtime/debug_log.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {

namespace fs = std::filesystem;

namespace {

// The type the system itself will go by when it picks the application.
std::string tipoDelArchivo(const fs::path& file) {
  // If the file cannot be queried or its type has no MIME equivalent, the result is empty.
  // `esAudioOVideo` rejects an empty text, so an unknown type is not opened.
  GObjectPtr<GFile> gfile(g_file_new_for_path(file.c_str()));
  GObjectPtr<GFileInfo> info(g_file_query_info(gfile.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE,
                                               G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  const char* tipo = info ? g_file_info_get_content_type(info.get()) : nullptr;
  if (!tipo) return {};
  std::unique_ptr<gchar, decltype(&g_free)> mime(g_content_type_get_mime_type(tipo), g_free);
  return mime ? std::string(mime.get()) : std::string();
}

bool esAudioOVideo(std::string_view mime) { return mime.starts_with("audio/") || mime.starts_with("video/"); }

std::string uriDe(const fs::path& file) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(file.c_str(), nullptr, nullptr), g_free);
  return uri ? std::string(uri.get()) : std::string();
}

}  // namespace

AbrirConElSistema& abrirConElSistema() {
  // Nothing opens until the application connects its URL-launcher plugin.
  static AbrirConElSistema opener = [](const std::string&) { return false; };
  return opener;
}

AudioFueraDeLaApp::AudioFueraDeLaApp(DirectoriosPropios propios, CopiaEnCache copiaEnCache)
    : propios_(std::move(propios)), copiaEnCache_(std::move(copiaEnCache)) {}

Task<std::optional<fs::path>> AudioFueraDeLaApp::archivoDe(std::string url, std::optional<std::string> localPath) {
  // A local path outside our folders is not an error; it is passed over and the cache is asked
  // instead.
  if (localPath && !localPath->empty() && propios_.contiene(*localPath)) co_return fs::path(*localPath);
  if (!copiaEnCache_ || url.empty()) co_return std::nullopt;
  auto copia = co_await copiaEnCache_(url);
  // The cache's answer goes through the same folder check as the caller's path.
  if (copia && propios_.contiene(*copia)) co_return copia;
  co_return std::nullopt;
}

Task<bool> AudioFueraDeLaApp::abrir(std::string url, std::optional<std::string> localPath) {
  const auto archivo = co_await archivoDe(std::move(url), std::move(localPath));
  if (!archivo) throw std::runtime_error("No se pudo bajar el audio");
  const std::string tipo = tipoDelArchivo(*archivo);
  if (!esAudioOVideo(tipo)) {
    debugLog("[audio] ", "no abro " + archivo->filename().string() + ": no es audio (" + tipo + ")");
    throw std::runtime_error("No se pudo abrir el audio");
  }
  const std::string uri = uriDe(*archivo);
  // Taken by reference at the moment of use, so an opener connected after this object was built
  // still counts.
  const auto& abrirFuera = abrirConElSistema();
  if (uri.empty() || !abrirFuera || !abrirFuera(uri)) throw std::runtime_error("No se pudo abrir el audio");
  // False tells the caller that no playback of ours is running.
  co_return false;
}

}  // namespace zavilo
