/*
 * Brings notification taps, chat links, board links and system shares into the workspace as
 * coroutines that end in a navigation call or a toast. The public entries spawn a task that first
 * waits for a frame, then resolves its target against the controller's chats or the server, and
 * last drives the navegación object. `vivo_` is the shared state that matters: a coroutine copies
 * it as a weak pointer before suspending and checks it before touching members again. The
 * callbacks in `vista_` are mostly optional, so a step whose callback is not set is skipped.
 */
#include "features/workspace/presentation/pantalla/entradas_de_afuera.h"

#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/utils/utf16.h"
#include "features/auth/data/pending_push_chat.h"
#include "features/workspace/data/mobile_workspace_repository.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"

#include <algorithm>
#include <filesystem>

namespace zavilo::pantalla {

std::optional<Equipo> equipoParaVisitarDesdeLink(const EquiposEstado& equipos, const std::string& chatId) {
  if (chatId.empty() || !equipos.permitirVisitas) return std::nullopt;
  std::optional<Equipo> equipo = equipos.porChat(chatId);
  // The last test lets callers rely on `chatId` being set in the team they get back.
  if (!equipo || equipo->soyMiembro || equipo->reservado || !equipo->chatId) return std::nullopt;
  return equipo;
}

bool tareaEnSuChat(const Json* chat, const std::string& tareaId) {
  if (chat == nullptr) return false;
  const Json& tareas = json::list(*chat, "milestones");
  return std::any_of(tareas.begin(), tareas.end(), [&](const Json& tarea) {
    // The type is checked before `get_ref`, so a task whose id is a number or null counts as no
    // match instead of raising an error.
    const Json* id = json::find(tarea, "id");
    return id != nullptr && id->is_string() && id->get_ref<const std::string&>() == tareaId;
  });
}

// An empty status equals no number, so a failure that carried no HTTP status falls through to the
// general text.
std::string textoDeVisitaFallida(std::optional<int> status) {
  if (status == 403) return "Este equipo no recibe visitas.";
  if (status == 409) return "Ya sos parte de este equipo.";
  return "No pudimos entrar de visita. Volvé a intentar.";
}

EntradasDeAfuera::EntradasDeAfuera(WorkspaceController& controller, NavegacionDelWorkspace& navegacion, Vista vista)
    : controller_(controller), navegacion_(navegacion), vista_(std::move(vista)) {
  // The callback captures `this`, so the connection is kept as a member and ends together with the
  // object.
  escuchaDelChat_ = pendingPushChatId().addListener([this] { openPendingPushChat(); });
}

EntradasDeAfuera::~EntradasDeAfuera() { *vivo_ = false; }

Task<bool> EntradasDeAfuera::esperarCuadro() {
  // Copied to the coroutine's own frame before the wait, because afterwards `this` may be gone and
  // only the local can be asked. Without a frame callback the answer comes at once.
  std::weak_ptr<bool> vivo = vivo_;
  if (vista_.despuesDelCuadro) co_await vista_.despuesDelCuadro();
  co_return !vivo.expired();
}

void EntradasDeAfuera::avisar(AvisoDeEntrada aviso) {
  if (vista_.avisar) vista_.avisar(std::move(aviso));
}

void EntradasDeAfuera::volverALaPrimeraRuta() {
  if (vista_.volverALaPrimeraRuta) vista_.volverALaPrimeraRuta();
}

// ---------------------------------------------------------------------------
// Notification taps and chat links

void EntradasDeAfuera::openPendingPushChat() {
  // Both values are read before either is cleared. The listener hangs on the chat id alone, so
  // whoever sets a pending message has to set it before the chat.
  const std::optional<std::string> chatId = pendingPushChatId().value();
  if (!chatId) return;
  const std::optional<std::string> mensajeId = pendingPushMessageId().value();
  // Cleared at once, so that the next tap on the same chat is heard again.
  pendingPushMessageId().setValue(std::nullopt);
  // If clearing the value wakes the listener again, that nested call finds no chat and returns.
  pendingPushChatId().setValue(std::nullopt);
  spawn(abrirChatPendiente(*chatId, mensajeId), "[avisos] ");
}

// The parameters are taken by value because the spawned coroutine outlives the call that started
// it; references to the caller's strings would dangle after the first suspension.
Task<> EntradasDeAfuera::abrirChatPendiente(std::string chatId, std::optional<std::string> mensajeId) {
  std::weak_ptr<bool> vivo = vivo_;
  if (!co_await esperarCuadro()) co_return;
  // The list is read through `vivo`: the reload may outlast the screen.
  auto ids = [this, vivo]() -> const std::vector<Json>& {
    // Static, so the reference returned after the screen has gone still points to a living, empty
    // list.
    static const std::vector<Json> ninguno;
    if (vivo.expired()) return ninguno;
    // Filled anew on each call, so the check made after the reload sees the reloaded chats and not
    // the ids of the first look.
    idsDeChats_.clear();
    for (const Json* chat : controller_.chatsEnOrden()) idsDeChats_.push_back(Json{{"id", json::text(*chat, "id")}});
    return idsDeChats_;
  };
  // The reload callback holds the controller itself and not `this`, so it does not depend on this
  // object still being there. The controller must outlive the coroutine.
  WorkspaceController& controller = controller_;
  const bool enLaLista =
      co_await chatEstaEnLaLista(ids, chatId, [&controller, chatId] { return controller.mostrarChatYRecargar(chatId); });
  if (vivo.expired()) co_return;
  if (!enLaLista) {
    co_await avisarChatAjenoDeLink(std::move(chatId));
    co_return;
  }
  // Pages above are closed first, then the section changes, then the chat opens. Selecting section
  // 0 from another one can reopen the previous chat on the desktop, so the wanted chat has to come
  // last.
  volverALaPrimeraRuta();
  if (navegacion_.seccion() != 0) navegacion_.selectWorkspaceSection(0);
  if (mensajeId) navegacion_.abrirChatEnMensaje(chatId, *mensajeId);
  else navegacion_.handleChatSelected(chatId);
}

Task<> EntradasDeAfuera::avisarChatAjenoDeLink(std::string chatId) {
  std::weak_ptr<bool> vivo = vivo_;
  const EquiposEstado equipos = co_await cargarEquipos();
  if (vivo.expired()) co_return;
  const std::optional<Equipo> equipo = equipoParaVisitarDesdeLink(equipos, chatId);
  if (!equipo) {
    avisar({.texto = "No sos parte de este grupo"});
    co_return;
  }
  AvisoDeEntrada aviso;
  aviso.texto = "Es el grupo de " + equipo->nombre;
  aviso.descripcion = "No sos parte del equipo, pero podés entrar de visita.";
  aviso.icono = "system-users-symbolic";
  aviso.accion = "Entrar de visita";
  aviso.duracion = Millis(8000);
  // The toast can be pressed long after this coroutine has ended, so the action owns copies of the
  // team and of the weak pointer and checks the latter before using `this`.
  aviso.onAccion = [this, vivo, equipo = *equipo] {
    if (!vivo.expired()) spawn(entrarDeVisita(equipo), "[equipos] ");
  };
  avisar(std::move(aviso));
}

Task<EquiposEstado> EntradasDeAfuera::cargarEquipos() {
  // The shared pointer keeps the repository alive across the wait, even if the controller lets go
  // of it meanwhile.
  std::shared_ptr<WorkspaceRepository> repo = controller_.repositorio();
  if (!repo) co_return EquiposEstado{};
  try {
    MobileWorkspaceRepository movil = repo->mobile();
    co_return co_await movil.equipos();
  } catch (...) {
    // Teams that cannot be read leave no team to visit.
    debugLog("[equipos] ", "no se pudieron leer los equipos: " + describeError(std::current_exception()));
  }
  co_return EquiposEstado{};
}

Task<> EntradasDeAfuera::entrarDeVisita(Equipo equipo) {
  std::weak_ptr<bool> vivo = vivo_;
  std::shared_ptr<WorkspaceRepository> repo = controller_.repositorio();
  if (!repo) co_return;
  // The outcome is carried out of the `try` in these two variables, since C++ forbids `co_await`
  // inside a catch handler and the steps after it need to wait.
  std::optional<std::string> chatId;
  std::optional<int> status;
  try {
    MobileWorkspaceRepository movil = repo->mobile();
    chatId = co_await movil.visitar(equipo.id);
  } catch (const ApiException& error) {
    // A 403 here becomes "Este equipo no recibe visitas."; other kinds of exception leave `status`
    // empty and get the general text.
    status = error.statusCode;
  } catch (...) {
    debugLog("[equipos] ", "no se pudo entrar de visita: " + describeError(std::current_exception()));
  }
  if (vivo.expired()) co_return;
  if (!chatId) {
    avisar({.texto = textoDeVisitaFallida(status), .icono = "dialog-error-symbolic", .error = true});
    co_return;
  }
  // The visited group shows in the list once it is read again.
  co_await controller_.refreshChats();
  if (vivo.expired()) co_return;
  // `openTaskSourceChat` looks the chat up in the refreshed list itself, so a group that did not
  // arrive ends in its notice and not in an open chat.
  navegacion_.openTaskSourceChat(*chatId);
}

// ---------------------------------------------------------------------------
// Board and task links

void EntradasDeAfuera::abrirDestinoDelWidget(std::optional<std::string> tareaId, std::optional<std::string> chatId) {
  spawn(abrirDestino(std::move(tareaId), std::move(chatId)), "[tablero] ");
}

Task<> EntradasDeAfuera::abrirDestino(std::optional<std::string> tareaId, std::optional<std::string> chatId) {
  if (!co_await esperarCuadro()) co_return;
  volverALaPrimeraRuta();
  navegacion_.selectWorkspaceSection(1);
  // A board link, or a task without its chat: the personal board is the end.
  if (!tareaId || !chatId) co_return;
  const Json* chat = nullptr;
  // The pointer leads into the controller's chats. No `co_await` lies between this search and its
  // last use; adding one would let a reload replace the list underneath it.
  for (const Json* candidato : controller_.chatsEnOrden())
    if (json::text(*candidato, "id") == *chatId) chat = candidato;
  // A chat that was not found leaves the pointer null, which counts as "task not there" and leads
  // to the check against the user's own tasks.
  if (tareaEnSuChat(chat, *tareaId)) {
    if (vista_.mostrarDetalleDeGrupo) vista_.mostrarDetalleDeGrupo(*chatId, *tareaId);
    co_return;
  }
  co_await avisarSiLaTareaNoEsta(std::move(*tareaId));
}

Task<> EntradasDeAfuera::avisarSiLaTareaNoEsta(std::string tareaId) {
  std::weak_ptr<bool> vivo = vivo_;
  const std::optional<std::vector<std::string>> mias = co_await idsDeMisTareas();
  // No value means the tasks could not be read, while an empty list means the user has none; only
  // the second can lead to the notice. A task that is found needs nothing more, as the personal
  // board is already showing.
  if (vivo.expired() || !mias) co_return;
  if (std::find(mias->begin(), mias->end(), tareaId) == mias->end())
    avisar({.texto = "Esa tarea ya no está", .icono = "dialog-information-symbolic"});
}

Task<std::optional<std::vector<std::string>>> EntradasDeAfuera::idsDeMisTareas() {
  std::vector<std::string> ids;
  std::shared_ptr<WorkspaceRepository> repo = controller_.repositorio();
  if (!repo) {
    // Without a repository the ids come from the controller's sample tasks, and the result is
    // always a known list.
    for (const Json& tarea : controller_.tareas().misTareasDeMuestra()) ids.push_back(json::text(tarea, "id"));
    co_return ids;
  }
  try {
    MobileWorkspaceRepository movil = repo->mobile();
    for (const MobileTask& tarea : co_await movil.tasks()) ids.push_back(tarea.id);
  } catch (...) {
    // Unknown is not gone: without the list no notice is shown.
    debugLog("[tablero] ", "no se pudieron leer mis tareas: " + describeError(std::current_exception()));
    // Ids gathered before the failure are dropped too, since a partial list would make an existing
    // task look gone.
    co_return std::nullopt;
  }
  co_return ids;
}

// ---------------------------------------------------------------------------
// Items shared from the system

void EntradasDeAfuera::onSharedFromSystem(std::vector<SharedItem> items) {
  if (items.empty()) return;
  spawn(elegirChatParaCompartido(std::move(items)), "[compartir] ");
}

Task<> EntradasDeAfuera::elegirChatParaCompartido(std::vector<SharedItem> items) {
  std::weak_ptr<bool> vivo = vivo_;
  // The wait stands first in the condition: when it reports that the screen is gone, `vista_` is
  // not read at all.
  if (!co_await esperarCuadro() || !vista_.elegirChatParaCompartir) co_return;
  // The picker gets a copy of the items; the originals are still needed for the delivery.
  const std::optional<std::string> chatId = co_await vista_.elegirChatParaCompartir(items);
  if (vivo.expired() || !chatId) co_return;
  volverALaPrimeraRuta();
  deliverSharedItems(*chatId, std::move(items));
}

void EntradasDeAfuera::deliverSharedItems(const std::string& chatId, std::vector<SharedItem> items) {
  // `sendMessage` is given no chat id, so the target has to be the open chat before the first item
  // goes out.
  navegacion_.handleChatSelected(chatId);
  std::vector<std::filesystem::path> archivos;
  for (SharedItem& item : items) {
    // What is not text is taken as a file path and collected; blank texts are skipped, the others
    // go out untrimmed. The text "hola" with two files gives one message, then one
    // `enviarArchivos` call with both paths.
    if (item.tipo != TipoCompartido::texto) archivos.emplace_back(std::move(item.valor));
    else if (!trim(item.valor).empty()) controller_.envio().sendMessage(item.valor);
  }
  if (!archivos.empty() && vista_.enviarArchivos) vista_.enviarArchivos(std::move(archivos));
}

}  // namespace zavilo::pantalla
