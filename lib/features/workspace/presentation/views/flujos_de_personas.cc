/*
 * Carries out the screen's actions on people and on the open chat: direct chats, contacts, groups,
 * the profile photo, deletion, new tasks and starred messages. Plain methods start a coroutine and
 * return; the coroutine waits on a dialog or the controller, then reports a failure as a toast or
 * hands over to the navigation. With a server, chats and people come from it; without one, they
 * are made locally. Each wait followed by work on this object is first checked against a weak copy
 * of vivo_, so a flow whose screen is gone stops there.
 */
#include "features/workspace/presentation/views/flujos_de_personas.h"

#include "core/navegacion/navegador.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/toaster.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/personas/reglas_de_personas.h"
#include "features/workspace/presentation/views/flujos_de_agentes.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/selectores/find_people_screen.h"
#include "features/workspace/presentation/widgets/selectores/new_chat_screen.h"

namespace zavilo {
namespace {

constexpr const char* kIconoDeInfo = "dialog-information-symbolic";

}  // namespace

FlujosDePersonas::FlujosDePersonas(Gtk::Widget& vista, WorkspaceController& controller,
                                   pantalla::NavegacionDelWorkspace& navegacion, FlujosDeAgentes& agentes)
    : vista_(vista), controller_(controller), navegacion_(navegacion), agentes_(agentes) {}

FlujosDePersonas::~FlujosDePersonas() { *vivo_ = false; }

void FlujosDePersonas::avisar(const std::string& texto, bool error) {
  mostrarAviso(vista_, texto, error, error ? "dialog-error-symbolic" : kIconoDeInfo);
}

// Common ending of the server and the local way into a direct chat, run before the navigation
// moves.
void FlujosDePersonas::volverALosChats() {
  controller_.agrupar([&] {
    controller_.setLeftPanelMode("chats");
    // The panel's contact field follows the query on its next build.
    controller_.setSearchContactQuery("");
  });
}

// ---------------------------------------------------------------------------
// Direct chats

void FlujosDePersonas::handleContactTap(const Json& contacto) {
  const std::string nombre = json::text(contacto, "name");
  const std::string id = json::text(contacto, "id");
  // The server path needs an id; a contact without one falls back to the local path, which goes by
  // name, even in a connected workspace.
  if (controller_.trabajaConServidor() && !id.empty()) abrirChatDirecto(nombre, id);
  else abrirChatLocal(nombre);
}

void FlujosDePersonas::abrirChatDirecto(const std::string& nombre, const std::string& id) {
  spawn(chatDirecto(nombre, id), "[workspace] ");
}

// Both strings are taken by value because the coroutine can outlive the call that spawned it and
// the caller's references.
Task<> FlujosDePersonas::chatDirecto(std::string nombre, std::string id) {
  std::weak_ptr<bool> vivo = vivo_;
  const bool abierto = co_await controller_.openDirectChatWith(std::move(nombre), std::move(id));
  if (vivo.expired()) co_return;
  if (!abierto) {
    avisar(controller_.errorDeChatDirecto.value_or("No se pudo abrir el chat"), true);
    co_return;
  }
  volverALosChats();
  navegacion_.alAbrirChatDirecto();
}

void FlujosDePersonas::abrirChatLocal(const std::string& nombre) {
  std::string id;
  if (const Json* chat = personas::chatDirectoPorNombre(controller_.chatsEnOrden(), nombre)) {
    id = json::text(*chat, "id");
  } else {
    Json nuevo = personas::chatLocalCon(nombre, controller_.reloj().nowMs());
    // The id is read before the chat is moved into the controller, since the navigation below
    // needs it.
    id = json::text(nuevo, "id");
    controller_.agregarChatLocal(std::move(nuevo));
  }
  volverALosChats();
  navegacion_.handleChatSelected(id);
}

void FlujosDePersonas::handleOpenSelfChat() { spawn(chatPropio(), "[workspace] "); }

Task<> FlujosDePersonas::chatPropio() {
  std::weak_ptr<bool> vivo = vivo_;
  co_await controller_.openSelfChat();
  if (vivo.expired()) co_return;
  // The controller answers nothing: the open chat tells whether it worked.
  const Json& activo = controller_.activeChat();
  // Success needs both a chat that is open and its isSelf flag; a group chat still open from
  // before counts as a failure.
  if (controller_.chatCerrado || !json::flag(activo, "isSelf")) {
    avisar("No se pudo abrir tu chat", true);
    co_return;
  }
  navegacion_.alAbrirChatDirecto();
}

// ---------------------------------------------------------------------------
// The phone's "Nuevo chat" page, contacts and groups

void FlujosDePersonas::openNewChatScreen() {
  Navegador* navegador = Navegador::de(vista_);
  if (!navegador) return;
  // Not waited for: the page may open while the contacts are still being refreshed.
  spawn(controller_.refreshContacts(), "[contactos] ");
  // Each action closes the page first, then runs its flow.
  auto pagina = std::make_shared<Gtk::Widget*>(nullptr);
  // The page's constructor takes these actions, so they are built before the page exists and reach
  // it through the shared slot, filled in afterwards.
  auto cerrarYLuego = [navegador, pagina, vivo = std::weak_ptr<bool>(vivo_)](std::function<void()> flujo) {
    return [navegador, pagina, vivo, flujo = std::move(flujo)] {
      if (*pagina) navegador->cerrar(**pagina);
      // The flows capture this object bare, so they run only while it is alive; the page is closed
      // either way.
      if (!vivo.expired()) flujo();
    };
  };
  AccionesDeNuevoChat acciones;
  acciones.onCreateGroup = cerrarYLuego([this] { showCreateGroupDialog(); });
  acciones.onCreateContact = cerrarYLuego([this] { showCreateContactDialog(); });
  acciones.onCreateAccessLink = cerrarYLuego([this] { spawn(agentes_.startExternalAccessFlow(), "[enlaces] "); });
  acciones.onAgents = cerrarYLuego([this] { agentes_.showAgentsSheet(); });
  // Built apart because cerrarYLuego makes actions without arguments and this one passes the
  // contact on.
  acciones.onContactTap = [navegador, pagina, vivo = std::weak_ptr<bool>(vivo_), this](const Json& contacto) {
    if (*pagina) navegador->cerrar(**pagina);
    if (!vivo.expired()) handleContactTap(contacto);
  };
  *pagina = Gtk::make_managed<NewChatScreen>(controller_, std::move(acciones));
  spawn(navegador->push(**pagina), "[workspace] ");
}

void FlujosDePersonas::showCreateContactDialog() {
  if (controller_.trabajaConServidor()) {
    // People are found on the server, never typed in, in a connected workspace.
    if (Navegador* navegador = Navegador::de(vista_))
      spawn(navegador->push(*Gtk::make_managed<FindPeopleScreen>(controller_)), "[workspace] ");
    return;
  }
  std::weak_ptr<bool> vivo = vivo_;
  spawn(WorkspaceDialogs::showCreateContact(
            vista_,
            [this, vivo](const std::string& name, const std::string& phone, const std::string& info) {
              if (!vivo.expired()) addNewContact(name, phone, info);
            }),
        "[workspace] ");
}

void FlujosDePersonas::addNewContact(const std::string& name, const std::string& phone, const std::string& info) {
  controller_.agregarContacto(Json{{"name", name}, {"phone", phone}, {"info", info}});
}

void FlujosDePersonas::showCreateGroupDialog() { spawn(grupoNuevo(), "[workspace] "); }

Task<> FlujosDePersonas::grupoNuevo() {
  std::weak_ptr<bool> vivo = vivo_;
  // Waited for, so that the dialog opens after the refresh and not during it.
  co_await controller_.refreshContacts();
  if (vivo.expired()) co_return;
  co_await WorkspaceDialogs::showCreateGroup(vista_, controller_);
}

// ---------------------------------------------------------------------------
// Profile photo

void FlujosDePersonas::showProfilePhotoMenu() { spawn(fotoDePerfil(), "[perfil] "); }

Task<> FlujosDePersonas::fotoDePerfil() {
  std::weak_ptr<bool> vivo = vivo_;
  std::vector<FilaDeAccion> filas{{"Galería", "image-x-generic-symbolic"}, {"Cámara", "camera-photo-symbolic"}};
  // Added last so that the first two rows keep indexes 0 and 1 whether or not there is a photo to
  // remove.
  if (controller_.profileAvatarFullUrl()) filas.push_back({"Quitar foto", "user-trash-symbolic", true});
  const auto elegida = co_await elegirFilaAdaptativa(vista_, std::move(filas), "Foto de perfil");
  if (vivo.expired() || !elegida) co_return;
  // Row 1, the camera, calls elegirFoto(true) and row 0, the gallery, elegirFoto(false); row 2,
  // offered only with a photo, skips this branch and removes it.
  if (*elegida < 2) {
    co_await elegirFoto(*elegida == 1);
    co_return;
  }
  const std::optional<std::string> error = co_await controller_.removeAvatar();
  if (!vivo.expired()) showProfileResult(error);
}

Task<> FlujosDePersonas::elegirFoto(bool camara) {
  std::weak_ptr<bool> vivo = vivo_;
  // A cancelled picker answers nothing, and so shows nothing.
  const std::optional<std::string> error = co_await controller_.pickAndUploadAvatar(camara);
  if (!vivo.expired()) showProfileResult(error);
}

// No error means success or a cancelled picker, and neither shows a notice.
void FlujosDePersonas::showProfileResult(const std::optional<std::string>& error) {
  if (error) avisar(*error, true);
}

// ---------------------------------------------------------------------------
// The open chat: delete or leave, and a new task

void FlujosDePersonas::confirmarEliminarChatActivo() { spawn(eliminarChatActivo(), "[chat] "); }

Task<> FlujosDePersonas::eliminarChatActivo() {
  std::weak_ptr<bool> vivo = vivo_;
  const Json& activo = controller_.activeChat();
  // Copied before the waits: the chat confirmed in the dialog is the one deleted, even if another
  // one is open by then. The reference to the active chat is not read after the first wait.
  const std::string chatId = json::text(activo, "id");
  const personas::TextosDeEliminarChat textos =
      personas::textosDeEliminarChat(json::flag(activo, "isGroup"), json::text(activo, "name"));
  const bool si = co_await confirmarAdaptativo(vista_, textos.titulo, textos.texto, textos.confirmar, true,
                                               "confirmar-eliminar-chat");
  if (!si || vivo.expired()) co_return;
  const std::optional<std::string> error = co_await controller_.deleteChatFromList(chatId);
  if (vivo.expired()) co_return;
  if (error) avisar(*error, true);
  else navegacion_.navigateToMobileLevel(0);
}

void FlujosDePersonas::nuevaTareaParaUnGrupo() {
  std::weak_ptr<bool> vivo = vivo_;
  spawn(crearTareaDesdeChat(vista_, controller_,
                            [this, vivo](const std::string& chatId) {
                              if (!vivo.expired()) navegacion_.abrirTableroDeGrupo(chatId);
                            }),
        "[tareas] ");
}

// ---------------------------------------------------------------------------
// Starred messages

void FlujosDePersonas::abrirDestacado(const std::string& chatId, const std::string& messageId) {
  spawn(destacado(chatId, messageId), "[destacados] ");
}

Task<> FlujosDePersonas::destacado(std::string chatId, std::string messageId) {
  std::weak_ptr<bool> vivo = vivo_;
  bool listado = false;
  // Looks the chat up among the listed ones before touching the navigation, so a chat that is no
  // longer there leaves the screen as it was.
  for (const Json* chat : controller_.chatsEnOrden()) listado = listado || json::text(*chat, "id") == chatId;
  if (!listado) {
    avisar("Ya no tenés acceso a ese chat", false);
    co_return;
  }
  // Outside the desktop layout the left panel goes back to the chats; on desktop its mode is left
  // as it was.
  if (!navegacion_.esEscritorio()) controller_.setLeftPanelMode("chats");
  if (navegacion_.seccion() != 0) navegacion_.selectWorkspaceSection(0);
  // The chat is opened before the message is fetched, so the check after the wait can compare it
  // with the one open by then.
  navegacion_.handleChatSelected(chatId);
  const bool encontrado = co_await controller_.traerHastaMensaje(chatId, messageId);
  // Another chat opened meanwhile: the user moved on, nothing more to do.
  if (vivo.expired() || controller_.activeChatId != chatId || controller_.chatCerrado) co_return;
  // Set only after the message was found, so a failed search leaves no target behind.
  if (encontrado) navegacion_.ponerMensajeAlAbrir(messageId);
  else avisar("No se encontró el mensaje en el chat", false);
}

}  // namespace zavilo
