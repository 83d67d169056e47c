#include "features/multimedia/presentation/widgets/captura_de_pantalla.h"

#include "features/multimedia/services/captura_de_region.h"

// Xlib after the gtkmm headers: its macros clash with theirs.
#include <gdk/gdkx.h>

namespace zavilo {

std::optional<std::string> idDeVentanaX11(const Gtk::Widget& widget) {
  GtkWidget* arriba = gtk_widget_get_toplevel(const_cast<GtkWidget*>(widget.gobj()));
  GdkWindow* ventana = arriba ? gtk_widget_get_window(arriba) : nullptr;
  if (!ventana || !GDK_IS_X11_WINDOW(ventana)) return std::nullopt;
  return std::to_string(gdk_x11_window_get_xid(ventana));
}

Task<std::optional<std::vector<std::uint8_t>>> capturarRegion(const Gtk::Widget& contexto, Clock& reloj,
                                                              std::filesystem::path carpeta) {
  // Read before the window goes away: the id is taken once, up front.
  const auto id = idDeVentanaX11(contexto);
  if (carpeta.empty()) carpeta = carpetaTemporalPrivada();
  ScreenshotService servicio({&reloj, std::move(carpeta), [id] { return id; }, nullptr});
  co_return co_await servicio.captureSystemRegion();
}

}  // namespace zavilo
