#include "core/widgets/avatar_svg.h"

#include "core/carga/biblioteca_diferida.h"
#include "core/widgets/avatar_svg_impl.h"

namespace zavilo {

AvatarSvg::AvatarSvg(std::string url, double lado, AlmacenDeImagenes& almacen)
    : CargaDiferida(
          bibAvatarSvg(), [url, lado, &almacen]() -> Gtk::Widget& { return construirAvatarSvg(url, lado, almacen); },
          []() -> Gtk::Widget& {
            // Nothing while the part loads: only the filled circle shows.
            auto* vacio = Gtk::make_managed<Gtk::Box>();
            vacio->set_size_request(0, 0);
            return *vacio;
          }) {
  set_name("avatar-svg-diferido");
}

}  // namespace zavilo
