#include "features/agentes/presentation/widgets/forma_del_link.h"

#include <gtkmm/box.h>

#include "core/widgets/boton_de_icono.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/auth/presentation/codigo_qr.h"

namespace zavilo {

FormaDelLink::FormaDelLink(std::string claimUrl, int ladoQr, const std::string& prefijo, Clock& reloj,
                           std::function<void()> alCopiar)
    : claimUrl_(std::move(claimUrl)), reloj_(reloj), alCopiar_(std::move(alCopiar)) {
  agentes::usarEstilos();
  auto* texto = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  texto->pack_start(agentes::cajaMonoespaciada(claimUrl_, prefijo + "-url", true), Gtk::PACK_EXPAND_WIDGET);
  copiar_ = &botonDeIcono(prefijo + "-copiar", "edit-copy-symbolic", "Copiar");
  copiar_->set_size_request(44, 44);
  copiar_->signal_clicked().connect([this] { copiar(); });
  texto->pack_start(*copiar_, Gtk::PACK_SHRINK);
  add(*texto, "texto");
  // The code paints its whole square white, so 12 px more on each side are
  // the white card around it, scannable under any theme.
  auto* qr = Gtk::make_managed<CodigoQr>(claimUrl_, ladoQr + 2 * 12);
  qr->set_name(prefijo + "-qr");
  qr->get_accessible()->set_name("Código QR del link de acceso");
  qr->set_halign(Gtk::ALIGN_CENTER);
  add(*qr, "qr");
  set_homogeneous(false);
  set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  show_all();
  set_visible_child("texto");
}

void FormaDelLink::alternar() { set_visible_child(enQr() ? "texto" : "qr"); }

void FormaDelLink::copiar() {
  if (claimUrl_.empty() || !agentes::copiar(claimUrl_)) return;
  // A second copy inside the 2 s keeps the first one's end.
  if (!copiado_.isActive()) {
    ponerIcono(*copiar_, "object-select-symbolic");
    copiado_ = reloj_.startTimer(Millis(2000), [this] { ponerIcono(*copiar_, "edit-copy-symbolic"); });
  }
  if (alCopiar_) alCopiar_();
}

}  // namespace zavilo
