/*
 * Keeps the chat list and the archived list in step with the controller. Clicks and typing do not
 * touch the rows: they change the controller, and `actualizar` later reads everything back from
 * it. Each panel has a stack with a "lista" and a "vacio" page and picks one by whether there are
 * chats to show. The chat list also keeps its desktop header and its current empty state between
 * refreshes, so that a refresh with nothing new builds neither again.
 */
#include "features/workspace/presentation/widgets/sidebar/panel_de_chats.h"

#include <gtkmm/image.h>

#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"
#include "features/workspace/presentation/widgets/sidebar/barra_de_filtros.h"
#include "features/workspace/presentation/widgets/sidebar/left_sidebar.h"

namespace zavilo {
namespace {


}  // namespace

// The key becomes the widget's name. The context is held by reference, so it has to outlive the
// sub-panel.
SubPanelDelPanel::SubPanelDelPanel(ContextoDelPanel& contexto, const std::string& clave)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), contexto_(contexto) {
  set_name(clave);
  get_style_context()->add_class("panel-izquierdo");
}

PanelDeChats::PanelDeChats(ContextoDelPanel& contexto)
    : SubPanelDelPanel(contexto, "left_chats_panel"),
      ranuraDeEncabezado_(*Gtk::make_managed<RanuraConApartados>()),
      busqueda_(contexto.chatSearchController, "Buscar o empezar un nuevo chat…", "buscar-chat",
                [this] {
                  // Both the text buffer and the controller's query are emptied, so the next
                  // refresh finds them equal.
                  contexto_.chatSearchController->set_text("");
                  contexto_.controller.setChatSearchQuery("");
                }),
      filas_(contexto.controller, {contexto.callbacks.onChatSelected, contexto.callbacks.onOpenGroupBoard}) {
  WorkspaceController& controller = contexto_.controller;
  pack_start(ranuraDeEncabezado_, false, false);
  pack_start(busqueda_, false, false);
  busqueda_.campo().signal_changed().connect([this] {
    // `actualizar` may write the controller's query into the field, which also fires this signal.
    // The comparison stops that echo from being sent back as a new search.
    const std::string texto = busqueda_.campo().get_text();
    if (texto != contexto_.controller.chatSearchQuery()) contexto_.controller.setChatSearchQuery(texto);
  });

  barra_ = Gtk::make_managed<BarraDeFiltrosDelPanel>(controller);
  pack_start(*barra_, false, false);
  pack_start(sidebar::divisor(), false, false);

  filaArchivados_.set_name("fila-archivados");
  filaArchivados_.get_style_context()->add_class("panel-fila-archivados");
  auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("folder-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono->get_style_context()->add_class("panel-acento");
  icono->set_size_request(46, -1);
  contenido->pack_start(*icono, false, false);
  textoArchivados_.set_name("archivados-texto");
  textoArchivados_.set_xalign(0);
  textoArchivados_.get_style_context()->add_class("panel-titulo-fila");
  contenido->pack_start(textoArchivados_, true, true);
  sinLeer_.set_text("Sin leer");
  sinLeer_.set_name("archivados-sin-leer");
  sinLeer_.get_style_context()->add_class("panel-sin-leer");
  // Keeps any `show_all` from revealing the mark; only `actualizarArchivados` decides whether it
  // shows.
  sinLeer_.set_no_show_all(true);
  contenido->pack_end(sinLeer_, false, false);
  filaArchivados_.add(*contenido);
  // The row is skipped by `show_all` too, and so are its children. That is why the content needs
  // its own `show_all` on the next line, or the row would later appear empty.
  filaArchivados_.set_no_show_all(true);
  contenido->show_all();
  filaArchivados_.signal_clicked().connect([this] { contexto_.controller.setLeftPanelMode("archived"); });
  pack_start(filaArchivados_, false, false);

  area_.add(filas_, "lista");
  area_.add(ranuraVacia_, "vacio");
  pack_start(area_, true, true);
  // Has to come before `actualizar`: a GTK stack switches only to a page that is visible, and the
  // refresh hides again what should not be seen, such as the header slot at narrow widths.
  show_all();
  actualizar();
}

// Does work only when the width class changes. `escritorio_` starts without a value, so the first
// call goes through in either case. Going from desktop to narrow and back sets the built header
// aside and then shows the same widget again.
void PanelDeChats::ponerEncabezado() {
  const bool escritorio = contexto_.escritorio();
  if (escritorio_ == escritorio) return;
  escritorio_ = escritorio;
  ranuraDeEncabezado_.set_visible(escritorio);
  if (!escritorio) {
    ranuraDeEncabezado_.apartar();
    return;
  }
  if (encabezado_ != nullptr) {
    ranuraDeEncabezado_.mostrar(*encabezado_);
    return;
  }
  auto& nuevo = sidebar::botonIcono("boton-nuevo-chat", "mail-message-new-symbolic", "Nuevo chat");
  nuevo.signal_clicked().connect([this] { contexto_.controller.setLeftPanelMode("new_chat"); });
  auto& menu = sidebar::botonIcono("boton-menu", "view-more-symbolic", "Menú");
  // Capturing `menu` by reference is sound because the handler belongs to that same button and
  // goes with it.
  menu.signal_clicked().connect([this, &menu] {
    LeftSidebar::showMainMenu(menu, contexto_.controller, contexto_.callbacks.onLogout,
                              contexto_.callbacks.onLinkDevice, contexto_.callbacks.onCreateGroup,
                              contexto_.callbacks.onAgentes);
  });
  auto& barra = sidebar::encabezado("Chats", {&nuevo, &menu});
  // The constructor's `show_all` has already run by the time the header is built, so the header
  // has to be shown here.
  barra.show_all();
  encabezado_ = &barra;
  ranuraDeEncabezado_.mostrar(barra);
}

void PanelDeChats::actualizar() {
  WorkspaceController& controller = contexto_.controller;
  ponerEncabezado();
  // Written only when it differs, for example when the query was cleared elsewhere. Setting the
  // same text at each refresh would replace what the user is typing and disturb the cursor.
  if (busqueda_.campo().get_text() != controller.chatSearchQuery()) {
    contexto_.chatSearchController->set_text(controller.chatSearchQuery());
  }
  busqueda_.mostrarBorrar(!controller.chatSearchQuery().empty());
  barra_->actualizar();
  actualizarArchivados();
  actualizarLista();
}

void PanelDeChats::actualizarArchivados() {
  WorkspaceController& controller = contexto_.controller;
  const int archivados = controller.cantidadDeArchivados();
  const bool mostrar = panel::muestraFilaDeArchivados(archivados, controller.chatSearchQuery());
  filaArchivados_.set_visible(mostrar);
  // A hidden row keeps its old label and mark; both are set again before it can be seen, since
  // this method alone shows it.
  if (!mostrar) return;
  textoArchivados_.set_text("Archivados (" + std::to_string(archivados) + ")");
  bool sinLeer = false;
  // One unread archived chat is enough; once found, the `||` skips the check for the rest.
  for (const Json* chat : controller.chatsArchivados()) sinLeer = sinLeer || WorkspaceController::tieneNoLeidos(*chat);
  sinLeer_.set_visible(sinLeer);
}

void PanelDeChats::actualizarLista() {
  WorkspaceController& controller = contexto_.controller;
  const std::vector<const Json*> visibles = controller.chatsVisibles();
  if (!visibles.empty()) {
    filas_.mostrar(visibles, contexto_.escritorio());
    area_.set_visible_child("lista");
    // A stack measures its hidden pages too: the empty state built before
    // the cached chats came in would be measured with every layout of the
    // list. It is built again if the list empties.
    if (!claveVacia_.empty()) {
      vaciar(ranuraVacia_);
      claveVacia_.clear();
      tituloVacio_.clear();
    }
    return;
  }
  // The hidden list is emptied too, so no rows of chats that left the view stay behind.
  filas_.mostrar({}, contexto_.escritorio());
  panel::DatosDeLista datos;
  datos.hayChats = !controller.chatsEnOrden().empty();
  datos.escritorio = contexto_.escritorio();
  datos.consulta = controller.chatSearchQuery();
  datos.filtro = controller.chatFilter();
  datos.archivados = controller.cantidadDeArchivados();
  if (auto propio = controller.filtroPropioActivo()) datos.nombreDelFiltroPropio = json::text(*propio, "name");
  const panel::EstadoVacio estado = panel::estadoVacioDeLista(datos);
  area_.set_visible_child("vacio");
  // Key and title together identify the empty state on screen. If only the title differs, it is
  // still built again.
  if (estado.clave == claveVacia_ && estado.titulo == tituloVacio_) return;
  claveVacia_ = estado.clave;
  tituloVacio_ = estado.titulo;
  vaciar(ranuraVacia_);
  OpcionesDeEstadoVacio opciones;
  opciones.titulo = estado.titulo;
  opciones.mensaje = estado.mensaje;
  auto nuevoChat = [this] { contexto_.controller.setLeftPanelMode("new_chat"); };
  if (estado.clave == "vacio-sin-chats") {
    // On the desktop the header already offers "Nuevo chat", so the button is added only at
    // narrower widths.
    if (!datos.escritorio) {
      opciones.icono = "user-available-symbolic";
      opciones.accion = "Nuevo chat";
      opciones.iconoDeAccion = "mail-message-new-symbolic";
      opciones.alAccionar = nuevoChat;
    }
  } else if (estado.clave == "vacio-todo-archivado") {
    opciones.icono = "folder-symbolic";
  } else if (estado.clave == "vacio-sin-resultados") {
    opciones.icono = "edit-find-symbolic";
    opciones.accion = "Nuevo chat";
    opciones.iconoDeAccion = "mail-message-new-symbolic";
    opciones.alAccionar = nuevoChat;
    opciones.accionSecundaria = "Borrar búsqueda";
    // Clears the buffer and the query, as the search pill's own clear button does; the refreshed
    // list then leaves this state.
    opciones.alAccionSecundaria = [this] {
      contexto_.chatSearchController->set_text("");
      contexto_.controller.setChatSearchQuery("");
    };
  } else {
    opciones.icono = "action-unavailable-symbolic";
    opciones.accion = "Ver todos";
    opciones.alAccionar = [this] { contexto_.controller.setChatFilter("todos"); };
  }
  auto* vacio = Gtk::make_managed<EmptyState>(std::move(opciones));
  vacio->set_name(estado.clave);
  ranuraVacia_.pack_start(*vacio, true, true);
  vacio->show_all();
}

// ---------------------------------------------------------------------------

PanelDeArchivados::PanelDeArchivados(ContextoDelPanel& contexto)
    : SubPanelDelPanel(contexto, "left_archived_panel"),
      filas_(contexto.controller, {contexto.callbacks.onChatSelected, contexto.callbacks.onOpenGroupBoard}) {
  // The header is decided once, at construction; `actualizar` does not revisit it.
  if (contexto_.escritorio()) {
    pack_start(sidebar::encabezado("Archivados", {}, [this] { contexto_.controller.setLeftPanelMode("chats"); }),
               false, false);
  }
  auto& nota = sidebar::etiqueta("Los chats archivados siguen archivados aunque llegue un mensaje nuevo.",
                                 {"panel-nota"}, "nota-archivados");
  nota.set_line_wrap(true);
  pack_start(nota, false, false);
  pack_start(sidebar::divisor(), false, false);
  // This text depends on nothing in the controller, so the empty state is built once and stays as
  // a page of the stack.
  OpcionesDeEstadoVacio opciones;
  opciones.icono = "folder-symbolic";
  opciones.titulo = "No tenés chats archivados";
  opciones.mensaje = "Archivá un chat desde su menú para sacarlo de la lista.";
  opciones.accion = "Volver a los chats";
  opciones.alAccionar = [this] { contexto_.controller.setLeftPanelMode("chats"); };
  auto* vacio = Gtk::make_managed<EmptyState>(std::move(opciones));
  vacio->set_name("vacio-archivados");
  area_.add(filas_, "lista");
  area_.add(*vacio, "vacio");
  pack_start(area_, true, true);
  // Both pages must be visible before `actualizar` can switch the stack to either of them.
  show_all();
  actualizar();
}

void PanelDeArchivados::actualizar() {
  const std::vector<const Json*> archivados = contexto_.controller.chatsArchivados();
  filas_.mostrar(archivados, contexto_.escritorio());
  // The rows are already up to date when the page is chosen, so the list never appears with old
  // content.
  area_.set_visible_child(archivados.empty() ? "vacio" : "lista");
}

}  // namespace zavilo
