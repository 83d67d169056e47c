#pragma once
// The application's root: the navigator with every page, the choice between
// the connected workspace and the start screen, the routes, the logout and
// the connected workspace's wiring.

#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "engine/view.h"

#include <gtkmm/bin.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace zavilo {

class AuthRepository;
class EsperaDeLaCache;
class LocalStore;
class SessionStore;
class WorkspaceController;
class WorkspaceRepository;

// What the desktop hangs on a new workspace controller: its new-message hook
// and the withdrawal of notifications of chats that are read.
using ConectarEscritorio = std::function<void(WorkspaceController&)>;

inline constexpr const char* kDeviceKind = "desktop";

// The one local cache of the process, made on first use; a store that keeps
// nothing when SQLite cannot be prepared.
std::shared_ptr<LocalStore> localStore();
// Whether `store` is the store that keeps nothing.
bool esAlmacenVacio(const LocalStore& store);

// The connected workspace: one controller over the session's token and the
// local cache, hooked to the desktop, and the view that owns it.
// `alLeerLaCache` runs once the controller has read the cache.
Gtk::Widget& buildConnectedWorkspace(std::function<void()> logout, std::function<void()> vincularDispositivo,
                                     SessionStore& session, std::shared_ptr<WorkspaceRepository> repository,
                                     const ConectarEscritorio& conectarEscritorio = {},
                                     std::function<void()> alLeerLaCache = {});

class MyApp : public Gtk::Bin {
 public:
  // `retencion` holds the window until the opening root has what it shows
  // first: the workspace of a stored session, its cache (at most
  // `kEsperaDeLaCache` on `reloj`); any other root, nothing.
  MyApp(SessionStore& session, AuthRepository& auth, std::shared_ptr<WorkspaceRepository> workspace,
        ConectarEscritorio conectarEscritorio = {}, Clock& reloj = Clock::system(),
        engine::View::ShowHold retencion = {});
  ~MyApp() override;

  Navegador& navegador() { return navegador_; }
  // The page for a route name, or nullptr when the name has no route.
  Gtk::Widget* route(std::optional<std::string_view> nombre);
  // Opens a route on top of the stack; false when the name has none.
  bool irA(std::string_view nombre);
  // Logs out and goes back to the start screen.
  Task<> logout();

 private:
  Gtk::Widget& inicio();
  Gtk::Widget& connectedWorkspace();

  SessionStore& session_;
  AuthRepository& auth_;
  std::shared_ptr<WorkspaceRepository> workspace_;
  ConectarEscritorio conectarEscritorio_;
  Clock& reloj_;
  Navegador navegador_;
  MarcoDeVentana marco_{navegador_};
  std::unique_ptr<GuardiaDePilaVacia> guardia_;
  // Until the opening workspace takes it.
  std::unique_ptr<EsperaDeLaCache> espera_;
  Alive vida_;
};

}  // namespace zavilo
