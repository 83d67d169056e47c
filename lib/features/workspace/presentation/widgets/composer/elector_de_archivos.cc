/*
 * Lets the user pick local files through the file-chooser plugin and turns each chosen path into
 * an attachment of name, size and path. Callers reach the dialogs through two replaceable
 * functions, held as static locals whose starting values are the desktop coroutines here. Those
 * coroutines translate the filter, await the plugin and pass the paths through archivoEn, which
 * drops whatever has no readable size. ElectorNativo goes through the replaceable single-file
 * function too, so replacing it also changes picture picks.
 */
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"

#include <glibmm/miscutils.h>
#include <glibmm/ustring.h>

#include <filesystem>
#include <system_error>

#include "core/desktop/plugins_del_proceso.h"
#include "core/runtime/debug_log.h"
#include "plugins/file_chooser/file_chooser.h"

namespace zavilo {
namespace {

plugins::FiltroDeArchivos filtroDe(FiltroDeArchivos filtro) {
  switch (filtro) {
    case FiltroDeArchivos::fotosYVideos:
      return {"Fotos y videos", {"image/*", "video/*"}, {}};
    case FiltroDeArchivos::audio: {
      plugins::FiltroDeArchivos audio{"Audio", {}, {}};
      for (const std::string& ext : extensionesDeAudio()) {
        // Patterns can be matched by case, so an extension "ogg" gives both "*.ogg" and "*.OGG"; a
        // mixed "*.Ogg" is not listed.
        audio.patrones.push_back("*." + ext);
        audio.patrones.push_back("*." + Glib::ustring(ext).uppercase());
      }
      return audio;
    }
    case FiltroDeArchivos::cualquiera:
      // Leaves the switch for the catch-all filter at the end, which also covers a value outside
      // the enumerators.
      break;
    case FiltroDeArchivos::imagenes:
      return {"Imágenes", {"image/*"}, {}};
  }
  return {"Todos los archivos", {}, {"*"}};
}

std::shared_ptr<plugins::FileChooser> dialogos() {
  auto plugin = pluginDe<plugins::FileChooser>(engine::PluginKind::FileChooser);
  if (!plugin) debugLog("[adjuntar] ", "no hay diálogo de archivos: falta el plugin file_chooser");
  return plugin;
}

Task<std::optional<ArchivoAdjunto>> dialogoDelEscritorio(FiltroDeArchivos filtro) {
  const auto plugin = dialogos();
  if (!plugin) co_return std::nullopt;
  const char* titulo = filtro == FiltroDeArchivos::imagenes ? "Elegí una imagen" : "Elegí un archivo";
  const auto ruta = co_await plugin->openFile({titulo, "Abrir", "Cancelar", filtroDe(filtro), {}});
  // A cancelled dialog and a file whose size cannot be read give the same none.
  co_return ruta ? archivoEn(*ruta) : std::nullopt;
}

Task<std::vector<ArchivoAdjunto>> variosDelEscritorio(FiltroDeArchivos filtro) {
  std::vector<ArchivoAdjunto> archivos;
  const auto plugin = dialogos();
  if (!plugin) co_return archivos;
  const char* titulo = filtro == FiltroDeArchivos::imagenes ? "Elegí imágenes" : "Elegí archivos";
  for (const std::string& ruta : co_await plugin->openFiles({titulo, "Abrir", "Cancelar", filtroDe(filtro), {}})) {
    if (auto archivo = archivoEn(ruta)) archivos.push_back(std::move(*archivo));
  }
  co_return archivos;
}

Task<std::optional<ArchivoElegido>> imagenDelDialogo() {
  const auto archivo = co_await elegirArchivo()(FiltroDeArchivos::imagenes);
  if (!archivo) co_return std::nullopt;
  co_return ArchivoElegido{archivo->nombre, archivo->path};
}

}  // namespace

ElegirArchivo& elegirArchivo() {
  static ElegirArchivo elegir = dialogoDelEscritorio;
  return elegir;
}

ElegirArchivos& elegirArchivos() {
  static ElegirArchivos elegir = variosDelEscritorio;
  return elegir;
}

Task<std::optional<ArchivoElegido>> ElectorNativo::elegirImagen(PedidoDeEleccion pedido) {
  if (pedido.origen == OrigenDeImagen::camara) co_return std::nullopt;
  co_return co_await imagenDelDialogo();
}

Task<std::optional<ArchivoElegido>> ElectorNativo::elegirArchivo(std::vector<std::string>) {
  // Its one caller asks for pictures of the common formats.
  return imagenDelDialogo();
}

std::optional<ArchivoAdjunto> archivoEn(const std::string& path) {
  std::error_code error;
  const auto tamano = std::filesystem::file_size(path, error);
  // The error_code overload reports a missing file here instead of throwing into the awaiting
  // coroutine.
  if (error) return std::nullopt;
  return ArchivoAdjunto{Glib::path_get_basename(path), static_cast<std::int64_t>(tamano), path};
}

}  // namespace zavilo
