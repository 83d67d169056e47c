// The download icon follows its URL's download state and says so to screen
// readers.

#include <gtest/gtest.h>
#include <gtkmm/offscreenwindow.h>

#include "core/widgets/icono_de_descarga.h"
#include "support/gtk_environment.h"
#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

// The string belongs to the accessible object, so callers must not free it or keep it past the
// next name change.
const char* nombreAccesible(Gtk::Widget& widget) {
  return atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(widget.gobj())));
}

TEST(IconoDeDescarga, FollowsTheDownloadStateOfItsUrl) {
  const std::string url = "https://medios.example/icono/a.pdf";
  Gtk::OffscreenWindow ventana;
  IconoDeDescarga icono(url, 24, Gdk::RGBA("#336699"));
  ventana.add(icono);
  ventana.show_all();
  EXPECT_STREQ(nombreAccesible(icono), "Descargar");
  EXPECT_EQ(icono.get_allocated_width(), 24);

  // Known progress of 0.4 and unknown progress must read alike, so the first two steps share a
  // name. The names array runs parallel to this list and needs one entry per step.
  const std::vector<EstadoDeDescarga> pasos{{FaseDeDescarga::bajando, std::nullopt, std::nullopt},
                                            {FaseDeDescarga::bajando, 0.4, std::nullopt},
                                            {FaseDeDescarga::lista, std::nullopt, "/tmp/a.pdf"}};
  const char* nombres[] = {"Descargando", "Descargando", "Descargado"};
  for (std::size_t i = 0; i < pasos.size(); ++i) {
    // The state is set through the URL's shared entry, never on the icon, so the change can only
    // arrive by the icon listening.
    Descargas::de(url).setValue(pasos[i]);
    testing::pumpPending();
    EXPECT_EQ(icono.estado(), pasos[i]);
    EXPECT_STREQ(nombreAccesible(icono), nombres[i]);
  }
  // Without a URL there is nothing to follow, and the state stays at not downloaded.
  IconoDeDescarga sinUrl(std::nullopt, 16, Gdk::RGBA("#000000"));
  EXPECT_EQ(sinUrl.estado().fase, FaseDeDescarga::sinBajar);
  ventana.remove();
}

}  // namespace
}  // namespace zavilo
