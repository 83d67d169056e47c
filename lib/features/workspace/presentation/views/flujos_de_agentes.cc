/*
 * Runs the sheets and dialogs for agents, access links and settings as coroutines over one host
 * widget. The show calls spawn and return, while the access flow is a task its caller awaits or
 * spawns. A pick in the agents sheet leads either to a direct chat or into that same access flow,
 * and a cancelled step ends the flow quietly.
 */
#include "features/workspace/presentation/views/flujos_de_agentes.h"

#include "core/apariencia/theme_controller.h"
#include "core/desktop/desktop_notifier.h"
#include "core/widgets/toaster.h"
#include "features/agentes/presentation/widgets/agentes_sheet.h"
#include "features/agentes/presentation/widgets/link_generado_sheet.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/personas/reglas_de_personas.h"
#include "features/workspace/presentation/widgets/agentes/hoja_de_agentes.h"
#include "features/workspace/presentation/widgets/agentes/link_de_acceso.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"

namespace zavilo {

FlujosDeAgentes::FlujosDeAgentes(Gtk::Widget& vista, WorkspaceController& controller,
                                 std::function<void(const std::string&, const std::string&)> abrirChatDirecto)
    : vista_(vista), controller_(controller), abrirChatDirecto_(std::move(abrirChatDirecto)) {}

FlujosDeAgentes::~FlujosDeAgentes() { *vivo_ = false; }

void FlujosDeAgentes::showAgentsSheet() { spawn(agentes(), "[agentes] "); }

void FlujosDeAgentes::showAgentesHub() { spawn(AgentesSheet::mostrar(vista_, controller_), "[agentes] "); }

Task<> FlujosDeAgentes::agentes() {
  // The weak copy expires when vivo_ is destroyed with this object; a shared copy would keep it
  // alive and hide that.
  std::weak_ptr<bool> vivo = vivo_;
  const auto elegido = co_await mostrarHojaDeAgentes(vista_, controller_);
  if (vivo.expired() || !elegido) co_return;
  // A result without an agent is the choice of external access; a sheet closed with no result has
  // already ended the flow above.
  if (!elegido->agente) {
    co_await startExternalAccessFlow();
    co_return;
  }
  abrirChatDirecto_(elegido->agente->nombreDelChat, elegido->agente->id);
}

Task<> FlujosDeAgentes::startExternalAccessFlow() {
  std::weak_ptr<bool> vivo = vivo_;
  const auto escrito = co_await pedirNombreDeAcceso(vista_);
  if (vivo.expired() || !escrito) co_return;
  // A text the name rule rejects ends the flow with no notice, and no link is requested.
  const std::optional<std::string> nombre = personas::nombreDeAcceso(*escrito);
  if (!nombre) co_return;
  const std::optional<Json> link = co_await controller_.createSoloAccessLink(*nombre, *nombre);
  if (vivo.expired()) co_return;
  if (!link) {
    mostrarAviso(vista_, "No se pudo generar el link", true);
    co_return;
  }
  // Nothing of this object is used after this wait, so no check follows it.
  co_await showGeneratedLinkSheet(vista_, *link);
}

void FlujosDeAgentes::showHelpDialog() { spawn(WorkspaceDialogs::showHelp(vista_), "[workspace] "); }

void FlujosDeAgentes::showChatWallpaperSettingsDialog() {
  spawn(WorkspaceDialogs::showChatWallpaperSettings(vista_, controller_, "global"), "[workspace] ");
}

void FlujosDeAgentes::showThemeSettingsDialog() {
  // With no theme controller in the process the dialog does not open.
  if (ThemeController* tema = ThemeController::delProceso())
    spawn(WorkspaceDialogs::showThemeSettings(vista_, *tema), "[workspace] ");
}

void FlujosDeAgentes::showNotificationsSettingsDialog() {
  // A desktop program: the dialog always offers the desktop notifications.
  spawn(WorkspaceDialogs::showNotificationsSettings(vista_, true, DesktopNotifier::instance()), "[workspace] ");
}

}  // namespace zavilo
