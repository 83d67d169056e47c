/*
 * Shows the external accesses of a chat and lets the user create and revoke them. Two members
 * choose the view: with generando_ off it is the list, with it on and creado_ empty the name form,
 * and with both set the new link. Handlers change those members and then call dibujar, which
 * rebuilds the body. The list is read from the controller at each drawing and never stored here,
 * so a revocation reaches the screen through the controller's notification.
 */
#include "features/agentes/presentation/widgets/external_access_sheet.h"

#include <glibmm/markup.h>
#include <gtkmm/separator.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/agentes/domain/reglas_de_accesos.h"
#include "features/agentes/presentation/widgets/forma_del_link.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {

// The title and the explanation are packed once; only cuerpo_ is rebuilt later. The name field is
// set up here because it is a member reused by each form, and connecting its Enter key in
// generarAcceso would add one more handler per redraw.
ExternalAccessSheet::ExternalAccessSheet(WorkspaceController& controller, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), controller_(controller), reloj_(reloj) {
  agentes::usarEstilos();
  set_name("accesos-externos");
  set_border_width(16);
  set_size_request(420, -1);
  auto* titulo = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  titulo->pack_start(agentes::icono("insert-link-symbolic", "agentes-acento"), Gtk::PACK_SHRINK);
  titulo->pack_start(agentes::texto("Accesos externos", {"zavilo-titulo"}), Gtk::PACK_EXPAND_WIDGET);
  pack_start(*titulo, Gtk::PACK_SHRINK);
  pack_start(agentes::texto("Conectá un asistente o una app externa a este chat. Cada acceso vale para este chat "
                            "solamente y podés revocarlo cuando quieras.",
                            {"zavilo-apagado"}),
             Gtk::PACK_SHRINK);
  nombre_.set_name("nombre-acceso");
  nombre_.set_placeholder_text("¿Cómo se va a llamar este acceso?");
  nombre_.get_accessible()->set_name("¿Cómo se va a llamar este acceso?");
  nombre_.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  nombre_.signal_activate().connect([this] { spawn(generar(), "[enlaces] "); });
  pack_start(cuerpo_, Gtk::PACK_SHRINK);
  // Notifications are ignored while the form or the new link is on screen, as a redraw would
  // disturb the typing or turn the QR back into text. Nothing is lost, since leaving those views
  // calls dibujar, which reads the links afresh.
  escucha_ = controller_.addListener([this] {
    if (!generando_) dibujar();
  });
  dibujar();
}

void ExternalAccessSheet::dibujar() {
  // The name field outlives the views it sits in.
  if (Gtk::Container* padre = nombre_.get_parent()) padre->remove(nombre_);
  vaciar(cuerpo_);
  if (!generando_) {
    cuerpo_.pack_start(lista(), Gtk::PACK_SHRINK);
  } else {
    cuerpo_.pack_start(creado_ ? accesoCreado() : generarAcceso(), Gtk::PACK_SHRINK);
  }
  cuerpo_.show_all();
}

// Builds the list from the links that accesosExternos lets through, with the button for a new one
// below it in any case, even when the list is empty.
Gtk::Widget& ExternalAccessSheet::lista() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  const std::vector<Json> externos = agentes::accesosExternos(controller_.chatLinks);
  if (externos.empty()) {
    Gtk::Label& nada = agentes::texto("Este chat todavía no tiene accesos externos.", {"zavilo-apagado"});
    nada.set_name("sin-accesos");
    nada.set_halign(Gtk::ALIGN_CENTER);
    caja->pack_start(nada, Gtk::PACK_SHRINK);
  }
  for (std::size_t i = 0; i < externos.size(); ++i) {
    // Separators go between rows only: three accesses get two, and a single one gets none.
    if (i > 0) caja->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    caja->pack_start(tile(externos[i]), Gtk::PACK_SHRINK);
  }
  Gtk::Button& generar = boton("Generar acceso externo", "generar-acceso-externo", {"zavilo-lleno"});
  generar.set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  generar.set_always_show_image(true);
  // Clearing creado_ before the redraw is what makes dibujar show the form and not an earlier
  // link. The focus comes last because the field has no parent until dibujar has packed it.
  generar.signal_clicked().connect([this] {
    generando_ = true;
    creado_.reset();
    nombre_.set_text("");
    dibujar();
    nombre_.grab_focus();
  });
  caja->pack_start(generar, Gtk::PACK_SHRINK);
  return *caja;
}

// One row per link. A closed access stays listed, struck through and without its revoke button.
Gtk::Widget& ExternalAccessSheet::tile(const Json& link) {
  const std::string id = json::text(link, "id");
  const bool cerrado = agentes::accesoCerrado(link);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila->set_name("acceso-" + id);
  // Being closed wins over being online, so a closed access is never drawn in the accent colour.
  const char* color = cerrado ? "agentes-apagado" : (agentes::enLinea(link) ? "agentes-acento" : "agentes-apagado");
  fila->pack_start(agentes::icono("media-record-symbolic", color, 10), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  const std::string titulo = agentes::tituloDeAcceso(link);
  Gtk::Label& nombre = agentes::texto(titulo, {cerrado ? "zavilo-apagado" : "zavilo-negrita"});
  // The title is text typed by a user and set_markup parses its input, so an ampersand or an angle
  // bracket in it has to be escaped first.
  if (cerrado) nombre.set_markup("<s>" + Glib::Markup::escape_text(titulo) + "</s>");
  textos->pack_start(nombre, Gtk::PACK_SHRINK);
  Gtk::Label& estado = agentes::texto(agentes::estadoDeAcceso(link), {"zavilo-apagado"});
  estado.set_name("estado-acceso-" + id);
  textos->pack_start(estado, Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  if (!cerrado) {
    Gtk::Button& revocar = botonDeIcono("revocar-acceso-" + id, "network-offline-symbolic", "Revocar acceso");
    revocar.get_style_context()->add_class("agentes-error");
    // The link is captured by value, since the vector it comes from is local to lista and is gone
    // by the time of a click. The local button hides the method of the same name, hence this->.
    revocar.signal_clicked().connect([this, link, &revocar] { spawn(this->revocar(link, &revocar), "[enlaces] "); });
    fila->pack_end(revocar, Gtk::PACK_SHRINK);
  }
  return *fila;
}

// Called again when ocupado_ changes, so the field and the button lock and unlock by being
// redrawn. The typed name survives because nombre_ is moved from form to form.
Gtk::Widget& ExternalAccessSheet::generarAcceso() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_name("generar-acceso");
  nombre_.set_sensitive(!ocupado_);
  caja->pack_start(nombre_, Gtk::PACK_SHRINK);
  caja->pack_start(agentes::texto("Ej: \"Claude de Ludrio\", \"Bot de reportes\"…", {"zavilo-apagado"}),
                   Gtk::PACK_SHRINK);
  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar-acceso", {"zavilo-texto"});
  // The text is left in the field; the list's button clears it when the form is next opened.
  cancelar.signal_clicked().connect([this] {
    generando_ = false;
    dibujar();
  });
  Gtk::Button& generar = boton("Generar acceso", "generar-acceso-boton", {"zavilo-lleno"});
  agentes::ponerOcupado(generar, "Generar acceso", ocupado_);
  generar.set_sensitive(!ocupado_);
  generar.signal_clicked().connect([this] { spawn(this->generar(), "[enlaces] "); });
  botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  botones->pack_start(generar, Gtk::PACK_SHRINK);
  caja->pack_start(*botones, Gtk::PACK_SHRINK);
  return *caja;
}

// Needs creado_ to hold a value, which dibujar checks before calling it.
Gtk::Widget& ExternalAccessSheet::accesoCreado() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_name("acceso-creado");
  Gtk::Label& label = agentes::texto(json::text(*creado_, "label"), {"zavilo-negrita"});
  label.set_halign(Gtk::ALIGN_CENTER);
  caja->pack_start(label, Gtk::PACK_SHRINK);
  // The 180 is the side asked for the code; FormaDelLink adds 12 px on each side, so the QR widget
  // is given 204. The prefix names its parts, as in acceso-creado-url and acceso-creado-qr.
  auto* forma = Gtk::make_managed<FormaDelLink>(json::text(*creado_, "claimUrl"), 180, "acceso-creado", reloj_,
                                                [this] {
                                                  if (auto toaster = Toaster::maybeOf(*this))
                                                    toaster->mostrar("Link copiado", {.icono = "edit-copy-symbolic"});
                                                });
  caja->pack_start(*forma, Gtk::PACK_SHRINK);
  caja->pack_start(agentes::texto("Vence en 24 h · un solo uso", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  Gtk::Button& alternar = boton("Ver QR", "alternar-qr", {"zavilo-texto"});
  // The label names the form the next click leads to, so it is set after the change. The link
  // starts as text, which is why the button begins as \"Ver QR\".
  alternar.signal_clicked().connect([forma, &alternar] {
    forma->alternar();
    alternar.set_label(forma->enQr() ? "Ver link" : "Ver QR");
  });
  Gtk::Button& listo = boton("Listo", "listo-acceso", {"zavilo-lleno"});
  listo.signal_clicked().connect([this] {
    generando_ = false;
    creado_.reset();
    dibujar();
  });
  botones->pack_start(alternar, Gtk::PACK_SHRINK);
  botones->pack_start(listo, Gtk::PACK_SHRINK);
  caja->pack_start(*botones, Gtk::PACK_SHRINK);
  return *caja;
}

// Reached from both the Enter key and the button. A name made only of spaces is trimmed to nothing
// and ignored without a message, and ocupado_ stops a second request while one is under way.
Task<> ExternalAccessSheet::generar() {
  const std::string nombre(trim(nombre_.get_text().raw()));
  if (nombre.empty() || ocupado_) co_return;
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  ocupado_ = true;
  dibujar();
  std::optional<Json> creado = co_await controller_.createChatAccessLink(nombre);
  if (!vivo) co_return;
  ocupado_ = false;
  // An empty answer leaves creado_ empty with generando_ still on, so the redraw shows the form
  // again, now unlocked for another try.
  creado_ = std::move(creado);
  dibujar();
  // The creation answers nothing on failure; the form stays with its name.
  if (!creado_) agentes::avisar(toaster, "No se pudo generar el acceso");
}

// The question opens over desde, or over the sheet when it is null. Success shows no message and
// redraws nothing here.
Task<> ExternalAccessSheet::revocar(Json link, Gtk::Widget* desde) {
  auto vivo = vida_.token();
  auto toaster = Toaster::maybeOf(*this);
  const bool si = co_await confirmarAdaptativo(desde ? *desde : static_cast<Gtk::Widget&>(*this), "Revocar acceso",
                                               agentes::textoDeRevocarAcceso(link), "Revocar", true,
                                               "confirmar-revocar-acceso");
  if (!si || !vivo) co_return;
  // From here on only locals are used, so vivo isn't checked again; any use of a member added
  // after this wait would need that check.
  const bool revocado = co_await controller_.revokeChatLink(json::text(link, "id"));
  if (!revocado) agentes::avisar(toaster, "No se pudo revocar el acceso");
}

Task<> showExternalAccessSheet(Gtk::Widget& contexto, WorkspaceController& controller) {
  // Spawned and not awaited, so the sheet opens at once with the links the controller already has
  // and is redrawn when it notifies.
  spawn(controller.loadChatLinks(), "[enlaces] ");
  co_await agentes::abrirHoja(contexto, *Gtk::make_managed<ExternalAccessSheet>(controller), 0.9);
}

}  // namespace zavilo
