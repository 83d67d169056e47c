// The image helpers against pictures made on the spot with gdk-pixbuf.

#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/media/medir_imagen.h"
#include "core/media/precarga_de_medio.h"
#include "core/media/recortar_en_circulo.h"
#include "core/runtime/gobject_ptr.h"
#include "support/main_loop_pump.h"
#include "support/task_outcome.h"
#include "unit/media/imagenes_de_prueba.h"

namespace zavilo {
namespace {

using Bytes = std::vector<std::uint8_t>;

using testing::imagen;

// The loader owns the pixbuf it returns, so an extra reference is taken to keep it alive once the
// loader is released on return. Closing comes first because it finishes the decoding.
GObjectPtr<GdkPixbuf> decodificar(const Bytes& bytes) {
  auto loader = adoptGObject(gdk_pixbuf_loader_new());
  EXPECT_TRUE(gdk_pixbuf_loader_write(loader.get(), bytes.data(), bytes.size(), nullptr));
  EXPECT_TRUE(gdk_pixbuf_loader_close(loader.get(), nullptr));
  return retainGObject(gdk_pixbuf_loader_get_pixbuf(loader.get()));
}

// Assumes four channels, alpha last. Check that the pixbuf has alpha before calling, or the
// offsets land on other bytes.
int alfaEn(GdkPixbuf* pixbuf, int x, int y) {
  return gdk_pixbuf_read_pixels(pixbuf)[y * gdk_pixbuf_get_rowstride(pixbuf) + x * 4 + 3];
}

TEST(MedirImagen, ReadsHeightAndWidthOfEveryCommonFormat) {
  for (const char* format : {"png", "jpeg", "bmp"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(medirImagen(imagen(37, 12, format)), (TamanoDeImagen{.alto = 12, .ancho = 37}));
  }
}

TEST(MedirImagen, GivesNothingForEmptyTextOrTruncatedBytes) {
  const std::string texto = "esto no es una imagen";
  Bytes cortada = imagen(50, 50);
  cortada.resize(40);  // the signature and the size, no pixels
  EXPECT_EQ(medirImagen({}), std::nullopt);
  EXPECT_EQ(medirImagen(Bytes(texto.begin(), texto.end())), std::nullopt);
  // The PNG signature (8 bytes) and the header chunk (25) fit in the 40 kept, so the size is
  // readable, but a picture cut short is still refused.
  EXPECT_EQ(medirImagen(cortada), std::nullopt);
}

TEST(MedirImagen, RunsOnTheImageWorkerAndAnswersOnTheMainLoop) {
  auto outcome = testing::watch(medirImagenEnSegundoPlano(imagen(8, 9)));
  // The main loop has to run for the answer to arrive; the assertion stops the test before an
  // unfinished outcome is read.
  ASSERT_TRUE(testing::pumpUntil([&] { return outcome->done; }));
  EXPECT_EQ(outcome->value, std::optional<TamanoDeImagen>(TamanoDeImagen{.alto = 9, .ancho = 8}));
}

TEST(RecortarEnCirculo, GivesA160SquarePngWithTransparentCornersAndAnOpaqueCentre) {
  // The source is neither square nor able to hold transparency, so both the square shape and the
  // alpha must come from the crop.
  const auto png = recortarEnCirculo(imagen(400, 300, "jpeg"));
  ASSERT_TRUE(png);
  ASSERT_GE(png->size(), 8u);
  // The second byte of a PNG is 'P'; the size check above keeps this index valid.
  EXPECT_EQ((*png)[1], 'P');
  auto circulo = decodificar(*png);
  ASSERT_EQ(gdk_pixbuf_get_width(circulo.get()), 160);
  ASSERT_EQ(gdk_pixbuf_get_height(circulo.get()), 160);
  ASSERT_TRUE(gdk_pixbuf_get_has_alpha(circulo.get()));
  EXPECT_EQ(alfaEn(circulo.get(), 0, 0), 0);
  EXPECT_EQ(alfaEn(circulo.get(), 159, 159), 0);
  EXPECT_EQ(alfaEn(circulo.get(), 80, 80), 255);
  EXPECT_EQ(alfaEn(circulo.get(), 0, 80), 255);  // the circle touches the middle of each side
  // Between inside and outside lies a soft edge, not a hard step.
  bool bordeSuave = false;
  // Row 20 lies 60 px above the centre of a circle of radius 80, so the edge crosses it about 53
  // px left of the centre, near x = 27, well inside the range scanned.
  for (int x = 0; x < 80; ++x) {
    const int a = alfaEn(circulo.get(), x, 20);
    bordeSuave = bordeSuave || (a > 0 && a < 255);
  }
  EXPECT_TRUE(bordeSuave);
}

// The limit is 6000 per side, inclusive. With the other side at 1 px the total stays tiny, so it
// is the side that gets these refused, not the pixel count.
TEST(RecortarEnCirculo, RefusesPicturesDeclaredWiderOrTallerThanTheLimit) {
  struct Caso {
    const char* name;
    int ancho;
    int alto;
    bool acepta;
  };
  for (const Caso& caso : {Caso{"6000 wide", 6000, 1, true}, Caso{"6001 wide", 6001, 1, false},
                           Caso{"6001 tall", 1, 6001, false}}) {
    SCOPED_TRACE(caso.name);
    EXPECT_EQ(recortarEnCirculo(imagen(caso.ancho, caso.alto)).has_value(), caso.acepta);
  }
}

TEST(RecortarEnCirculo, GivesNothingForBytesThatAreNoPicture) {
  // It opens with a real GIF signature, so a matching start alone must not pass for a picture.
  const std::string texto = "GIF89a pero no";
  EXPECT_EQ(recortarEnCirculo({}), std::nullopt);
  EXPECT_EQ(recortarEnCirculo(Bytes(texto.begin(), texto.end())), std::nullopt);
}

TEST(RecortarEnCirculo, RunsOnTheImageWorker) {
  auto outcome = testing::watch(recortarEnCirculoEnSegundoPlano(imagen(20, 20, "png", true)));
  ASSERT_TRUE(testing::pumpUntil([&] { return outcome->done; }));
  // Two levels: the task gave a value, and that value holds a picture.
  ASSERT_TRUE(outcome->value && *outcome->value);
}

TEST(PrecargarMedio, HandsOnlyAbsoluteUrlsToTheInstalledFetch) {
  std::vector<std::string> pedidas;
  // Installing a fetch returns the previous one. It has to be put back because this one refers to
  // a local list that is gone when the test ends.
  auto anterior = ponerPrecargaDeMedio([&](const std::string& url) { pedidas.push_back(url); });
  for (const char* url : {"", "/media/a.m4a", "https://x.example/media/a.m4a", "nota.m4a"}) precargarMedio(url);
  ponerPrecargaDeMedio(std::move(anterior));
  EXPECT_EQ(pedidas, std::vector<std::string>{"https://x.example/media/a.m4a"});
}

TEST(PrecargarMedio, SwallowsAFailingFetch) {
  auto anterior = ponerPrecargaDeMedio([](const std::string&) { throw std::runtime_error("sin red"); });
  // Preloading is a best effort: a fetch that throws must not disturb the caller.
  EXPECT_NO_THROW(precargarMedio("https://x.example/v.mp4"));
  ponerPrecargaDeMedio(std::move(anterior));
}

}  // namespace
}  // namespace zavilo
