// The bars around the open chat's feed without a display: the search count
// and arrows, the hit's message id, the pinned text and expiry wait, the
// wallpaper choice and colours, the live level bars and the dot's pulse.

#include <gtest/gtest.h>

#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"
#include "features/workspace/presentation/controllers/busqueda_en_chat.h"

namespace zavilo::testing {
namespace {

using namespace barras;

// Ids count from 1 while positions count from 0, so the message at position 1 has the id "m2".
Json conTextos(std::initializer_list<const char*> textos) {
  Json lista = Json::array();
  int n = 0;
  for (const char* t : textos) lista.push_back(Json{{"id", "m" + std::to_string(++n)}, {"text", t}});
  return lista;
}

// One typed query, the steps taken back from it, and what the bar should then show.
struct CasoDeConteo {
  const char* nombre;
  const char* consulta;
  int pasos;  // stepSearch(-1) this many times after typing
  bool conConteo;
  const char* conteo;
  bool flechas;
};

class ConteoDeBusqueda : public ::testing::TestWithParam<CasoDeConteo> {};

TEST_P(ConteoDeBusqueda, ShowsTheCountAndArrows) {
  // "hola" is found in the first, third and fourth texts whatever the case, which gives the three
  // matches the cases below count on.
  const Json lista = conTextos({"hola Ana", "chau", "HOLA otra vez", "y hola"});
  BusquedaEnChat busqueda;
  busqueda.abrir();
  busqueda.buscar(GetParam().consulta, lista);
  for (int i = 0; i < GetParam().pasos; ++i) busqueda.mover(-1);
  const VistaDeBusqueda vista = vistaDeBusqueda(busqueda);
  EXPECT_EQ(vista.conConteo, GetParam().conConteo);
  EXPECT_EQ(vista.conteo, GetParam().conteo);
  EXPECT_EQ(vista.flechasActivas, GetParam().flechas);
}

// The focus starts on the newest match, 3/3. One step back gives 2/3; three steps go 2/3, 1/3 and
// round to 3/3 again. A query without matches still shows "0" but turns the arrows off, whereas a
// blank one shows no count at all.
INSTANTIATE_TEST_SUITE_P(Casos, ConteoDeBusqueda,
                         ::testing::Values(CasoDeConteo{"NewestFocused", "hola", 0, true, "3/3", true},
                                           CasoDeConteo{"OneBack", "hola", 1, true, "2/3", true},
                                           CasoDeConteo{"BackPastTheOldestWraps", "hola", 3, true, "3/3", true},
                                           CasoDeConteo{"NoMatch", "zzz", 0, true, "0", false},
                                           CasoDeConteo{"SpacesOnly", "   ", 0, false, "", false},
                                           CasoDeConteo{"Empty", "", 0, false, "", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(IdEnPosicion, OnlyTextIdsWithinTheList) {
  Json lista = conTextos({"a", "b"});
  lista.push_back(Json{{"id", 7}, {"text", "c"}});
  lista.push_back("no es un mapa");
  EXPECT_EQ(idEnPosicion(lista, 1), "m2");
  EXPECT_EQ(idEnPosicion(lista, 2), std::nullopt);  // a number is not a text id
  EXPECT_EQ(idEnPosicion(lista, 3), std::nullopt);
  // The list has four items, so 4 is the first position past its end.
  EXPECT_EQ(idEnPosicion(lista, 4), std::nullopt);
  EXPECT_EQ(idEnPosicion(lista, -1), std::nullopt);
  EXPECT_EQ(idEnPosicion(lista, std::nullopt), std::nullopt);
  // Anything other than a list gives null, even for position 0.
  EXPECT_EQ(idEnPosicion(Json::object(), 0), std::nullopt);
}

TEST(TextoEnUnaLinea, LineFeedsBecomeSpaces) {
  // Each line feed becomes its own space, so an empty line leaves two in a row and the text keeps
  // its length.
  EXPECT_EQ(textoEnUnaLinea("uno\ndos\n\ntres"), "uno dos  tres");
  EXPECT_EQ(textoEnUnaLinea("sin saltos"), "sin saltos");
}

// faltaMs is the distance from now to the expiry, negative when it has already passed; esperaMs is
// the wait expected for it.
struct CasoDeEspera {
  const char* nombre;
  std::int64_t faltaMs;
  std::int64_t esperaMs;
};

class EsperaDeFijado : public ::testing::TestWithParam<CasoDeEspera> {};

TEST_P(EsperaDeFijado, WaitsAtMostADay) {
  // A fixed moment, so the result depends only on the distance added to it and not on the clock.
  constexpr std::int64_t ahora = 1'800'000'000'000;
  EXPECT_EQ(esperaHastaVencer(ahora + GetParam().faltaMs, ahora).count(), GetParam().esperaMs);
}

constexpr std::int64_t kDia = 24LL * 60 * 60 * 1000;
// Seven days are 604,800,000 ms and are cut to 86,400,000, while exactly one day passes unchanged.
// An expiry 5 seconds ago gives 0, never a negative wait.
INSTANTIATE_TEST_SUITE_P(Casos, EsperaDeFijado,
                         ::testing::Values(CasoDeEspera{"NinetySeconds", 90'000, 90'000},
                                           CasoDeEspera{"ExactlyADay", kDia, kDia},
                                           CasoDeEspera{"SevenDaysCutToADay", 7 * kDia, kDia},
                                           CasoDeEspera{"AlreadyPastIsNow", -5'000, 0}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// cambia compares the expiry with the one it remembers, keeps the new one and says whether the
// wait must be restarted. Losing the pin counts as a change too, as the last line shows, but only
// if something was scheduled.
TEST(VencimientoProgramado, RestartsOnlyWhenThePinChanges) {
  VencimientoProgramado programado;
  EXPECT_FALSE(programado.cambia(std::nullopt));  // nothing scheduled, no pin
  EXPECT_TRUE(programado.cambia(1000));
  EXPECT_FALSE(programado.cambia(1000));
  EXPECT_TRUE(programado.cambia(2000));
  programado.olvidar();
  EXPECT_TRUE(programado.cambia(2000));  // after firing, the same pin schedules again
  EXPECT_TRUE(programado.cambia(std::nullopt));
}

TEST(MenuDeFijado, UnpinOnlyForWhoMayPin) {
  ASSERT_EQ(menuDeFijado(false).size(), 1u);
  EXPECT_EQ(menuDeFijado(false)[0].etiqueta, "Ir al mensaje");
  const auto menu = menuDeFijado(true);
  // Must stop the test here when it fails, since reading menu[1] of a shorter menu would be
  // undefined.
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[1].valor, "desfijar");
  EXPECT_EQ(menu[1].etiqueta, "Desfijar");
  EXPECT_EQ(menu[1].clave, "barra-mensaje-fijado-desfijar");
}

// imagen and clave are the expected contents of both text fields, of which at most one is filled:
// the image's address or the colour's key.
struct CasoDeFondo {
  const char* nombre;
  std::optional<Json> mapa;
  Fondo::Tipo tipo;
  const char* imagen;
  const char* clave;
};

class FondoDeMapa : public ::testing::TestWithParam<CasoDeFondo> {};

TEST_P(FondoDeMapa, ReadsTheWallpaper) {
  const Fondo fondo = fondoDe(GetParam().mapa);
  EXPECT_EQ(fondo.tipo, GetParam().tipo);
  EXPECT_EQ(fondo.imagen, GetParam().imagen);
  EXPECT_EQ(fondo.clave, GetParam().clave);
}

// An image needs a text that is not empty, otherwise the default wallpaper is chosen. A colour
// keeps its type even without a value and carries an empty key, which colorDeClaveDeFondo then
// turns into the page background.
INSTANTIATE_TEST_SUITE_P(
    Casos, FondoDeMapa,
    ::testing::Values(
        CasoDeFondo{"Image", Json{{"type", "image"}, {"value", "/media/f.jpg"}}, Fondo::Tipo::imagen, "/media/f.jpg",
                    ""},
        CasoDeFondo{"ImageWithoutAddress", Json{{"type", "image"}, {"value", ""}}, Fondo::Tipo::predeterminado, "",
                    ""},
        CasoDeFondo{"ImageWithNumber", Json{{"type", "image"}, {"value", 3}}, Fondo::Tipo::predeterminado, "", ""},
        CasoDeFondo{"Colour", Json{{"type", "color"}, {"value", "azul"}}, Fondo::Tipo::color, "", "azul"},
        CasoDeFondo{"ColourWithoutValue", Json{{"type", "color"}}, Fondo::Tipo::color, "", ""},
        CasoDeFondo{"OtherType", Json{{"type", "video"}, {"value", "x"}}, Fondo::Tipo::predeterminado, "", ""},
        CasoDeFondo{"NotAMap", Json::array(), Fondo::Tipo::predeterminado, "", ""},
        CasoDeFondo{"None", std::nullopt, Fondo::Tipo::predeterminado, "", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ColorDeClaveDeFondo, KnownKeysElseThePageBackground) {
  // Differs from the four known colours, so a result equal to it can only be the fallback.
  constexpr Argb pagina = 0xFF123456;
  EXPECT_EQ(colorDeClaveDeFondo("verde", pagina), 0xFF0F2615u);
  EXPECT_EQ(colorDeClaveDeFondo("azul", pagina), 0xFF0F1E26u);
  EXPECT_EQ(colorDeClaveDeFondo("violeta", pagina), 0xFF1A0F26u);
  EXPECT_EQ(colorDeClaveDeFondo("oscuro", pagina), 0xFF090B09u);
  EXPECT_EQ(colorDeClaveDeFondo("rosa", pagina), pagina);
  EXPECT_EQ(colorDeClaveDeFondo("", pagina), pagina);
  // The default's own name is no known key and takes the same way out as an unknown one.
  EXPECT_EQ(colorDeClaveDeFondo("predeterminado", pagina), pagina);
}

TEST(ColorPredeterminado, ThemesOwnElseByBrightness) {
  const ZaviloColors& contraste = ZaviloColors::altoContraste();
  // Checked first because the next line reads the optional's value.
  ASSERT_TRUE(contraste.chatBackground.has_value());
  EXPECT_EQ(colorPredeterminado(contraste.background, contraste.chatBackground), *contraste.chatBackground);
  // Without a chat colour of its own, a theme gets one of two fixed colours, chosen by how light
  // its background is.
  EXPECT_EQ(colorPredeterminado(ZaviloColors::dark().background, std::nullopt), 0xFF0E1613u);
  EXPECT_EQ(colorPredeterminado(ZaviloColors::light().background, std::nullopt), 0xFFEFEAE2u);
}

// Bars stand 5 apart and are 3 wide, so a width of 100 holds 20 of the 30 levels and the ten
// oldest are dropped. The last bar starts at 95 and the others go left from there.
TEST(BarrasEnVivo, NewestPackedAgainstTheRightEdge) {
  std::vector<double> treinta(30, 0.5);
  treinta.back() = 1.0;
  const auto muchas = barrasEnVivo(treinta, 100, 22);
  ASSERT_EQ(muchas.size(), 20u);
  EXPECT_DOUBLE_EQ(muchas.front().x, 0);
  EXPECT_DOUBLE_EQ(muchas.back().x, 95);
  EXPECT_DOUBLE_EQ(muchas.back().alto, 22);  // the newest level is the last drawn

  const auto tres = barrasEnVivo({0.5, 0.5, 0.5}, 100, 20);
  ASSERT_EQ(tres.size(), 3u);
  // The third bar from the right starts at 95 - 2 * 5 = 85. Level 0.5 of height 20 is 10 tall, and
  // centring it leaves (20 - 10) / 2 = 5 above.
  EXPECT_EQ(tres[0], (BarraEnVivo{85, 5, 3, 10}));
  EXPECT_DOUBLE_EQ(tres[1].x, 90);
  EXPECT_DOUBLE_EQ(tres[2].x, 95);

  EXPECT_TRUE(barrasEnVivo({0.5}, 4, 20).empty());  // not one bar fits
}

// Silence still draws a bar 1 tall, and 3.0 is held to the full 20, which puts its top at 0. NaN
// needs a case of its own because ordered comparisons with it are false, so a plain clamp can let
// it through.
TEST(BarrasEnVivo, LevelsClampedBetweenAFloorAndFullHeight) {
  const auto barras = barrasEnVivo({0.0, -2.0, 3.0, std::nan("")}, 100, 20);
  ASSERT_EQ(barras.size(), 4u);
  EXPECT_DOUBLE_EQ(barras[0].alto, 1.0);
  EXPECT_DOUBLE_EQ(barras[1].alto, 1.0);
  EXPECT_DOUBLE_EQ(barras[2].alto, 20.0);
  EXPECT_DOUBLE_EQ(barras[2].y, 0.0);
  EXPECT_DOUBLE_EQ(barras[3].alto, 1.0);
}

// One cycle lasts 1200 ms: up from 0 to 1 in the first 600 and back in the rest. The time may run
// on without being reset, as 1200 * 5 + 600 = 6600 ms is five whole cycles and a half, which gives
// 1 again.
TEST(OpacidadDelPunto, FadesOutAndInOverOnePointTwoSeconds) {
  EXPECT_NEAR(opacidadDelPunto(0), 0.0, 1e-6);
  EXPECT_NEAR(opacidadDelPunto(300), 0.5, 1e-6);  // the curve is symmetric
  EXPECT_NEAR(opacidadDelPunto(600), 1.0, 1e-6);
  EXPECT_NEAR(opacidadDelPunto(900), 0.5, 1e-6);
  EXPECT_NEAR(opacidadDelPunto(1200), 0.0, 1e-6);
  EXPECT_NEAR(opacidadDelPunto(1200 * 5 + 600), 1.0, 1e-6);
  // Eased: slow at the ends, so a tenth of the way is well under a tenth.
  EXPECT_LT(opacidadDelPunto(60), 0.05);
  EXPECT_GT(opacidadDelPunto(60), 0.0);
}

}  // namespace
}  // namespace zavilo::testing
