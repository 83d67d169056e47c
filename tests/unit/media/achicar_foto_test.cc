// Photo shrinking: only JPEGs and PNGs wider than the limit, re-encoded in
// their own format, and only when that is really smaller.

#include <gtest/gtest.h>

#include <random>

#include "core/media/achicar_foto.h"
#include "core/media/medir_imagen.h"
#include "support/task_outcome.h"
#include "unit/media/imagenes_de_prueba.h"

namespace zavilo {
namespace {

using testing::imagen;

// Noise at the highest JPEG quality, which no encoder makes small: the
// shrunk copy really is fewer bytes.
Bytes fotoDetallada(int ancho, int alto, const char* formato) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, ancho, alto));
  guint8* pixeles = gdk_pixbuf_get_pixels(pixbuf.get());
  const int fila = gdk_pixbuf_get_rowstride(pixbuf.get());
  // The fixed seed gives the same pixels on each run, which keeps the size comparisons repeatable.
  std::mt19937 azar(7);
  // Rows may be padded, so each one starts at a multiple of the rowstride rather than of ancho *
  // 3.
  for (int y = 0; y < alto; ++y)
    for (int x = 0; x < ancho * 3; ++x) pixeles[y * fila + x] = static_cast<guint8>(azar());
  gchar* buffer = nullptr;
  gsize largo = 0;
  const bool jpeg = std::string_view(formato) == "jpeg";
  // For a PNG the null in place of the key ends the variadic list, so the "100" after it is not
  // read.
  EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &largo, formato, nullptr, jpeg ? "quality" : nullptr,
                                        "100", nullptr));
  Bytes bytes(buffer, buffer + largo);
  g_free(buffer);
  return bytes;
}

// The limit of 1280 is inclusive, and the height is rounded up: 301 * 1280 / 2600 = 148.2 gives
// 149.
TEST(AchicarFoto, ShrinksOnlyWhatIsWiderAndComesOutSmaller) {
  const struct {
    const char* nombre;
    Bytes entrada;
    std::optional<TamanoDeImagen> salida;
  } casos[] = {
      {"jpeg one pixel too wide", fotoDetallada(1281, 300, "jpeg"), TamanoDeImagen{.alto = 300, .ancho = 1280}},
      {"jpeg at the limit", fotoDetallada(1280, 300, "jpeg"), std::nullopt},
      {"png twice as wide", fotoDetallada(2600, 301, "png"), TamanoDeImagen{.alto = 149, .ancho = 1280}},
      {"png wider but flat, re-encoded no smaller", imagen(1400, 10, "png"), std::nullopt},
      {"another format is kept (bmp)", imagen(2000, 100, "bmp"), std::nullopt},
      {"three bytes that look like a jpeg", Bytes{0xFF, 0xD8, 0xFF}, std::nullopt},
      {"a png signature alone", Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, std::nullopt},
      {"nothing", Bytes{}, std::nullopt},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    auto chica = achicarFotoAhora(caso.entrada);
    // An empty answer is mapped to nullopt, so one comparison covers both the shrunk pictures and
    // those left alone.
    EXPECT_EQ(chica ? medirImagen(*chica) : std::nullopt, caso.salida);
    if (chica) {
      EXPECT_LT(chica->size(), caso.entrada.size());
      // The first byte is enough here: 0xFF opens a JPEG and 0x89 a PNG.
      EXPECT_EQ((*chica)[0], caso.entrada[0]);  // the same format
    }
  }
}

TEST(AchicarFoto, RunsOnTheImageWorker) {
  auto chica = testing::await(achicarFoto(fotoDetallada(2000, 100, "jpeg")));
  ASSERT_TRUE(chica);
  // 100 * 1280 / 2000 = 64.
  EXPECT_EQ(medirImagen(*chica), (TamanoDeImagen{.alto = 64, .ancho = 1280}));
}

TEST(CodificarRgba, EncodesRawPixelsAndRefusesAShortBuffer) {
  // Height comes before width in the request, and each pixel takes four bytes, so 2 x 3 needs 24.
  PedidoRgba png{2, 3, std::nullopt, Bytes(2 * 3 * 4, 200)};
  EXPECT_EQ(medirImagen(codificarRgba(png)), (TamanoDeImagen{.alto = 2, .ancho = 3}));
  // A value in the third field selects JPEG, seen by its first byte, 0xFF.
  PedidoRgba jpeg{2, 3, 82, Bytes(2 * 3 * 4, 200)};
  EXPECT_EQ(codificarRgba(jpeg)[0], 0xFF);
  // 5 bytes where 24 are needed: the direct call throws, while the background one delivers the
  // error through its task.
  PedidoRgba corto{2, 3, std::nullopt, Bytes(5, 0)};
  EXPECT_THROW(codificarRgba(corto), std::invalid_argument);
  auto fallo = testing::watch(codificarRgbaEnSegundoPlano(corto));
  ASSERT_TRUE(testing::pumpUntil([&] { return fallo->done; }));
  EXPECT_TRUE(fallo->error);
}

}  // namespace
}  // namespace zavilo
