// The image view under Xvfb against the fake server: the final size from the
// start, the picture decoded at its shown size, and a second view of the same
// picture served from memory at once.

#include <gtest/gtest.h>
#include <gtkmm/offscreenwindow.h>

#include "core/config/api_config.h"
#include "core/widgets/imagen_de_red.h"
#include "fake_server/fake_workspace_server.h"
#include "support/gtk_environment.h"
#include "support/main_loop_pump.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

using testing::pumpUntil;

std::string jpeg(int ancho, int alto) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, ancho, alto));
  gdk_pixbuf_fill(pixbuf.get(), 0x2288ccff);
  gchar* buffer = nullptr;
  gsize size = 0;
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "jpeg", nullptr, nullptr));
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

class ImagenDeRedTest : public ::testing::Test {
 protected:
  ImagenDeRedTest() : original_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    ApiConfig::setMediaToken(server_.workspace().issueToken("u-ana"));
    server_.media().put("/media/f/grande.jpg", jpeg(2000, 1500), "image/jpeg");
  }
  ~ImagenDeRedTest() override {
    ApiConfig::setMediaToken(std::nullopt);
    ApiConfig::useBaseUrlForTesting(original_);
  }

  ImagenDeRed::Opciones opciones() {
    return {.url = server_.baseUrl() + "/media/f/grande.jpg", .almacen = &almacen_, .ancho = 100, .alto = 60,
            .descripcion = "Foto de la oficina"};
  }

  std::string original_;
  fake::FakeWorkspaceServer server_;
  testing::TempDir carpeta_;
  AlmacenDeImagenes almacen_{{"zavilo_prueba", 10, Millis{86'400'000}}, carpeta_.path()};
  MemoriaDeImagenes memoria_;
  OriginalesDeImagenes originales_;
  CargadorDeImagenes cargador_{memoria_, originales_};
};

TEST_F(ImagenDeRedTest, ShowsThePictureDecodedAtItsShownSize) {
  Gtk::OffscreenWindow ventana;
  ImagenDeRed imagen(opciones(), cargador_);
  ventana.add(imagen);
  ventana.show_all();
  int minimo = 0, natural = 0;
  imagen.get_preferred_width(minimo, natural);
  EXPECT_EQ(natural, 100);  // the final size before anything arrived
  imagen.get_preferred_height(minimo, natural);
  EXPECT_EQ(natural, 60);
  EXPECT_FALSE(imagen.tieneImagen());
  ASSERT_TRUE(pumpUntil([&] { return imagen.tieneImagen() || imagen.fallo(); }));
  ASSERT_TRUE(imagen.tieneImagen());
  // Covering a 100 x 60 box: a 128-wide, 64-high decode ladder box, so 128 x 96.
  EXPECT_EQ(gdk_pixbuf_get_width(imagen.imagen()), 128);
  EXPECT_EQ(gdk_pixbuf_get_height(imagen.imagen()), 96);
  EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(imagen.gobj()))), "Foto de la oficina");

  ImagenDeRed otra(opciones(), cargador_);
  EXPECT_TRUE(otra.tieneImagen());  // from memory, before it is even realized
  EXPECT_EQ(server_.media().hits("/media/f/grande.jpg"), 1);

  // Another picture: the current one stays until the new one is there.
  server_.media().put("/media/f/otra.jpg", jpeg(300, 300), "image/jpeg");
  GdkPixbuf* anterior = imagen.imagen();
  auto nuevas = opciones();
  nuevas.url = server_.baseUrl() + "/media/f/otra.jpg";
  imagen.mostrar(nuevas);
  EXPECT_EQ(imagen.imagen(), anterior);
  ASSERT_TRUE(pumpUntil([&] { return imagen.imagen() != anterior; }));
  EXPECT_EQ(gdk_pixbuf_get_width(imagen.imagen()), 128);
  ventana.remove();
}

TEST_F(ImagenDeRedTest, APictureThatCannotBeHadKeepsItsPlaceholder) {
  Gtk::OffscreenWindow ventana;
  auto opcionesMalas = opciones();
  opcionesMalas.url = server_.baseUrl() + "/media/f/no-esta.jpg";
  ImagenDeRed imagen(opcionesMalas, cargador_);
  bool avisado = false;
  imagen.signal_fallo().connect([&] { avisado = true; });
  ventana.add(imagen);
  ventana.show_all();
  ASSERT_TRUE(pumpUntil([&] { return avisado; }));
  EXPECT_TRUE(imagen.fallo());
  EXPECT_FALSE(imagen.tieneImagen());
  EXPECT_EQ(imagen.get_allocated_width(), 100);
  ventana.remove();
}

}  // namespace
}  // namespace zavilo
