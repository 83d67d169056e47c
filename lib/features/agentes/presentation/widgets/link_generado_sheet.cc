/*
 * Shows a newly created claim link in a bottom sheet, with a button that switches between its text
 * and its QR code. showGeneratedLinkSheet builds the sheet and opens it; the sheet leaves the
 * link's two forms to forma_ and only keeps the button's label in step with them.
 */
#include "features/agentes/presentation/widgets/link_generado_sheet.h"

#include <gtkmm/button.h>

#include "core/widgets/adaptativo.h"
#include "features/workspace/presentation/personas/reglas_de_personas.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

// linkGenerado is read once in the initializer list, because forma_ needs the address before the
// body runs, and again for the explanation.
HojaDeLinkGenerado::HojaDeLinkGenerado(const Json& link, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), forma_(personas::linkGenerado(link).claimUrl, 190, "link-generado", reloj) {
  const personas::LinkGenerado generado = personas::linkGenerado(link);
  set_name("hoja-link-generado");
  selectores::usarEstilos();
  set_margin_bottom(16);
  set_margin_start(16);
  set_margin_end(16);
  pack_start(selectores::asaDeHoja(), Gtk::PACK_SHRINK);
  Gtk::Label& titulo = etiqueta("Link de acceso", {"zavilo-titulo", "zavilo-negrita"});
  titulo.set_xalign(0.5);
  pack_start(titulo, Gtk::PACK_SHRINK);
  Gtk::Label& explicacion = etiqueta(generado.explicacion, {"zavilo-descripcion"});
  explicacion.set_name("link-generado-explicacion");
  explicacion.set_xalign(0.5);
  explicacion.set_justify(Gtk::JUSTIFY_CENTER);
  pack_start(explicacion, Gtk::PACK_SHRINK);
  pack_start(forma_, Gtk::PACK_SHRINK);

  auto* linea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  linea->set_halign(Gtk::ALIGN_CENTER);
  linea->pack_start(etiqueta("Vence en 24 h · un solo uso", {"zavilo-descripcion"}), Gtk::PACK_SHRINK);
  auto* alternar = Gtk::make_managed<Gtk::Button>();
  alternar->set_name("link-generado-alternar");
  alternar->get_style_context()->add_class("zavilo-texto");
  alternar_ = &etiqueta("", {"zavilo-acento"});
  alternar->add(*alternar_);
  // The form is switched first, since the label is worked out from the form now showing.
  alternar->signal_clicked().connect([this] {
    forma_.alternar();
    ponerTextoDeAlternar();
  });
  linea->pack_start(*alternar, Gtk::PACK_SHRINK);
  pack_start(*linea, Gtk::PACK_SHRINK);
  show_all();
  // Comes after show_all because a Gtk::Stack has a visible child to ask about only once its
  // children are shown.
  ponerTextoDeAlternar();
}

// The label names the form a tap leads to: \"Ver link\" while the QR shows, \"Ver QR\" otherwise.
void HojaDeLinkGenerado::ponerTextoDeAlternar() {
  const std::string texto = forma_.enQr() ? "Ver link" : "Ver QR";
  alternar_->set_markup("<b>" + texto + "</b>");
  // The accessible name belongs to the button, which is the label's parent.
  if (Gtk::Widget* boton = alternar_->get_parent()) boton->get_accessible()->set_name(texto);
}

Task<> showGeneratedLinkSheet(Gtk::Widget& contexto, const Json& link) {
  Navegador* navegador = Navegador::de(contexto);
  // Without a navigator nothing is built and the task ends at once.
  if (!navegador) co_return;
  auto& hoja = *Gtk::make_managed<HojaDeLinkGenerado>(link);
  co_await navegador->abrir(Capa::hoja, hojaInferior(hoja), opcionesDeHoja());
}

}  // namespace zavilo
