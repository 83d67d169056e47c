// Sticker pictures: still stickers as 256 px PNGs, animated ones as 192 px
// GIFs of at most 48 frames that keep their playing time; every output is
// decoded back (giflib for frame counts and delays) and checked.

#include <gif_lib.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/media/crear_sticker.h"
#include "core/media/gif_animado.h"
#include "core/media/medir_imagen.h"
#include "core/runtime/gobject_ptr.h"
#include "support/task_outcome.h"
#include "unit/media/imagenes_de_prueba.h"

namespace zavilo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An animation of `cuadros` frames of side `lado`, each in its own colour.
Bytes animacion(int cuadros, int duracionMs, int lado = 40) {
  std::vector<CuadroDeGif> entrada;
  for (int i = 0; i < cuadros; ++i) {
    // Four bytes per pixel, in RGBA order. The cast comes first so that the product is computed in
    // size_t.
    CuadroDeGif cuadro{Bytes(static_cast<std::size_t>(lado) * lado * 4), duracionMs};
    for (std::size_t p = 0; p < cuadro.rgba.size(); p += 4) {
      // Red climbs by 2 and green falls by 1 with each frame, so neighbouring frames always
      // differ. Frame 99 has red 198 and green 156; red would wrap from frame 128 on.
      cuadro.rgba[p] = static_cast<std::uint8_t>(i * 2);
      cuadro.rgba[p + 1] = static_cast<std::uint8_t>(255 - i);
      // p / 4 is the pixel's index, so blue is a ramp that restarts every 256 pixels and gives
      // each frame many colours to reduce to a palette.
      cuadro.rgba[p + 2] = static_cast<std::uint8_t>(p / 4 % 256);
      cuadro.rgba[p + 3] = 255;
    }
    entrada.push_back(std::move(cuadro));
  }
  return escribirGifAnimado(entrada, lado);
}

using testing::imagen;

// What giflib reads back: the side, the frame count and each delay in ms.
struct GifLeido {
  // The sides stay 0 and the list empty when the bytes can't be opened or decoded, so a failed
  // read shows up as a mismatch in the caller's checks.
  int ancho = 0, alto = 0;
  std::vector<int> demorasMs;
};

GifLeido leerGif(const Bytes& bytes) {
  // The read position giflib works from. giflib keeps only a pointer to it in UserData, so it must
  // live until DGifCloseFile.
  struct Lectura {
    const Bytes* bytes;
    std::size_t desde;
  } lectura{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&lectura, [](GifFileType* g, GifByteType* destino, int largo) {
    auto* l = static_cast<Lectura*>(g->UserData);
    // Never copies past the end of the buffer. A count smaller than the one asked for is how
    // giflib learns that the data has run out.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(largo), l->bytes->size() - l->desde);
    std::memcpy(destino, l->bytes->data() + l->desde, n);
    l->desde += n;
    return static_cast<int>(n);
  }, &error);
  GifLeido leido;
  if (!gif) return leido;
  if (DGifSlurp(gif) == GIF_OK) {
    leido.ancho = gif->SWidth;
    leido.alto = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
      // Starts at zero, so a frame without a graphics control block reports a delay of 0.
      GraphicsControlBlock control{};
      DGifSavedExtensionToGCB(gif, i, &control);
      // GIF stores delays in hundredths of a second: 12 becomes 120 ms.
      leido.demorasMs.push_back(control.DelayTime * 10);
    }
  }
  // Closing frees the saved frames, so everything needed was copied out beforehand.
  DGifCloseFile(gif, &error);
  return leido;
}

// The step is the frame count divided by 48, rounded up: 100 gives 3 and 49 gives 2. One frame is
// written per group of that many, 34 and 25 here, and it is shown for as long as its whole group
// was.
TEST(Stickers, AnimationsAreThinnedTo48FramesKeepingTheirPlayingTime) {
  const struct {
    int cuadros, paso, salida;
  } casos[] = {{100, 3, 34}, {48, 1, 48}, {49, 2, 25}, {2, 1, 2}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.cuadros);
    EXPECT_EQ(pasoDeCuadros(caso.cuadros), caso.paso);
    auto sticker = crearSticker(animacion(caso.cuadros, 40));
    ASSERT_TRUE(sticker);
    EXPECT_TRUE(sticker->animado);
    const GifLeido leido = leerGif(sticker->bytes);
    EXPECT_EQ(leido.ancho, 192);
    EXPECT_EQ(leido.alto, 192);
    ASSERT_EQ(static_cast<int>(leido.demorasMs.size()), caso.salida);
    // The first group is a full one, so its frame holds 3 * 40 = 120 ms for 100 frames.
    EXPECT_EQ(leido.demorasMs.front(), 40 * caso.paso);
    // The sum catches time lost in a short last group: 33 * 120 + 40 = 4000 ms, the same as 100 *
    // 40.
    EXPECT_EQ(std::accumulate(leido.demorasMs.begin(), leido.demorasMs.end(), 0), 40 * caso.cuadros);
  }
  // The last of 100 frames stands alone in its group: its own 40 ms.
  EXPECT_EQ(leerGif(crearSticker(animacion(100, 40))->bytes).demorasMs.back(), 40);
}

// A duration of 0 is replaced by 100 ms in each frame, so the animation never depends on how a
// player treats a zero delay.
TEST(Stickers, FramesWithoutDurationShowFor100Milliseconds) {
  auto sticker = crearSticker(animacion(6, 0));
  ASSERT_TRUE(sticker);
  EXPECT_EQ(leerGif(sticker->bytes).demorasMs, std::vector<int>(6, 100));
  // gdk-pixbuf plays it back too.
  auto loader = adoptGObject(gdk_pixbuf_loader_new());
  ASSERT_TRUE(gdk_pixbuf_loader_write(loader.get(), sticker->bytes.data(), sticker->bytes.size(), nullptr));
  // Closing ends the parse and reports truncated data; a loader must also be closed before its
  // last reference goes.
  ASSERT_TRUE(gdk_pixbuf_loader_close(loader.get(), nullptr));
  // The animation belongs to the loader and is only borrowed here.
  EXPECT_FALSE(gdk_pixbuf_animation_is_static_image(gdk_pixbuf_loader_get_animation(loader.get())));
}

TEST(Stickers, StillPicturesBecome256PixelPngs) {
  const Bytes png256 = imagen(256, 256, "png");
  // A PNG that already has the right size is returned as it came, without being encoded again.
  EXPECT_EQ(normalizarSticker(png256), png256);  // byte for byte
  auto desdeJpeg = crearSticker(imagen(256, 256, "jpeg"));
  ASSERT_TRUE(desdeJpeg);
  EXPECT_FALSE(desdeJpeg->animado);
  // The second byte of the PNG signature is the letter P, which shows that the JPEG was
  // re-encoded.
  EXPECT_EQ(desdeJpeg->bytes[1], 'P');
  EXPECT_EQ(medirImagen(desdeJpeg->bytes), (TamanoDeImagen{.alto = 256, .ancho = 256}));
  auto recortado = crearSticker(imagen(1000, 600, "png"), RecorteDeSticker{0.1, 0.1, 0.3, 0.3});
  ASSERT_TRUE(recortado);
  EXPECT_EQ(medirImagen(recortado->bytes), (TamanoDeImagen{.alto = 256, .ancho = 256}));
  // Empty input and bytes that are no picture give an empty result, not an exception.
  for (const Bytes& malo : {Bytes{}, Bytes{'n', 'o', 'p', 'e'}}) {
    EXPECT_FALSE(crearSticker(malo));
    EXPECT_FALSE(normalizarSticker(malo));
  }
}

// A photo is cut as it is seen, upright: its stored orientation turns it
// before the square is taken. The photo's quarters are red, blue over green,
// yellow as stored.
TEST(Stickers, APhotoTakenSidewaysBecomesAnUprightSticker) {
  using Cuartos = std::array<std::string, 4>;
  // orientacion is the EXIF value: 6 is shown after a quarter turn clockwise, 8 after one the
  // other way and 3 after a half turn. The crop's fractions refer to the turned picture, so with 6
  // the top square holds only green and red, and both rows of the sticker repeat them.
  const struct {
    const char* nombre;
    int orientacion;
    std::optional<RecorteDeSticker> recorte;
    Cuartos esperado;  // top left, top right, bottom left, bottom right
  } casos[] = {
      {"upright, centred", 1, std::nullopt, {"rojo", "azul", "verde", "amarillo"}},
      {"turned right, centred", 6, std::nullopt, {"verde", "rojo", "amarillo", "azul"}},
      {"turned right, its top square", 6, RecorteDeSticker{0, 0, 1, 0.5}, {"verde", "rojo", "verde", "rojo"}},
      {"turned right, its bottom square", 6, RecorteDeSticker{0, 0.5, 1, 0.5}, {"amarillo", "azul", "amarillo", "azul"}},
      {"turned left, centred", 8, std::nullopt, {"azul", "amarillo", "rojo", "verde"}},
      {"upside down, centred", 3, std::nullopt, {"amarillo", "verde", "azul", "rojo"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    auto sticker = crearSticker(testing::fotoConOrientacion(caso.orientacion), caso.recorte);
    ASSERT_TRUE(sticker);
    EXPECT_EQ(medirImagen(sticker->bytes), (TamanoDeImagen{.alto = 256, .ancho = 256}));
    EXPECT_EQ(testing::coloresDeLosCuartos(sticker->bytes), caso.esperado);
  }
}

// Without a crop the side is the shorter one and the odd pixel is dropped: (1000 - 301) / 2 gives
// 349. With a crop, fractions are clamped to 0..1 first and the corner is then pulled back until
// the square fits, so a corner at 900 with side 500 moves to 500.
TEST(Stickers, TheSquareIsCentredOrTheEditorsKeptInside) {
  const struct {
    const char* nombre;
    int ancho, alto;
    std::optional<RecorteDeSticker> recorte;
    Cuadrado esperado;
  } casos[] = {
      {"centred in a wide picture", 1000, 500, std::nullopt, {250, 0, 500}},
      {"centred in a tall picture", 301, 1000, std::nullopt, {0, 349, 301}},
      {"crop past the right edge", 1000, 1000, RecorteDeSticker{0.9, 0, 0.5, 0.5}, {500, 0, 500}},
      {"halves round away from zero", 1000, 1000, RecorteDeSticker{0.0005, 0.0015, 0.2, 0.2}, {1, 2, 200}},
      {"fractions beyond 0..1 are clamped", 100, 100, RecorteDeSticker{-3, 7, 9, 9}, {0, 0, 100}},
      {"a side of at least one pixel", 100, 100, RecorteDeSticker{0.5, 0.5, 0, 0}, {50, 50, 1}},
  };
  for (const auto& caso : casos) EXPECT_EQ(cuadradoDeSticker(caso.ancho, caso.alto, caso.recorte), caso.esperado)
                                     << caso.nombre;
}

TEST(Stickers, TheEditorsSquarePrintsItsFractions) {
  // Whole fractions keep one decimal, so 0 prints as 0.0.
  EXPECT_EQ((RecorteDeSticker{0.25, 0, 0.5, 1}.texto()), "RecorteDeSticker(0.25, 0.0, 0.5×1.0)");
}

TEST(Stickers, RunOnTheImageWorker) {
  // await blocks the test until the background task has answered.
  auto sticker = testing::await(crearStickerEnSegundoPlano(imagen(300, 200, "png")));
  ASSERT_TRUE(sticker);
  EXPECT_EQ(medirImagen(sticker->bytes), (TamanoDeImagen{.alto = 256, .ancho = 256}));
}

}  // namespace
}  // namespace zavilo
