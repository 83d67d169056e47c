#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"

namespace zavilo {
namespace {

constexpr const char* kEstilos = R"(
.tablero-tarjeta { background-color: @surfaceRaised; border-radius: 12px; }
.tablero-tarjeta-cuerpo { padding: 10px 12px; }
.tablero-pastilla { border: 1px solid @outline; border-radius: 999px; padding: 1px 8px; }
.tablero-semibold { font-weight: 600; }
.tablero-vencida, .tablero-vencida label { color: @error; font-weight: 600; }
.tablero-insignia-importante { background-color: alpha(@red, 0.16); color: @red; border-radius: 6px; padding: 1px 6px; }
.tablero-insignia-pregunta { background-color: alpha(@blue, 0.16); color: @blue; border-radius: 6px; padding: 1px 6px; }
.tablero-insignia-fotos { background-color: alpha(black, 0.55); color: white; border-radius: 6px; padding: 1px 6px; margin: 6px; }
.tablero-contador { border: 1px solid alpha(currentColor, 0.6); border-radius: 999px; padding: 0 8px; }
.tablero-mas-personas { background-color: @outline; border-radius: 999px; padding: 2px 4px; font-size: 10px; }
.tablero-columna { background-color: @surface; border: 1px solid @outline; border-radius: 16px; }
.tablero-ranura.tablero-sostiene { background-color: alpha(@primary, 0.18); border: 1px solid @primary; border-radius: 14px; }
.tablero-cola.tablero-sostiene { background-color: alpha(@primary, 0.12); border-radius: 14px; }
.tablero-con-chips { background-color: @surfaceRaised; border-radius: 12px; }
.tablero-chip { border-radius: 999px; padding: 5px 10px; }
.tablero-chip.zavilo-compacto { padding: 3px 8px; }
.tablero-cabecera { background-color: @surface; border-bottom: 1px solid @outline; min-height: 52px; }
.tablero-nueva-tarea { background-image: none; background-color: @primary; color: @onPrimary; }
.tablero-nueva-tarea label, .tablero-nueva-tarea image { color: @onPrimary; }
.tablero-color-elegido { border: 2.5px solid @ink; }
)";

}  // namespace

void instalarEstilosDeTablero() { instalarCss(kEstilos); }

Gtk::Image& iconoDeTablero(const std::string& nombre, int tamano, std::optional<Argb> tinta) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  if (auto pixbuf = tinta ? iconoTenido(nombre, tamano, *tinta) : Glib::RefPtr<Gdk::Pixbuf>()) imagen->set(pixbuf);
  else imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(tamano);
  return *imagen;
}

}  // namespace zavilo
