#include "app/presentation/arranque.h"

#include "app/presentation/my_app.h"
#include "core/auth/secret_store.h"
#include "core/auth/session_store.h"
#include "core/auth/token_storage.h"
#include "core/carga/biblioteca_diferida.h"
#include "core/carga/licencias.h"
#include "core/desktop/acciones_de_ventana.h"
#include "core/desktop/agent_bridge.h"
#include "core/desktop/desktop_notifier.h"
#include "core/desktop/device_timezone.h"
#include "core/desktop/plugins_del_proceso.h"
#include "core/desktop/servicios_de_escritorio.h"
#include "core/desktop/tray_service.h"
#include "core/desktop/deep_links.h"
#include "core/media/vistas_previas.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/multimedia/services/media_cache.h"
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
#include "plugins/application_access/application_access.h"
#include "plugins/window_manager/window_manager.h"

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
  std::unique_ptr<CuadrosDeWidget> cuadros;
  std::unique_ptr<AplicadorDeTema> aplicador;
  std::unique_ptr<ApiClient> api;
  std::unique_ptr<AuthRepository> auth;
  std::shared_ptr<WorkspaceRepository> workspace;
  std::unique_ptr<DeepLinkService> enlaces;
  MyApp* app = nullptr;
};

Proceso& proceso() {
  static Proceso* unico = new Proceso();  // never destroyed: widgets hold on to it until exit
  return *unico;
}

void prepararVentana() {
  auto ventana = pluginDe<plugins::WindowManager>(engine::PluginKind::WindowManager);
  auto pantallas = pluginDe<plugins::DisplayList>(engine::PluginKind::DisplayList);
  if (!ventana || !pantallas) throw std::runtime_error("faltan los plugins de ventana");
  // The registry keeps the plugins for the life of the view, which is the process's.
  proceso().ventana = std::make_unique<VentanaService>(*ventana, *pantallas, Preferences::instance());
  AccionesDeVentana::usar(ventana.get());
  proceso().ventana->init();
}

// The device's time-zone name, or none.
Task<std::optional<std::string>> zonaHorariaDelDispositivo() { co_return DeviceTimezone::read(); }

// Every new workspace controller feeds the agent bridge and the notifier.
void conectarAlEscritorio(WorkspaceController& controller) {
  conectarAvisosDeEscritorio(controller, AgentBridge::instance(), DesktopNotifier::instance());
}

// Links of the first start, and those later starts hand over through the
// application-access plugin, open their route on top of the root.
void escucharEnlaces(engine::View& view, MyApp& app) {
  Proceso& p = proceso();
  p.enlaces = std::make_unique<DeepLinkService>(
      view.project().entryArguments(), [](std::function<void(const std::vector<std::string>&)> recibir) {
        const auto acceso = pluginDe<plugins::ApplicationAccess>(engine::PluginKind::ApplicationAccess);
        if (!acceso) {
          debugLog("", "Sin los argumentos de otros arranques: falta el plugin application_access");
          return ScopedConnection();
        }
        return ScopedConnection(acceso->onArguments(std::move(recibir)));
      });
  auto abrir = [&app](const std::string& ruta) { irA(ruta, [&app](const std::string& r) { app.irA(r); }); };
  if (auto inicial = p.enlaces->initialLink()) {
    if (auto ruta = rutaDeEnlace(*inicial)) abrir(*ruta);
  }
  p.enlaces->listen(abrir);
}

void log(const char* texto, const std::exception& error) { debugLog("", std::string(texto) + ": " + error.what()); }

}  // namespace

void prepararArranque() { SecretServiceStore::lookUpAhead(); }

Task<> arrancar(engine::View& view) {
  Proceso& p = proceso();
  // Every desktop service from here on goes through the runner's plugins.
  usarPluginsDe(&view.registry());
  registrarLicenciasDeAssets();
  instalarErrorAmable();
  try {
    prepararVentana();
  } catch (const std::exception& error) {
    log("No se pudo preparar la ventana", error);
  }
  p.session = std::make_unique<SessionStore>(TokenStorage::platform());
  co_await p.session->load();
  p.tema = std::make_unique<ThemeController>(Preferences::instance());
  p.tema->load();
  ThemeController::usarDelProceso(p.tema.get());
  p.oscuroDelSistema = std::make_unique<PreferenciaOscuraDelSistema>();
  p.oscuroDelSistema->iniciar();
  // A theme switch steps with the frames of the window the view is in.
  p.cuadros = std::make_unique<CuadrosDeWidget>(view);
  p.aplicador = std::make_unique<AplicadorDeTema>(*p.tema, *p.oscuroDelSistema, *p.cuadros);
  VelocidadDeAudio::instancia().cargar();
  p.api = std::make_unique<ApiClient>(*p.session);
  p.auth = std::make_unique<AuthRepository>(*p.api, *p.session, zonaHorariaDelDispositivo);
  p.workspace = std::make_shared<WorkspaceRepository>(*p.api);
  conectarVistasPrevias(*p.api);
  instalarPrecargaDeMedios();
  // The media token needs no step here: the session store keeps it in step
  // with the device token.
  if (p.session->isLoggedIn()) spawn(DeviceTimezone::report(*p.api), "[zona horaria] ");

  // Once, after the first frame: the desktop services do not delay it.
  auto primerCuadro = std::make_shared<sigc::connection>();
  *primerCuadro = view.signal_first_frame().connect([primerCuadro] {
    primerCuadro->disconnect();
    spawn(despuesDelPrimerCuadro(), "[arranque] ");
  });
  // A stored session opens the workspace: the window waits for its cache.
  engine::View::ShowHold retencion;
  if (p.session->isLoggedIn()) retencion = view.holdShowing();
  p.app = Gtk::make_managed<MyApp>(*p.session, *p.auth, p.workspace, conectarAlEscritorio, Clock::system(),
                                   std::move(retencion));
  view.setRoot(*p.app);
  escucharEnlaces(view, *p.app);
}

Task<> despuesDelPrimerCuadro() {
  precargarBibliotecasDiferidas();
  // Read (and so create) the local cache now, not on the first chat.
  if (!esAlmacenVacio(*localStore())) spawn(MediaCache::precalentar(), "[medios] ");
  // The registry keeps the plugin for the life of the view, which is the process's.
  const auto ventana = pluginDe<plugins::WindowManager>(engine::PluginKind::WindowManager);
  if (!ventana) {
    debugLog("", "Bandeja no disponible: falta el plugin window_manager");
    co_return;
  }
  co_await iniciarServiciosDeEscritorio(*ventana, TrayService::instance(), AgentBridge::instance(),
                                        DesktopNotifier::instance());
}

}  // namespace zavilo
