/*
 * Decides which section, chat, board and panel the workspace shows, and turns taps, back requests,
 * swipes, keys and divider drags into changes of that state. `aplicarDisposicion` records the
 * layout for the current width, and the other methods read `escritorio_` and `tablet_` from it, so
 * it has to run first and again when the width changes. Part of the state lives here and part in
 * the controller, whose flags also tell which phone level is showing. Changes here are announced
 * through `cambiar()`; focus, drafts, toasts and dialogs go through optional callbacks in `vista`.
 */
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"

#include "core/config/api_config.h"
#include "core/preferences/preferences.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <algorithm>
#include <cmath>

namespace zavilo::pantalla {

// The controller, the preferences and the recent boards are held by reference, so all three must
// outlive this object.
NavegacionDelWorkspace::NavegacionDelWorkspace(WorkspaceController& controller, Preferences& preferencias,
                                               TablerosRecientes& recientes)
    : controller_(controller), preferencias_(preferencias), recientes_(recientes) {}

NavegacionDelWorkspace::~NavegacionDelWorkspace() { *vivo_ = false; }

void NavegacionDelWorkspace::cambiar() { cambios.notifyListeners(); }

void NavegacionDelWorkspace::restaurarAnchos() {
  // The store answers at once; an absent, non-numeric or infinite value
  // leaves the default.
  const std::optional<double> riel = preferencias_.getNumber(kClaveAnchoDelRiel);
  const std::optional<double> lista = preferencias_.getNumber(kClaveAnchoDeLaLista);
  bool cambio = false;
  // A rail already moved by the user wins over the stored width, so a late restore does not undo a
  // drag.
  if (!rielTocado_ && riel && std::isfinite(*riel)) {
    anchoDelRiel_ = limitarRiel(*riel);
    cambio = true;
  }
  // Same rule for the list: a width chosen in this session is kept. The stored one passes through
  // the limits before use, since it may have been written under others.
  if (!anchoLista_ && lista && std::isfinite(*lista)) {
    anchoLista_ = limitarListaGuardada(*lista);
    cambio = true;
  }
  if (cambio) cambiar();
}

// ---------------------------------------------------------------------------
// Layout

Disposicion NavegacionDelWorkspace::aplicarDisposicion(double ancho) {
  // Computed before the rest because the section, back and board methods branch on it. This method
  // does not call `cambiar()`: it records the layout and hands it back to the caller.
  escritorio_ = pantalla::esEscritorio(ancho);
  controller_.isDesktopLayout = escritorio_;
  controller_.enSeccionDeChats = seccion_ == 0;
  // Width alone does not settle the choice: the section, the left panel's mode and the level go in
  // as well, so a change in one of them calls for a new run at the same width.
  const Disposicion disposicion =
      disposicionPara(ancho, {seccion_, controller_.leftPanelMode() == "chats", nivelMostrado()});
  tablet_ = disposicion == Disposicion::tablet;
  return disposicion;
}

bool NavegacionDelWorkspace::hayChatAbierto() const { return !controller_.chatCerrado; }

bool NavegacionDelWorkspace::hayTableroALaVista() const {
  // Section 1 is a board by itself and section 2 has none. In the chats section the board flag
  // counts only while the active chat is a group.
  if (seccion_ == 1) return true;
  if (seccion_ == 2) return false;
  return controller_.showBoard && json::flag(controller_.activeChat(), "isGroup");
}

int NavegacionDelWorkspace::nivelMostrado() const {
  // Read from the controller's flags and not from `nivelMovil_`, which holds the last level asked
  // for here. The two can differ when the controller changes its flags on its own.
  return nivelDeBanderas(controller_.showChatOnMobile(), controller_.showRightPanelOnMobile());
}

// ---------------------------------------------------------------------------
// Sections, chats and boards

void NavegacionDelWorkspace::selectWorkspaceSection(int n) {
  // Kept before the overwrite, because reopening the chat below depends on really coming from
  // another section; selecting 0 while in 0 reopens nothing.
  const int antes = seccion_;
  seccion_ = n;
  // Leaving the chats also drops the phone to level 0. With the flags left on, the chat or right
  // panel would still count as the level shown in the new section.
  if (n != 0) {
    nivelMovil_ = 0;
    controller_.setShowChatOnMobile(false);
    controller_.setShowRightPanelOnMobile(false);
  }
  cambiar();
  controller_.enSeccionDeChats = n == 0;
  controller_.setLeftPanelMode("chats");
  // Back on the desktop's chats, the active chat is opened again, unless a board covers it, the
  // list is empty or the user had closed the chat.
  if (n == 0 && antes != 0 && escritorio_ && !controller_.showBoard && !controller_.chatsEnOrden().empty() &&
      hayChatAbierto())
    controller_.openChat(controller_.activeChatId);
  if (n != 0 && vista.refrescarResumen) vista.refrescarResumen();
}

// Changes the section and nothing else: level flags and left panel mode stay, unlike in
// `selectWorkspaceSection`. The controller's `enSeccionDeChats` follows at the next
// `aplicarDisposicion`.
void NavegacionDelWorkspace::elegirSeccionMovil(int n) {
  seccion_ = n;
  cambiar();
  if (n != 0 && vista.refrescarResumen) vista.refrescarResumen();
}

void NavegacionDelWorkspace::handleChatSelected(const std::string& id) {
  // A message target belongs to one opening. Clearing it here keeps an earlier target from
  // applying to this chat, and obliges callers to set theirs after this call.
  mensajeAlAbrir_.reset();
  // The composer's text belongs to the chat it was typed in, also to one the
  // controller opened on its own since the screen's last build.
  seguirAlChatActivo();
  controller_.agrupar([&] {
    if (controller_.showBoard) {
      controller_.showBoard = false;
      controller_.notifyListeners();
    }
    // The board flag is already off at this point, so the chat does not open behind a board. Level
    // 1 then brings it to the front on a phone.
    controller_.openChat(id);
    navigateToMobileLevel(1);
  });
  // Second pass, now with the new `activeChatId`: the first stored the text under the chat being
  // left, this one fetches what belongs in the composer for the chat just opened.
  seguirAlChatActivo();
  if (vista.irAlMasNuevo) vista.irAlMasNuevo();
  if (controller_.isDesktopLayout && vista.enfocarComposer) vista.enfocarComposer();
}

void NavegacionDelWorkspace::seguirAlChatActivo() {
  const std::string texto = vista.textoDelComposer ? vista.textoDelComposer() : std::string();
  // No value back means the composer's text stays untouched; an empty string is a value and
  // empties it.
  const std::optional<std::string> otro = borradores_.seguir(controller_.activeChatId, texto);
  if (otro && vista.ponerTextoDelComposer) vista.ponerTextoDelComposer(*otro);
}

bool NavegacionDelWorkspace::composerALaVista() const {
  return seccion_ == 0 && hayChatAbierto() && !controller_.showBoard;
}

void NavegacionDelWorkspace::abrirChatEnMensaje(const std::string& chatId, const std::string& messageId) {
  handleChatSelected(chatId);
  // Set after the selection, because `handleChatSelected` resets this field; in the other order
  // the target would be lost.
  mensajeAlAbrir_ = messageId;
}

void NavegacionDelWorkspace::ponerMensajeAlAbrir(const std::string& messageId) {
  mensajeAlAbrir_ = messageId;
  cambiar();
}

// Writes the section directly, since `selectWorkspaceSection(0)` could also reopen the active chat
// on the desktop.
void NavegacionDelWorkspace::irANuevoChat() {
  if (seccion_ != 0) {
    seccion_ = 0;
    cambiar();
  }
  controller_.setLeftPanelMode("new_chat");
}

void NavegacionDelWorkspace::abrirTableroDeGrupo(const std::string& chatId) {
  const Json* chat = nullptr;
  for (const Json* c : controller_.chatsEnOrden())
    if (json::text(*c, "id") == chatId) chat = c;
  // An unknown chat or a direct one ends here, before it is recorded as recent and before any page
  // is closed.
  if (chat == nullptr || !json::flag(*chat, "isGroup")) return;
  recientes_.registrar(chatId);
  if (vista.cerrarPaginasEncima) vista.cerrarPaginasEncima();
  if (seccion_ != 0) {
    seccion_ = 0;
    cambiar();
  }
  // Has to come before the board is shown: `handleChatSelected` turns `showBoard` off and goes to
  // level 1. It is skipped when the chat is already open, which leaves the composer and scroll
  // position alone.
  if (controller_.activeChatId != chatId || !hayChatAbierto()) handleChatSelected(chatId);
  // Information or an open task would occupy the right panel, which on a phone is where the
  // group's board appears at level 2.
  if (controller_.rightPanelMode == "info") controller_.closeWorkspaceInfo();
  else if (controller_.rightPanelMode == "details") controller_.tareas().closeMilestoneDetails();
  if (escritorio_) {
    controller_.showBoard = true;
    controller_.notifyListeners();
  } else {
    navigateToMobileLevel(2);
  }
}

std::vector<GroupBoardSummary> NavegacionDelWorkspace::tablerosDeGrupo() const {
  std::vector<GroupBoardSummary> tableros;
  for (const Json* chat : controller_.chatsEnOrden()) {
    const Json* id = json::find(*chat, "id");
    // Direct chats are left out, and so are groups without a text id, since the id is what
    // `irATablero` later opens.
    if (!json::flag(*chat, "isGroup") || id == nullptr || !id->is_string()) continue;
    tableros.push_back({id->get<std::string>(), json::text(*chat, "name"), TareasDelWorkspace::openTasksIn(*chat),
                        ApiConfig::mediaUrl(json::optionalText(*chat, "avatarUrl"))});
  }
  return tableros;
}

// The answer has three forms: a group's id, no value for the personal board, and an empty string
// when no board is showing.
std::optional<std::string> NavegacionDelWorkspace::tableroActual() const {
  if (escritorio_) {
    if (seccion_ == 1) return grupoEnMiTablero.value();
    return hayTableroALaVista() ? controller_.activeChatId : std::string();
  }
  // Off the desktop, level 2 gives the active chat's id and section 1 at level 0 gives no value.
  // Section 0 at level 1, a plain chat, gives the empty string.
  if (seccion_ != 1 || nivelMostrado() != 0)
    return nivelMostrado() == 2 ? controller_.activeChatId : std::string();
  return std::nullopt;
}

void NavegacionDelWorkspace::irATablero(const std::optional<std::string>& id) {
  if (escritorio_) {
    // On the desktop a group's own board opens only when one is already showing in the chats
    // section. From elsewhere the group becomes the one chosen inside section 1, and no id there
    // means the personal board.
    if (!id || seccion_ != 0 || !hayTableroALaVista()) {
      grupoEnMiTablero.setValue(id);
      if (seccion_ != 1) selectWorkspaceSection(1);
    } else {
      abrirTableroDeGrupo(*id);
    }
    return;
  }
  if (id) return abrirTableroDeGrupo(*id);
  if (vista.cerrarPaginasEncima) vista.cerrarPaginasEncima();
  if (controller_.leftPanelMode() != "chats") controller_.setLeftPanelMode("chats");
  selectWorkspaceSection(1);
  // The level is already 0 after `selectWorkspaceSection(1)`, so this call compares 0 with 0 and
  // leaves `haciaAdelante_` false.
  navigateToMobileLevel(0);
}

void NavegacionDelWorkspace::openTaskSourceChat(const std::string& chatId) {
  const auto chats = controller_.chatsEnOrden();
  const bool enLaLista =
      std::any_of(chats.begin(), chats.end(), [&](const Json* c) { return json::text(*c, "id") == chatId; });
  // Checked before anything changes, so a group outside the list gives the notice and leaves
  // pages, section and chat as they were.
  if (!enLaLista) {
    if (vista.avisar) vista.avisar("No sos parte de este grupo", "dialog-information-symbolic");
    return;
  }
  if (vista.cerrarPaginasEncima) vista.cerrarPaginasEncima();
  // Set directly: going through `selectWorkspaceSection` could open the previous chat first on the
  // desktop, only for the next step to replace it.
  seccion_ = 0;
  cambiar();
  handleChatSelected(chatId);
}

// Does not open the chat itself; it clears what would cover it. Pages and the information panel
// close, the section returns to chats, and tablets and phones move to level 1.
void NavegacionDelWorkspace::alAbrirChatDirecto() {
  if (vista.cerrarPaginasEncima) vista.cerrarPaginasEncima();
  if (controller_.rightPanelMode == "info") controller_.closeWorkspaceInfo();
  if (seccion_ != 0) {
    seccion_ = 0;
    cambiar();
  }
  if (!escritorio_) navigateToMobileLevel(1);
}

void NavegacionDelWorkspace::abrirPerfil() {
  seccion_ = 0;
  cambiar();
  controller_.setLeftPanelMode("profile");
}

void NavegacionDelWorkspace::abrirConfiguracion() {
  seccion_ = 0;
  cambiar();
  controller_.setLeftPanelMode("settings");
}

// ---------------------------------------------------------------------------
// Phone levels and back

void NavegacionDelWorkspace::navigateToMobileLevel(int n) {
  // Compared before the level is overwritten: 1 to 2 is forward, 2 to 1 is not, and neither is
  // staying on the same level.
  haciaAdelante_ = nivelMovil_ < n;
  nivelMovil_ = n;
  cambiar();
  // Outside 0 to 2 the controller's flags stay as they were, although `nivelMovil_` has already
  // taken the number.
  if (n < 0 || n > 2) return;
  controller_.agrupar([&] {
    // Level 2 keeps the chat flag on too: 0 gives off/off, 1 gives on/off, 2 gives on/on. Going
    // back from the panel therefore lands on the chat.
    controller_.setShowChatOnMobile(n >= 1);
    controller_.setShowRightPanelOnMobile(n == 2);
  });
}

Task<bool> NavegacionDelWorkspace::puedeSalirDeTarea() {
  // With no dialog to ask through, leaving the task is allowed.
  if (!vista.confirmarSalidaDeTarea) co_return true;
  co_return co_await vista.confirmarSalidaDeTarea();
}

Task<> NavegacionDelWorkspace::cerrarDetalleSiSePuede() {
  // Taken before the question, which may stay open longer than the screen; after it, members are
  // touched only if this is still alive and the user agreed.
  std::weak_ptr<bool> vivo = vivo_;
  const bool sale = co_await puedeSalirDeTarea();
  if (vivo.expired() || !sale) co_return;
  controller_.tareas().closeMilestoneDetails();
}

void NavegacionDelWorkspace::volverDelPanelDerecho() {
  if (controller_.rightPanelMode == "details") {
    // The level stays: the panel shows its list (a group's board) again.
    spawn(cerrarDetalleSiSePuede(), "[workspace] ");
    return;
  }
  if (controller_.rightPanelMode == "info") controller_.closeWorkspaceInfo();
  navigateToMobileLevel(1);
}

void NavegacionDelWorkspace::cerrarPanelDeInicio() {
  // The contact search is emptied along with the panel, so its text does not linger for the next
  // time the panel opens.
  controller_.setSearchContactQuery("");
  controller_.setLeftPanelMode("chats");
}

// Tells whether the back request was used up here; false leaves it to the caller. Each request
// undoes one thing. With a search open over a task at level 2, the first closes the search, the
// second asks to leave the task, the third goes to level 1, the fourth to level 0, and in the
// chats section the fifth returns false.
bool NavegacionDelWorkspace::pedidoDeAtras() {
  if (escritorio_) return false;
  const bool seleccion = controller_.selectedMessageCount() > 0;
  const bool busqueda = controller_.busqueda().abierta();
  const bool bloquea = seleccion || nivelMovil_ > 0 || busqueda || controller_.showBoard ||
                       controller_.leftPanelMode() != "chats" || seccion_ != 0;
  if (!bloquea) return false;
  if (seleccion) {
    controller_.clearMessageSelection();
  } else if (busqueda) {
    controller_.closeSearch();
  } else if (controller_.showBoard) {
    controller_.showBoard = false;
    controller_.notifyListeners();
  } else if (controller_.leftPanelMode() != "chats") {
    controller_.setLeftPanelMode("chats");
  } else if (nivelMovil_ == 2 && controller_.rightPanelMode == "details") {
    // Counts as handled even if the user then chooses to stay, because the answer comes after this
    // method has returned.
    spawn(cerrarDetalleSiSePuede(), "[workspace] ");
  } else if (nivelMovil_ == 2) {
    if (controller_.rightPanelMode == "info") controller_.closeWorkspaceInfo();
    navigateToMobileLevel(1);
  } else if (nivelMovil_ == 1) {
    navigateToMobileLevel(0);
  } else {
    seccion_ = 0;
    cambiar();
  }
  return true;
}

// Swipes follow the level shown by the controller's flags. At level 0 there is only something to
// go back from when the left panel is not the chat list, and at level 1 the list must have chats
// to return to.
bool NavegacionDelWorkspace::puedeVolverDeslizando() const {
  if (escritorio_ || tablet_) return false;
  if (controller_.selectedMessageCount() > 0 || controller_.busqueda().abierta()) return false;
  switch (nivelMostrado()) {
    case 0:
      return controller_.leftPanelMode() != "chats";
    case 1:
      return !controller_.chatsEnOrden().empty();
    default:
      return true;
  }
}

void NavegacionDelWorkspace::volverDeslizando() {
  // The cases mirror `puedeVolverDeslizando`, which callers ask first: nothing is checked again
  // here.
  switch (nivelMostrado()) {
    case 0:
      return cerrarPanelDeInicio();
    case 1:
      return navigateToMobileLevel(0);
    default:
      return volverDelPanelDerecho();
  }
}

// ---------------------------------------------------------------------------
// Keys

std::vector<std::string> NavegacionDelWorkspace::idsVisibles() const {
  // Keeps the order of `chatsVisibles`, because the numbered and the next/previous shortcuts count
  // positions in this list.
  std::vector<std::string> ids;
  for (const Json* chat : controller_.chatsVisibles()) {
    const Json* id = json::find(*chat, "id");
    if (id != nullptr && id->is_string()) ids.push_back(id->get<std::string>());
  }
  return ids;
}

void NavegacionDelWorkspace::irALaListaDeChats() {
  if (seccion_ != 0) {
    seccion_ = 0;
    cambiar();
  }
  if (controller_.leftPanelMode() != "chats") controller_.setLeftPanelMode("chats");
}

void NavegacionDelWorkspace::alApretarAtajo(const AtajoElegido& elegido) {
  const std::vector<std::string> ids = idsVisibles();
  // A closed chat leaves `activeChatId` filled, so the id counts as open only after
  // `hayChatAbierto()`; otherwise muting would act on a chat that is not showing.
  const std::optional<std::string> abierto =
      hayChatAbierto() ? std::optional<std::string>(controller_.activeChatId) : std::nullopt;
  if (const auto* aChat = std::get_if<AtajoAChat>(&elegido)) {
    // `n` counts from 1 and must not be lower. With three visible chats, 3 takes index 2 and 4
    // does nothing.
    if (static_cast<int>(ids.size()) < aChat->n) return;
    irALaListaDeChats();
    handleChatSelected(ids[static_cast<std::size_t>(aChat->n - 1)]);
    return;
  }
  switch (std::get<Atajo>(elegido)) {
    case Atajo::nuevoChat:
      return irANuevoChat();
    case Atajo::buscarChat:
      irALaListaDeChats();
      if (vista.enfocarBusquedaDeChats) vista.enfocarBusquedaDeChats();
      return;
    case Atajo::chatSiguiente:
    case Atajo::chatAnterior: {
      const int paso = std::get<Atajo>(elegido) == Atajo::chatSiguiente ? 1 : -1;
      // Without a neighbour nothing moves, not even the section or the left panel.
      if (auto vecino = chatVecino(ids, abierto, paso)) {
        irALaListaDeChats();
        handleChatSelected(*vecino);
      }
      return;
    }
    case Atajo::silenciar: {
      if (!abierto) return;
      // Asks for the opposite of the present state, so the same shortcut mutes and unmutes.
      spawn(silenciar(*abierto, !controller_.chatSilenciado(*abierto)), "[chat] ");
      return;
    }
    case Atajo::verAtajos:
      if (vista.mostrarAtajos) vista.mostrarAtajos();
      return;
    case Atajo::cambiarTablero:
      if (vista.abrirSelectorDeTableros) vista.abrirSelectorDeTableros();
      return;
  }
}

Task<> NavegacionDelWorkspace::silenciar(std::string chatId, bool valor) {
  // The server's answer may come after the screen has closed, and the toast needs `vista`.
  std::weak_ptr<bool> vivo = vivo_;
  const bool seSostuvo = co_await controller_.silenciarChat(std::move(chatId), valor);
  // A change the server undid shows nothing here: the list shows it undone.
  if (vivo.expired() || !seSostuvo || !vista.avisar) co_return;
  vista.avisar(valor ? "Chat silenciado" : "Notificaciones del chat activadas",
               valor ? "notifications-disabled-symbolic" : "preferences-system-notifications-symbolic");
}

void NavegacionDelWorkspace::alApretarEsc() {
  // One layer per press, from the topmost down: search, selection, reply, board, right panel, then
  // the chat or the left panel. Here the search goes before the selection, while `pedidoDeAtras`
  // takes them the other way round.
  if (controller_.busqueda().abierta()) return controller_.closeSearch();
  if (controller_.selectedMessageCount() > 0) return controller_.clearMessageSelection();
  if (controller_.envio().replyingTo) return controller_.envio().cancelReply();
  if (controller_.showBoard) {
    controller_.showBoard = false;
    controller_.notifyListeners();
    return;
  }
  if (controller_.showRightSidebar() && hayChatAbierto()) {
    // An open task may need the user's consent to close, so it goes through the question and the
    // sidebar stays; a further press hides it.
    if (controller_.rightPanelMode == "details") spawn(cerrarDetalleSiSePuede(), "[workspace] ");
    else controller_.setShowRightSidebar(false);
    return;
  }
  if (controller_.leftPanelMode() == "chats") {
    // With the plain chat list on the left and nothing above, Esc closes the chat itself and hands
    // focus to the key handler.
    controller_.cerrarChat();
    if (vista.enfocarTeclas) vista.enfocarTeclas();
    return;
  }
  cerrarPanelDeInicio();
}

// ---------------------------------------------------------------------------
// The rail and the dividers

void NavegacionDelWorkspace::redimensionarRiel(double ancho) {
  // Marks the width as the user's, so that `restaurarAnchos` leaves it alone. Storing is separate,
  // which keeps a drag from writing the preference at every movement.
  rielTocado_ = true;
  anchoDelRiel_ = limitarRiel(ancho);
  cambiar();
}

void NavegacionDelWorkspace::persistirRiel() { preferencias_.setNumber(kClaveAnchoDelRiel, anchoDelRiel_); }

void NavegacionDelWorkspace::alSoltarRiel(double velocidad) {
  // Starts from the width the drag left and lets the release velocity decide the resting one; that
  // final width is what gets stored.
  redimensionarRiel(rielAlSoltar(anchoDelRiel_, velocidad));
  persistirRiel();
}

void NavegacionDelWorkspace::alternarRiel() {
  redimensionarRiel(rielAlternado(anchoDelRiel_));
  persistirRiel();
}

void NavegacionDelWorkspace::arrastrarLista(double mostrado, double maximo, double d) {
  // Starts from the width on screen, which may be narrower than the one chosen. The inner `max`
  // keeps the upper bound from falling below the lower, which `std::clamp` does not allow: with
  // `maximo` 200 both bounds are 280 and so is the result.
  anchoLista_ = std::clamp(mostrado + d, kListaMinima, std::max(kListaMinima, maximo));
  cambiar();
}

void NavegacionDelWorkspace::guardarLista() {
  // Without a chosen width nothing is written, so the default is not frozen as a preference.
  if (anchoLista_) preferencias_.setNumber(kClaveAnchoDeLaLista, *anchoLista_);
}

void NavegacionDelWorkspace::restablecerLista() {
  // Both the field and the stored key go; if the key stayed, the next `restaurarAnchos` would
  // bring the old width back.
  anchoLista_.reset();
  cambiar();
  preferencias_.remove(kClaveAnchoDeLaLista);
}

void NavegacionDelWorkspace::arrastrarPanelDerecho(double d) {
  // A negative `d`, a move to the left, widens the panel. Unlike the rail and the list, this width
  // is not written to the preferences here.
  anchoPanelDerecho_ = panelDerechoArrastrado(anchoPanelDerecho_, d);
  cambiar();
}

}  // namespace zavilo::pantalla
