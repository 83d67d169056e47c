/*
 * Shows the starred messages and keeps them in step with the controller. Notifications are merged
 * into one idle callback that throws the content away and builds it again from the controller's
 * current list, so rows keep no state of their own. Opening a message leaves through the callback
 * given at construction, while taking a star away runs as a coroutine that outlives the row it
 * came from. The controller is held by reference and has to outlive the panel.
 */
#include "features/workspace/presentation/widgets/contenidos/mensajes_destacados_panel.h"

#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include "core/widgets/toaster.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {

MensajesDestacadosPanel::MensajesDestacadosPanel(WorkspaceController& controller, Abrir abrir,
                                                 Gtk::Widget* encabezado, ZonaHoraria zona)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), controller_(controller), abrir_(std::move(abrir)), zona_(zona) {
  contenidos::instalarEstiloDeContenidos();
  set_name("left_destacados_panel");
  // Packed outside contenido_, so the header survives each rebuild.
  if (encabezado) pack_start(*encabezado, false, false);
  pack_start(contenido_, true, true);
  // Rebuilt after the notification, never inside it: a row's own button may
  // be what changed the list.
  escucha_ = controller_.addListener([this] {
    // exchange sets the flag and hands back its old value: of three notifications in one turn of
    // the loop the first reads false and queues a rebuild, the other two read true and leave.
    if (std::exchange(pendiente_, true)) return;
    Glib::signal_idle().connect_once(alive_.guard([this] {
      // Cleared before rebuilding, so a notification that arrives during reconstruir queues
      // another pass instead of being lost.
      pendiente_ = false;
      reconstruir();
    }));
  });
  // The fresh list is asked for once, after the panel's first frame.
  signal_map().connect([this] {
    // The map signal comes again each time the panel is shown; the flag lets only the first one
    // through.
    if (pedido_) return;
    pedido_ = true;
    Glib::signal_idle().connect_once(alive_.guard([this] {
      // The panel may have been hidden again between the signal and this callback.
      if (get_mapped()) spawn(controller_.cargarDestacados(), "[destacados] ");
    }));
  });
  reconstruir();
}

void MensajesDestacadosPanel::reconstruir() {
  // get_children returns a vector of its own, so removing inside the loop is fine. The children
  // are managed, and leaving the box destroys them.
  for (Gtk::Widget* hijo : contenido_.get_children()) contenido_.remove(*hijo);
  const auto lista = controller_.destacados();
  // A list with rows keeps showing them during a refresh, and an empty list that is already loaded
  // goes to the empty state even if another load is running.
  if (lista.empty() && !controller_.destacadosCargados() && controller_.cargandoDestacados()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("destacados-cargando");
    spinner->start();
    contenido_.pack_start(*spinner, true, false);
  } else if (!lista.empty()) {
    auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no sideways scrolling the rows must fit the panel's width, which their ellipsized
    // labels allow.
    desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto& filas = contenidos::columna(0);
    filas.set_name("lista-destacados");
    for (std::size_t i = 0; i < lista.size(); ++i) {
      // Separators go between rows only: three rows get two.
      if (i > 0) {
        auto* divisor = Gtk::make_managed<Gtk::Separator>();
        divisor->set_margin_start(16);
        filas.pack_start(*divisor, false, false);
      }
      filas.pack_start(fila(lista[i]), false, false);
    }
    desplazable->add(filas);
    contenido_.pack_start(*desplazable, true, true);
  } else {
    OpcionesDeEstadoVacio vacio;
    vacio.iconoPropio = Gtk::make_managed<FlorDestacado>(false, 48);
    vacio.titulo = "No tenés mensajes destacados";
    vacio.mensaje = "Tocá Destacar en un mensaje para encontrarlo acá.";
    auto* estado = Gtk::make_managed<EmptyState>(std::move(vacio));
    estado->set_name("vacio-destacados");
    contenido_.pack_start(*estado, true, true);
  }
  // GTK 3 widgets start hidden, so what was just packed needs showing.
  contenido_.show_all();
}

Gtk::Widget& MensajesDestacadosPanel::fila(const MensajeDestacado& m) {
  auto& caja = contenidos::fila(0);
  caja.get_style_context()->add_class("zc-destacado");
  auto& textos = contenidos::columna(2);
  auto& arriba = contenidos::fila(8);
  const std::string nombre = controller_.nombreDeChatDestacado(m);
  arriba.pack_start(contenidos::rotulo(nombre.empty() ? "Chat" : nombre, {"zc-negrita"}), true, true);
  const std::string fecha = chatListLabel(m.fechaMs(), {}, {}, zona_);
  if (!fecha.empty()) arriba.pack_start(contenidos::rotulo(fecha, {"zc-detalle"}), false, false);
  textos.pack_start(arriba, false, false);
  auto& vista = contenidos::rotulo("", {"zc-detalle"}, 2);
  // The author and the preview are free text and are escaped apart from the span around them; a
  // bare ampersand or angle bracket would make the whole markup invalid.
  vista.set_markup("<span weight=\"500\" foreground=\"" + hexDelTema(vista, "ink", contenidos::kGrisSinTema) +
                   "\">" + Glib::Markup::escape_text(m.autor() + ": ") + "</span>" +
                   Glib::Markup::escape_text(m.vistaPrevia()));
  textos.pack_start(vista, false, false);
  caja.pack_start(textos, true, true);
  auto* quitarBoton = Gtk::make_managed<Gtk::Button>();
  quitarBoton->set_name("destacado-quitar-" + m.messageId);
  quitarBoton->set_relief(Gtk::RELIEF_NONE);
  quitarBoton->add(*Gtk::make_managed<FlorDestacado>(true, 20, hexDelTema(caja, "primary", contenidos::kGrisSinTema)));
  quitarBoton->set_tooltip_text("Quitar destacado");
  quitarBoton->get_accessible()->set_name("Quitar destacado");
  quitarBoton->set_valign(Gtk::ALIGN_CENTER);
  // The message is captured by value: m refers to an element of the local list in reconstruir,
  // gone long before a click.
  quitarBoton->signal_clicked().connect([this, m] { spawn(quitar(m), "[destacados] "); });
  // Without this a press on the flower would also reach the zone around the row and could open the
  // message.
  contenidos::sinPropagar(*quitarBoton);
  caja.pack_start(*quitarBoton, false, false);
  return contenidos::zonaTocable(caja, "destacado-" + m.messageId, nombre + ": " + m.vistaPrevia(),
                                 [this, chat = m.chatId, id = m.messageId] {
                                   if (abrir_) abrir_(chat, id);
                                 });
}

// Takes the message by value so the coroutine frame owns it: the button and its lambda can be
// destroyed by a rebuild while the request is still running.
Task<> MensajesDestacadosPanel::quitar(MensajeDestacado m) {
  // Taken before suspending, since the panel may be gone on resuming. Nothing may touch this until
  // the token has been checked.
  auto vivo = alive_.token();
  auto fallo = co_await controller_.quitarDestacado(m.chatId, m.messageId);
  if (!vivo || !fallo) co_return;
  if (auto toaster = Toaster::maybeOf(*this)) {
    OpcionesDeToast opciones;
    opciones.error = true;
    toaster->mostrar(*fallo, opciones);
  }
}

}  // namespace zavilo
