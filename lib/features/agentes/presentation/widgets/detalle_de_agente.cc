/*
 * Draws the detail of one agent's access and sends the changes made there to the repository. The
 * access held in a_ is the single source for the screen: dibujar empties the box and rebuilds each
 * row from it, so no widget's own state has to be kept in step. A change follows one path: set
 * ocupado_ and redraw with the switches locked, await the server, store its answer in a_, clear
 * ocupado_ and redraw. When the server refuses, a_ is untouched and the redraw puts the switch
 * back. After each wait the coroutines check a token of vida_, which the destructor disposes,
 * before they touch a member.
 */
#include "features/agentes/presentation/widgets/detalle_de_agente.h"

#include <algorithm>

#include <gtkmm/switch.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/agentes/domain/reglas_de_agentes.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/dialogos/elegir_chats_page.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {

// Builds the card from managed widgets, so the container it is packed into owns it. The card keeps
// no tie to the caller: the text box and the button's handler each work from the link passed here.
Gtk::Widget& tarjetaDeLink(const std::string& link) {
  agentes::usarEstilos();
  auto* tarjeta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  tarjeta->set_name("tarjeta-del-link");
  tarjeta->pack_start(agentes::cajaMonoespaciada(link, "texto-del-link"), Gtk::PACK_SHRINK);
  Gtk::Button& copiar = boton("Copiar link", "copiar-link", {"zavilo-lleno"});
  copiar.set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_BUTTON);
  copiar.set_always_show_image(true);
  // The handler holds its own copy of the link, because the parameter is only a reference that
  // ends with the caller's string. The toaster is looked up at the click, since the card has no
  // parent yet while it is being built.
  copiar.signal_clicked().connect([&copiar, link] {
    auto toaster = Toaster::maybeOf(copiar);
    if (agentes::copiar(link)) agentes::avisar(toaster, "Link copiado");
  });
  tarjeta->pack_start(copiar, Gtk::PACK_SHRINK);
  auto* aviso = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  aviso->pack_start(agentes::icono("system-lock-screen-symbolic", "agentes-aviso", 16), Gtk::PACK_SHRINK);
  aviso->pack_start(agentes::texto("Este link funciona como una contraseña: no lo compartas. Se muestra solo ahora.",
                                   {"agentes-aviso"}),
                    Gtk::PACK_EXPAND_WIDGET);
  tarjeta->pack_start(*aviso, Gtk::PACK_SHRINK);
  tarjeta->show_all();
  return *tarjeta;
}

// The repository and the clock are kept as references and must outlive this widget. The access is
// moved into a_ before the body runs, which dibujar relies on.
DetalleDeAgente::DetalleDeAgente(AccesoDelegado acceso, AgentesRepository& repositorio,
                                 std::function<void()> onDesconectar, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      a_(std::move(acceso)),
      repositorio_(repositorio),
      onDesconectar_(std::move(onDesconectar)),
      reloj_(reloj) {
  set_name("detalle-de-agente");
  set_border_width(16);
  dibujar();
}

// The icon and its colour come from permitido alone; control is just placed at the end of the row,
// so the caller must give both the same value. An empty nombre leaves the widget's name unset, and
// a null control gives a plain row.
Gtk::Widget& DetalleDeAgente::filaDePermiso(bool permitido, const std::string& textoDeFila, const std::string& nombre,
                                            Gtk::Widget* control) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  if (!nombre.empty()) fila->set_name(nombre);
  fila->pack_start(agentes::icono(permitido ? "object-select-symbolic" : "action-unavailable-symbolic",
                                  permitido ? "agentes-exito" : "agentes-apagado"),
                   Gtk::PACK_SHRINK);
  fila->pack_start(agentes::texto(textoDeFila, {"zavilo-tinta"}), Gtk::PACK_EXPAND_WIDGET);
  if (control) fila->pack_end(*control, Gtk::PACK_SHRINK);
  return *fila;
}

// Makes a row whose switch starts at valor and reports later changes through alCambiar. The caller
// redraws after the change, so the row itself never reverts the switch.
Gtk::Widget& DetalleDeAgente::filaDeInterruptor(const std::string& textoDeFila, const std::string& nombre, bool valor,
                                                int sangria, std::function<void(bool)> alCambiar) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila->set_margin_start(sangria);
  fila->pack_start(agentes::texto(textoDeFila, {"zavilo-tinta"}), Gtk::PACK_EXPAND_WIDGET);
  auto* interruptor = Gtk::make_managed<Gtk::Switch>();
  interruptor->set_name(nombre);
  interruptor->get_accessible()->set_name(textoDeFila);
  interruptor->set_active(valor);
  interruptor->set_sensitive(!ocupado_);
  interruptor->set_valign(Gtk::ALIGN_CENTER);
  // Connected after set_active: the other way round, drawing a switch that starts on would count
  // as a change and send a request to the server on each redraw.
  interruptor->property_active().signal_changed().connect(
      [interruptor, alCambiar = std::move(alCambiar)] { alCambiar(interruptor->get_active()); });
  fila->pack_end(*interruptor, Gtk::PACK_SHRINK);
  return *fila;
}

// Adds the rows about chats, which depend on the state of the access. For an active one with
// chatsTodos off and chats at 3, the row shows the tick with \"Elegir\" enabled; with chats at 0
// it shows the unavailable icon and the same button. With chatsTodos on, the button goes away, as
// there is nothing to pick, and the switch for one-to-one chats appears.
void DetalleDeAgente::bloqueDeChats() {
  Gtk::Widget* elegir = nullptr;
  if (a_.desconectable() && !a_.chatsTodos) {
    // The local boton hides the function of the same name from its own initializer on, hence the
    // zavilo:: qualifier.
    Gtk::Button& boton = zavilo::boton("Elegir", "elegir-chats", {"zavilo-texto", "zavilo-negrita"});
    if (a_.activo()) boton.get_style_context()->add_class("zavilo-acento");
    // An access that can be disconnected but is not active keeps the button in view, greyed out.
    boton.set_sensitive(a_.activo());
    boton.signal_clicked().connect([this] { spawn(elegirChats(), "[agentes] "); });
    elegir = &boton;
  }
  pack_start(filaDePermiso(a_.chatsTodos || a_.chats > 0, agentes::textoDeChats(a_), "permiso-chats", elegir),
             Gtk::PACK_SHRINK);
  if (a_.pendiente()) {
    Gtk::Label& nota = agentes::texto("Elegir chats: disponible cuando el asistente se conecte.", {"zavilo-apagado"});
    nota.set_name("chats-pendiente");
    nota.set_margin_start(26);
    pack_start(nota, Gtk::PACK_SHRINK);
  }
  if (a_.activo() && a_.chatsTodosDisponible) {
    // Each switch sends only its own value and leaves the other as nullopt, so cambiarChats can
    // tell which of the two was moved.
    pack_start(filaDeInterruptor("Todos mis chats (también los nuevos)", "switch-todos", a_.chatsTodos, 26,
                                 [this](bool v) { spawn(cambiarChats(v, std::nullopt), "[agentes] "); }),
               Gtk::PACK_SHRINK);
    if (a_.chatsTodos) {
      // Indented 42 against the 26 of the switch above, to read as an option that depends on it.
      pack_start(filaDeInterruptor("Incluir chats de a dos", "switch-directos", a_.chatsDirectos, 42,
                                   [this](bool v) { spawn(cambiarChats(std::nullopt, v), "[agentes] "); }),
                 Gtk::PACK_SHRINK);
      Gtk::Label& nota = agentes::texto("Quedan afuera los grupos que no permiten asistentes. Para sacarlo de un chat, "
                                        "hacelo desde la info del grupo.",
                                        {"zavilo-apagado"});
      nota.set_name("explicacion-todos");
      nota.set_margin_start(26);
      pack_start(nota, Gtk::PACK_SHRINK);
    }
  }
}

// Rebuilds the whole detail from a_, ocupado_ and linkNuevo_. It must run after any of them
// changes, since nothing else updates the rows.
void DetalleDeAgente::dibujar() {
  vaciar(*this);
  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  cabecera->pack_start(agentes::icono("applications-science-symbolic", a_.activo() ? "agentes-exito" : "agentes-apagado",
                                      24),
                       Gtk::PACK_SHRINK);
  cabecera->pack_start(agentes::texto(a_.etiqueta, {"zavilo-titulo"}), Gtk::PACK_EXPAND_WIDGET);
  pack_start(*cabecera, Gtk::PACK_SHRINK);
  pack_start(agentes::texto(a_.estadoLegible(), {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  pack_start(agentes::tituloDeSeccion("Qué puede hacer"), Gtk::PACK_SHRINK);

  pack_start(filaDePermiso(true, "Ver tus grupos y tareas"), Gtk::PACK_SHRINK);
  // Stays null when the access can't be disconnected, so the permission is still listed but can't
  // be changed.
  Gtk::Widget* escritura = nullptr;
  if (a_.desconectable()) {
    auto* interruptor = Gtk::make_managed<Gtk::Switch>();
    interruptor->set_name("switch-escritura");
    interruptor->get_accessible()->set_name("Crear, mover y cerrar tareas");
    interruptor->set_active(a_.puedeEscribir());
    interruptor->set_sensitive(!ocupado_);
    interruptor->set_valign(Gtk::ALIGN_CENTER);
    // Connected after set_active for the same reason as in filaDeInterruptor: the starting value
    // must not be taken for a change.
    interruptor->property_active().signal_changed().connect(
        [this, interruptor] { spawn(cambiarEscritura(interruptor->get_active()), "[agentes] "); });
    escritura = interruptor;
  }
  pack_start(filaDePermiso(a_.puedeEscribir(), "Crear, mover y cerrar tareas", "permiso-escritura", escritura),
             Gtk::PACK_SHRINK);
  if (a_.chatsDisponible) bloqueDeChats();
  pack_start(filaDePermiso(false, "Borrar tareas (nunca)"), Gtk::PACK_SHRINK);

  // Read once, so that all the dates of one drawing are worded against the same moment.
  const std::int64_t ahora = reloj_.nowMs();
  auto fecha = [this](const std::string& rotulo, const std::string& valor) {
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    Gtk::Label& nombre = agentes::texto(rotulo, {"zavilo-apagado"});
    nombre.set_size_request(110, -1);
    fila->pack_start(nombre, Gtk::PACK_SHRINK);
    fila->pack_start(agentes::texto(valor, {"zavilo-tinta"}), Gtk::PACK_EXPAND_WIDGET);
    pack_start(*fila, Gtk::PACK_SHRINK);
  };
  // A creation time of 0 or less counts as unknown and leaves the value blank, while the two rows
  // below say in words that the event hasn't happened.
  fecha("Creado", a_.creadoEn > 0 ? momentoLabel(a_.creadoEn, ahora) : "");
  fecha("Conectado", a_.canjeadoEn ? momentoLabel(a_.canjeadoEn, ahora) : "Todavía no usó el código");
  fecha("Último uso", a_.ultimoUso ? momentoLabel(a_.ultimoUso, ahora) : "Nunca");
  if (a_.revocadoEn) fecha("Desconectado", momentoLabel(a_.revocadoEn, ahora));

  if (a_.activo() && a_.origen == "link") {
    // Once a new link has been made, its card takes the button's place for as long as this detail
    // is open, so a second rotation needs the detail to be opened again.
    if (linkNuevo_) {
      pack_start(tarjetaDeLink(*linkNuevo_), Gtk::PACK_SHRINK);
    } else {
      Gtk::Button& rotar = boton("Copiar el link otra vez", "rotar-link", {"zavilo-borde"});
      rotar.set_image_from_icon_name("insert-link-symbolic", Gtk::ICON_SIZE_BUTTON);
      rotar.set_always_show_image(true);
      rotar.set_sensitive(!ocupado_);
      rotar.signal_clicked().connect([this] { spawn(rotarLink(), "[agentes] "); });
      pack_start(rotar, Gtk::PACK_SHRINK);
    }
  }
  if (a_.desconectable()) {
    Gtk::Button& desconectar = boton("Desconectar", "desconectar-detalle", {"zavilo-borde", "agentes-error"});
    desconectar.set_image_from_icon_name("network-offline-symbolic", Gtk::ICON_SIZE_BUTTON);
    desconectar.set_always_show_image(true);
    desconectar.signal_clicked().connect([this] {
      if (onDesconectar_) onDesconectar_();
    });
    pack_start(desconectar, Gtk::PACK_SHRINK);
  }
  show_all();
}

// Asks first, because the current link dies with the change, then replaces both the access and the
// link on screen. It doesn't go through cambiar, as the answer carries a link besides the access
// and the copy has a message of its own.
Task<> DetalleDeAgente::rotarLink() {
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  const bool si = co_await confirmarAdaptativo(
      *this, "¿Hacer un link nuevo?", "El link anterior deja de funcionar. Vas a tener que pegar el nuevo en tu asistente.",
      "Hacer link nuevo", false, "confirmar-rotar-link");
  // Closing the detail while the question is open counts as a no: nothing is sent.
  if (!si || !vivo) co_return;
  ocupado_ = true;
  dibujar();
  std::exception_ptr fallo;
  try {
    LinkDeAgente nuevo = co_await repositorio_.rotarLink(a_.id);
    if (!vivo) co_return;
    // The old link stopped working as the server answered: the new one is
    // kept before the copy, which may fail on its own.
    a_ = std::move(nuevo.acceso);
    // Set before dibujar, which chooses the card over the button by this value. If the copy then
    // fails, the card still offers the link.
    linkNuevo_ = nuevo.link;
    ocupado_ = false;
    dibujar();
    agentes::avisar(toaster, agentes::copiar(*linkNuevo_) ? "Link nuevo copiado"
                                                           : "No se pudo copiar el link nuevo: copialo de la tarjeta");
    co_return;
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return;
  ocupado_ = false;
  dibujar();
  agentes::avisar(toaster, "No se pudo hacer el link nuevo: " + agentes::mensajeDe(fallo));
}

// The toaster is taken before the wait, while the widget is still in its window. A failure is kept
// in fallo so that both outcomes share the same unlocking and redraw; with a_ unchanged, that
// redraw returns the switch to its former position.
Task<> DetalleDeAgente::cambiar(Task<AccesoDelegado> cambio, std::string exito, std::string fallido) {
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  ocupado_ = true;
  dibujar();
  std::exception_ptr fallo;
  try {
    AccesoDelegado nuevo = co_await std::move(cambio);
    if (!vivo) co_return;
    a_ = std::move(nuevo);
  } catch (...) {
    fallo = std::current_exception();
  }
  if (!vivo) co_return;
  ocupado_ = false;
  dibujar();
  agentes::avisar(toaster, fallo ? fallido + agentes::mensajeDe(fallo) : exito);
}

Task<> DetalleDeAgente::cambiarChats(std::optional<bool> todos, std::optional<bool> directos) {
  std::string exito;
  if (todos) {
    exito = *todos ? "Lee todos tus grupos, también los nuevos" : "Ahora lee solo los chats que elijas";
  } else {
    exito = directos.value_or(false) ? "También lee tus chats de a dos" : "Ya no lee tus chats de a dos";
  }
  co_await cambiar(repositorio_.cambiarChats(a_.id, todos, directos), std::move(exito), "No se pudo guardar: ");
}

// The page saves nothing through cambiar: it answers with a number of chats, and a_ is updated
// locally from it. Without an answer the access stays as it was.
Task<> DetalleDeAgente::elegirChats() {
  Navegador* navegador = Navegador::de(*this);
  if (!navegador) co_return;
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  const auto n = co_await navegador->push<int>(*Gtk::make_managed<ElegirChatsPage>(a_, repositorio_, reloj_));
  if (!n || !vivo) co_return;
  a_ = a_.copyWith(std::nullopt, *n, true);
  dibujar();
  agentes::avisar(toaster, agentes::avisoDeChatsElegidos(*n));
}

// Granting the permission asks for confirmation, while taking it away goes straight to the server.
// During the question the switch already shows on, ahead of a_.
Task<> DetalleDeAgente::cambiarEscritura(bool valor) {
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  if (valor) {
    const bool si = co_await confirmarAdaptativo(
        *this, "¿Permitir que «" + a_.etiqueta + "» modifique tareas?",
        "Va a poder crear, mover y cerrar tareas en tus grupos, y escribir en los chats que le elijas, firmando con tu "
        "nombre y el suyo. Nunca borra tareas. Se lo podés sacar cuando quieras.",
        "Permitir");
    if (!vivo) co_return;
    if (!si) {
      dibujar();  // the switch shows the permission as it still is
      co_return;
    }
  }
  co_await cambiar(repositorio_.cambiarPermiso(a_.id, valor),
                   valor ? "Ahora puede modificar tareas" : "Ahora solo lee tu tablero", "No se pudo cambiar el permiso: ");
}

// The detail lives inside the sheet, and this coroutine stays suspended until the sheet closes.
Task<> mostrarDetalleDeAgente(Gtk::Widget& contexto, AccesoDelegado acceso, AgentesRepository& repositorio,
                              std::function<void(Gtk::Widget& detalle)> onDesconectar) {
  DetalleDeAgente* detalle = nullptr;
  // The handler needs the pointer before make_managed has returned it, so it captures the variable
  // by reference. That variable sits in this coroutine's frame, which lasts until abrirHoja
  // completes. The detail is passed on so that the opener has a widget from which to act.
  detalle = Gtk::make_managed<DetalleDeAgente>(std::move(acceso), repositorio, [&detalle, onDesconectar] {
    if (detalle && onDesconectar) onDesconectar(*detalle);
  });
  co_await agentes::abrirHoja(contexto, *detalle, 0.9);
}

}  // namespace zavilo
