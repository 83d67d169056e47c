#include "features/workspace/presentation/widgets/agentes/link_de_acceso.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/frame.h>

#include "core/desktop/portapapeles.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/debug_log.h"
#include "core/widgets/adaptativo.h"
#include "features/auth/presentation/codigo_qr.h"
#include "features/workspace/presentation/personas/reglas_de_personas.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

Task<std::optional<std::string>> pedirNombreDeAcceso(Gtk::Widget& contexto) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo(
      "dialogo-link-de-acceso", "Crear link de acceso",
      "Genera un link para conectar algo de afuera (un agente, un script, otra compu). El chat se abre recién cuando "
      "alguien usa el link.");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("link-de-acceso-nombre");
  campo->set_placeholder_text("Nombre del chat (ej: Mi Claude)");
  campo->get_accessible()->set_name("Nombre del chat");
  campo->set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  // Above the buttons.
  dialogo.tarjeta->reorder_child(*campo, 2);
  Gtk::Button& cancelar = boton("Cancelar", "link-de-acceso-cancelar", {"zavilo-texto", "zavilo-apagado"});
  Gtk::Button& generar = boton("Generar link", "link-de-acceso-generar", {"zavilo-texto", "zavilo-acento", "zavilo-negrita"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  generar.signal_clicked().connect([&generar, campo] { cerrarSiSigueAbierta(generar, campo->get_text().raw()); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(generar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  auto respuesta = navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
  campo->grab_focus();
  co_return co_await std::move(respuesta);
}

HojaDeLinkGenerado::HojaDeLinkGenerado(const Json& link, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), reloj_(reloj) {
  const personas::LinkGenerado generado = personas::linkGenerado(link);
  claimUrl_ = generado.claimUrl;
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

  // The text form: the link in a framed monospace box, cut with an ellipsis, and its copy button.
  auto* texto = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* marco = Gtk::make_managed<Gtk::Frame>();
  Gtk::Label& url = etiqueta(claimUrl_, {"zavilo-tinta"});
  url.set_name("link-generado-url");
  url.set_line_wrap(false);
  url.set_ellipsize(Pango::ELLIPSIZE_END);
  url.set_selectable(true);
  url.set_margin_start(8);
  url.set_margin_end(8);
  Pango::AttrList monoespaciada;
  Pango::Attribute familia = Pango::Attribute::create_attr_family("monospace");
  monoespaciada.insert(familia);
  url.set_attributes(monoespaciada);
  marco->add(url);
  texto->pack_start(*marco, Gtk::PACK_EXPAND_WIDGET);
  copiar_ = &botonDeIcono("link-generado-copiar", "edit-copy-symbolic", "Copiar");
  copiar_->set_size_request(44, 44);
  copiar_->signal_clicked().connect([this] { copiar(); });
  texto->pack_start(*copiar_, Gtk::PACK_SHRINK);
  formas_.add(*texto, "texto");

  // The QR form: the code paints its whole square white, so 12 px more on
  // each side are the white card around it, scannable under any theme.
  auto* qr = Gtk::make_managed<CodigoQr>(claimUrl_, 190 + 2 * 12);
  qr->set_name("link-generado-qr");
  qr->get_accessible()->set_name("Código QR del link de acceso");
  qr->set_halign(Gtk::ALIGN_CENTER);
  formas_.add(*qr, "qr");
  formas_.set_homogeneous(false);
  pack_start(formas_, Gtk::PACK_SHRINK);

  auto* linea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  linea->set_halign(Gtk::ALIGN_CENTER);
  linea->pack_start(etiqueta("Vence en 24 h · un solo uso", {"zavilo-descripcion"}), Gtk::PACK_SHRINK);
  auto* alternar = Gtk::make_managed<Gtk::Button>();
  alternar->set_name("link-generado-alternar");
  alternar->get_style_context()->add_class("zavilo-texto");
  alternar_ = &etiqueta("", {"zavilo-acento"});
  alternar->add(*alternar_);
  alternar->signal_clicked().connect([this] { alternarQr(); });
  linea->pack_start(*alternar, Gtk::PACK_SHRINK);
  pack_start(*linea, Gtk::PACK_SHRINK);
  show_all();
  formas_.set_visible_child("texto");
  ponerTextoDeAlternar("Ver QR");
}

void HojaDeLinkGenerado::ponerTextoDeAlternar(const std::string& texto) {
  alternar_->set_markup("<b>" + texto + "</b>");
  if (Gtk::Widget* boton = alternar_->get_parent()) boton->get_accessible()->set_name(texto);
}

void HojaDeLinkGenerado::copiar() {
  try {
    portapapeles().setText(claimUrl_);
  } catch (const std::exception& error) {
    debugLog("[acceso] ", std::string("no se pudo copiar el link: ") + error.what());
    return;
  }
  // A second copy inside the 2 s keeps the first one's end.
  if (copiado_.isActive()) return;
  copiar_->set_image_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
  copiado_ = reloj_.startTimer(Millis(2000), [this] {
    copiar_->set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_BUTTON);
  });
}

void HojaDeLinkGenerado::alternarQr() {
  const bool aQr = formas_.get_visible_child_name() == "texto";
  formas_.set_visible_child(aQr ? "qr" : "texto");
  ponerTextoDeAlternar(aQr ? "Ver link" : "Ver QR");
}

Task<> showGeneratedLinkSheet(Gtk::Widget& contexto, const Json& link) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  auto& hoja = *Gtk::make_managed<HojaDeLinkGenerado>(link);
  co_await navegador->abrir(Capa::hoja, hojaInferior(hoja), opcionesDeHoja());
}

}  // namespace zavilo
