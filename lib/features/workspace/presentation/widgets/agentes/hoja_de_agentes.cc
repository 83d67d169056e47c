/*
 * Builds the sheet for starting a chat: a list of agents loaded from the controller and, below it,
 * a fixed row for external access. The sheet appears at once with a spinner, and the load it
 * starts itself later swaps the spinner for the agents' rows or a text saying there are none. A
 * pressed row closes the sheet with an `EleccionDeAgentes`, which holds the agent's data or, for
 * external access, nothing. `mostrarHojaDeAgentes` opens the sheet and hands that choice to its
 * caller.
 */
#include "features/workspace/presentation/widgets/agentes/hoja_de_agentes.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

HojaDeAgentes::HojaDeAgentes(WorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), controller_(controller) {
  set_name("hoja-de-agentes");
  selectores::usarEstilos();
  set_margin_bottom(16);
  pack_start(selectores::asaDeHoja(), Gtk::PACK_SHRINK);
  Gtk::Label& titulo = etiqueta("Charlar con…", {"zavilo-titulo", "zavilo-negrita"});
  titulo.set_name("agentes-titulo");
  titulo.set_margin_start(16);
  pack_start(titulo, Gtk::PACK_SHRINK);
  agentes_.set_name("agentes-lista");
  auto* ruedita = Gtk::make_managed<Gtk::Spinner>();
  ruedita->set_name("agentes-cargando");
  ruedita->set_size_request(22, 22);
  ruedita->set_halign(Gtk::ALIGN_CENTER);
  ruedita->set_margin_top(12);
  ruedita->set_margin_bottom(12);
  ruedita->start();
  agentes_.pack_start(*ruedita, Gtk::PACK_SHRINK);
  pack_start(agentes_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  pack_start(filaDeAccesoExterno(), Gtk::PACK_SHRINK);
  show_all();
  // Started last, with the list already packed, so even an answer that came without a wait would
  // find the spinner in place to be replaced.
  spawn(cargar(), "[agentes] ");
}

HojaDeAgentes::~HojaDeAgentes() { *vivo_ = false; }

Task<> HojaDeAgentes::cargar() {
  // Taken before the wait, because the sheet may be closed and destroyed while the controller
  // answers. A strong copy here would keep the flag alive and the check below would never see the
  // end.
  std::weak_ptr<bool> vivo = vivo_;
  // The controller answers an empty list without a server and on any failure.
  const std::vector<Json> agentes = co_await controller_.fetchAvailableAgents();
  // No member may be touched between the wait and this check.
  if (vivo.expired()) co_return;
  mostrarAgentes(agentes);
}

void HojaDeAgentes::mostrarAgentes(const std::vector<Json>& agentes) {
  // `get_children` returns its own vector, so removing while walking it is sound. The first call
  // takes the spinner out here.
  for (Gtk::Widget* hijo : agentes_.get_children()) agentes_.remove(*hijo);
  if (agentes.empty()) {
    Gtk::Label& vacio = etiqueta("No tenés agentes habilitados todavía.", {"zavilo-descripcion"});
    vacio.set_name("agentes-vacio");
    vacio.set_margin_start(16);
    vacio.set_margin_top(8);
    vacio.set_margin_bottom(8);
    agentes_.pack_start(vacio, Gtk::PACK_SHRINK);
  }
  for (const Json& agente : agentes) agentes_.pack_start(filaDeAgente(personas::filaDeAgente(agente)), Gtk::PACK_SHRINK);
  // The constructor's `show_all` ran before these widgets existed, so they need their own.
  agentes_.show_all();
}

Gtk::Widget& HojaDeAgentes::filaDeAgente(const personas::FilaDeAgente& fila) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("agente-" + fila.id);
  boton->get_style_context()->add_class("zavilo-plano");
  boton->get_accessible()->set_name(fila.nombreDelChat + ", agente");
  auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  contenido->set_margin_start(8);
  OpcionesDeAvatar avatar;
  // 40 px across, like the icon of the external access row: in both, the texts start at 8 + 40 +
  // 12 = 60 px.
  avatar.radius = 20;
  avatar.imageUrl = ApiConfig::mediaUrl(fila.avatarUrl);
  contenido->pack_start(*Gtk::make_managed<UserAvatar>(UserAvatar::fromName(fila.letraDe, avatar)), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label& nombre = etiqueta(fila.nombre, {"zavilo-tinta"});
  nombre.set_name("agente-nombre");
  textos->pack_start(nombre, Gtk::PACK_SHRINK);
  // Left empty because the markup below sets the text; its size comes from 11 × 72 / 96 = 8.25
  // points, times 1024 = 8448.
  Gtk::Label& agente = etiqueta("", {"zavilo-acento"});
  // 11 px at 96 dpi, in 1024ths of a point.
  agente.set_markup("<span size=\"8448\" weight=\"bold\">Agente</span>");
  textos->pack_start(agente, Gtk::PACK_SHRINK);
  contenido->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  boton->add(*contenido);
  // `fila` is captured by copy: the reference points to a temporary of the loop in
  // `mostrarAgentes`, gone long before a click.
  boton->signal_clicked().connect([boton, fila] { cerrarSiSigueAbierta(*boton, EleccionDeAgentes{fila}); });
  return *boton;
}

Gtk::Widget& HojaDeAgentes::filaDeAccesoExterno() {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("agentes-acceso-externo");
  boton->get_style_context()->add_class("zavilo-plano");
  boton->get_accessible()->set_name("Iniciar chat con un acceso externo");
  auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  contenido->set_margin_start(8);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("insert-link-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  icono->set_size_request(40, 40);
  // The accent tint at 15 % behind the icon, with curved corners.
  icono->get_style_context()->add_class("zavilo-circulo-de-icono");
  icono->get_style_context()->add_class("zavilo-acento");
  contenido->pack_start(*icono, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->pack_start(etiqueta("Iniciar chat con un acceso externo", {"zavilo-tinta"}), Gtk::PACK_SHRINK);
  textos->pack_start(etiqueta("Generá el link; el chat se abre cuando la otra persona entra", {"zavilo-descripcion"}),
                     Gtk::PACK_SHRINK);
  contenido->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  boton->add(*contenido);
  // An empty choice still counts as a choice, unlike the `nullopt` returned when there is no
  // navigator.
  boton->signal_clicked().connect([boton] { cerrarSiSigueAbierta(*boton, EleccionDeAgentes{}); });
  return *boton;
}

Task<std::optional<EleccionDeAgentes>> mostrarHojaDeAgentes(Gtk::Widget& contexto, WorkspaceController& controller) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  // Made only after the navigator is found; otherwise a sheet without a parent would be left
  // behind with its load running.
  auto& hoja = *Gtk::make_managed<HojaDeAgentes>(controller);
  co_return co_await navegador->abrir<EleccionDeAgentes>(Capa::hoja, hojaInferior(hoja), opcionesDeHoja());
}

}  // namespace zavilo
