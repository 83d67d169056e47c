/*
 * Lays out a search field, four action tiles and the contact list in one scrolling column. Taps go
 * out through the callbacks in acciones_. The list is redrawn from two sources: directly when the
 * filter text changes, and through listado_ when the controller notifies and the fingerprint of
 * the contacts differs. Both end in dibujarContactos, which rebuilds the rows from the
 * controller's current contacts.
 */
#include "features/workspace/presentation/widgets/selectores/new_chat_screen.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "core/navegacion/navegacion_segura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"
#include "features/workspace/presentation/widgets/sidebar/paneles_pequenos.h"

namespace zavilo {
namespace {

// One line of the action table. `accion` points to a member of AccionesDeNuevoChat rather than to
// a callback, so one static table serves every page and each page looks up its own acciones_.
struct FilaDeAccionDeChat {
  const char* icono;
  const char* etiqueta;
  const char* nombre;
  std::function<void()> AccionesDeNuevoChat::*accion;
};

}  // namespace

NewChatScreen::NewChatScreen(WorkspaceController& controller, AccionesDeNuevoChat acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), controller_(controller), acciones_(std::move(acciones)) {
  selectores::usarEstilos();
  set_name("nuevo-chat");
  get_style_context()->add_class("zavilo-fondo");
  pack_start(selectores::barraSuperior("Nuevo chat", "Atrás", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  columna->set_margin_bottom(24);
  // Has to be set before dibujarContactos first runs, since that reads the filter text through
  // this pointer.
  filtro_ = &selectores::campoDeBusqueda("Buscar un nombre…", "nuevo-chat-buscar");
  filtro_->signal_changed().connect([this] { dibujarContactos(); });
  columna->pack_start(*filtro_, Gtk::PACK_SHRINK);
  static const FilaDeAccionDeChat kAcciones[] = {
      {"system-users-symbolic", "Nuevo grupo de trabajo", "nuevo-chat-grupo", &AccionesDeNuevoChat::onCreateGroup},
      {"contact-new-symbolic", "Nuevo contacto", "nuevo-chat-contacto", &AccionesDeNuevoChat::onCreateContact},
      {"insert-link-symbolic", "Crear link de acceso", "nuevo-chat-link", &AccionesDeNuevoChat::onCreateAccessLink},
      {"starred-symbolic", "Charlar con un agente", "nuevo-chat-agentes", &AccionesDeNuevoChat::onAgents}};
  for (const FilaDeAccionDeChat& accion : kAcciones) {
    // Capturing `accion` by reference is sound because it refers to an element of the static
    // table, which outlives the tile.
    auto* tesela = Gtk::make_managed<NewChatActionTile>(accion.icono, accion.etiqueta, [this, &accion] {
      // The callback may be left unset; calling an empty std::function would throw, so the tap
      // then does nothing.
      if (const auto& llamar = acciones_.*(accion.accion)) llamar();
    });
    tesela->set_name(accion.nombre);
    columna->pack_start(*tesela, Gtk::PACK_SHRINK);
  }
  auto* divisor = Gtk::make_managed<Gtk::Separator>();
  divisor->set_margin_top(12);
  divisor->set_margin_bottom(11);
  columna->pack_start(*divisor, Gtk::PACK_SHRINK);
  auto* encabezado = Gtk::make_managed<Gtk::Label>("CONTACTOS EN ZAVILO");
  encabezado->set_xalign(0);
  encabezado->set_margin_start(16);
  encabezado->set_margin_bottom(4);
  encabezado->get_style_context()->add_class("selector-encabezado");
  columna->pack_start(*encabezado, Gtk::PACK_SHRINK);
  contactos_.set_name("nuevo-chat-contactos");
  columna->pack_start(contactos_, Gtk::PACK_SHRINK);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_name("nuevo-chat-lista");
  desplazable->get_accessible()->set_name("Nuevo chat");
  // With horizontal scrolling off, the column is fitted to the page's width and only the height
  // scrolls.
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->add(*columna);
  pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // The fingerprint covers the contact fields named in kCamposDeContacto. A controller
  // notification that leaves them as they were gives an equal value, and the rows stay in place.
  const auto huella = [this] { return selectores::huellaDe(controller_.contacts(), selectores::kCamposDeContacto); };
  // The starting value goes in before the listener is attached, so it causes no redraw; the first
  // drawing is the explicit call at the end.
  listado_.setValue(huella());
  escuchaDelListado_ = listado_.addListener([this] { dibujarContactos(); });
  escucha_ = controller_.addListener([this, huella] { listado_.setValue(huella()); });
  dibujarContactos();
}

void NewChatScreen::dibujarContactos() {
  vaciar(contactos_);
  const std::vector<Json>& todos = controller_.contacts();
  const auto visibles = selectores::conNombre(todos, selectores::consultaRecortada(filtro_->get_text().raw()));
  for (std::size_t i = 0; i < visibles.size(); ++i) {
    // `visibles` holds pointers into the controller's list, which may change later, so the click
    // handler below gets a copy of the contact.
    const Json contacto = *visibles[i];
    const std::string nombre = json::text(contacto, "name");
    // The number is the position among the contacts shown, so the same person's row gets another
    // name when the filter changes.
    auto& fila =
        selectores::fila({.nombre = "nuevo-chat-persona-" + std::to_string(i),
                          .avatar = &selectores::avatarDeFila(nombre, json::optionalText(contacto, "avatarUrl"), false),
                          .titulo = nombre,
                          .subtitulo = json::optionalText(contacto, "info")});
    fila.signal_clicked().connect([this, contacto] {
      if (acciones_.onContactTap) acciones_.onContactTap(contacto);
    });
    contactos_.pack_start(fila, Gtk::PACK_SHRINK);
  }
  // Covers both an empty contact list and a filter that matches nobody.
  if (visibles.empty()) {
    auto* nada = Gtk::make_managed<Gtk::Label>("No se encontraron contactos");
    nada->set_name("nuevo-chat-sin-contactos");
    nada->set_margin_top(16);
    nada->get_style_context()->add_class("selector-subtitulo");
    contactos_.pack_start(*nada, Gtk::PACK_SHRINK);
  }
  // The page's own show_all ran before later redraws, and GTK 3 widgets start hidden, so new
  // children have to be shown here.
  contactos_.show_all();
}

}  // namespace zavilo
