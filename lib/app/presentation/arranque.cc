#include "app/presentation/arranque.h"

#include "app/presentation/my_app.h"
#include "core/auth/session_store.h"
#include "core/auth/token_storage.h"
#include "core/carga/biblioteca_diferida.h"
#include "core/carga/licencias.h"
#include "core/desktop/acciones_de_ventana.h"
#include "core/desktop/ventana_service.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/network/api_client.h"
#include "core/preferences/preferences.h"
#include "core/runtime/debug_log.h"
#include "core/theme/aplicador_de_tema.h"
#include "core/apariencia/preferencia_del_sistema.h"
#include "core/apariencia/theme_controller.h"
#include "engine/view.h"
#include "features/auth/data/auth_repository.h"
#include "features/multimedia/services/velocidad_de_audio.h"
#include "features/workspace/data/workspace_repository.h"

#include <glib.h>

#include <memory>
#include <stdexcept>

namespace zavilo {
namespace {

// What `main` makes once and keeps for the whole process.
struct Proceso {
  std::unique_ptr<VentanaService> ventana;
  std::unique_ptr<SessionStore> session;
  std::unique_ptr<ThemeController> tema;
  std::unique_ptr<PreferenciaOscuraDelSistema> oscuroDelSistema;
  std::unique_ptr<AplicadorDeTema> aplicador;
  std::unique_ptr<ApiClient> api;
  std::unique_ptr<AuthRepository> auth;
  std::shared_ptr<WorkspaceRepository> workspace;
};

Proceso& proceso() {
  static Proceso* unico = new Proceso();  // never destroyed: widgets hold on to it until exit
  return *unico;
}

void prepararVentana(engine::View& view) {
  auto ventana = view.registry().lookup<plugins::WindowManager>(engine::PluginKind::WindowManager);
  auto pantallas = view.registry().lookup<plugins::DisplayList>(engine::PluginKind::DisplayList);
  if (!ventana || !pantallas) throw std::runtime_error("faltan los plugins de ventana");
  // The registry keeps the plugins for the life of the view, which is the process's.
  proceso().ventana = std::make_unique<VentanaService>(*ventana, *pantallas, Preferences::instance());
  AccionesDeVentana::usar(ventana.get());
  proceso().ventana->init();
}

// The device's time-zone name from GLib, or none.
Task<std::optional<std::string>> zonaHorariaDelDispositivo() {
  GTimeZone* zona = g_time_zone_new_local();
  const char* nombre = g_time_zone_get_identifier(zona);
  std::optional<std::string> resultado;
  if (nombre != nullptr && *nombre != '\0' && std::string_view(nombre) != "UTC") resultado = nombre;
  g_time_zone_unref(zona);
  co_return resultado;
}

void log(const char* texto, const std::exception& error) { debugLog("", std::string(texto) + ": " + error.what()); }

}  // namespace

Task<> arrancar(engine::View& view) {
  Proceso& p = proceso();
  registrarLicenciasDeAssets();
  instalarErrorAmable();
  try {
    prepararVentana(view);
  } catch (const std::exception& error) {
    log("No se pudo preparar la ventana", error);
  }
  p.session = std::make_unique<SessionStore>(TokenStorage::platform());
  co_await p.session->load();
  p.tema = std::make_unique<ThemeController>(Preferences::instance());
  p.tema->load();
  p.oscuroDelSistema = std::make_unique<PreferenciaOscuraDelSistema>();
  p.oscuroDelSistema->iniciar();
  p.aplicador = std::make_unique<AplicadorDeTema>(*p.tema, *p.oscuroDelSistema);
  VelocidadDeAudio::instancia().cargar();
  p.api = std::make_unique<ApiClient>(*p.session);
  p.auth = std::make_unique<AuthRepository>(*p.api, *p.session, zonaHorariaDelDispositivo);
  p.workspace = std::make_shared<WorkspaceRepository>(*p.api);
  // The session store keeps the media token in step with the device token.

  // Once, after the first frame: the desktop services do not delay it.
  auto primerCuadro = std::make_shared<sigc::connection>();
  *primerCuadro = view.signal_first_frame().connect([primerCuadro] {
    primerCuadro->disconnect();
    spawn(despuesDelPrimerCuadro(), "[arranque] ");
  });
  view.setRoot(*Gtk::make_managed<MyApp>(*p.session, *p.auth, p.workspace));
}

Task<> despuesDelPrimerCuadro() {
  precargarBibliotecasDiferidas();
  // Read (and so create) the local cache now, not on the first chat.
  static_cast<void>(localStore());
  // The tray, the agent bridge and the desktop notifier come with the
  // desktop integration; until then each says so once.
  debugLog("", "Bandeja no disponible: sin servicio de bandeja en esta compilación");
  debugLog("", "Puente de agente no disponible: sin puente de agente en esta compilación");
  debugLog("", "Notificaciones desktop no disponibles: sin notificador en esta compilación");
  co_return;
}

}  // namespace zavilo
