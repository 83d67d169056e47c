#include "core/desktop/plugins_del_proceso.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "core/runtime/debug_log.h"
#include "core/utils/links.h"
#include "features/multimedia/services/audio_fuera_de_la_app.h"
#include "features/multimedia/services/audio_gstreamer.h"
#include "features/multimedia/services/guardar_medio.h"
#include "plugins/audio_recorder/audio_recorder.h"
#include "plugins/file_chooser/file_chooser.h"
#include "plugins/url_launcher/url_launcher.h"

namespace zavilo {
namespace {

engine::PluginRegistry*& registro() {
  static engine::PluginRegistry* actual = nullptr;
  return actual;
}

// Opens through the URL-launcher plugin; false, with the reason logged under
// `tag`, when there is none or no application took the address.
bool lanzar(const std::string& uri, std::string_view tag) {
  const auto lanzador = pluginDe<plugins::UrlLauncher>(engine::PluginKind::UrlLauncher);
  if (!lanzador) {
    debugLog(tag, "no hay con qué abrir: falta el plugin url_launcher");
    return false;
  }
  try {
    lanzador->launch(uri);
    return true;
  } catch (const std::exception& error) {
    debugLog(tag, std::string("el escritorio no lo abrió: ") + error.what());
    return false;
  }
}

// The save dialog; it throws without the plugin, so that saving falls back
// to the Downloads folder.
Task<std::optional<std::filesystem::path>> guardarComo(std::string nombre) {
  const auto dialogos = pluginDe<plugins::FileChooser>(engine::PluginKind::FileChooser);
  if (!dialogos) throw std::runtime_error("no hay diálogo de guardar: falta el plugin file_chooser");
  const auto ruta = co_await dialogos->saveFile({"Guardar archivo", "Guardar", "Cancelar", std::nullopt, nombre});
  co_return ruta ? std::optional<std::filesystem::path>(*ruta) : std::nullopt;
}

// The core reaches the desktop through seams of its own; each looks the
// plugin up when used, so it follows whatever registry is set.
void conectarElNucleo() {
  GuardarMedio::actual().dialogoGuardarComo = guardarComo;
  ponerAbridorDeLinks([](const std::string& url) { lanzar(url, "[links] "); });
  abrirConElSistema() = [](const std::string& uri) { return lanzar(uri, "[abrir] "); };
  grabadorasDelSistema() = [](std::function<void(double)> alNivel) -> std::unique_ptr<Grabadora> {
    const auto microfono = pluginDe<plugins::AudioRecorder>(engine::PluginKind::AudioRecorder);
    if (!microfono) return nullptr;
    return microfono->newRecorder(std::move(alNivel));
  };
}

}  // namespace

void usarPluginsDe(engine::PluginRegistry* registry) {
  registro() = registry;
  conectarElNucleo();
}

engine::PluginRegistry* registroDePlugins() { return registro(); }

}  // namespace zavilo
