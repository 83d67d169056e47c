/*
 * Holds the panes of the desktop, tablet and phone layouts and arranges them for each scene.
 * `mostrar` compares the scene's key with the last one: a new key makes `colocar` take the panes
 * out and pack them again, as one wide row or as the phone's stack of three levels, while a known
 * key changes only visibility, widths and texts. Both arrangements share the same panes, so each
 * has to be let go before it is placed anew. The group's board is different: it is built when it
 * comes into view and deleted when it leaves. What the user does goes out through callbacks the
 * screen may leave empty.
 */
#include "features/workspace/presentation/views/paneles_del_workspace.h"

#include "core/apariencia/theme_controller.h"
#include "core/navegacion/navegador.h"
#include "core/desktop/marco_de_ventana.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/pintura.h"
#include "features/resumen/presentation/widgets/inicio_del_resumen.h"
#include "core/config/api_config.h"
#include "features/tableros/presentation/widgets/group_board_mobile.h"
#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "features/tableros/presentation/widgets/selector_de_tableros.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"


namespace zavilo {
namespace {

void botonPlano(Gtk::Button& boton, const char* clave, const char* icono, const char* texto) {
  prepararBotonDeIcono(boton, clave, icono, texto);
  boton.get_style_context()->add_class("zavilo-plano");
}

// A widget without a parent is left as it is, so callers can pass panes that the present
// arrangement does not use.
void soltar(Gtk::Widget& widget) {
  if (Gtk::Container* padre = widget.get_parent()) padre->remove(widget);
}

// A phone top bar sits in the caption strip, kept clear of the window's
// buttons.
Gtk::Widget& enElHueco(Gtk::Widget& barra) {
  auto* hueco = Gtk::make_managed<HuecoDeVentana>();
  hueco->add(barra);
  return *hueco;
}

}  // namespace

// A board in the right layout is kept, one from the other layout is replaced, and one out of view
// is deleted. Going from tablet to phone with the board in view, for example, deletes the wide one
// and builds the paged one.
void PanelesDelWorkspace::ponerTablero(bool aLaVista, bool telefono) {
  const bool comoEsta = tableroDeGrupo_ && tableroEnTelefono_ == telefono;
  if (aLaVista && comoEsta) return;
  if (tableroDeGrupo_) {
    tablero_.remove(*tableroDeGrupo_);
    // Removing a managed widget does not delete it in gtkmm, so that is done here. The member is
    // already null when the delete runs, so nothing can reach the old board through it.
    delete std::exchange(tableroDeGrupo_, nullptr);
  }
  if (!aLaVista) return;
  tableroEnTelefono_ = telefono;
  // The phone pages its board by state; wider layouts show every column.
  if (telefono) {
    tableroDeGrupo_ = Gtk::make_managed<GroupBoardMobile>(controller_);
  } else {
    MilestoneBoardView::Opciones opciones;
    // The callback is looked up at the click, not when the board is built.
    opciones.onClose = [this] {
      if (acciones_.volverAlChat) acciones_.volverAlChat();
    };
    opciones.panoramico = acciones_.panoramico;
    opciones.onRefresh = acciones_.actualizar;
    opciones.titulo = [this]() -> Gtk::Widget& { return tituloSelectorDelGrupo(); };
    tableroDeGrupo_ = Gtk::make_managed<MilestoneBoardView>(controller_, std::move(opciones));
  }
  tablero_.pack_start(*tableroDeGrupo_, Gtk::PACK_EXPAND_WIDGET);
  tableroDeGrupo_->show();
}

// Builds a new title from the chat that is active at the call; only the desktop one gets a
// subtitle, made from the chat's open tasks.
Gtk::Widget& PanelesDelWorkspace::tituloSelectorDelGrupo() {
  const Json& chat = controller_.activeChat();
  const bool escritorio = controller_.isDesktopLayout;
  TituloSelectorDeTablero::Opciones o;
  o.titulo = groupBoardTitle(chat);
  o.onTap = [this] {
    if (acciones_.abrirSelectorDeTableros) acciones_.abrirSelectorDeTableros();
  };
  if (escritorio) o.subtitulo = abiertasDelTablero(TareasDelWorkspace::openTasksIn(chat), false);
  o.avatarUrl = ApiConfig::mediaUrl(json::optionalText(chat, "avatarUrl"));
  o.estilo = {17, 700, -0.2};
  if (escritorio) o.clave = kTituloDelTablero;
  o.escritorio = escritorio;
  return *Gtk::make_managed<TituloSelectorDeTablero>(std::move(o));
}

// Scenes with equal keys share one arrangement. Whatever decides which pane sits in which
// container has to be part of the key, or `mostrar` would keep the old places. A tablet in section
// 1 gives "ancha/1", a desktop in section 1 just "ancha", and a phone in section 2 with the board
// on its panel level "telefono/2/tablero".
std::string Escena::clave() const {
  // The same test as `seccionEnLaLista`, and the two have to agree: here the section takes the
  // place of the chat list, which needs an arrangement of its own.
  if (disposicion == pantalla::Disposicion::tablet && seccion != 0 && !conVolverMovil)
    return "ancha/" + std::to_string(seccion);
  if (disposicion != pantalla::Disposicion::telefono) return "ancha";
  // The section decides the list screen's body even while level 2 holds a
  // group's board.
  return "telefono/" + std::to_string(seccion) + (conVolverMovil ? "/panel" : "") +
         (tableroEnPanelMovil ? "/tablero" : "");
}

void PanelesDelWorkspace::instalarEstilos() {
  // Named so that it lives until both styles are installed; an unnamed temporary would end on this
  // line.
  const TandaDeCss unaHoja;
  sidebar::instalarEstilo();
  BotonMiEstado::instalarEstilo();
}

// Builds the panes and fills their insides, but puts none of them in this box: `mostrar` does that
// with the first scene.
PanelesDelWorkspace::PanelesDelWorkspace(WorkspaceController& controller, CallbacksDelPanel izquierdo,
                                         AccionesDePaneles acciones)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      controller_(controller),
      acciones_(std::move(acciones)),
      riel_(acciones_.riel),
      divisorRiel_(acciones_.divisorRiel),
      izquierdo_(controller, Gtk::EntryBuffer::create(), Gtk::EntryBuffer::create(), std::move(izquierdo),
                 ThemeController::delProceso()),
      divisorLista_(acciones_.divisorLista),
      divisorPanel_(acciones_.divisorPanel),
      deslizar_(*Gtk::manage(new VolverDeslizando(niveles_, opcionesDeDeslizar()))),
      ranuraBarraMovil_(*Gtk::make_managed<RanuraConApartados>()),
      ranuraBarraInferior_(*Gtk::make_managed<RanuraConApartados>()),
      ranuraNuevoChat_(*Gtk::make_managed<RanuraConApartados>()),
      miEstado_([this] {
        if (acciones_.miEstado) acciones_.miEstado();
      }) {
  // Held here too, so moving it between layouts never destroys it.
  deslizar_.reference();
  izquierdo_.ponerVersion(ZAVILO_VERSION, ZAVILO_BUILD_NUMBER);
  set_name("workspace-contenido");
  divisorRiel_.set_name("desktop-navigation-resizer");
  divisorLista_.set_name("desktop-chat-list-resizer");
  divisorPanel_.set_name("desktop-right-panel-resizer");

  // The chat column: header, bars, feed, composer.
  columna_.set_name("columna-del-chat");
  columna_.get_style_context()->add_class("zavilo-fondo");
  cabecera_.set_name("cabecera-del-chat");
  // The header's surface also runs under the window's buttons.
  cabecera_.get_style_context()->add_class("zavilo-superficie");
  // The packing order matters to `ponerFeed`, which later slips the feed in by position between
  // the bars and the composer.
  columna_.pack_start(cabecera_, Gtk::PACK_SHRINK);
  barras_.set_name("barras-del-chat");
  columna_.pack_start(barras_, Gtk::PACK_SHRINK);
  composer_.set_name("ranura-del-composer");
  // Keeps the slot 56 high even while it is empty.
  composer_.set_size_request(-1, 56);
  composer_.get_style_context()->add_class("zavilo-superficie");
  columna_.pack_start(composer_, Gtk::PACK_SHRINK);
  columna_.show_all();

  vacio_.set_name("panel-sin-chat");
  vacio_.get_style_context()->add_class("zavilo-fondo");
  vacio_.set_hexpand(true);

  panelDerecho_.set_name("ranura-panel-derecho");
  panelDerecho_.get_style_context()->add_class("zavilo-superficie");
  panelDerecho_.set_vexpand(true);
  panelDerecho_.show_all();

  // The group's board is built while it is in view, and goes when it leaves.
  tablero_.set_name("tablero-de-grupo");
  tablero_.get_style_context()->add_class("zavilo-fondo");
  tablero_.set_hexpand(true);
  tablero_.show_all();
  // The overview's sections; the screen puts their hosts in.
  seccionTablero_.set_name("vista-mi-tablero");
  seccionEquipo_.set_name("vista-equipo");
  for (Gtk::Box* seccion : {&seccionTablero_, &seccionEquipo_}) {
    seccion->get_style_context()->add_class("zavilo-fondo");
    seccion->set_hexpand(true);
    seccion->set_vexpand(true);
    seccion->show_all();
  }

  // The phone's list screen: top bar, body, bottom bar and the new-chat button.
  listaMovil_.set_name("chats_list");
  listaMovil_.get_style_context()->add_class("zavilo-fondo");
  auto* barraMovil = &barraMovil_;
  barraMovil->property_margin() = 8;
  botonPlano(volverMovil_, "inicio-atras", "go-previous-symbolic", "Atrás");
  volverMovil_.signal_clicked().connect([this] {
    if (acciones_.atrasMovil) acciones_.atrasMovil();
  });
  barraMovil->pack_start(volverMovil_, Gtk::PACK_SHRINK);
  tituloMovil_.set_name("titulo-inicio");
  tituloMovil_.get_style_context()->add_class("zavilo-tinta");
  barraMovil->pack_start(tituloMovil_, Gtk::PACK_SHRINK);
  auto* menu = Gtk::make_managed<Gtk::Button>();
  botonPlano(*menu, "boton-menu", "open-menu-symbolic", "Menú");
  menu->set_size_request(48, 48);
  menu->signal_clicked().connect([this, menu] {
    if (acciones_.menuMovil) acciones_.menuMovil(*menu);
  });
  barraMovil->pack_end(*menu, Gtk::PACK_SHRINK);
  barraMovil->pack_end(miEstado_, Gtk::PACK_SHRINK);
  huecoBarraMovil_.add(barraMovil_);
  cuerpoMovil_.set_vexpand(true);
  cuerpoConBoton_.add(cuerpoMovil_);
  prepararBotonDeIcono(nuevoChatMovil_, "fab_new_chat", "list-add-symbolic", "Nuevo chat", 26);
  nuevoChatMovil_.get_style_context()->add_class("zavilo-boton-redondo");
  nuevoChatMovil_.property_margin() = 16;
  nuevoChatMovil_.signal_clicked().connect([this] {
    if (acciones_.nuevoChat) acciones_.nuevoChat();
  });
  // The slot over the list's corner takes only the button's room: the
  // overlay gives each of its layers a window of its own, which would catch
  // the list's clicks.
  ranuraNuevoChat_.set_halign(Gtk::ALIGN_END);
  ranuraNuevoChat_.set_valign(Gtk::ALIGN_END);
  cuerpoConBoton_.add_overlay(ranuraNuevoChat_);
  // The slots go in empty. `ponerBarrasMoviles` fills them for the phone and tablet and empties
  // them on the desktop, where the same list box holds just the left pane.
  listaMovil_.pack_start(ranuraBarraMovil_, Gtk::PACK_SHRINK);
  listaMovil_.pack_start(cuerpoConBoton_, Gtk::PACK_EXPAND_WIDGET);
  listaMovil_.pack_end(ranuraBarraInferior_, Gtk::PACK_SHRINK);
  barraInferior_.set_name("barra-inferior");
  listaMovil_.show_all();
  // These pieces hang from no slot yet, so the `show_all` above did not reach them.
  huecoBarraMovil_.show_all();
  barraInferior_.show_all();
  nuevoChatMovil_.show();

  nivelPanel_.set_name("right_panel_screen");
  nivelPanel_.get_style_context()->add_class("zavilo-fondo");
  auto* barraNivel = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barraNivel->property_margin() = 8;
  auto* atrasNivel = Gtk::make_managed<Gtk::Button>();
  botonPlano(*atrasNivel, "panel-atras", "go-previous-symbolic", "Atrás");
  atrasNivel->signal_clicked().connect([this] {
    if (acciones_.volverDelPanelMovil) acciones_.volverDelPanelMovil();
  });
  barraNivel->pack_start(*atrasNivel, Gtk::PACK_SHRINK);
  tituloNivelPanel_.set_ellipsize(Pango::ELLIPSIZE_END);
  tituloNivelPanel_.get_style_context()->add_class("zavilo-tinta");
  barraNivel->pack_start(tituloNivelPanel_, Gtk::PACK_SHRINK);
  menuDelTableroMovil_ = &menuDelTableroPorEstado(controller_);
  // Keeps the `show_all` of this level from revealing the menu; `mostrar` alone decides when it is
  // seen.
  menuDelTableroMovil_->set_no_show_all(true);
  barraNivel->pack_end(*menuDelTableroMovil_, Gtk::PACK_SHRINK);
  nivelPanel_.pack_start(enElHueco(*barraNivel), Gtk::PACK_SHRINK);
  cuerpoNivelPanel_.set_vexpand(true);
  nivelPanel_.pack_start(cuerpoNivelPanel_, Gtk::PACK_EXPAND_WIDGET);
  nivelPanel_.show_all();

  separador_.set_name("separador-tablet");
  centro_.set_name("centro");
  // The centre asks for the width of its page in view, not that of its widest page.
  centro_.set_hhomogeneous(false);
  centro_.set_hexpand(true);
  filaAncha_.set_hexpand(true);

  nivelChat_.set_name("chat_feed");
  nivelChat_.get_style_context()->add_class("zavilo-fondo");
  nivelLista_.set_name("nivel-lista");
  niveles_.set_name("niveles-del-telefono");
  niveles_.set_transition_duration(300);
  // Each level asks only for its own room, so the narrowest window fits it.
  niveles_.set_hhomogeneous(false);
  // The names are the scene's level numbers as text, which is how `mostrar` picks the level.
  niveles_.add(nivelLista_, "0");
  niveles_.add(nivelChat_, "1");
  niveles_.add(nivelPanel_, "2");
  niveles_.show_all();
  show_all();
}

// To be called once, as a second call would pack another bar beside the first. Until then
// `mostrar` finds no navigation and skips it.
void PanelesDelWorkspace::ponerNavegacionInicio(ValueNotifier<bool>& equiposHabilitados) {
  navegacionInicio_ = Gtk::make_managed<MobileHomeNavigation>(equiposHabilitados, [this](int i) {
    if (acciones_.seccionMovil) acciones_.seccionMovil(i);
  });
  barraInferior_.pack_start(*navegacionInicio_, Gtk::PACK_EXPAND_WIDGET);
  barraInferior_.show_all();
}

void PanelesDelWorkspace::ponerFeed(ChatFeed& feed) {
  feed.set_vexpand(true);
  feed.lista().get_accessible()->set_name("Mensajes");
  // Goes in last and is then moved: the header is at 0, the bars at 1 and the composer at 2, so
  // taking position 2 pushes the composer to 3.
  columna_.pack_start(feed, Gtk::PACK_EXPAND_WIDGET);
  // After the header and the bars, before the composer.
  columna_.reorder_child(feed, 2);
  feed.show_all();
}

// Changes which widget the arrangements place for the chat: the wrapper, or the bare column when
// given null. Putting the column inside the wrapper is the caller's job, after this call has freed
// it.
void PanelesDelWorkspace::envolverColumna(Gtk::Widget* envoltura) {
  Gtk::Widget& nueva = envoltura != nullptr ? *envoltura : static_cast<Gtk::Widget&>(columna_);
  if (&nueva == columnaColocada_) return;
  Gtk::Widget& vieja = *std::exchange(columnaColocada_, &nueva);
  // Parent and visibility are read before `soltar`, since afterwards the old widget no longer
  // tells where it was.
  Gtk::Container* padre = vieja.get_parent();
  const bool visible = vieja.get_visible();
  soltar(vieja);
  // A wrapper takes the bare column's place in the arrangement at once:
  // arranging the panes again would take each one out and put it back.
  if (envoltura != nullptr && padre == &centro_) {
    // The page keeps the name "chat", by which `centroDe` looks for it.
    centro_.add(nueva, "chat");
  } else if (envoltura != nullptr && padre == &nivelChat_) {
    nivelChat_.pack_start(nueva, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The next arrangement places it.
    clave_.clear();
    // A scene's key is never empty, so the cleared one is sure to differ and the next `mostrar`
    // places the column and sets its visibility.
    return;
  }
  nueva.set_visible(visible);
  // The stack lost its page in view when the old widget left, so the new one is chosen again, but
  // only if the column was showing.
  if (visible && padre == &centro_) centro_.set_visible_child(nueva);
}

PanelesDelWorkspace::~PanelesDelWorkspace() {
  // The panes leave their containers first, so that no container is destroyed with another member
  // still inside it.
  soltarTodo();
  // The levels are this object's own: out of the swipe view before it goes.
  soltar(niveles_);
  // Gives back the reference taken in the constructor, now that the swipe view is out of the box
  // and the levels are out of it.
  deslizar_.unreference();
}

// Called while the members are still being built, so it only stores lambdas that read `acciones_`
// later, when a swipe asks.
VolverDeslizando::Opciones PanelesDelWorkspace::opcionesDeDeslizar() {
  VolverDeslizando::Opciones opciones;
  opciones.puedeVolver = [this] { return acciones_.puedeVolverDeslizando && acciones_.puedeVolverDeslizando(); };
  opciones.atras = [this] {
    if (acciones_.volverDeslizando) acciones_.volverDeslizando();
  };
  // Without a provider the answer is an empty function.
  opciones.seleccion = [this]() -> std::function<void()> {
    return acciones_.seleccionAlDeslizar ? acciones_.seleccionAlDeslizar() : nullptr;
  };
  return opciones;
}

// Lists the panes of both arrangements and the containers around them: taking out the wide row
// alone would leave the list and the centre inside it. The chat goes by `columnaColocada_`, so a
// wrapper leaves whole, with the column still in it.
void PanelesDelWorkspace::soltarTodo() {
  for (Gtk::Widget* pane : std::initializer_list<Gtk::Widget*>{
           &riel_, &divisorRiel_, &izquierdo_, &divisorLista_, columnaColocada_, &vacio_, &divisorPanel_, &panelDerecho_,
           &tablero_, &seccionTablero_, &seccionEquipo_, &listaMovil_, &deslizar_, &filaAncha_, &separador_, &centro_})
    soltar(*pane);
  // Takes out whatever else is still a direct child of the box.
  for (Gtk::Widget* hijo : get_children()) remove(*hijo);
}

// Picks between two cases, no chats at all or chats with none open, and returns early when the
// case is the same as last time.
void PanelesDelWorkspace::ponerVacio(bool listaVacia) {
  if (vacioDeListaVacia_ == listaVacia) return;
  vacioDeListaVacia_ = listaVacia;
  const char* titulo = listaVacia ? "Todavía no tenés chats" : "Elegí un chat para empezar";
  const char* mensaje = listaVacia ? "Escribile a un contacto o creá un grupo de trabajo. Tus conversaciones van a "
                                     "aparecer a la izquierda."
                                   : "Tus conversaciones están en la lista de la izquierda. Con Esc cerrás el chat "
                                     "abierto.";
  // The cached chats come in after the screen's first build: the block
  // changes its texts in place instead of being built and styled again.
  if (estadoVacio_ != nullptr) {
    estadoVacio_->ponerTextos(titulo, mensaje);
    return;
  }
  OpcionesDeEstadoVacio opciones;
  opciones.icono = "chat-message-new-symbolic";
  opciones.titulo = titulo;
  opciones.mensaje = mensaje;
  opciones.accion = "Nuevo chat";
  opciones.iconoDeAccion = "chat-message-new-symbolic";
  opciones.alAccionar = [this] {
    if (acciones_.nuevoChat) acciones_.nuevoChat();
  };
  estadoVacio_ = Gtk::make_managed<EmptyState>(std::move(opciones));
  estadoVacio_->set_name("vacio-sin-chat-abierto");
  estadoVacio_->set_valign(Gtk::ALIGN_CENTER);
  estadoVacio_->set_vexpand(true);
  vacio_.pack_start(*estadoVacio_, Gtk::PACK_EXPAND_WIDGET);
  vacio_.show_all();
}

// Answers with one of the page names given in `armarAncho`. On the desktop a section wins over the
// centre: section 1 gives "mi-tablero" even with a chat open. On a tablet the section is ignored
// here, as it goes in the list's place.
const char* PanelesDelWorkspace::centroDe(const Escena& escena) const {
  if (escena.disposicion == pantalla::Disposicion::escritorio && escena.seccion != 0)
    return escena.seccion == 1 ? "mi-tablero" : "equipo";
  switch (escena.centro) {
    case Centro::chat:
      return "chat";
    case Centro::tablero:
      return "tablero";
    case Centro::sinChat:
      break;
  }
  return "vacio";
}

bool PanelesDelWorkspace::seccionEnLaLista(const Escena& escena) {
  return escena.disposicion == pantalla::Disposicion::tablet && escena.seccion != 0 && !escena.conVolverMovil;
}

void PanelesDelWorkspace::armarAncho(const Escena& escena) {
  pack_start(riel_, Gtk::PACK_SHRINK);
  pack_start(divisorRiel_, Gtk::PACK_SHRINK);
  // On a tablet an overview section takes the left pane's place inside the list; the left pane
  // then stays without a parent until another arrangement needs it.
  Gtk::Widget* enLaLista = seccionEnLaLista(escena) ? &ranuraDeSeccion(escena.seccion) : nullptr;
  cuerpoMovil_.pack_start(enLaLista ? *enLaLista : static_cast<Gtk::Widget&>(izquierdo_), Gtk::PACK_EXPAND_WIDGET);
  if (enLaLista) enLaLista->show();
  centro_.add(*columnaColocada_, "chat");
  centro_.add(vacio_, "vacio");
  centro_.add(tablero_, "tablero");
  // A section already placed in the list cannot be in the centre too, as a widget has one parent:
  // in section 1 on a tablet only the team's page joins the stack.
  if (enLaLista != &seccionTablero_) centro_.add(seccionTablero_, "mi-tablero");
  if (enLaLista != &seccionEquipo_) centro_.add(seccionEquipo_, "equipo");
  // Both the draggable divider and the plain separator go in; `mostrarAncho` shows the first on
  // the desktop and the second on the tablet.
  filaAncha_.pack_start(listaMovil_, Gtk::PACK_SHRINK);
  filaAncha_.pack_start(divisorLista_, Gtk::PACK_SHRINK);
  filaAncha_.pack_start(separador_, Gtk::PACK_SHRINK);
  filaAncha_.pack_start(centro_, Gtk::PACK_EXPAND_WIDGET);
  filaAncha_.pack_start(divisorPanel_, Gtk::PACK_SHRINK);
  filaAncha_.pack_start(panelDerecho_, Gtk::PACK_SHRINK);
  // The row shows once its panes have this scene's visibility
  // (`mostrarAncho`): shown now, every pane that was visible before would be
  // styled, realized and measured on the spot, the chat column too, which
  // the centre's stack shows as the first page it takes.
  filaAncha_.hide();
  pack_start(filaAncha_, Gtk::PACK_EXPAND_WIDGET);
  centro_.show();
}

void PanelesDelWorkspace::armarTelefono(const Escena& escena) {
  // The left pane fills the body in the chats section and also whenever there is a back button,
  // whatever the section; otherwise section 1 shows the board and the others the team.
  Gtk::Widget& cuerpo = escena.seccion == 0 || escena.conVolverMovil
                            ? static_cast<Gtk::Widget&>(izquierdo_)
                            : (escena.seccion == 1 ? seccionTablero_ : seccionEquipo_);
  cuerpoMovil_.pack_start(cuerpo, Gtk::PACK_EXPAND_WIDGET);
  // A section the desktop hid while another was in view shows here.
  cuerpo.show();
  nivelLista_.pack_start(listaMovil_, Gtk::PACK_EXPAND_WIDGET);
  nivelChat_.pack_start(*columnaColocada_, Gtk::PACK_EXPAND_WIDGET);
  // The wide layouts hide the column while no chat is open there.
  columnaColocada_->show();
  // Level 2 holds either the board or the right panel. The other one stays without a parent, which
  // is why the key carries "/tablero".
  if (escena.tableroEnPanelMovil) {
    cuerpoNivelPanel_.pack_start(tablero_, Gtk::PACK_EXPAND_WIDGET);
    // The wide layouts hide the centre's pages out of view, the board among them.
    tablero_.show();
  } else {
    cuerpoNivelPanel_.pack_start(panelDerecho_, Gtk::PACK_EXPAND_WIDGET);
  }
  pack_start(deslizar_, Gtk::PACK_EXPAND_WIDGET);
  deslizar_.show();
}

void PanelesDelWorkspace::colocar(const Escena& escena) {
  // Has to come first: GTK refuses to pack a widget that still has a parent.
  soltarTodo();
  if (escena.disposicion == pantalla::Disposicion::telefono) armarTelefono(escena);
  else armarAncho(escena);
  show();
}

// The top bar's slot stands for all three in this test, so they always have to be filled and
// emptied together.
void PanelesDelWorkspace::ponerBarrasMoviles(bool puestas) {
  if (puestas == (ranuraBarraMovil_.mostrado() != nullptr)) return;
  if (!puestas) {
    for (RanuraConApartados* ranura : {&ranuraBarraMovil_, &ranuraBarraInferior_, &ranuraNuevoChat_}) {
      ranura->apartar();
      // The emptied slot is hidden as well, so it takes part in no layout until the bars return.
      ranura->hide();
    }
    return;
  }
  ranuraBarraMovil_.mostrar(huecoBarraMovil_);
  ranuraBarraInferior_.mostrar(barraInferior_);
  ranuraNuevoChat_.mostrar(nuevoChatMovil_);
  for (RanuraConApartados* ranura : {&ranuraBarraMovil_, &ranuraBarraInferior_, &ranuraNuevoChat_}) ranura->show();
}

void PanelesDelWorkspace::mostrarAncho(const Escena& escena) {
  const bool escritorio = escena.disposicion == pantalla::Disposicion::escritorio;
  // The tablet always keeps the list in view; the desktop only in the chats section and outside
  // panoramic mode.
  const bool listaALaVista = !escritorio || (escena.seccion == 0 && !escena.panoramico);
  filaAncha_.set_name(escritorio ? "desktop-chats" : "tablet-lado-a-lado");
  // Panoramic mode folds the rail and, in the chats section, the list.
  riel_.set_visible(escritorio && !escena.panoramico);
  divisorRiel_.set_visible(escritorio && !escena.panoramico);
  // On a tablet in an overview section the list pane takes the whole row: it expands, drops its
  // fixed width with -1, and the separator and the centre go.
  const bool llena = seccionEnLaLista(escena);
  listaMovil_.set_visible(listaALaVista);
  listaMovil_.set_hexpand(llena);
  listaMovil_.ponerAncho(llena ? -1 : static_cast<int>(escritorio ? escena.anchoDeLista : escena.anchoTablet));
  ponerBarrasMoviles(!escritorio);
  barraInferior_.set_visible(!escena.conVolverMovil);
  divisorLista_.set_visible(escritorio && listaALaVista);
  separador_.set_visible(!escritorio && !llena);
  centro_.set_visible(!llena);
  // Beside the chat the panel exists only in the desktop's chats section, so a tablet scene hides
  // it whatever its flag says.
  const bool panel = escritorio && escena.seccion == 0 && escena.panelDerecho;
  divisorPanel_.set_visible(panel);
  panelDerecho_.set_visible(panel);
  // Only the child in view is shown, so the others are not looked for.
  const std::string centro = centroDe(escena);
  for (Gtk::Widget* hijo : centro_.get_children())
    hijo->set_visible(centro_.child_property_name(*hijo).get_value() == centro);
  // Comes after the loop because a GTK stack does not switch to a page that is hidden.
  centro_.set_visible_child(centro);
  filaAncha_.show();
}

// Places the panes first if the key changed, and sets visibility, sizes and texts afterwards,
// since both arrangements leave part of that to this method.
void PanelesDelWorkspace::mostrar(const Escena& escena, const DesktopWorkspaceNavigation::Datos& riel) {
  ponerVacio(escena.listaVacia);
  const std::string clave = escena.clave();
  // Remembered past the arrangement, as it later decides whether the phone's level slides in or
  // just appears.
  const bool recolocado = clave != clave_;
  if (recolocado) {
    clave_ = clave;
    colocar(escena);
  }
  const bool telefono = escena.disposicion == pantalla::Disposicion::telefono;
  riel_.mostrar(riel);
  if (navegacionInicio_) navegacionInicio_->mostrar(escena.seccion, riel.noLeidos);
  divisorRiel_.ponerValor(riel.ancho);
  divisorLista_.ponerValor(escena.anchoDeLista);
  // On the phone -1 drops the width asked for by the wide layouts, which could be more than the
  // screen has.
  panelDerecho_.set_size_request(telefono ? -1 : static_cast<int>(escena.anchoPanelDerecho), -1);
  divisorPanel_.ponerValor(escena.anchoPanelDerecho);
  if (telefono) {
    // Likewise clears the list's column width, so it fills the phone's level.
    listaMovil_.ponerAncho(-1);
    listaMovil_.show();
    ponerBarrasMoviles(true);
    barraInferior_.set_visible(!escena.conVolverMovil);
    // The wide layouts hide the panel when it is off; on the phone its level decides whether it is
    // seen.
    panelDerecho_.show();
  } else {
    mostrarAncho(escena);
  }
  // After the arrangement, so the board's box already has its place, in the centre or on the
  // phone's level 2, when the board is built into it.
  ponerTablero(escena.centro == Centro::tablero || escena.tableroEnPanelMovil, telefono);
  menuDelTableroMovil_->set_visible(telefono && escena.tableroEnPanelMovil && hayMenuDelTableroPorEstado(controller_));
  tituloMovil_.set_text(escena.tituloMovil);
  volverMovil_.set_visible(escena.conVolverMovil);
  // Starting a chat is offered only in the chats section and without a back button, that is, over
  // the plain chat list.
  nuevoChatMovil_.set_visible(escena.seccion == 0 && !escena.conVolverMovil);
  miEstado_.mostrar(escena.miEstado);
  // The phone's level 2 has one title for two contents, so it follows the same flag that chose
  // between board and panel.
  tituloNivelPanel_.set_text(escena.tableroEnPanelMovil ? escena.tituloDelTablero : escena.tituloDelPanelDerecho);
  if (telefono) {
    const std::string nivel = std::to_string(escena.nivel);
    // A build that stays on the same level leaves the stack alone, and with it the transition last
    // set.
    if (niveles_.get_visible_child_name() != nivel) {
      // A level the layout change lands on shows at once; a move slides.
      niveles_.set_transition_type(recolocado            ? Gtk::STACK_TRANSITION_TYPE_NONE
                                   : escena.haciaAdelante ? Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT
                                                          : Gtk::STACK_TRANSITION_TYPE_SLIDE_RIGHT);
      niveles_.set_visible_child(nivel);
    }
  }
}

}  // namespace zavilo
