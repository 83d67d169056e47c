/*
 * Builds a vertical box with one row per active agent link and runs the removal a row's button
 * starts. The constructor filters the links and creates the header and rows once; nothing redraws
 * them later, so a changed list needs a new widget. A click spawns sacarDelGrupo, which asks for
 * confirmation, calls the callback the owner supplied and reports the outcome in a toast. The row
 * itself stays after a removal, so taking it off the screen is up to the owner.
 */
#include "features/agentes/presentation/widgets/agentes_del_grupo.h"

#include <gtkmm/overlay.h>

#include "core/widgets/adaptativo.h"
#include "features/agentes/domain/reglas_de_accesos.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"

namespace zavilo {
namespace {

// The link and the callback come by value because the coroutine goes on after the click handler
// returns. The row is only a reference, hence the mounted check once the question is answered.
Task<> sacarDelGrupo(Gtk::Widget& fila, Json link, AgentesDelGrupo::Sacar sacar) {
  const std::string rotulo = agentes::rotuloDeAgente(link);
  Montaje vista(fila);
  const bool si = co_await confirmarAdaptativo(fila, "¿Sacar a «" + rotulo + "» del grupo?",
                                               agentes::textoDeSacarAgente(link), "Sacar del grupo", true,
                                               "confirmar-sacar-agente");
  if (!si || !vista.montado()) co_return;
  // The link is given away here; the toast can still name the agent because rotulo was worked out
  // before the question.
  const bool salio = co_await sacar(std::move(link));
  agentes::avisar(vista.toaster(), salio ? "«" + rotulo + "» salió del grupo" : "No se pudo sacar al agente");
}

}  // namespace

std::vector<Json> AgentesDelGrupo::activos(const std::vector<Json>& links) { return agentes::agentesActivos(links); }

AgentesDelGrupo::AgentesDelGrupo(const std::vector<Json>& links, Sacar sacar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), sacar_(std::move(sacar)) {
  agentes::usarEstilos();
  const std::vector<Json> activos = AgentesDelGrupo::activos(links);
  if (activos.empty()) {
    // Without this, a show_all on the parent would bring the empty box back as a gap.
    set_no_show_all(true);
    hide();
    return;
  }
  set_name("agentes-del-grupo");
  pack_start(agentes::texto(agentes::encabezadoDeAgentes(activos.size()), {"agentes-seccion"}), Gtk::PACK_SHRINK);
  for (const Json& link : activos) pack_start(fila(link), Gtk::PACK_SHRINK);
  show_all();
}

Gtk::Widget& AgentesDelGrupo::fila(const Json& link) {
  const std::string id = json::text(link, "id");
  const bool asistente = agentes::esAsistente(link);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  fila->set_name("agente-" + id);
  auto* insignia = Gtk::make_managed<Gtk::Overlay>();
  Gtk::Widget& robot = agentes::icono("applications-science-symbolic", "agentes-acento", 18);
  auto* redondo = Gtk::make_managed<Gtk::Box>();
  redondo->set_size_request(32, 32);
  redondo->get_style_context()->add_class("agentes-redondo");
  redondo->set_center_widget(robot);
  insignia->add(*redondo);
  // Only external agents carry the connection dot; an assistant's badge is the plain icon.
  if (!asistente) {
    const bool enLinea = agentes::enLinea(link);
    Gtk::Widget& punto = agentes::icono("media-record-symbolic", enLinea ? "agentes-exito" : "agentes-apagado", 10);
    punto.set_halign(Gtk::ALIGN_END);
    punto.set_valign(Gtk::ALIGN_END);
    insignia->add_overlay(punto);
  }
  fila->pack_start(*insignia, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* primera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  Gtk::Label& nombre = agentes::texto(agentes::rotuloDeAgente(link), {"zavilo-negrita"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  primera->pack_start(nombre, Gtk::PACK_SHRINK);
  primera->pack_start(agentes::texto(asistente ? "ASISTENTE" : "EXTERNO", {"agentes-etiqueta"}), Gtk::PACK_SHRINK);
  textos->pack_start(*primera, Gtk::PACK_SHRINK);
  Gtk::Label& subtitulo = agentes::texto(agentes::subtituloDeAgente(link), {"zavilo-apagado"});
  subtitulo.set_line_wrap(false);
  subtitulo.set_ellipsize(Pango::ELLIPSIZE_END);
  textos->pack_start(subtitulo, Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  const Json* puede = json::find(link, "puedoSacar");
  // The button needs the field to be present, a boolean and true. The type check comes before get,
  // which throws on another type, so a missing or mistyped field just hides the button.
  if (puede && puede->is_boolean() && puede->get<bool>()) {
    Gtk::Button& sacar = boton("Sacar", "sacar-agente-" + id, {"zavilo-texto", "agentes-error"});
    sacar.get_accessible()->set_name("Sacar " + agentes::rotuloDeAgente(link));
    // The link and callback are copied into the handler, so a click doesn't depend on the vector
    // the constructor was given.
    sacar.signal_clicked().connect(
        [fila, link, s = sacar_] { spawn(sacarDelGrupo(*fila, link, s), "[agentes] "); });
    fila->pack_end(sacar, Gtk::PACK_SHRINK);
  }
  return *fila;
}

}  // namespace zavilo
