/*
 * A button that shows a capped status name beside an avatar. The constructor builds the row and
 * calls mostrar with empty data, which creates the avatar; later calls update that same avatar in
 * place. mostrar compares the new data with mostrado_ first and leaves the widgets alone when they
 * are equal.
 */
#include "features/workspace/presentation/widgets/sidebar/boton_mi_estado.h"

#include <algorithm>

#include "core/widgets/pintura.h"

namespace zavilo {
namespace {

constexpr const char* kCss = R"css(
button.zavilo-mi-estado { background-image: none; background-color: transparent; border: none; box-shadow: none;
                          border-radius: 24px; min-width: 48px; min-height: 48px; padding: 0 4px 0 10px; }
button.zavilo-mi-estado:hover { background-color: alpha(@ink, 0.06); }
button.zavilo-mi-estado label { font-size: 13px; font-weight: 600; color: @ink; }
)css";

// A label that never asks for more than `ancho` pixels, and ellipsizes past them.
class EtiquetaAcotada : public Gtk::Label {
 public:
  explicit EtiquetaAcotada(int ancho) : ancho_(ancho) {}

 protected:
  // The natural width is capped first, then the minimum is lowered to it, because GTK needs a
  // minimum no larger than the natural width. With ancho_ at 96, a label asking for 100 and 140
  // ends with 96 and 96.
  void get_preferred_width_vfunc(int& minimo, int& natural) const override {
    Gtk::Label::get_preferred_width_vfunc(minimo, natural);
    natural = std::min(natural, ancho_);
    minimo = std::min(minimo, natural);
  }

 private:
  int ancho_;
};

// A field of OpcionesDeAvatar that is not compared here can change without mostrar redrawing the
// avatar.
bool mismoAvatar(const OpcionesDeAvatar& a, const OpcionesDeAvatar& b) {
  return a.imageUrl == b.imageUrl && a.letter == b.letter && a.icon == b.icon && a.radius == b.radius &&
         a.statusColor == b.statusColor && a.backgroundColor == b.backgroundColor &&
         a.foregroundColor == b.foregroundColor;
}

}  // namespace

bool DatosDeMiEstado::operator==(const DatosDeMiEstado& otro) const {
  return estado == otro.estado && mismoAvatar(avatar, otro.avatar);
}

void BotonMiEstado::instalarEstilo() { instalarCss(kCss); }

BotonMiEstado::BotonMiEstado(std::function<void()> alTocar) {
  instalarEstilo();
  set_name("mi-estado-cabecera");
  set_relief(Gtk::RELIEF_NONE);
  set_valign(Gtk::ALIGN_CENTER);
  get_style_context()->add_class("zavilo-mi-estado");
  set_tooltip_text("Cambiar mi estado");
  get_accessible()->set_name("Mi estado");
  auto* estado = Gtk::make_managed<EtiquetaAcotada>(kAnchoDelEstado);
  estado->set_name("mi-estado-nombre");
  estado->set_ellipsize(Pango::ELLIPSIZE_END);
  estado->set_single_line_mode(true);
  // Keeps a parent's show_all from revealing the label when there is no status; only mostrar
  // decides its visibility.
  estado->set_no_show_all(true);
  fila_.pack_start(*estado, Gtk::PACK_SHRINK);
  estado_ = estado;
  add(fila_);
  signal_clicked().connect([alTocar = std::move(alTocar)] {
    if (alTocar) alTocar();
  });
  // mostrado_ is still empty and so differs even from default data, which lets this first call
  // through.
  mostrar({});
  fila_.show();
}

void BotonMiEstado::mostrar(const DatosDeMiEstado& datos) {
  if (mostrado_ == datos) return;
  mostrado_ = datos;
  estado_->set_text(datos.estado.value_or(""));
  estado_->set_visible(datos.estado.has_value());
  if (avatar_) {
    avatar_->actualizar(datos.avatar);
    return;
  }
  avatar_ = Gtk::make_managed<UserAvatar>(datos.avatar);
  avatar_->set_valign(Gtk::ALIGN_CENTER);
  fila_.pack_start(*avatar_, Gtk::PACK_SHRINK);
  avatar_->show();
}

}  // namespace zavilo
