/*
 * Picks the connected workspace or the start screen by whether the session is logged in, and
 * builds the page anew each time one is asked for. The constructor wraps a held window in a wait
 * before it mounts the first page; a workspace built then takes the wait along and ends it from
 * the controller's cache callback. Logging out from a workspace disconnects its controller, runs
 * the repository's logout and returns to the start page.
 */
#include "app/presentation/my_app.h"

#include "app/presentation/espera_de_la_cache.h"
#include "app/rutas.h"
#include "core/auth/session_store.h"
#include "features/auth/data/auth_repository.h"
#include "features/auth/data/pending_push_chat.h"
#include "features/auth/presentation/activation_screen.h"
#include "features/auth/presentation/pantalla_sin_sesion.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/presentation/controllers/fabrica_de_stickers.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"

namespace zavilo {
std::shared_ptr<LocalStore> localStore() {
  static const std::shared_ptr<LocalStore> store = buildLocalStore();
  return store;
}

bool esAlmacenVacio(const LocalStore& store) { return dynamic_cast<const NoopLocalStore*>(&store) != nullptr; }

Gtk::Widget& buildConnectedWorkspace(std::function<void()> logout, std::function<void()> vincularDispositivo,
                                     SessionStore& session, std::shared_ptr<WorkspaceRepository> repository,
                                     const ConectarEscritorio& conectarEscritorio,
                                     std::function<void()> alLeerLaCache) {
  WorkspaceController::Opciones opciones;
  opciones.repository = std::move(repository);
  opciones.deviceToken = session.token();
  opciones.localStore = localStore();
  opciones.fabricaDeStickers = std::make_shared<FabricaDeStickersEnWorker>();
  opciones.elector = std::make_shared<ElectorNativo>();
  auto controller = std::make_shared<WorkspaceController>(std::move(opciones));
  if (conectarEscritorio) conectarEscritorio(*controller);
  if (alLeerLaCache) controller->alLeerLaCache(std::move(alLeerLaCache));
  // Weak, so that the logout callback handed to the view does not itself keep the controller
  // alive. If the controller is already gone, the logout still runs.
  std::weak_ptr<WorkspaceController> debil = controller;
  auto salir = [debil, logout = std::move(logout)] {
    if (auto c = debil.lock()) c->desconectar();
    if (logout) logout();
  };
  // Before its first widget: the screen's sheets added while it is built
  // would restyle every widget built so far, once for each sheet.
  PanelesDelWorkspace::instalarEstilos();
  return *Gtk::make_managed<WorkspaceView>(controller, std::move(vincularDispositivo), std::move(salir), true);
}

MyApp::MyApp(SessionStore& session, AuthRepository& auth, std::shared_ptr<WorkspaceRepository> workspace,
             ConectarEscritorio conectarEscritorio, Clock& reloj, engine::View::ShowHold retencion)
    : session_(session),
      auth_(auth),
      workspace_(std::move(workspace)),
      conectarEscritorio_(std::move(conectarEscritorio)),
      reloj_(reloj) {
  set_name("raiz");
  add(marco_);
  // Must precede the first route, since building the workspace there moves `espera_` out. A
  // default, empty hold makes no wait.
  if (retencion.held()) espera_ = std::make_unique<EsperaDeLaCache>(std::move(retencion), reloj_);
  // The dereference relies on "/" always parsing as the start route, for which `route` returns a
  // page and not null.
  navegador_.ponerRaiz(*route("/"));
  // Not the workspace: the root has all it shows.
  espera_.reset();
  guardia_ = std::make_unique<GuardiaDePilaVacia>(
      navegador_, [this](Navegador& navegador) { volverAlInicio(&navegador, [this]() -> Gtk::Widget& { return inicio(); }); });
  show_all();
}

// Ends the tokens held by the workspace's logout callback and by a suspended `logout()`, so that
// neither goes on to use this object.
MyApp::~MyApp() { vida_.dispose(); }

Gtk::Widget* MyApp::route(std::optional<std::string_view> nombre) {
  const std::optional<RutaPedida> ruta = analizarRuta(nombre);
  if (!ruta) return nullptr;
  if (std::holds_alternative<RutaDeInicio>(*ruta)) return &inicio();
  // The variant has just two alternatives, so what is not the start is an activation and
  // `std::get` cannot throw.
  return Gtk::make_managed<ActivationScreen>(auth_, std::get<RutaDeActivacion>(*ruta).codigo, kDeviceKind,
                                             [this]() -> Gtk::Widget& { return connectedWorkspace(); });
}

bool MyApp::irA(std::string_view nombre) {
  Gtk::Widget* pagina = route(nombre);
  if (pagina == nullptr) return false;
  // The push is not waited for: true means that the name has a route, not that the page has
  // finished opening.
  spawn(navegador_.push(*pagina), "[rutas] ");
  return true;
}

Gtk::Widget& MyApp::inicio() {
  if (session_.isLoggedIn()) return connectedWorkspace();
  return *Gtk::make_managed<PantallaSinSesion>(
      auth_, kDeviceKind, [this]() -> Gtk::Widget& { return connectedWorkspace(); }, reloj_);
}

Gtk::Widget& MyApp::connectedWorkspace() {
  AliveToken vivo = vida_.token();
  std::function<void()> alLeerLaCache;
  // `std::function` needs a copyable callable, hence the shared pointer. The move leaves `espera_`
  // null, so a workspace built after a later login gets no cache callback. Should the callback be
  // dropped without running, destroying the wait releases the hold as well.
  if (espera_) alLeerLaCache = [espera = std::shared_ptr<EsperaDeLaCache>(std::move(espera_))] { espera->soltar(); };
  return buildConnectedWorkspace(
      [this, vivo] {
        if (vivo) spawn(logout(), "[sesion] ");
      },
      nullptr, session_, workspace_, conectarEscritorio_, std::move(alLeerLaCache));
}

Task<> MyApp::logout() {
  // Taken before suspending, because the widget may be destroyed while the logout runs.
  AliveToken vivo = vida_.token();
  co_await auth_.logout();
  // The pending ids do not belong to this object, so they are cleared before the token is checked,
  // even if the widget is gone.
  pendingPushChatId().setValue(std::nullopt);
  pendingPushMessageId().setValue(std::nullopt);
  if (!vivo) co_return;
  volverAlInicio(&navegador_, [this]() -> Gtk::Widget& { return inicio(); });
}

}  // namespace zavilo
