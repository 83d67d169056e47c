/*
 * Puts together the whole workspace screen: the panes, the chat column, the overview's sections
 * and the headers, and keeps them in step with the controller and the navigation. Changes don't
 * touch widgets directly: they ask for a build, which escenaActual() turns into one Escena that
 * construir() hands to the parts, the header and the feed. Changes to messages or receipts take a
 * shorter path that redoes the feed and the header. The chat column is made late, so code that can
 * run before it asks hechas() and accepts null. Work that outlives a call watches vivo_ to learn
 * whether the screen still exists.
 */
#include "features/workspace/presentation/views/workspace_view.h"

#include <utility>

#include "core/desktop/desktop_notifier.h"
#include "core/navegacion/navegador.h"
#include "core/preferences/preferences.h"
#include "core/widgets/ambito_de_foco.h"
#include "core/widgets/toaster.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/seccion_de_estado.h"
#include "features/resumen/presentation/widgets/selector_de_mi_estado.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/borrado_de_avisos.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/tableros/presentation/widgets/selector_de_tableros.h"
#include "features/tableros/presentation/widgets/tareas_entre_equipos.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/views/adjuntos_de_la_pantalla.h"
#include "features/multimedia/presentation/widgets/enviar_video_dialog.h"
#include "features/workspace/presentation/composer/reglas_del_compositor.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"
#include "features/workspace/presentation/views/secciones_del_resumen.h"
#include "features/workspace/presentation/views/tablero_en_mi_tablero.h"
#include "features/workspace/presentation/widgets/contenidos/mensajes_destacados_panel.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"
#include "features/workspace/presentation/widgets/cabecera/chat_header.h"
#include "features/workspace/presentation/widgets/dialogs/enviar_imagen_dialog.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"
#include "features/tareas/domain/detalles_abiertos.h"
#include "features/tableros/presentation/widgets/abrir_tarea.h"
#include "features/tableros/presentation/widgets/huella_de_tareas.h"
#include "features/tableros/presentation/widgets/ubicacion_de_tarea.h"

#include <glibmm/main.h>

namespace zavilo {
namespace {

// The narrowest window the phone layout serves.
constexpr int kAnchoMinimo = 360;

}  // namespace

// The action structs are filled while members are still being initialised. Their lambdas only
// store this and run later, but whatever they copy or take the address of at once, such as
// vincularDispositivo_ and navegacion_.panoramico, has to come earlier in the member order.
WorkspaceView::WorkspaceView(std::shared_ptr<WorkspaceController> controller,
                             std::function<void()> vincularDispositivo, std::function<void()> alCerrarSesion,
                             bool poseeElControlador)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller ? std::move(controller) : std::make_shared<WorkspaceController>()),
      vincularDispositivo_(std::move(vincularDispositivo)),
      alCerrarSesion_(std::move(alCerrarSesion)),
      // A view given no controller made its own, so it is the owner.
      poseeElControlador_(poseeElControlador || !controller),
      navegacion_(*controller_, Preferences::instance()),
      paneles_(*controller_, accionesDelPanelIzquierdo(), accionesDePaneles()),
      cabeceras_(paneles_.ranuraDeCabecera()),
      agentes_(*this, *controller_,
               [this](const std::string& nombre, const std::string& id) { personas_.abrirChatDirecto(nombre, id); }),
      personas_(*this, *controller_, navegacion_, agentes_),
      columna_(*controller_, navegacion_, paneles_, *this, fabricaDeLaColumna()),
      entradas_(
          *this, *controller_, navegacion_,
          [this](const std::string& chatId, const std::string& tareaId) {
            // The task's page over its chat.
            if (controller_->activeChatId != chatId || !navegacion_.hayChatAbierto())
              navegacion_.handleChatSelected(chatId);
            abrirTareaEnSuPagina(tareaId);
          },
          [this](std::vector<std::filesystem::path> rutas) { enviarArchivos(std::move(rutas)); }) {
  // Comes before montarResumen(), which passes the overview's controller to the sections, and
  // before any build, which reads it for the third section's title and for whether teams are
  // enabled.
  crearResumen();
  // Starting from the present value, construir() refreshes the left panel for this flag only when
  // the layout really changes.
  panelIzquierdoEnEscritorio_ = controller_->isDesktopLayout;
  set_name("vista-workspace");
  get_style_context()->add_class("zavilo-fondo");
  // The screen itself is the scope that takes the desktop keys.
  ambitoDeFoco(*this);
  get_accessible()->set_name("workspace-esc");
  marco_.add(paneles_);
  pack_start(marco_, Gtk::PACK_EXPAND_WIDGET);
  montarResumen();

  // Through these hooks the navigation acts on the screen without holding its widgets. They are
  // set before the listeners below and before the loading starts.
  auto& vista = navegacion_.vista;
  // A feed not made yet has never been scrolled, and a composer not made
  // yet was never typed in: nobody can have left a draft in it.
  vista.irAlMasNuevo = [this] {
    if (PartesDeLaColumna* partes = columna_.hechas()) {
      feed::PosicionDeDesplazamiento& posicion = partes->feed.posicion();
      // The newest message lies at the lowest end of the scroll range, so the jump goes to the
      // minimum and not to the maximum. A position that is not attached is left as it is.
      if (posicion.adjunta()) posicion.saltarA(posicion.minimo());
    }
  };
  vista.textoDelComposer = [this] {
    PartesDeLaColumna* partes = columna_.hechas();
    return partes ? partes->compositor.texto() : std::string();
  };
  vista.ponerTextoDelComposer = [this](const std::string& texto) {
    // Clearing a composer that does not exist yet is already done, so an empty text does not make
    // the column. A real draft does, because it needs a field to be kept in.
    if (columna_.hechas() || !texto.empty()) columna_.partes().compositor.ponerBorrador(texto);
  };
  vista.enfocarComposer = [this] {
    // After the build that puts the chat's column on screen: a field not yet
    // shown would take the keys out of sight.
    Glib::signal_idle().connect_once([this, vivo = std::weak_ptr<bool>(vivo_)] {
      // The chat may have closed or the screen gone between the request and this idle, so
      // everything is asked again here.
      if (vivo.expired() || !navegacion_.composerALaVista()) return;
      PartesDeLaColumna* partes = columna_.hechas();
      if (partes && partes->compositor.campo().get_mapped()) partes->compositor.enfocar();
    });
  };
  vista.enfocarBusquedaDeChats = [this] {
    paneles_.panelIzquierdo().enfocarBusqueda();
  };
  vista.enfocarTeclas = [this] { grab_focus(); };
  vista.mostrarAtajos = [this] { zavilo::mostrarAtajos(*this); };
  vista.abrirSelectorDeTableros = [this] { spawn(abrirSelectorDeTableros(), "[tableros] "); };
  // The third argument says whether the notice is an error; the navigation's notices are plain
  // ones, unlike those from explicarFallo.
  vista.avisar = [this](const std::string& texto, const std::string& icono) { mostrarAviso(*this, texto, false, icono); };
  vista.refrescarResumen = [this] { spawn(resumen_->refresh(), "[resumen] "); };
  // The pages pushed over the workspace (a team's page, a person's) close
  // before a chat opens below them; a page whose guard refuses stays.
  vista.cerrarPaginasEncima = [this] {
    Navegador* navegador = Navegador::de(*this);
    while (navegador && !navegador->esTope(*this) && navegador->atras()) {
    }
  };

  vista.confirmarSalidaDeTarea = [] { return confirmarSalidaDeTarea(); };

  escucha_ = controller_->addListener([this] {
    // Marks that the data changed, so the next build redraws the feed even if its signature looks
    // the same.
    feedPorCambio_ = true;
    pedirConstruccion();
  });
  // Navigation and panoramic changes ask for a build without marking the feed, which is then
  // redone only if its signature differs.
  escuchaDeNavegacion_ = navegacion_.cambios.addListener([this] { pedirConstruccion(); });
  escuchaPanoramico_ = navegacion_.panoramico.addListener([this] { pedirConstruccion(); });
  escuchaMensajes_ = controller_->avisoMensajes.addListener([this] {
    // Messages of other chats don't alter the bubbles on screen, and for the open one the feed's
    // shorter path is enough: no scene is worked out again.
    if (controller_->avisoMensajes.afectaA(controller_->activeChatId)) pedirFeed();
  });
  // Receipts raise the ticks of the open chat's bubbles.
  escuchaAcuses_ = controller_->avisoAcuses.addListener([this] {
    if (controller_->avisoAcuses.afectaA(controller_->activeChatId)) pedirFeed();
  });
  // Restored before the first allocation, so the first build already uses the widths the user had.
  navegacion_.restaurarAnchos();
  instalarEnElControlador();
  entradas_.alEmpezar();
  // The message menu and the rail's third section ("Equipo" or "Estado")
  // follow whether the organisation has teams.
  escuchaEquipos_ = resumen_->equiposHabilitados.addListener([this] {
    // A column made later doesn't miss the value: alHacerLaColumna() reads it at that moment.
    if (PartesDeLaColumna* partes = columna_.hechas())
      partes->cableado.menu().equiposActivos = resumen_->equiposHabilitados.value();
    pedirConstruccion();
  });
  show_all();
  // Started last, when the listeners and the controller's hooks are in place, so that what the
  // loading announces or reports finds someone to receive it.
  if (controller_->trabajaConServidor()) spawn(cargar(), "[workspace] ");
}

WorkspaceView::~WorkspaceView() {
  *vivo_ = false;
  // The column goes first, while the controller, the navigation and the panes it was built with
  // are all still there.
  columna_.deshacer();
  escuchaPanoramico_ = {};
  escuchaEquipos_ = {};
  // The window can outlive this view, and several of its handlers are lambdas holding this, so
  // they are cut by hand.
  for (sigc::connection& conexion : conexionesDeVentana_) conexion.disconnect();
  // The listeners end before the two controllers are disposed of: a notification sent on the way
  // out must not ask a half-destroyed screen for a build.
  escucha_ = {};
  escuchaDeNavegacion_ = {};
  escuchaMensajes_ = {};
  escuchaAcuses_ = {};
  // No toast, jump or logout is attempted once the screen is gone.
  controller_->explicarFallo = nullptr;
  controller_->irAlFinal = nullptr;
  controller_->onRecordingError = nullptr;
  controller_->onSesionPerdida = nullptr;
  resumen_->dispose();
  if (poseeElControlador_) controller_->dispose();
}

void WorkspaceView::crearResumen() {
  MobileWorkspaceController::Opciones opciones;
  // Without a repository both overview repositories stay unset, and no copies are made from it.
  if (std::shared_ptr<WorkspaceRepository> repositorio = controller_->repositorio()) {
    opciones.repository = std::make_shared<MobileWorkspaceRepository>(repositorio->mobile());
    opciones.miTableroRepository = std::make_shared<MiTableroRepository>(repositorio->miTablero());
  }
  // The overview gets addresses inside the controller, here the change counter and below the
  // clock, so the controller has to outlive it. The destructor disposes of the overview first for
  // the same reason.
  opciones.cambios = &controller_->contadorDeCambios;
  opciones.onPeopleLoaded = [this](const std::vector<AvailabilityPerson>& personas) {
    controller_->updateAvailabilityPeople(personas);
  };
  opciones.demoTasks = [this] {
    std::vector<MobileTask> tareas;
    for (const Json& mapa : controller_->tareas().misTareasDeMuestra()) {
      // A sample that fromJson() can't turn into a task is left out, so the list may be shorter
      // than the controller's.
      if (auto tarea = MobileTask::fromJson(mapa)) tareas.push_back(std::move(*tarea));
    }
    return tareas;
  };
  opciones.clock = &controller_->reloj();
  resumen_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
  // The overview asks the controller which availability to show for a person, so both parts of the
  // screen agree on it.
  resumen_->availabilityOf = [this](const AvailabilityPerson& persona) -> std::optional<AvailabilityOption> {
    return controller_->shownAvailability(persona);
  };
  resumen_->recargarChats = [this] { return controller_->refreshChats(); };
  pantalla::TareaEnSuGrupo::Vista vista;
  vista.abrirPagina = [this](std::string taskId, std::function<void()> alIrAlChat) {
    return paginaEnSuGrupo(std::move(taskId), std::move(alIrAlChat));
  };
  vista.abrirChat = [this](const std::string& chatId) { abrirChatDeTarea(chatId); };
  // Made after resumen_, which it receives by reference, and before onOpenTaskInGroup, which calls
  // it.
  tareaEnSuGrupo_ = std::make_unique<pantalla::TareaEnSuGrupo>(*controller_, *resumen_, std::move(vista));
  resumen_->onOpenTaskInGroup = [this](MobileTask tarea) { return tareaEnSuGrupo_->abrir(std::move(tarea)); };
}

Task<> WorkspaceView::paginaEnSuGrupo(std::string taskId, std::function<void()> alIrAlChat) {
  return showGroupTaskDetail(*this, *controller_, std::move(taskId), std::move(alIrAlChat));
}

void WorkspaceView::abrirChatDeTarea(const std::string& chatId) {
  // The message is taken before the navigation runs and set after it. If the navigation ended in
  // another chat, the message is dropped and not applied to the wrong one.
  const std::optional<std::string> mensaje = resumen_->tomarMensajeAlAbrirChat();
  navegacion_.openTaskSourceChat(chatId);
  if (mensaje && controller_->activeChatId == chatId) navegacion_.ponerMensajeAlAbrir(*mensaje);
}

void WorkspaceView::montarResumen() {
  // The navigation rail needs the overview's teams notifier, which exists only after
  // crearResumen().
  paneles_.ponerNavegacionInicio(resumen_->equiposHabilitados);
  SeccionesDelResumen::Opciones o;
  o.entradas.salidas.onOpenChat = [this](const std::string& chatId) { abrirChatDeTarea(chatId); };
  o.entradas.salidas.onOpenGroupBoard = [this](const std::string& chatId) { onOpenGroupBoard(chatId); };
  o.entradas.onNewChat = [this] { navegacion_.irANuevoChat(); };
  o.entradas.onNewTask = [this](TaskWorkflow estado, std::optional<DestinoDeNuevaTarea> destino) {
    AbrirTablero abrir = [this, vivo = std::weak_ptr<bool>(vivo_)](const std::string& chatId) {
      if (auto sigue = vivo.lock(); sigue && *sigue) onOpenGroupBoard(chatId);
    };
    // A group's task asks for its group; a personal one offers only the
    // personal board; without a destination the sheet offers both.
    spawn(crearTareaDesdeMiTablero(
              *this, [this] { spawn(resumen_->refresh(), "[resumen] "); }, *controller_, std::move(abrir),
              destino == DestinoDeNuevaTarea::grupo, destino == DestinoDeNuevaTarea::personal, estado),
          "[tareas] ");
  };
  o.entradas.groupBoards = [this] { return navegacion_.tablerosDeGrupo(); };
  // The lambda keeps a copy of o.entradas as it is at this line, so the callbacks it needs must be
  // set above. One added below would be missing from the status section's body; cuerpoDeEstado
  // itself is empty in the copy.
  o.entradas.cuerpoDeEstado = [this, entradas = o.entradas](bool escritorio) {
    return &cuerpoDeEstado(*resumen_, entradas, escritorio);
  };
  o.abrirSelectorDeTableros = [this] { spawn(abrirSelectorDeTableros(), "[tableros] "); };
  // These two are pointers into navegacion_, not copies: the sections see its changes and must not
  // outlive it.
  o.grupoEnMiTablero = &navegacion_.grupoEnMiTablero;
  o.panoramico = &navegacion_.panoramico;
  o.tableroEmbebido = [this](const std::string& chatId, std::function<Gtk::Widget&()> titulo) -> Gtk::Widget* {
    TableroDeGrupoEnMiTablero::Opciones t;
    t.titulo = std::move(titulo);
    t.panoramico = &navegacion_.panoramico;
    t.abrirChat = [this](const std::string& id) { navegacion_.handleChatSelected(id); };
    // Managed, so the container that takes the board owns it and no pointer is kept here.
    return Gtk::make_managed<TableroDeGrupoEnMiTablero>(*controller_, chatId, std::move(t));
  };
  // The sections fill slots 1 and 2 of the panes. Section 0 is the chats, which the panes and the
  // column show.
  secciones_ = std::make_unique<SeccionesDelResumen>(*resumen_, paneles_.ranuraDeSeccion(1),
                                                     paneles_.ranuraDeSeccion(2), std::move(o));
}

void WorkspaceView::instalarEnElControlador() {
  controller_->irAlFinal = [this] {
    // Without a column there is no feed to take to its end, so the request does nothing.
    if (PartesDeLaColumna* partes = columna_.hechas()) partes->cableado.alFinal();
  };
  // The first two values the controller passes are not used; the third is the text shown, as an
  // error.
  controller_->explicarFallo = [this](const std::string&, const std::string&, const std::string& texto) {
    mostrarAviso(*this, texto, true);
  };
  controller_->onRecordingError = [this](const std::string& descripcion) {
    auto toaster = Toaster::maybeOf(*this);
    // With no toaster above this widget, as when it is outside a window that has one, the message
    // is dropped.
    if (!toaster) return;
    OpcionesDeToast opciones;
    opciones.descripcion = descripcion;
    opciones.icono = "microphone-disabled-symbolic";
    opciones.error = true;
    opciones.duracion = Millis(6000);
    toaster->mostrar("No se puede grabar", std::move(opciones));
  };
  // A lost session leaves by the same door as a logout from the menu, so cerrando_ covers both.
  controller_->onSesionPerdida = [this] { onLogout(); };
}

Task<> WorkspaceView::cargar() {
  // The weak pointer is a local of the coroutine, so it can be read after the view is gone.
  // Following an await, it is checked before any member is touched.
  std::weak_ptr<bool> vivo = vivo_;
  co_await controller_->loadFromBackend();
  if (vivo.expired()) co_return;
  // A session the server rejected on the way in leaves the workspace.
  if (controller_->sessionInvalid) onLogout();
  // The user's stickers, so a sticker's sheet and menu know the favourites
  // before the sticker panel is first opened.
  spawn(controller_->stickers().loadStickers(), "[stickers] ");
  // Waits for the load because the sweep goes over the controller's chats, which it has just
  // brought.
  barrerAvisosLeidos();
  entradas_.trasLaPrimeraCarga();
}

void WorkspaceView::barrerAvisosLeidos() {
  // The qualified name is needed: this method has the same name as the free function and hides it,
  // so a bare call would look only at the member.
  spawn(zavilo::barrerAvisosLeidos(controller_->chatsEnOrden(), DesktopNotifier::instance()), "[avisos] ");
}

Task<> WorkspaceView::abrirSelectorDeTableros() {
  std::weak_ptr<bool> vivo = vivo_;
  const bool escritorio = escena_.disposicion == pantalla::Disposicion::escritorio;
  // On the desktop the picker is placed by the board's title. The other layouts pass no anchor.
  const std::optional<Rectangulo> ancla = escritorio ? rectDe(*this, kTituloDelTablero) : std::nullopt;
  const std::optional<TableroElegido> elegido = co_await mostrarSelectorDeTableros(
      *this, navegacion_.tableroActual(), ancla, navegacion_.tablerosDeGrupo(), misAbiertas());
  // An empty choice means the picker was closed without picking, and the current board stays.
  if (vivo.expired() || !elegido) co_return;
  navegacion_.irATablero(elegido->id);
}

int WorkspaceView::misAbiertas() const {
  const auto& tareas = resumen_->tasks();
  // Counts every state except completed: five tasks with two completed give 3.
  return static_cast<int>(std::count_if(tareas.begin(), tareas.end(), [](const MobileTask& tarea) {
    return tarea.workflowState != TaskWorkflow::completed;
  }));
}

// ---------------------------------------------------------------------------
// The left pane

CallbacksDelPanel WorkspaceView::accionesDelPanelIzquierdo() {
  CallbacksDelPanel c;
  c.onChatSelected = [this](const std::string& id) { onChatSelected(id); };
  c.onContactTap = [this](const Json& contacto) { onContactTap(contacto); };
  c.onOpenSelfChat = [this] { onOpenSelfChat(); };
  c.onOpenGroupBoard = [this](const std::string& id) { onOpenGroupBoard(id); };
  c.onOpenStarred = [this](const std::string& chat, const std::string& mensaje) { onOpenStarred(chat, mensaje); };
  // Copied when the struct is made, in the constructor's initialisers, unlike the other actions,
  // which look up their target when they run.
  c.onLinkDevice = vincularDispositivo_;
  c.onLogout = [this] { onLogout(); };
  c.onCreateGroup = [this] { personas_.showCreateGroupDialog(); };
  c.onCreateContact = [this] { personas_.showCreateContactDialog(); };
  c.onCreateAccessLink = [this] { spawn(agentes_.startExternalAccessFlow(), "[enlaces] "); };
  c.onChangePhoto = [this] { personas_.showProfilePhotoMenu(); };
  c.onHelp = [this] { agentes_.showHelpDialog(); };
  c.onThemeSettings = [this] { agentes_.showThemeSettingsDialog(); };
  c.onNotificationSettings = [this] { agentes_.showNotificationsSettingsDialog(); };
  c.onWallpaperSettings = [this] { agentes_.showChatWallpaperSettingsDialog(); };
  c.onAgentes = [this](Gtk::Widget&) { agentes_.showAgentesHub(); };
  c.construirDestacados = [this](MensajesDestacadosPanel::Abrir abrir, Gtk::Widget* encabezado) -> Gtk::Widget& {
    // The panel is managed, so the container that places it becomes its owner; the reference
    // returned must not be deleted.
    return *Gtk::make_managed<MensajesDestacadosPanel>(*controller_, std::move(abrir), encabezado);
  };
  return c;
}

// The composer hands over images and videos through coroutines that answer true once the user has
// confirmed and the sending was ordered. The remaining attachment actions are connected by
// AdjuntosDeLaPantalla on the same struct.
LlamadasDelCompositor WorkspaceView::llamadasDelCompositor(Compositor& compositor) {
  LlamadasDelCompositor llamadas;
  llamadas.onEnviarImagenes = [this](ImagenParaConfirmar imagen) { return confirmarImagen(std::move(imagen)); };
  llamadas.onEnviarVideo = [this](VideoParaConfirmar video) { return confirmarVideo(std::move(video)); };
  AdjuntosDeLaPantalla::conectar(llamadas, *this, *controller_, compositor);
  return llamadas;
}

Task<bool> WorkspaceView::confirmarImagen(ImagenParaConfirmar imagen) {
  std::weak_ptr<bool> vivo = vivo_;
  auto elegida = co_await mostrarEnviarImagen(*this, std::move(imagen.bytes), imagen.caption);
  // False covers both a cancelled dialog and a screen that went away meanwhile. In neither case is
  // anything sent.
  if (vivo.expired() || !elegida) co_return false;
  // The caption and the bytes come from the dialog, not from the request, since the user may have
  // changed both. The name depends on whether the image was edited.
  controller_->envio().sendImageMessage(std::move(elegida->bytes),
                                nombreDeImagenAEnviar(imagen.nombre, elegida->editada, imagen.editadaComo),
                                elegida->texto);
  co_return true;
}

Task<bool> WorkspaceView::confirmarVideo(VideoParaConfirmar video) {
  std::weak_ptr<bool> vivo = vivo_;
  auto elegido = co_await mostrarEnviarVideo(*this, video.nombre, video.pesoEnBytes, video.path, video.caption,
                                             controller_->maxUploadBytes);
  if (vivo.expired() || !elegido) co_return false;
  // The upload runs on its own, so the true returned below means that it was started, not that it
  // finished. The trim limits go along in milliseconds.
  spawn(controller_->envio().sendVideoFile(video.path, video.nombre, elegido->texto, elegido->recorteDesdeMs,
                                   elegido->recorteHastaMs),
        "[workspace] ");
  co_return true;
}

void WorkspaceView::onChatSelected(const std::string& chatId) { navegacion_.handleChatSelected(chatId); }

void WorkspaceView::onContactTap(const Json& contacto) { personas_.handleContactTap(contacto); }

void WorkspaceView::onOpenSelfChat() { personas_.handleOpenSelfChat(); }

void WorkspaceView::onOpenGroupBoard(const std::string& chatId) { navegacion_.abrirTableroDeGrupo(chatId); }

void WorkspaceView::abrirTarea(const Json& tarea, int posicion) {
  const Json* id = json::find(tarea, "id");
  // An id that is missing, or that asString() can't give as text, falls through to the selection
  // by position, which works without one.
  if (const std::optional<std::string> texto = id ? json::asString(*id) : std::nullopt) {
    abrirTareaEnSuPagina(*texto);
    return;
  }
  // The last argument tells the controller whether this is the desktop layout.
  controller_->tareas().selectMilestone(tarea, posicion, escena_.disposicion == pantalla::Disposicion::escritorio);
}

void WorkspaceView::abrirTareaEnSuPagina(const std::string& taskId) {
  // Opened from the chat or beside it, the page leads back to the chat; the
  // controller outlives the pages of this screen's navigator.
  WorkspaceController* c = controller_.get();
  spawn(showGroupTaskDetail(*this, *controller_, taskId, [c] { c->tareas().setShowBoard(false); }), "[tarea] ");
}

void WorkspaceView::onOpenStarred(const std::string& chatId, const std::string& messageId) {
  personas_.abrirDestacado(chatId, messageId);
}

void WorkspaceView::onLogout() {
  // The menu, a lost session and a rejected first load can each ask for the logout. The first one
  // counts; the callback must not run twice.
  if (cerrando_) return;
  cerrando_ = true;
  if (alCerrarSesion_) alCerrarSesion_();
}

// ---------------------------------------------------------------------------
// Panes

AccionesDePaneles WorkspaceView::accionesDePaneles() {
  AccionesDePaneles a;
  a.riel.alElegirSeccion = [this](int n) { navegacion_.selectWorkspaceSection(n); };
  a.riel.alAlternar = [this] { navegacion_.alternarRiel(); };
  a.riel.alConfigurar = [this] { navegacion_.abrirConfiguracion(); };
  a.riel.alPerfil = [this] { navegacion_.abrirPerfil(); };
  a.divisorRiel.etiqueta = "Ancho de la barra de navegación";
  // dx is a step, not a width, so it is added to the rail's current width: a rail of 200 dragged
  // by -15 asks for 185.
  a.divisorRiel.alCambiar = [this](double dx) { navegacion_.redimensionarRiel(navegacion_.anchoDelRiel() + dx); };
  a.divisorRiel.alTerminar = [this](double v) { navegacion_.alSoltarRiel(v); };
  a.divisorRiel.alDobleToque = [this] { navegacion_.alternarRiel(); };
  a.divisorLista.etiqueta = "Ancho de la lista de chats";
  a.divisorLista.alCambiar = [this](double dx) {
    // The drag starts from the width and the maximum of the last build, that is, from what is on
    // screen. The width the user once chose may be larger than what this window allows.
    navegacion_.arrastrarLista(escena_.anchoDeLista, escena_.anchoDeListaMaximo, dx);
  };
  a.divisorLista.alTerminar = [this](double) { navegacion_.guardarLista(); };
  a.divisorLista.alDobleToque = [this] { navegacion_.restablecerLista(); };
  a.divisorPanel.etiqueta = "Ancho del panel de la derecha";
  a.divisorPanel.alCambiar = [this](double dx) { navegacion_.arrastrarPanelDerecho(dx); };
  a.nuevoChat = [this] {
    // The phone has a screen of its own for a new chat. The wider layouts change the mode of the
    // left panel in place.
    if (escena_.disposicion == pantalla::Disposicion::telefono) personas_.openNewChatScreen();
    else controller_->setLeftPanelMode("new_chat");
  };
  a.abrirPanelDerecho = [this] {
    // On the desktop the panel is a sidebar that is shown or hidden. Elsewhere it is a level of
    // its own, number 2, reached by navigating.
    if (escena_.disposicion == pantalla::Disposicion::escritorio) controller_->setShowRightSidebar(true);
    else navegacion_.navigateToMobileLevel(2);
  };
  a.volverAlChat = [this] {
    if (escena_.disposicion == pantalla::Disposicion::escritorio) {
      // showBoard is a plain field, so writing it tells nobody. Without the notification no build
      // would be asked for and the board would stay on screen.
      controller_->showBoard = false;
      controller_->notifyListeners();
    } else {
      navegacion_.volverDelPanelDerecho();
    }
  };
  a.atrasMovil = [this] { atras(); };
  a.volverDelPanelMovil = [this] { navegacion_.volverDelPanelDerecho(); };
  a.seccionMovil = [this](int n) { navegacion_.elegirSeccionMovil(n); };
  // Until the main menu arrives, the settings panel holds what it offers.
  a.menuMovil = [this](Gtk::Widget& boton) {
    LeftSidebar::showMainMenu(
        boton, *controller_, [this] { onLogout(); }, vincularDispositivo_,
        [this] { personas_.showCreateGroupDialog(); }, [this](Gtk::Widget&) { agentes_.showAgentesHub(); });
  };
  // Until the status picker arrives, the settings panel's profile card is
  // where the user's availability shows.
  a.miEstado = [this] { spawn(showAvailabilityPicker(*this, *resumen_), "[resumen] "); };
  a.abrirSelectorDeTableros = [this] { spawn(abrirSelectorDeTableros(), "[tableros] "); };
  a.panoramico = &navegacion_.panoramico;
  a.actualizar = [this] { spawn(controller_->refreshChats(), "[tablero] "); };
  // A task detail with unsaved changes is never swiped away.
  a.puedeVolverDeslizando = [this] {
    return mostrada() && navegacion_.puedeVolverDeslizando() &&
           !(controller_->rightPanelMode == "details" && hayTareaConCambiosSinGuardar());
  };
  a.volverDeslizando = [this] {
    if (mostrada()) navegacion_.volverDeslizando();
  };
  // On the chat, a swipe over selected messages clears them instead.
  a.seleccionAlDeslizar = [this]() -> std::function<void()> {
    // An empty function means there is nothing to clear, and the swipe keeps its usual sense.
    // Level 1 is the chat.
    if (navegacion_.nivelMostrado() != 1 || controller_->selectedMessageCount() == 0) return nullptr;
    return [this] { controller_->clearMessageSelection(); };
  };
  return a;
}

AccionesDelMontaje WorkspaceView::accionesDelMontaje() {
  AccionesDelMontaje a;
  a.cerrarPanel = [this] {
    // The counterpart of abrirPanelDerecho: it closes the sidebar on the desktop and goes back a
    // level elsewhere.
    if (escena_.disposicion == pantalla::Disposicion::escritorio) controller_->setShowRightSidebar(false);
    else navegacion_.volverDelPanelDerecho();
  };
  a.abrirTablero = [this](const std::string& chatId) { onOpenGroupBoard(chatId); };
  a.abrirTarea = [this](const std::string& taskId) { abrirTareaEnSuPagina(taskId); };
  a.alAbrirChatDirecto = [this] { navegacion_.alAbrirChatDirecto(); };
  a.alSoltarArchivos = [this](std::vector<std::filesystem::path> rutas) { alSoltarArchivos(std::move(rutas)); };
  return a;
}

GanchosDelFeed WorkspaceView::ganchosDelFeed() {
  GanchosDelFeed ganchos;
  ganchos.esEscritorio = [this] { return escena_.disposicion == pantalla::Disposicion::escritorio; };
  // These hooks belong to the feed, which is part of the column, so partes() can be used here
  // without asking hechas().
  ganchos.enfocarCompositor = [this] { columna_.partes().compositor.enfocar(); };
  ganchos.mensajeAlAbrir = [this] { return navegacion_.mensajeAlAbrir(); };
  ganchos.olvidarMensajeAlAbrir = [this] { navegacion_.olvidarMensajeAlAbrir(); };
  ganchos.alCambiarSeleccion = [this] {
    // The header's signature knows nothing of the selection. Unless it is cleared,
    // mostrarCabecera() would find it equal and leave the old header in place of the selection
    // bar.
    firmaDeLaCabecera_.clear();
    mostrarCabecera();
  };
  ganchos.alAbrirChatDirecto = [this] { navegacion_.alAbrirChatDirecto(); };
  // A task of the trail opens on its group's board, when the user is in it.
  ganchos.huellaDeTareas = [this](const std::vector<TareaCreada>& tareas) -> Gtk::Widget* {
    return Gtk::make_managed<HuellaDeTareas>(tareas, [this](const TareaCreada& tarea) {
      abrirTareaCreada(*this, [this](const std::string& chatId) { onOpenGroupBoard(chatId); }, *controller_, tarea);
    });
  };
  ganchos.ubicacionDeTarea = [](const UbicacionDeTarea& ubicacion, Argb fondo) -> Gtk::Widget* {
    return Gtk::make_managed<EstadoYColumna>(ubicacion, EstadoYColumna::Opciones{.compacta = true, .fondo = fondo});
  };
  return ganchos;
}

// The column receives functions and not ready-made structs, because its parts are made later than
// the screen's constructor. Each struct is filled when the column asks for it.
FabricaDeLaColumna WorkspaceView::fabricaDeLaColumna() {
  FabricaDeLaColumna f;
  f.llamadasDelCompositor = [this](Compositor& compositor) { return llamadasDelCompositor(compositor); };
  f.accionesDelMontaje = [this] { return accionesDelMontaje(); };
  f.ganchosDelFeed = [this] { return ganchosDelFeed(); };
  f.alHacerse = [this](PartesDeLaColumna& partes) { alHacerLaColumna(partes); };
  f.pedirConstruccion = [this] { pedirConstruccion(); };
  return f;
}

void WorkspaceView::alHacerLaColumna(PartesDeLaColumna& partes) {
  CableadoDelFeed& cableado = partes.cableado;
  // A task made from a message reports in toasts that may outlive the screen.
  AbrirTablero abrirTablero = [this, vivo = std::weak_ptr<bool>(vivo_)](const std::string& chatId) {
    if (auto sigue = vivo.lock(); sigue && *sigue) onOpenGroupBoard(chatId);
  };
  cableado.pantalla().onConvertirEnTarea = [this, abrirTablero](const Json& message) {
    spawn(convertirMensajeEnHito(*this, *controller_, message, abrirTablero), "[tareas] ");
  };
  cableado.pantalla().onCompartirComoTarea = [this, abrirTablero](const Json& message) {
    spawn(compartirMensajeComoHito(*this, *controller_, message, abrirTablero), "[tareas] ");
  };
  // Asking another team needs the overview's teams: offered while they are enabled.
  cableado.pantalla().onTareaParaEquipo = [this, abrirTablero](const Json& message) {
    spawn(crearTareaDesdeMensaje(*this, *controller_, *resumen_, message, abrirTablero), "[tareas] ");
  };
  // Sets the starting value. Later changes come through the listener on equiposHabilitados set in
  // the constructor.
  cableado.menu().equiposActivos = resumen_->equiposHabilitados.value();
  cableado.pantalla().onAbrirTarea = [this](const Json& tarea, int posicion) { abrirTarea(tarea, posicion); };
  // Made between builds, the composer takes the layout of the last one.
  if (ancho_ > 0) partes.compositor.ponerCompacto(escena_.disposicion != pantalla::Disposicion::escritorio);
}

bool WorkspaceView::atras() { return navegacion_.pedidoDeAtras(); }

void WorkspaceView::pedirConstruccion() {
  // Several changes in the same turn of the main loop share one build: three notifications in a
  // row queue a single idle, which reads the final state.
  if (construccionPedida_) return;
  construccionPedida_ = true;
  std::weak_ptr<bool> vivo = vivo_;
  // This priority comes before GTK's resize and redraw, so the next frame already shows the new
  // arrangement. At the default idle priority the old one could be painted first.
  Glib::signal_idle().connect_once(
      [this, vivo] {
        // A new width may have built first, in its allocation.
        if (!vivo.expired() && construccionPedida_) construir();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void WorkspaceView::pedirFeed() {
  // Set even when an idle is already waiting, because a build that came in between may have used
  // up the earlier mark.
  feedPorCambio_ = true;
  if (feedPedido_) return;
  feedPedido_ = true;
  std::weak_ptr<bool> vivo = vivo_;
  Glib::signal_idle().connect_once(
      [this, vivo] {
        if (vivo.expired()) return;
        // Cleared before the work, so a change announced while the feed is being shown can queue
        // another turn.
        feedPedido_ = false;
        // A build that ran first took the change with it.
        if (!std::exchange(feedPorCambio_, false)) return;
        mostrarFeed(true);
        // The first message to select gives the phone's menu its entry.
        mostrarCabecera();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void WorkspaceView::get_preferred_width_vfunc(int& minimo, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimo, natural);
  // Lowers the minimum and never raises it: panes asking for 900 report 360, so the window can be
  // narrowed down to the phone layout, while a minimum of 300 stays 300.
  minimo = std::min(minimo, kAnchoMinimo);
}

void WorkspaceView::on_size_allocate(Gtk::Allocation& asignacion) {
  const int ancho = asignacion.get_width();
  // The layout depends on the width alone. A change of height passes straight to the children
  // without a build.
  if (ancho != ancho_) {
    ancho_ = ancho;
    // The arrangement of a new width is put in place before the panes are
    // given their room, so the frame that brings the width draws it: built
    // after this allocation, that frame would show the old arrangement
    // squeezed or stretched, and the next one would lay out and draw the
    // whole window again.
    construir();
  }
  // Panes wider than the window (a phone level sliding in) keep the room
  // they ask for; what passes the window's edge is not drawn.
  int minimo = 0, natural = 0;
  paneles_.get_preferred_width(minimo, natural);
  Gtk::Allocation conLosPaneles = asignacion;
  // In a window of 400 with panes that need at least 720, the children are laid out in 720 and
  // on_draw() cuts at 400.
  conLosPaneles.set_width(std::max(ancho, minimo));
  Gtk::Box::on_size_allocate(conLosPaneles);
}

bool WorkspaceView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A pane wider than the window (a phone level sliding, the desktop row
  // before the narrow build) would paint over the window's frame, and stay
  // there once it moved away.
  if (ancho_ > 0) {
    // ancho_ is the width the parent gave. The allocated width may be the larger one set in
    // on_size_allocate(), so it can't serve as the limit.
    cr->rectangle(0, 0, ancho_, get_allocated_height());
    cr->clip();
  }
  return Gtk::Box::on_draw(cr);
}

Escena WorkspaceView::escenaActual(double ancho) {
  WorkspaceController& c = *controller_;
  Escena e;
  // Goes first because it settles the layout for this width in the navigation, which is asked for
  // the remaining values afterwards.
  e.disposicion = navegacion_.aplicarDisposicion(ancho);
  e.seccion = navegacion_.seccion();
  e.listaVacia = c.chatsEnOrden().empty();
  // An open chat with an empty list counts as none, so the centre doesn't show a conversation
  // before there are chats.
  const bool abierto = navegacion_.hayChatAbierto() && !e.listaVacia;
  const Json& chat = c.activeChat();
  const bool grupo = json::flag(chat, "isGroup");
  e.panoramico = navegacion_.panoramicoEnVigor();
  e.anchoDelRiel = navegacion_.anchoDelRiel();
  const pantalla::AnchosDeChats anchos = pantalla::anchosDeChats(
      pantalla::espacioDeChats(ancho, e.anchoDelRiel, e.panoramico), navegacion_.anchoListaElegido(),
      navegacion_.anchoPanelDerecho());
  // What fits in the window, not what the user chose: anchosDeChats() weighs the chosen widths
  // against the room left by the rail. The maximum is kept for dragging the divider.
  e.anchoDeLista = anchos.lista;
  e.anchoDeListaMaximo = anchos.listaMaxima;
  e.anchoPanelDerecho = navegacion_.anchoPanelDerecho();
  e.anchoTablet = pantalla::anchoListaTablet(ancho);
  switch (e.disposicion) {
    case pantalla::Disposicion::escritorio:
      // The board wins over the chat, but only in a group. With showBoard set and a one-to-one
      // chat active, the chat shows, or the empty pane if none is open.
      e.centro = c.showBoard && grupo ? Centro::tablero : (abierto ? Centro::chat : Centro::sinChat);
      // The right panel goes with an open chat: it hides while the board flag is set and when the
      // window has no room for it, even if the user left it on.
      e.panelDerecho = c.showRightSidebar() && !c.showBoard && abierto && anchos.panelDerechoCabe;
      e.panelDerechoCabe = anchos.panelDerechoCabe;
      break;
    case pantalla::Disposicion::tablet:
      // On the tablet it is the controller's mobile flag that says whether the chat is in view,
      // not hayChatAbierto().
      e.centro = c.showChatOnMobile() && !e.listaVacia ? Centro::chat : Centro::sinChat;
      break;
    case pantalla::Disposicion::telefono:
      // The centre is the chat whatever the level in front, so on the phone the first build makes
      // the chat column even while the list is showing.
      e.centro = Centro::chat;
      e.nivel = navegacion_.nivelMostrado();
      e.tableroEnPanelMovil = grupo && c.rightPanelMode == "list";
      break;
  }
  e.haciaAdelante = navegacion_.haciaAdelante();
  const std::string nombre = json::text(chat, "name");
  e.nombreDelChat = nombre;
  e.tituloDelTablero = nombre.empty() ? "Tablero" : "Tablero de " + nombre;
  // Outside a group the panel's mode doesn't matter. In a group a mode that is neither "details"
  // nor "info" takes the board's title.
  if (!grupo) e.tituloDelPanelDerecho = "Info del contacto";
  else if (c.rightPanelMode == "details") e.tituloDelPanelDerecho = "Detalle de la tarea";
  else if (c.rightPanelMode == "info") e.tituloDelPanelDerecho = "Info del grupo";
  else e.tituloDelPanelDerecho = e.tituloDelTablero;
  const std::optional<std::string> tituloDelPanel = LeftSidebar::panelTitle(c.leftPanelMode());
  // The back arrow appears exactly when the left panel has a title of its own, that is, when it
  // shows something other than a section.
  e.conVolverMovil = tituloDelPanel.has_value();
  const std::string secciones[] = {"Zavilo", "Mi tablero", tituloDeEstado(*resumen_)};
  // The left panel's title goes before the section's name. The clamp keeps the index inside the
  // three names: a section of 5 would read the third.
  e.tituloMovil = tituloDelPanel.value_or(secciones[std::clamp(e.seccion, 0, 2)]);
  // The "Estado" section names everyone's availability: the control there
  // shows only the avatar.
  if (const auto disponibilidad = c.myAvailability(); disponibilidad && e.seccion != 2)
    e.miEstado.estado = disponibilidad->name;
  e.miEstado.avatar.imageUrl = c.profileAvatarFullUrl();
  e.miEstado.avatar.letter = c.profileAvatarChar;
  e.miEstado.avatar.radius = 18;
  e.miEstado.avatar.statusColor = c.myAvailabilityColor();
  e.miEstado.avatar.backgroundColor = c.profileAvatarBackground;
  e.miEstado.avatar.foregroundColor = c.profileAvatarColor;
  return e;
}

void WorkspaceView::construir() {
  // Cleared before the work: a change made during the build can ask for another, and an idle still
  // waiting from before finds nothing to do.
  construccionPedida_ = false;
  // Until the first allocation there is no width to choose a layout by. on_size_allocate() does
  // that first build.
  if (ancho_ <= 0) return;
  const Escena escena = escenaActual(ancho_);
  // The first scene with the chat in view makes the chat column's parts,
  // which this build places.
  if (escena.centro == Centro::chat) columna_.hacerParaEstaConstruccion();
  // Read after the line that may make the column. It stays null while no scene has had the chat in
  // the centre, and the steps below then skip its parts.
  PartesDeLaColumna* partes = columna_.hechas();
  DesktopWorkspaceNavigation::Datos riel;
  riel.ancho = escena.anchoDelRiel;
  riel.seccion = escena.seccion;
  riel.noLeidos = controller_->chatsSinLeerParaAvisar();
  riel.equiposActivos = resumen_->equiposHabilitados.value();
  riel.nombreDePerfil = controller_->profileName;
  riel.fotoDePerfil = controller_->profileAvatarFullUrl();
  riel.colorDeDisponibilidad = controller_->myAvailabilityColor();
  paneles_.mostrar(escena, riel);
  secciones_->mostrar(escena.seccion, escena.disposicion == pantalla::Disposicion::escritorio);
  if (partes) partes->montaje.mostrar(escena);
  // The left panel follows the controller's notifications itself; the
  // layout's width is the one thing it reads that nobody announces.
  if (std::exchange(panelIzquierdoEnEscritorio_, controller_->isDesktopLayout) != controller_->isDesktopLayout)
    paneles_.panelIzquierdo().actualizar();
  navegacion_.seguirAlChatActivo();
  if (partes) partes->compositor.ponerCompacto(escena.disposicion != pantalla::Disposicion::escritorio);
  // mostrarCabecera() and mostrarFeed() read escena_, as do the action lambdas, so the new scene
  // is stored before them. Otherwise they would work with the previous layout.
  escena_ = escena;
  mostrarCabecera();
  // Hands over the mark and clears it at once, so an idle of pedirFeed() still waiting returns
  // without drawing the same change again.
  mostrarFeed(std::exchange(feedPorCambio_, false));
  // Panoramic mode ends by itself once no board is in view on the desktop.
  if (navegacion_.panoramico.value() && !navegacion_.panoramicoEnVigor()) {
    std::weak_ptr<bool> vivo = vivo_;
    // Left for an idle because the change of value asks for a new build through its listener, and
    // this one is still running. The condition is asked again, as a board may be back in view by
    // then.
    Glib::signal_idle().connect_once([this, vivo] {
      if (!vivo.expired() && !(navegacion_.esEscritorio() && navegacion_.hayTableroALaVista()))
        navegacion_.panoramico.setValue(false);
    });
  }
}

void WorkspaceView::mostrarCabecera() {
  const bool telefono = escena_.disposicion == pantalla::Disposicion::telefono;
  // The tablet's chat pane is the phone's chat screen, with the phone's header.
  const bool cabeceraMovil = escena_.disposicion != pantalla::Disposicion::escritorio;
  const Json& chat = controller_->activeChat();
  // The phone's chat level shows the active chat even when it was closed at
  // a wider width, and always with its header and back arrow.
  const bool cerrado = controller_->chatCerrado && !(telefono && controller_->showChatOnMobile());
  // What any header of the chat shows, then what this layout's adds.
  const std::string delChat =
      controller_->activeChatId + (cerrado ? "|cerrado|" : "|") + json::text(chat, "name");
  const std::string propia = cabeceraMovil ? "movil" : (escena_.panelDerecho ? "escritorio|panel" : "escritorio");
  // The parts are joined in a fixed order: chat "c1" called Ventas on the desktop with the right
  // panel gives "c1|Ventas|escritorio|panel".
  std::string firma = delChat + "|" + propia;
  // Most builds don't change the header. Leaving it alone avoids remaking its widgets each time.
  if (firma == firmaDeLaCabecera_) return;
  firmaDeLaCabecera_ = std::move(firma);
  // While messages are selected their bar stands in for the header.
  PartesDeLaColumna* partes = columna_.hechas();
  if (auto* barra = partes ? partes->cableado.barraDeSeleccion(!telefono) : nullptr) {
    // An empty signature matches no header, so once the selection ends the next call puts the
    // normal header back even though the chat and the layout are the same.
    firmaDeLaCabecera_.clear();
    cabeceras_.mostrar(*barra);
    return;
  }
  // No chat open (or not loaded yet), no header: the empty pane shows instead.
  if (controller_->activeChatId.empty() || cerrado || json::text(chat, "name").empty()) {
    // The slot needs a widget, so an empty box replaces the previous chat's header.
    cabeceras_.mostrar(*Gtk::make_managed<Gtk::Box>());
    return;
  }
  // The two halves of the signature go apart, so that a change in the chat can be told from a
  // change of layout. The function that makes the header captures locals by reference and must be
  // run within this call, not kept.
  cabeceras_.mostrarCabecera(cabeceraMovil, delChat, propia, [&] {
    return cabeceraMovil ? cabeceraMovilNueva() : cabeceraDeComputadoraNueva();
  });
}

CabecerasDelChat::Cabecera WorkspaceView::cabeceraMovilNueva() {
  AccionesDeCabeceraMovil acciones;
  acciones.onSelect = [this] {
    // Selection from the menu starts at the last message that can be selected. With none, nothing
    // happens.
    if (const auto id = ultimoMensajeSeleccionable(controller_->activeChat())) controller_->toggleMessageSelection(*id);
  };
  acciones.onBack = [this] { atras(); };
  acciones.onInfo = [this] { columna_.partes().montaje.abrirInfoEnTelefono(); };
  acciones.onBoard = [this] { onOpenGroupBoard(controller_->activeChatId); };
  acciones.onNewTask = [this] { personas_.nuevaTareaParaUnGrupo(); };
  acciones.onDelete = [this] { personas_.confirmarEliminarChatActivo(); };
  // The phone's header sits in the caption strip, clear of the window's buttons.
  auto& hueco = *Gtk::make_managed<HuecoDeVentana>();
  auto& cabecera = *Gtk::make_managed<ChatHeaderMobile>(*controller_, std::move(acciones));
  hueco.add(cabecera);
  // The constructor's show_all() ran before this header existed, so it has to be shown here.
  hueco.show_all();
  // Returns the outer widget to place and a function that refreshes the header in place. The
  // function refers to the header, so it is valid only while that widget lives.
  return {&hueco, [&cabecera] { cabecera.mostrarChat(); }};
}

CabecerasDelChat::Cabecera WorkspaceView::cabeceraDeComputadoraNueva() {
  // The state of the right panel is read when the header is made. That is why the signature
  // includes "|panel": opening or closing the panel has to be noticed as a change.
  auto& cabecera = *Gtk::make_managed<ChatHeaderDesktop>(
      *controller_, escena_.panelDerecho,
      AccionesDeCabeceraDeComputadora{[this] { columna_.partes().montaje.botonDeInfo(); },
                                      [this] { onOpenGroupBoard(controller_->activeChatId); },
                                      [this] { personas_.nuevaTareaParaUnGrupo(); },
                                      [this] { columna_.partes().montaje.abrirInfoEnComputadora(); }});
  return {&cabecera, [&cabecera] { cabecera.mostrarChat(); }};
}

void WorkspaceView::mostrarFeed(bool forzar) {
  // With the board or the empty pane in the centre the feed is left as it was, and partes() below
  // is not asked for a column that may not exist.
  if (escena_.centro != Centro::chat) return;
  WorkspaceController& c = *controller_;
  PartesDeLaColumna& partes = columna_.partes();
  const Json& chat = c.activeChat();
  const Json& mensajes = json::list(chat, "messages");
  // A change of layout or of another chat leaves the feed as it is.
  std::string firma = c.activeChatId + '\n' + std::to_string(mensajes.size()) + '\n' +
                      (mensajes.empty() ? "" : json::text(mensajes.front(), "id") + json::text(mensajes.back(), "id")) +
                      '\n' + (c.cargandoAnteriores(c.activeChatId) ? "1" : "0") + std::to_string(c.unreadAlAbrir) +
                      c.primerNoLeidoId.value_or("") + '\n' +
                      (partes.montaje.focoDeBusqueda() ? std::to_string(*partes.montaje.focoDeBusqueda()) : "-");
  // The signature holds the chat, the number of messages, the first and last ids, the loading and
  // unread state and the search focus. An edit or a new tick on a middle message changes none of
  // these, so such changes reach the screen only through forzar.
  if (!forzar && firma == firmaDelFeed_) return;
  firmaDelFeed_ = std::move(firma);
  EntradasDelFeed entradas;
  entradas.messages = c.mensajesCompartidos.de(chat);
  entradas.isGroup = json::flag(chat, "isGroup");
  entradas.cargandoAnteriores = c.cargandoAnteriores(c.activeChatId);
  entradas.firstUnreadId = c.primerNoLeidoId;
  entradas.unreadCount = c.unreadAlAbrir;
  entradas.typingNotifier = &c.avisoEscritura;
  // Passed as a function, so the label is read when it is needed and the feed needn't be shown
  // again for it.
  entradas.typingLabel = [this] { return controller_->activeTypingLabel(); };
  entradas.searchFocusedIndex = partes.montaje.focoDeBusqueda();
  // Adds what the column's wiring knows. It has to come before the entries are moved into the
  // feed.
  partes.cableado.completar(entradas);
  partes.feed.mostrar(std::move(entradas));
}

// ---------------------------------------------------------------------------
// Keys

void WorkspaceView::on_map() {
  Gtk::Box::on_map();
  // The desktop shortcuts need the focus inside the screen. The narrow layouts have none, so the
  // focus stays where GTK puts it.
  if (navegacion_.esEscritorio()) grab_focus();
}

bool WorkspaceView::alTeclaDeVentana(GdkEventKey* evento) {
  // Read before any of the exits below, so the reader also hears the keys this screen doesn't use.
  // Together with the release handler, that keeps its record of held keys complete.
  const pantalla::EventoDeTecla tecla = teclas_.leer(*evento);
  if (tecla.soltada || !get_mapped()) return false;
  // A dialog, sheet or page over the screen takes its keys (and Esc) first.
  Navegador* navegador = Navegador::de(*this);
  // Returning false lets the window deliver the key to whatever is on top.
  if (navegador != nullptr && !navegador->esTope(*this)) return false;
  Gtk::Widget* foco = ventana_ != nullptr ? ventana_->get_focus() : nullptr;
  // Focus in a widget outside this screen keeps its keys. No focus at all, or focus on the screen
  // itself, counts as the screen's.
  if (foco != nullptr && foco != this && !foco->is_ancestor(*this)) return false;
  const bool esc = tecla.tecla == pantalla::Tecla::escape;
  if (escena_.disposicion != pantalla::Disposicion::escritorio) {
    // Narrow layouts have no shortcuts; Esc is their back.
    return esc && !tecla.repeticion && atras();
  }
  if (esc && navegacion_.panoramicoEnVigor()) {
    // Esc held down leaves panoramic mode once. Its repeats are still consumed here, so while the
    // mode is in force they don't go on to the section's own Esc.
    if (!tecla.repeticion) navegacion_.panoramico.setValue(false);
    return true;
  }
  // Tested after the panoramic mode, so with both in force the first Esc only leaves that mode.
  if (esc && navegacion_.seccion() == 0) {
    navegacion_.alApretarEsc();
    return true;
  }
  const auto estado = static_cast<GdkModifierType>(evento->state);
  const auto atajo = pantalla::atajoDe(tecla, estado & GDK_MOD1_MASK, estado & GDK_SHIFT_MASK, estado & GDK_CONTROL_MASK);
  // A key that is no shortcut goes on to the window's own handling, which is how typing reaches
  // the focused field.
  if (!atajo) return false;
  navegacion_.alApretarAtajo(*atajo);
  return true;
}

// ---------------------------------------------------------------------------
// The window: keys before its own handlers, and the lifecycle

void WorkspaceView::on_hierarchy_changed(Gtk::Widget* anterior) {
  Gtk::Box::on_hierarchy_changed(anterior);
  seguirLaVentana();
}

void WorkspaceView::seguirLaVentana() {
  // Outside a window get_toplevel() returns the topmost widget of the branch, so the cast gives
  // null and the view is left with no window to follow.
  auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (ventana == ventana_) return;
  // The handlers of the previous window go first; otherwise a moved view would react to two
  // windows.
  for (sigc::connection& conexion : conexionesDeVentana_) conexion.disconnect();
  conexionesDeVentana_.clear();
  ventana_ = ventana;
  if (ventana_ == nullptr) return;
  // Ctrl+Tab and its kin must reach the screen before the window moves the focus.
  conexionesDeVentana_.push_back(ventana_->signal_key_press_event().connect(
      sigc::mem_fun(*this, &WorkspaceView::alTeclaDeVentana), false));
  conexionesDeVentana_.push_back(ventana_->signal_key_release_event().connect(
      [this](GdkEventKey* evento) {
        // A release only updates the reader. False leaves the event for the others.
        teclas_.leer(*evento);
        return false;
      },
      false));
  // No single signal covers every case: activity, minimising, hiding and showing are announced
  // apart, and each one leads to the same full reading of the window.
  conexionesDeVentana_.push_back(ventana_->property_is_active().signal_changed().connect([this] { alCambiarVentana(); }));
  conexionesDeVentana_.push_back(ventana_->signal_window_state_event().connect(
      [this](GdkEventWindowState*) {
        alCambiarVentana();
        return false;
      },
      false));
  conexionesDeVentana_.push_back(ventana_->signal_hide().connect([this] { alCambiarVentana(); }));
  conexionesDeVentana_.push_back(ventana_->signal_show().connect([this] { alCambiarVentana(); }));
  conexionesDeVentana_.push_back(ventana_->signal_unrealize().connect([this] {
    alCambiarCicloDeVida(pantalla::EstadoDeLaApp::detached);
  }));
  // With a new window the earlier state means nothing. Emptied, it makes the call below record a
  // starting point without applying it as a change.
  estadoDeLaApp_.reset();
  alCambiarVentana();
}

void WorkspaceView::alCambiarVentana() {
  if (ventana_ == nullptr) return;
  const GdkWindow* gdk = ventana_->get_window() ? ventana_->get_window()->gobj() : nullptr;
  // A window not realised yet has no GdkWindow and is taken as not minimised. Its visibility, read
  // below, tells the rest.
  const bool minimizada =
      gdk != nullptr && (gdk_window_get_state(const_cast<GdkWindow*>(gdk)) & (GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN));
  const auto estado = pantalla::estadoDeVentana(false, ventana_->get_visible(), minimizada, ventana_->is_active());
  // The first reading is where the screen starts, not a change.
  if (!estadoDeLaApp_) {
    estadoDeLaApp_ = estado;
    return;
  }
  alCambiarCicloDeVida(estado);
}

void WorkspaceView::alCambiarCicloDeVida(pantalla::EstadoDeLaApp estado) {
  // One action on the window can raise several of the signals above. Only the first to bring a new
  // state is applied, so the work of a change isn't repeated.
  if (estadoDeLaApp_ == estado) return;
  estadoDeLaApp_ = estado;
  // The liveness flag goes along with the callback, which holds this.
  pantalla::aplicarCicloDeVida(*controller_, estado, vivo_, [this] { barrerAvisosLeidos(); });
}

// ---------------------------------------------------------------------------
// Dropped files

void WorkspaceView::alSoltarArchivos(std::vector<std::filesystem::path> rutas) {
  // A drop counts only over an open chat in the centre: with the board in view, or the chat
  // closed, there is no composer on screen to take the files. The other entry to enviarArchivos()
  // doesn't pass through this check.
  if (rutas.empty() || escena_.centro != Centro::chat || controller_->chatCerrado) return;
  enviarArchivos(std::move(rutas));
}

void WorkspaceView::enviarArchivos(std::vector<std::filesystem::path> rutas) {
  std::vector<std::string> paths;
  for (const std::filesystem::path& ruta : rutas) paths.push_back(ruta.string());
  // The composer's own attachment step: the size limit, then the preview
  // dialogs for photos and videos, so a drop keeps the drop card's promise.
  spawn(columna_.partes().compositor.enviarArchivosSoltados(std::move(paths)), "[adjuntos] ");
}

}  // namespace zavilo
