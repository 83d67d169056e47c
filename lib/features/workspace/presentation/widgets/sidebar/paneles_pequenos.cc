/*
 * Builds two sub-panels of the left panel, starting a new chat and listing starred messages, on
 * top of the shared sidebar pieces. The new-chat panel keeps two copies of one search text in
 * step: the entry buffer and the controller's contact query. Typing pushes the text to the
 * controller, and actualizar() brings the controller's query back into the buffer and refills the
 * contact list when the query or the number of contacts has changed. The starred panel is put
 * together once, in its constructor, around a widget supplied by its owner's callback.
 */
#include "features/workspace/presentation/widgets/sidebar/paneles_pequenos.h"

#include <gtkmm/scrolledwindow.h>

#include "core/config/api_config.h"
#include "core/utils/utf16.h"
#include "core/widgets/user_avatar.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"

namespace zavilo {

PanelDeNuevoChat::PanelDeNuevoChat(ContextoDelPanel& contexto)
    : SubPanelDelPanel(contexto, "left_new_chat_panel"),
      busqueda_(contexto.contactSearchController, "Buscar contactos…", "buscar-contacto",
                [this] {
                  // The query is emptied before the buffer: when the buffer's change reaches the
                  // signal_changed handler below, text and query already match and no second
                  // setSearchContactQuery call is made.
                  contexto_.controller.setSearchContactQuery("");
                  contexto_.contactSearchController->set_text("");
                }) {
  // The desktop layout gets this header, whose arrow leaves through volver() so that the search is
  // reset on the way out.
  if (contexto_.escritorio()) pack_start(sidebar::encabezado("Nuevo chat", {}, [this] { volver(); }), false, false);
  pack_start(busqueda_, false, false);
  busqueda_.campo().signal_changed().connect([this] {
    const std::string texto = busqueda_.campo().get_text();
    // This comparison breaks the loop between the two copies: when actualizar() writes the query
    // into the buffer, this handler fires, finds them equal and stops.
    if (texto != contexto_.controller.searchContactQuery()) contexto_.controller.setSearchContactQuery(texto);
  });
  pack_start(sidebar::divisor(), false, false);

  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  // A callback left empty still yields a tile, which does nothing when clicked because
  // TeselaDelPanel tests it before calling.
  const CallbacksDelPanel& c = contexto_.callbacks;
  columna->pack_start(*Gtk::make_managed<NewChatActionTile>("bookmark-new-symbolic", "Enviarme un mensaje", c.onOpenSelfChat),
                      false, false);
  columna->pack_start(*Gtk::make_managed<NewChatActionTile>("system-users-symbolic", "Nuevo grupo de trabajo", c.onCreateGroup),
                      false, false);
  columna->pack_start(*Gtk::make_managed<NewChatActionTile>("contact-new-symbolic", "Nuevo contacto", c.onCreateContact),
                      false, false);
  columna->pack_start(*Gtk::make_managed<NewChatActionTile>("insert-link-symbolic", "Crear link de acceso",
                                                            c.onCreateAccessLink),
                      false, false);
  columna->pack_start(sidebar::divisor(), false, false);
  columna->pack_start(sidebar::etiqueta("CONTACTOS EN ZAVILO", {"panel-seccion"}), false, false);
  columna->pack_start(contactos_, false, false);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Scrolling is vertical only, so the tiles must fit the panel's width; the header and search
  // pill are packed outside the scroller and stay in place.
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->add(*columna);
  pack_start(*desplazable, true, true);
  show_all();
  // Comes last because it works on the widgets built above; a query already held by the controller
  // appears in the field from the start.
  actualizar();
}

void PanelDeNuevoChat::volver() {
  WorkspaceController& controller = contexto_.controller;
  // The controller reference and a counted reference to the buffer are taken before the mode
  // changes, so the later steps read no member of this panel even if the change takes it down.
  const auto buffer = contexto_.contactSearchController;
  controller.setLeftPanelMode("chats");
  controller.setSearchContactQuery("");
  buffer->set_text("");
}

void PanelDeNuevoChat::actualizar() {
  WorkspaceController& controller = contexto_.controller;
  const std::string& consulta = controller.searchContactQuery();
  if (busqueda_.campo().get_text() != consulta) contexto_.contactSearchController->set_text(consulta);
  busqueda_.mostrarBorrar(!consulta.empty());
  // consultaMostrada_ starts as nullopt, which differs even from an empty query, so the first call
  // fills the list when there are zero contacts and shows the empty state.
  if (consultaMostrada_ == consulta && cuantosMostrados_ == controller.contacts().size()) return;
  consultaMostrada_ = consulta;
  cuantosMostrados_ = controller.contacts().size();
  vaciar(contactos_);
  const auto encontrados = panel::contactosQueCoinciden(controller.contacts(), consulta);
  for (const Json* contacto : encontrados) {
    auto* tile = Gtk::make_managed<Gtk::Button>();
    tile->set_name("contacto-" + WorkspaceController::idDeContacto(*contacto));
    tile->get_style_context()->add_class("panel-tarjeta");
    tile->get_style_context()->add_class("panel-tarjeta-contacto");
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    OpcionesDeAvatar avatar;
    avatar.radius = 18;
    avatar.letter = primerCaracter(json::text(*contacto, "name"));
    avatar.imageUrl = ApiConfig::mediaUrl(json::text(*contacto, "avatarUrl"));
    fila->pack_start(*Gtk::make_managed<UserAvatar>(avatar), false, false);
    auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    textos->pack_start(sidebar::etiqueta(json::text(*contacto, "name"), {"tarjeta-titulo"}), false, false);
    auto& info = sidebar::etiqueta(json::text(*contacto, "info"), {"tarjeta-subtitulo"});
    info.set_ellipsize(Pango::ELLIPSIZE_END);
    textos->pack_start(info, false, false);
    fila->pack_start(*textos, true, true);
    tile->add(*fila);
    tile->get_accessible()->set_name(json::text(*contacto, "name"));
    // The click comes after this loop has ended, so the handler keeps its own copy of the contact
    // instead of a pointer to data the panel does not own.
    tile->signal_clicked().connect([this, copia = *contacto] {
      if (contexto_.callbacks.onContactTap) contexto_.callbacks.onContactTap(copia);
    });
    contactos_.pack_start(*tile, false, false);
  }
  if (encontrados.empty()) {
    OpcionesDeEstadoVacio opciones;
    opciones.compacto = true;
    // An empty query with nothing to list means there are no contacts yet; otherwise the title
    // repeats the search that found nothing.
    opciones.titulo =
        consulta.empty() ? "Todavía no tenés contactos" : "Sin resultados para \"" + panel::consultaMostrada(consulta) + "\"";
    opciones.mensaje = "Agregá a la persona por su usuario o su teléfono.";
    opciones.accion = "Nuevo contacto";
    opciones.iconoDeAccion = "contact-new-symbolic";
    opciones.alAccionar = contexto_.callbacks.onCreateContact;
    auto* vacio = Gtk::make_managed<EmptyState>(std::move(opciones));
    vacio->set_name("vacio-sin-contactos");
    contactos_.pack_start(*vacio, false, false);
  }
  // The constructor's show_all() does not reach widgets created by later calls, so each refill
  // shows its own.
  contactos_.show_all();
}

PanelDeDestacados::PanelDeDestacados(ContextoDelPanel& contexto)
    : SubPanelDelPanel(contexto, "left_destacados_panel") {
  Gtk::Widget* encabezado = nullptr;
  if (contexto_.escritorio()) {
    encabezado = &sidebar::encabezado("Mensajes destacados", {}, [this] { contexto_.controller.setLeftPanelMode("chats"); });
  }
  // The header, null outside the desktop layout, is handed to the owner's builder, which then has
  // the task of placing it; without a builder it is packed here directly. onOpenStarred is looked
  // up when a message is opened, not when the panel is built.
  if (contexto_.callbacks.construirDestacados) {
    auto abrir = [this](const std::string& chatId, const std::string& messageId) {
      if (contexto_.callbacks.onOpenStarred) contexto_.callbacks.onOpenStarred(chatId, messageId);
    };
    pack_start(contexto_.callbacks.construirDestacados(abrir, encabezado), true, true);
  } else if (encabezado) {
    pack_start(*encabezado, false, false);
  }
  show_all();
}

}  // namespace zavilo
