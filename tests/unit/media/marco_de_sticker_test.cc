// The sticker editor's frame as tables: its side, the placement at zoom 1,
// pan and zoom limits, the framed part always inside the picture, and the
// pack's uploaded addresses reused while they are in the collection.

#include <gtest/gtest.h>

#include "core/media/marco_de_sticker.h"
#include "features/multimedia/presentation/subidas_del_pack.h"

namespace zavilo {
namespace {

// Between the limits the side follows the tighter dimension: 300 wide gives 268 (32 less), and 400
// tall gives 248 (152 less). A 100 x 100 space still gets 160, more than fits.
TEST(MarcoDeSticker, LadoEntre160Y440) {
  struct Caso {
    double ancho, alto, lado;
  };
  for (const Caso& c : {Caso{1000, 800, 440}, Caso{300, 800, 268}, Caso{100, 100, 160}, Caso{5000, 5000, 440},
                        Caso{500, 400, 248}})
    EXPECT_DOUBLE_EQ(MarcoDeSticker::lado(c.ancho, c.alto), c.lado) << c.ancho << "x" << c.alto;
}

// A view is zoom, x and y in frame pixels; a crop is in fractions of the picture. For 2000 x 1000
// in a frame of 400 the short side fills the frame at scale 0.4, so 800 px are shown. Centring
// shifts by (400 - 800) / 2 = -200, and the crop starts at 200 / 800 = 0.25 and spans 400 / 800 =
// 0.5.
TEST(MarcoDeSticker, ColocacionYRecorteAlEmpezar) {
  struct Caso {
    const char* nombre;
    double w, h;
    EncuadreDeSticker inicial;
    RecorteDeSticker recorte;
  };
  for (const Caso& c : {
           Caso{"apaisada", 2000, 1000, {1, -200, 0}, {0.25, 0, 0.5, 1}},
           Caso{"vertical", 1000, 2000, {1, 0, -200}, {0, 0.25, 1, 0.5}},
           Caso{"cuadrada", 800, 800, {1, 0, 0}, {0, 0, 1, 1}},
       }) {
    MarcoDeSticker m(400, c.w, c.h);
    EXPECT_EQ(m.inicial(), c.inicial) << c.nombre;
    auto r = m.recorte(m.inicial());
    EXPECT_NEAR(r.x, c.recorte.x, 1e-12) << c.nombre;
    EXPECT_NEAR(r.y, c.recorte.y, 1e-12) << c.nombre;
    EXPECT_NEAR(r.ancho, c.recorte.ancho, 1e-12) << c.nombre;
    EXPECT_NEAR(r.alto, c.recorte.alto, 1e-12) << c.nombre;
  }
  MarcoDeSticker m(400, 2000, 1000);
  EXPECT_DOUBLE_EQ(m.k(), 0.4);
  EXPECT_DOUBLE_EQ(m.anchoMostrado(), 800);
}

TEST(MarcoDeSticker, ElEncuadreNuncaSaleDeLaImagen) {
  MarcoDeSticker m(400, 2000, 1000);
  struct Caso {
    const char* nombre;
    EncuadreDeSticker pedido, limitado;
  };
  // At zoom 1 the 800 px wide picture must cover the 400 px frame, so x stays between 400 - 800 =
  // -400 and 0.
  for (const Caso& c : {
           Caso{"past the left edge", {1, 50, 0}, {1, 0, 0}},
           Caso{"past the right edge", {1, -900, 0}, {1, -400, 0}},
           Caso{"zoom below 1", {0.5, -200, 0}, {1, -200, 0}},
           Caso{"zoom above 8", {20, -200, 0}, {8, -200, 0}},
       })
    EXPECT_EQ(m.limitar(c.pedido), c.limitado) << c.nombre;
  // Even a view never limited gives a part inside the picture.
  auto r = m.recorte({1, -600, 100});
  // Unlimited, this view would end at 600 / 800 + 0.5 = 1.25 and begin above the top edge.
  EXPECT_LE(r.x + r.ancho, 1.0);
  EXPECT_LE(r.y + r.alto, 1.0);
  EXPECT_GE(r.y, 0.0);
}

TEST(MarcoDeSticker, ZoomAlrededorDeUnPunto) {
  MarcoDeSticker m(400, 800, 800);
  // The point under the cursor stays put: 200 - 2 * 200 = -200. The picture is then 800 px wide,
  // so the crop starts at 200 / 800 = 0.25.
  auto v = m.zoomEn(m.inicial(), 2, 200, 200);
  EXPECT_EQ(v, (EncuadreDeSticker{2, -200, -200}));
  auto r = m.recorte(v);
  EXPECT_NEAR(r.x, 0.25, 1e-12);
  EXPECT_NEAR(r.ancho, 0.5, 1e-12);
}

TEST(SubidasDelPack, ReusaSoloLoQueSigueEnLaColeccion) {
  SubidasDelPack subidas;
  auto tengo = [](const std::string& url) { return url == "/uploads/s/fuego.png"; };
  // The check would accept the address, but nothing has been remembered for this name yet.
  EXPECT_FALSE(subidas.direccion("fuego", tengo));
  subidas.recordar("fuego", "/uploads/s/fuego.png");
  EXPECT_EQ(subidas.direccion("fuego", tengo), "/uploads/s/fuego.png");
  EXPECT_FALSE(subidas.direccion("fuego", [](const std::string&) { return false; })) << "removed: upload again";
  EXPECT_FALSE(subidas.direccion("risa", tengo));
}

}  // namespace
}  // namespace zavilo
