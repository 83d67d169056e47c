// Every way into a picture's pixels goes through one decoder: upright as the
// photo's stored orientation says, and bounded by what the file declares, so
// a small file that declares a huge picture is refused from its header.

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "core/media/achicar_foto.h"
#include "core/media/crear_sticker.h"
#include "core/media/decodificar_a_tamano.h"
#include "core/media/medir_imagen.h"
#include "core/media/pintar_anotaciones.h"
#include "core/media/primer_cuadro.h"
#include "core/media/recortar_en_circulo.h"
#include "core/media/recorte_imagen.h"
#include "support/png_desmesurado.h"
#include "unit/media/imagenes_de_prueba.h"

namespace zavilo {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(Decodificacion, APhotoTakenSidewaysIsDecodedAndMeasuredUpright) {
  for (const auto& foto : testing::kFotosDerechas) {
    SCOPED_TRACE(foto.orientacion);
    const Bytes bytes = testing::fotoConOrientacion(foto.orientacion);
    EXPECT_EQ(medirImagen(bytes), (TamanoDeImagen{.alto = foto.alto, .ancho = foto.ancho}));

    auto entera = decodificarATamano(bytes, INT_MAX);
    ASSERT_TRUE(entera);
    EXPECT_EQ(testing::coloresDeLosCuartos(entera->imagen.get()), foto.cuartos);
    EXPECT_EQ(entera->original, (TamanoOriginal{double(foto.ancho), double(foto.alto)}));
    EXPECT_EQ(testing::coloresDeLosCuartos(decodificarPrimerCuadro(bytes).get()), foto.cuartos);

    // A box of one side is placed on the upright picture.
    auto angosta = decodificarATamano(bytes, 32);
    ASSERT_TRUE(angosta);
    EXPECT_EQ(gdk_pixbuf_get_width(angosta->imagen.get()), 32);
    EXPECT_EQ(gdk_pixbuf_get_height(angosta->imagen.get()), 32 * foto.alto / foto.ancho);
    EXPECT_EQ(testing::coloresDeLosCuartos(angosta->imagen.get()), foto.cuartos);
  }
}

// 6000 x 5000 is past the bound; black deflates to a few kilobytes. Every
// door into the pixels refuses it before a pixel is made; one under the
// bound is decoded at the size asked.
TEST(Decodificacion, APictureDeclaringTooManyPixelsIsRefusedEverywhere) {
  const Bytes bomba = testing::pngDesmesurado(6000, 5000);
  ASSERT_LT(bomba.size(), 200'000u);
  EXPECT_FALSE(decodificarATamano(bomba, 256, 256));
  EXPECT_FALSE(decodificarATamano(bomba, INT_MAX));
  EXPECT_FALSE(decodificarATamano(bomba, 1280));
  EXPECT_FALSE(tamanoDerecho(bomba));
  EXPECT_FALSE(medirImagen(bomba));
  EXPECT_FALSE(decodificarPrimerCuadro(bomba));
  EXPECT_FALSE(achicarFotoAhora(bomba));
  EXPECT_FALSE(crearSticker(bomba));
  EXPECT_FALSE(recortarEnCirculo(bomba, 160, INT_MAX));
  EXPECT_THROW(aplicarAjuste(bomba, AjusteDeImagen::inicial(6000, 5000).girarCuarto()), std::runtime_error);
  EXPECT_THROW(aplicarAnotaciones(bomba, {Trazo{0xffff0000, {{0.5, 0.5}}}}), std::runtime_error);

  const Bytes grande = testing::pngDesmesurado(4000, 3000);
  EXPECT_EQ(medirImagen(grande), (TamanoDeImagen{.alto = 3000, .ancho = 4000}));
  auto chica = decodificarATamano(grande, 256, 256);
  ASSERT_TRUE(chica);
  EXPECT_EQ(gdk_pixbuf_get_height(chica->imagen.get()), 256);
  EXPECT_TRUE(chica->reducida);
}

}  // namespace
}  // namespace zavilo
