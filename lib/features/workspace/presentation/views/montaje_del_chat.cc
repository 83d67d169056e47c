/*
 * Dresses the chat column of the workspace panes and keeps what surrounds it in step with the
 * screen. The constructor wraps the column in wallpaper and drop zone and fills the bars slot;
 * after that each scene passed to `mostrar` decides the right panel, the pinned bar and the chat
 * name the zone shows. The last scene is kept, because the info actions read from it whether the
 * panel fits beside the chat. One set of panel callbacks serves both the docked panel and the
 * dialog, which replaces two of them. Coroutines that use members after a wait hold a token of
 * `vivo_`, which the destructor disposes first.
 */
#include "features/workspace/presentation/views/montaje_del_chat.h"

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/toaster.h"
#include "features/agentes/presentation/widgets/group_info_dialog.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/pantalla/info_del_chat.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_mensaje_fijado.h"

#include <algorithm>

namespace zavilo {
namespace {

// Older pages asked for while looking for the pinned message.
constexpr int kIntentosDelFijado = 20;
// The information dialog: a fixed width, most of the window's height.
constexpr int kAnchoDelDialogoDeInfo = 420;
constexpr double kAltoDelDialogoDeInfo = 0.85;

}  // namespace

// Members are built in the header's order, so `arrastrando_` and `fondo_` already exist when
// `zona_` takes them; moving their declarations below it would hand it unbuilt objects.
MontajeDelChat::MontajeDelChat(WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                               PanelesDelWorkspace& paneles, ChatFeed& feed, feed::FeedNavigator& navegador,
                               AccionesDelMontaje acciones)
    : controller_(controller),
      navegacion_(navegacion),
      paneles_(paneles),
      feed_(feed),
      navegador_(navegador),
      acciones_(std::move(acciones)),
      fondo_(controller),
      zona_(fondo_, arrastrando_),
      busqueda_(controller, [this](const std::string& id) { irAlAcierto(id); }) {
  Gtk::Box& columna = paneles_.columnaDelChat();
  // The zone takes the column's place first, which takes the column out of its parent. Only then
  // can the wallpaper hold it below, as a GTK widget has one parent at a time.
  paneles_.envolverColumna(&zona_);
  // The wallpaper shows through the column.
  columna.get_style_context()->remove_class("zavilo-fondo");
  fondo_.ponerContenido(columna);
  zona_.alSoltar = [this](std::vector<std::string> paths) {
    if (acciones_.alSoltarArchivos)
      acciones_.alSoltarArchivos(std::vector<std::filesystem::path>(paths.begin(), paths.end()));
  };
  Gtk::Box& barras = paneles_.ranuraDeBarras();
  // Packing order is screen order: the pinned bar's slot stays above the search bar.
  barras.pack_start(ranuraDelFijado_, Gtk::PACK_SHRINK);
  barras.pack_start(busqueda_, Gtk::PACK_SHRINK);
  ranuraDelFijado_.show();
}

MontajeDelChat::~MontajeDelChat() {
  // Comes before the rest, so a coroutine that resumes later finds its token dead and leaves
  // without touching the members.
  vivo_.dispose();
  // The column goes back to the panes before the wallpaper and the zone go.
  paneles_.envolverColumna(nullptr);
  // Unwrapping took only the zone out of the panes; the column still sits in the wallpaper and has
  // to leave it before the wallpaper is destroyed.
  static_cast<Gtk::Container&>(fondo_).remove(paneles_.columnaDelChat());
  zona_.remove();
  mostrarPanel(false, false);
}

AccionesDelPanelDerecho MontajeDelChat::accionesDelPanel() {
  AccionesDelPanelDerecho a;
  a.onSelectMilestone = [this](const Json& tarea, int indice, bool escritorio) {
    elegirTarea(tarea, indice, escritorio);
  };
  a.closeOverride = [this] {
    if (acciones_.cerrarPanel) acciones_.cerrarPanel();
  };
  a.boardOverride = [this] {
    if (acciones_.abrirTablero) acciones_.abrirTablero(controller_.activeChatId);
  };
  a.onOpenDirectChat = [this] {
    if (acciones_.alAbrirChatDirecto) acciones_.alAbrirChatDirecto();
  };
  // Has to follow the board and direct-chat callbacks, because it copies them out of `a`; called
  // earlier it would copy empty ones.
  ponerInfoDelGrupo(a);

  // Handed over as it is: without such an action from the screen the panel's is empty too, whereas
  // the wrapped ones above are set and do nothing.
  a.abrirTareaDelGrupo = acciones_.abrirTarea;
  return a;
}

// Copies the two callbacks as they stand at the call. Whoever changes `boardOverride` afterwards
// has to call this again, as the dialog does.
void MontajeDelChat::ponerInfoDelGrupo(AccionesDelPanelDerecho& a) {
  a.infoDelGrupo = [this, tablero = a.boardOverride, directo = a.onOpenDirectChat](
                       std::function<void()> cerrar, bool conCabecera, std::function<void()> alTareas) -> Gtk::Widget& {
    return *Gtk::make_managed<GroupInfoDialog>(
        controller_, GroupInfoDialog::Acciones{std::move(cerrar), conCabecera, std::move(alTareas), tablero, directo});
  };
}

// Repeating a scene rebuilds nothing: the panel stays while its layout does and the pinned bar
// while its chat does.
void MontajeDelChat::mostrar(const Escena& escena) {
  escena_ = escena;
  const bool escritorio = escena.disposicion == pantalla::Disposicion::escritorio;
  // The desktop follows the scene's flag, the phone shows the panel on level 2 unless the group's
  // board is there, and a tablet scene gives false in both branches.
  mostrarPanel(escritorio ? escena.panelDerecho
                          : escena.disposicion == pantalla::Disposicion::telefono && escena.nivel == 2 &&
                                !escena.tableroEnPanelMovil,
               escritorio);
  const bool abierto = escena.centro == Centro::chat && !escena.listaVacia && navegacion_.hayChatAbierto();
  const std::optional<std::string> chat = abierto ? std::optional(controller_.activeChatId) : std::nullopt;
  // Compared as optionals, so opening a first chat, closing it and moving to another all count as
  // a change.
  if (chat != chatDelFijado_) {
    // Each chat gets a bar of its own; the old one's timer goes with it.
    for (Gtk::Widget* anterior : ranuraDelFijado_.get_children()) {
      ranuraDelFijado_.remove(*anterior);
      destruirLuego(*anterior);
    }
    chatDelFijado_ = chat;
    ranuraDelFijado_.set_name(chat ? "barra-fijado-" + *chat : "barra-fijado");
    if (chat) {
      auto& barra = *Gtk::make_managed<BarraDeMensajeFijado>(
          controller_, *chat, [this](const std::string& id) { spawn(irAlMensajeFijado(id), "[fijado] "); },
          controller_.reloj());
      ranuraDelFijado_.pack_start(barra, Gtk::PACK_SHRINK);
    }
  }
  std::optional<std::string> nombre;
  if (abierto) {
    // An open chat without a name still gets a text, so for the zone it differs from no chat at
    // all, which leaves `nombre` unset.
    const std::string propio = json::text(controller_.activeChat(), "name");
    nombre = propio.empty() ? "este chat" : propio;
  }
  zona_.ponerChat(std::move(nombre));
}

// Keeps at most one panel. It is dropped when out of view or when the layout changed, and built
// again only when it should be seen and none is left.
void MontajeDelChat::mostrarPanel(bool aLaVista, bool escritorio) {
  if (panel_ != nullptr && (!aLaVista || escritorio != panelEnEscritorio_)) {
    // Builds run after events, never inside one of the panel's own.
    paneles_.ranuraDelPanelDerecho().remove(*panel_);
    // gtkmm keeps a managed widget alive when it is taken out of its container, so the panel has
    // to be deleted by hand.
    delete panel_;
    panel_ = nullptr;
  }
  if (!aLaVista || panel_ != nullptr) return;
  // The panel draws its own header on the desktop only: a new layout, a new panel.
  panelEnEscritorio_ = escritorio;
  panel_ = Gtk::make_managed<RightSidebar>(controller_, accionesDelPanel());
  paneles_.ranuraDelPanelDerecho().pack_start(*panel_, Gtk::PACK_EXPAND_WIDGET);
  panel_->show();
}

// ---------------------------------------------------------------------------
// The chat's information

void MontajeDelChat::abrirInfoEnComputadora() { spawn(abrirInfoEnComputadoraAsync(), "[info] "); }

// The steps are worked out once, before any wait. Hiding the panel ends the flow; a refusal to
// leave the open task ends it with nothing changed.
Task<> MontajeDelChat::abrirInfoEnComputadoraAsync() {
  const pantalla::PasosDeInfo pasos =
      pantalla::pasosDeInfoEnComputadora(json::flag(controller_.activeChat(), "isGroup"), controller_.rightPanelMode,
                                         controller_.showRightSidebar(), escena_.panelDerechoCabe);
  if (pasos.ocultarPanel) {
    controller_.setShowRightSidebar(false);
    co_return;
  }
  if (pasos.salirDeTarea) {
    const AliveToken vivo = vivo_.token();
    const bool sale = co_await puedeSalirDeTarea();
    if (!vivo || !sale) co_return;
    controller_.tareas().closeMilestoneDetails();
  }
  if (pasos.infoDelGrupo) controller_.openWorkspaceInfo();
  else controller_.setShowRightSidebar(true);
  // Last, so the panel inside the dialog is built when the controller already has the new mode.
  if (pasos.dialogo) co_await mostrarDialogoDeInfo();
}

// Unlike the title, this button never hides the panel and does not ask about an open task.
void MontajeDelChat::botonDeInfo() {
  if (escena_.panelDerechoCabe) controller_.setShowRightSidebar(true);
  else spawn(mostrarDialogoDeInfo(), "[info] ");
}

void MontajeDelChat::abrirInfoEnTelefono() {
  if (json::flag(controller_.activeChat(), "isGroup")) controller_.openWorkspaceInfo();
  navegacion_.navigateToMobileLevel(2);
}

void MontajeDelChat::elegirTarea(const Json& tarea, int indice, bool mostrarBarra) {
  controller_.tareas().selectMilestone(tarea, indice, mostrarBarra);
  // A phone already on level 2 stays there and only its task changes.
  if (!mostrarBarra && navegacion_.nivelMovil() != 2) navegacion_.navigateToMobileLevel(2);
}

Task<bool> MontajeDelChat::puedeSalirDeTarea() {
  // With no hook to ask the user, leaving is allowed.
  if (!navegacion_.vista.confirmarSalidaDeTarea) co_return true;
  co_return co_await navegacion_.vista.confirmarSalidaDeTarea();
}

Task<> MontajeDelChat::mostrarDialogoDeInfo() {
  Navegador* navegador = Navegador::de(paneles_);
  if (navegador == nullptr) co_return;
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.set_name("dialogo-info-del-chat");
  caja.get_style_context()->add_class("zavilo-dialogo");
  caja.get_style_context()->add_class("zavilo-superficie");
  const Gtk::Widget* ventana = paneles_.get_toplevel();
  const int alto = ventana != nullptr ? ventana->get_allocated_height() : paneles_.get_allocated_height();
  // The cast drops the fraction: a window 801 high gives 680.85, so 680.
  caja.set_size_request(kAnchoDelDialogoDeInfo, static_cast<int>(alto * kAltoDelDialogoDeInfo));
  AccionesDelPanelDerecho acciones = accionesDelPanel();
  // The panel that gets these callbacks sits inside `caja`, which is why they can hold it by
  // reference.
  acciones.closeOverride = [&caja] { cerrarSiSigueAbierta(caja); };
  // The board takes the whole screen: the dialog closes first.
  acciones.boardOverride = [this, &caja] {
    cerrarSiSigueAbierta(caja);
    if (acciones_.abrirTablero) acciones_.abrirTablero(controller_.activeChatId);
  };
  // Done again because `accionesDelPanel` copied the docked panel's board callback; without this
  // the group information would open the board with the dialog still up.
  ponerInfoDelGrupo(acciones);
  caja.pack_start(*Gtk::make_managed<RightSidebar>(controller_, std::move(acciones)), Gtk::PACK_EXPAND_WIDGET);
  caja.show_all();
  co_await navegador->abrir(Capa::dialogo, caja);
}

// ---------------------------------------------------------------------------
// Bringing messages into view

std::vector<std::string> MontajeDelChat::idsDelChatActivo() const {
  // Messages whose id is missing or gives no text are skipped, so a position in this list need not
  // be the message's position in the chat.
  std::vector<std::string> ids;
  for (const Json& mensaje : json::list(controller_.activeChat(), "messages")) {
    const Json* id = json::find(mensaje, "id");
    if (auto texto = id ? json::asString(*id) : std::nullopt) ids.push_back(std::move(*texto));
  }
  return ids;
}

// The id comes by value: the coroutine outlives the callback whose reference it was started with.
Task<> MontajeDelChat::irAlMensajeFijado(std::string messageId) {
  const AliveToken vivo = vivo_.token();
  const std::string chatId = controller_.activeChatId;
  auto cargado = [&] {
    const std::vector<std::string> ids = idsDelChatActivo();
    return std::find(ids.begin(), ids.end(), messageId) != ids.end();
  };
  // A message already loaded costs no request; one on the third older page takes three, after
  // which `cargado` ends the loop.
  for (int intento = 0; intento < kIntentosDelFijado && !cargado(); ++intento) {
    const bool agrego = co_await controller_.cargarAnteriores(chatId);
    // Another chat, or no screen: the search ends without a word.
    if (!vivo || controller_.activeChatId != chatId) co_return;
    // A load that added nothing ends the search at once instead of spending the remaining tries.
    if (!agrego) break;
  }
  if (!cargado()) {
    mostrarAviso(paneles_, "No se encontró el mensaje en el chat", false, "dialog-information-symbolic");
    co_return;
  }
  feed::PosicionDeDesplazamiento& posicion = feed_.posicion();
  if (posicion.adjunta()) co_await posicion.despuesDelCuadro();
  // The wait above can outlast the screen as well, so the token is tested again before the
  // navigator is used.
  if (!vivo) co_return;
  co_await navegador_.irA(messageId, idsDelChatActivo());
}

void MontajeDelChat::irAlAcierto(const std::string& messageId) {
  // With the feed out of view there is nothing to scroll, and the hit is skipped.
  if (!feed_.get_mapped()) return;
  // The feed tints the hit itself while search is open: no highlight here.
  spawn(navegador_.irA(messageId, idsDelChatActivo(), true, std::chrono::milliseconds(1600), false), "[busqueda] ");
}

std::optional<std::size_t> MontajeDelChat::focoDeBusqueda() const {
  const std::optional<int> foco = controller_.searchFocusedIndex();
  // The sign is tested before the cast: -1 turned into a `size_t` would be a huge position.
  if (!controller_.busqueda().abierta() || !foco || *foco < 0) return std::nullopt;
  return static_cast<std::size_t>(*foco);
}

}  // namespace zavilo
