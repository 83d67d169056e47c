/*
 * Shows the receipts of one message, grouped by how far it got with each person. cargar fetches
 * them and changes the load state, and dibujar then rebuilds the whole content from that state: a
 * preview of the message and, below it, the receipts, an error with a retry button, or a spinner.
 * Loads come from the constructor, the retry button and the receipt listener, and may overlap;
 * contador_ numbers them so that a late answer to an older load is dropped.
 */
#include "features/workspace/presentation/widgets/dialogos/info_mensaje_sheet.h"

#include <algorithm>

#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include "core/config/api_config.h"
#include "core/utils/zavilo_colors.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

Gtk::Image& icono(const std::string& nombre, int tamano, const char* clase) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(tamano);
  imagen->get_style_context()->add_class(clase);
  return *imagen;
}

// Which of a person's times a section shows; `ninguna` is for the sections where there is no time
// to show.
enum class Hora { leido, entregado, ninguna };

Gtk::Widget& persona(const AcuseDePersona& p, Hora hora) {
  // Having left the chat comes before being an agent: an agent who is no longer a member gets the
  // first text.
  const std::string detalle = !p.isMember ? "Ya no está en el chat" : p.isAgent ? "Agente" : "";
  const Instante cuando = hora == Hora::leido ? p.readAt : hora == Hora::entregado ? p.deliveredAt : std::nullopt;
  return filaDePersona("info-persona-" + p.userId, p.name, p.avatarUrl, momentoLabel(cuando), detalle);
}

// Builds a heading with icon, title and count, then the people or, for an empty list, the `vacio`
// text, and last the note if there is one. `clave` names the box and, with a suffix, the count:
// "info-leido" gives "info-leido-cuenta".
Gtk::Widget& seccion(const std::string& titulo, const std::string& iconoNombre, const char* color,
                     const std::vector<AcuseDePersona>& personas, Hora hora, const std::string& vacio,
                     const std::string& clave, const std::optional<std::string>& nota = std::nullopt) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja->set_name(clave);
  caja->set_margin_bottom(16);
  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabecera->get_accessible()->set_role(Atk::ROLE_HEADING);
  cabecera->pack_start(icono(iconoNombre, 18, color), Gtk::PACK_SHRINK);
  Gtk::Label& nombre = etiqueta(titulo, {"zavilo-tinta"});
  nombre.set_line_wrap(false);
  cabecera->pack_start(nombre, Gtk::PACK_SHRINK);
  Gtk::Label& cuenta = etiqueta(std::to_string(personas.size()), {"zavilo-apagado"});
  cuenta.set_name(clave + "-cuenta");
  cabecera->pack_start(cuenta, Gtk::PACK_SHRINK);
  caja->pack_start(*cabecera, Gtk::PACK_SHRINK);
  if (personas.empty()) {
    Gtk::Label& texto = etiqueta(vacio, {"zavilo-apagado"});
    texto.set_margin_top(8);
    texto.set_margin_bottom(8);
    caja->pack_start(texto, Gtk::PACK_SHRINK);
  }
  for (const AcuseDePersona& p : personas) caja->pack_start(persona(p, hora), Gtk::PACK_SHRINK);
  if (nota) caja->pack_start(etiqueta(*nota, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  return *caja;
}

}  // namespace

InfoMensajeSheet::InfoMensajeSheet(WorkspaceController& controller, std::string chatId, Json message)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      chatId_(std::move(chatId)),
      message_(std::move(message)) {
  set_name("info-mensaje");
  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabecera->set_border_width(8);
  cabecera->pack_start(icono("dialog-information-symbolic", 22, "zavilo-icono"), Gtk::PACK_SHRINK);
  Gtk::Label& titulo = etiqueta("Info del mensaje", {"zavilo-titulo"});
  titulo.set_line_wrap(false);
  cabecera->pack_start(titulo, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& cerrar = botonDeIcono("info-cerrar", "window-close-symbolic", "Cerrar");
  cerrar.set_size_request(44, 44);
  cerrar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this); });
  cabecera->pack_end(cerrar, Gtk::PACK_SHRINK);
  pack_start(*cabecera, Gtk::PACK_SHRINK);
  contenido_.set_margin_start(20);
  contenido_.set_margin_end(20);
  // The opener gives the sheet its size; the list scrolls inside it.
  Gtk::ScrolledWindow& desplazable = conDesplazamiento(contenido_);
  // Turns off what conDesplazamiento turns on; otherwise a long list of people would ask for its
  // full height.
  desplazable.set_propagate_natural_height(false);
  pack_start(desplazable, Gtk::PACK_EXPAND_WIDGET);
  // Listening starts before the first load, so a receipt that arrives while it runs starts a newer
  // one.
  escucha_ = controller_.ultimoAcuse.addListener([this] { alLlegarUnAcuse(); });
  spawn(cargar(false), "info del mensaje");
  show_all();
}

void InfoMensajeSheet::alLlegarUnAcuse() {
  // The event source belongs to the controller and isn't limited to this message, so events for
  // others are filtered out here.
  if (acuseLeConcierne(controller_.ultimoAcuse.value(), chatId_, json::text(message_, "id"))) {
    spawn(cargar(true), "info del mensaje en silencio");
  }
}

Task<> InfoMensajeSheet::cargar(bool enSilencio) {
  // This load's number. If a second load starts during the wait, contador_ becomes 2 and the first
  // one, holding 1, finds itself outdated.
  const int esta = ++contador_;
  // Taken before the wait, because the sheet may be destroyed before the answer comes.
  auto vivo = vida_.token();
  // A quiet load leaves the receipts on screen while it runs. When there are none yet it has
  // nothing to keep, so it shows the spinner or clears an error like a normal load.
  if (!(enSilencio && acuses_)) {
    cargando_ = true;
    error_ = false;
    dibujar();
  }
  std::optional<AcusesDeMensaje> leidos;
  try {
    // The conversion is inside the try as well, so an answer that makes it throw counts as a
    // failed load.
    leidos = AcusesDeMensaje::fromMap(co_await controller_.acusesDeMensaje(chatId_, json::text(message_, "id")));
  } catch (const std::exception&) {
  }
  // The order matters: `vivo` is a local and can be read at any time, while contador_ is a member
  // and may be read only if the sheet still exists. An outdated load leaves the flags to the newer
  // one.
  if (!vivo || esta != contador_) co_return;
  cargando_ = false;
  // A failure with receipts already loaded keeps them and shows no error; the error is for a sheet
  // that has nothing else to show.
  if (leidos) {
    acuses_ = std::move(leidos);
    error_ = false;
  } else if (!acuses_) {
    error_ = true;
  }
  dibujar();
}

void InfoMensajeSheet::dibujar() {
  // get_children returns a list of its own, so removing children inside the loop doesn't disturb
  // it.
  for (Gtk::Widget* hijo : contenido_.get_children()) {
    contenido_.remove(*hijo);
    // Destruction is put off because the retry button is one of these children and its own click
    // can lead here.
    destruirLuego(*hijo);
  }
  // The preview of the message.
  auto* vista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  vista->set_name("info-vista-previa");
  vista->set_border_width(12);
  vista->get_style_context()->add_class("zavilo-superficie");
  vista->get_style_context()->add_class("zavilo-borde");
  const ResumenDeMensaje resumen = resumenDeMensaje(message_);
  auto* linea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (resumen.icono) linea->pack_start(icono(*resumen.icono, 18, "zavilo-apagado"), Gtk::PACK_SHRINK);
  Gtk::Label& texto = etiqueta(resumen.texto, {"zavilo-tinta"});
  texto.set_lines(4);
  texto.set_ellipsize(Pango::ELLIPSIZE_END);
  linea->pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  vista->pack_start(*linea, Gtk::PACK_SHRINK);
  // Once receipts are loaded their sent time is used; until then, the creation time carried by the
  // message itself.
  const Instante enviado = acuses_ ? acuses_->sentAt : json::optionalInteger(message_, "createdAtMs");
  const std::string momento = momentoLabel(enviado);
  if (!momento.empty()) vista->pack_start(etiqueta("Enviado: " + momento, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  contenido_.pack_start(*vista, Gtk::PACK_SHRINK);

  Gtk::Widget* debajo = nullptr;
  // Receipts come first in the chain, so they stay visible during later loads and after a later
  // failure.
  if (acuses_) {
    debajo = &secciones();
  } else if (error_) {
    auto* bloque = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    bloque->set_name("info-error");
    bloque->pack_start(icono("network-offline-symbolic", 28, "zavilo-apagado"), Gtk::PACK_SHRINK);
    Gtk::Label& aviso =
        etiqueta("No se pudo cargar la info del mensaje. Revisá la conexión.", {"zavilo-apagado"});
    aviso.set_justify(Gtk::JUSTIFY_CENTER);
    aviso.set_halign(Gtk::ALIGN_CENTER);
    bloque->pack_start(aviso, Gtk::PACK_SHRINK);
    Gtk::Button& reintentar = boton("Reintentar", "info-reintentar", {"zavilo-lleno"});
    reintentar.set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
    reintentar.set_always_show_image(true);
    reintentar.set_size_request(64, 44);
    reintentar.set_halign(Gtk::ALIGN_CENTER);
    reintentar.signal_clicked().connect([this] { spawn(cargar(false), "info del mensaje"); });
    bloque->pack_start(reintentar, Gtk::PACK_SHRINK);
    debajo = bloque;
  } else if (cargando_) {
    auto* ruedita = Gtk::make_managed<Gtk::Spinner>();
    ruedita->set_name("info-cargando");
    ruedita->set_size_request(28, 28);
    ruedita->set_margin_top(24);
    ruedita->set_margin_bottom(24);
    ruedita->get_accessible()->set_name("Cargando la info del mensaje");
    ruedita->start();
    debajo = ruedita;
  }
  if (debajo) {
    debajo->set_margin_top(16);
    contenido_.pack_start(*debajo, Gtk::PACK_SHRINK);
  }
  contenido_.show_all();
}

// Needs acuses_ to be set, which dibujar checks before the call. With no recipients at all a
// single sentence replaces the sections.
Gtk::Widget& InfoMensajeSheet::secciones() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  if (acuses_->recipients.empty()) {
    Gtk::Label& solo = etiqueta("Este mensaje no tiene destinatarios: en este chat estás solo vos.", {"zavilo-apagado"});
    solo.set_name("info-sin-destinatarios");
    caja->pack_start(solo, Gtk::PACK_SHRINK);
    return *caja;
  }
  // Kept because it is used twice: for its own section and to choose the text of an empty
  // delivered section, which depends on whether somebody has read the message.
  const auto leidos = acuses_->leidos();
  caja->pack_start(seccion("Leído por", "object-select-symbolic", "zavilo-icono", leidos, Hora::leido,
                           "Todavía nadie lo leyó.", "info-leido"),
                   Gtk::PACK_SHRINK);
  caja->pack_start(seccion("Entregado a", "object-select-symbolic", "zavilo-apagado", acuses_->entregados(),
                           Hora::entregado, textoSinEntregados(!leidos.empty()), "info-entregado"),
                   Gtk::PACK_SHRINK);
  caja->pack_start(seccion("Pendiente", "alarm-symbolic", "zavilo-apagado", acuses_->pendientes(), Hora::ninguna,
                           "No queda nadie pendiente.", "info-pendiente"),
                   Gtk::PACK_SHRINK);
  const auto sinDatos = acuses_->sinDatos();
  // This section appears only when it has people, so it can pass an empty `vacio` text; the other
  // three are shown even when empty.
  if (!sinDatos.empty()) {
    caja->pack_start(seccion("Sin datos", "dialog-question-symbolic", "zavilo-apagado", sinDatos, Hora::ninguna, "",
                             "info-sin-datos",
                             "No hay registro para estas personas: el mensaje es anterior al registro por persona, "
                             "se sumaron después al chat o son agentes, que no avisan cuando leen."),
                     Gtk::PACK_SHRINK);
  }
  return *caja;
}

Task<> mostrarInfoDeMensaje(Gtk::Widget& contexto, WorkspaceController& controller, Json message) {
  // Checked before the sheet is built, so that no load starts for a sheet that can't be opened.
  if (!Navegador::de(contexto)) co_return;
  // The sheet gets the chat that is active now and keeps its own copy of the id; switching chats
  // later doesn't change which message it asks about.
  auto& hoja = *Gtk::make_managed<InfoMensajeSheet>(controller, controller.activeChatId, std::move(message));
  co_await mostrarHojaDeDetalle(contexto, hoja);
}

}  // namespace zavilo
