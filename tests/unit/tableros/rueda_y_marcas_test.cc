/*
 * Covers three separate pieces of the board: the colour wheel with its hex texts, the short-lived
 * marks that make a moved card pulse, and the card data read from a task's JSON. The wheel and
 * JSON tests are plain input and output. The marks depend on time, so their tests drive a
 * ManualClock and the order of the calls matters: taking a mark uses it up.
 */
#include <gtest/gtest.h>

#include "features/tableros/domain/marcas_de_movida.h"
#include "features/tableros/domain/rueda_de_color.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

TEST(RuedaDeColor, ColorEnUnPuntoYDeVuelta) {
  // The centre is at 112, 112, and the radius of 100 leaves a 12 px margin around the wheel.
  const double lado = 224;  // usable radius 100
  // A point on the wheel changes only hue and saturation, so value 0.25 and alpha 1 have to come
  // back untouched.
  const Hsv actual{42, 0.3, 0.25, 1};
  struct Caso {
    PuntoDeRueda punto;
    double hue;
    double saturation;
  };
  // Angles grow clockwise because y points down: 50 px below the centre is 90 degrees at
  // saturation 0.5. The corner lies about 158 px out and is held at saturation 1. The last point,
  // 0.28 px from the centre, would be 45 degrees by geometry but keeps the current hue 42, since
  // an angle so close in means little.
  for (const Caso& caso : std::vector<Caso>{{{212, 112}, 0, 1},
                                            {{112, 162}, 90, 0.5},
                                            {{62, 112}, 180, 0.5},
                                            {{112, 12}, 270, 1},
                                            {{0, 0}, 225, 1},
                                            {{112.2, 112.2}, 42, 0.002828}}) {
    const Hsv color = colorEnRueda(caso.punto, lado, actual);
    EXPECT_NEAR(color.hue, caso.hue, 1e-6) << caso.punto.x << "," << caso.punto.y;
    EXPECT_NEAR(color.saturation, caso.saturation, 1e-5);
    EXPECT_EQ(color.value, 0.25);
    EXPECT_EQ(color.alpha, 1);
  }
  // The round trip stays at least 10 px from the centre, where the hue comes from the point and
  // not from the current colour.
  for (const Hsv& color : {Hsv{0, 1}, Hsv{90, 0.5}, Hsv{200, 0.75}, Hsv{315, 0.1}}) {
    const Hsv vuelta = colorEnRueda(posicionEnRueda(color, lado), lado, {});
    EXPECT_NEAR(vuelta.hue, color.hue, 1e-6);
    EXPECT_NEAR(vuelta.saturation, color.saturation, 1e-9);
  }
}

TEST(RuedaDeColor, HexEstricto) {
  struct Caso {
    const char* texto;
    std::optional<Argb> color;
  };
  // Blanks around are trimmed, the leading # is required and exactly six hex digits must follow;
  // the result is opaque.
  for (const Caso& caso : std::vector<Caso>{{" #a1b2c3 ", 0xFFA1B2C3},
                                            {"#A1B2C3", 0xFFA1B2C3},
                                            {"a1b2c3", std::nullopt},
                                            {"#a1b2c", std::nullopt},
                                            {"#a1b2c3d4", std::nullopt},
                                            {"#a1b2g3", std::nullopt},
                                            {"##a1b2c3", std::nullopt}})
    EXPECT_EQ(colorFromHex(caso.texto), caso.color) << caso.texto;
  EXPECT_EQ(colorToHex(*colorFromHex("#a1b2c3")), "#A1B2C3");
  // The text has no room for alpha, so the 0x80 is dropped.
  EXPECT_EQ(colorToHex(0x80A1B2C3), "#A1B2C3");
  EXPECT_EQ(hsvARgb({120, 1, 1}), 0xFF00FF00u);
}

TEST(MarcasDeMovida, PulsaSoloDentroDeUnSegundo) {
  testing::ManualClock reloj;
  MarcasDeMovida marcas(reloj);
  marcas.marcar("a");
  // A mark lasts less than a second: 999 ms is still in time, 1000 is too late. The second tomar
  // fails because the first used the mark up.
  reloj.advance(Millis(999));
  EXPECT_TRUE(marcas.tomar("a"));
  EXPECT_FALSE(marcas.tomar("a"));
  marcas.marcar("b");
  reloj.advance(Millis(1000));
  EXPECT_FALSE(marcas.tomar("b"));
  marcas.marcar("c");
  EXPECT_TRUE(marcas.quitar("c"));
  EXPECT_FALSE(marcas.tomar("c"));
}

TEST(MarcasDeMovida, LasViejasSeVanAlMarcarOtra) {
  testing::ManualClock reloj;
  MarcasDeMovida marcas(reloj);
  marcas.marcar("vieja");
  reloj.advance(Millis(1500));
  marcas.marcar("nueva");
  // The first mark was 1500 ms old and never taken; marking another one clears it, so forgotten
  // marks do not pile up.
  EXPECT_EQ(marcas.cantidad(), 1u);
}

TEST(MarcasDeMovida, UnaTarjetaRehechaSigueConSuPulso) {
  testing::ManualClock reloj;
  MarcasDeMovida marcas(reloj);
  EXPECT_FALSE(marcas.tomarPulso("a", "activa"));
  marcas.marcar("a");
  reloj.advance(Millis(300));
  // The result is optional: 0 is a pulse that starts now, empty is none. The first call starts it
  // 300 ms after the mark, and later calls for the same state return the time since then, so a
  // rebuilt card carries on at 200.
  EXPECT_EQ(marcas.tomarPulso("a", "activa"), 0);
  reloj.advance(Millis(200));
  EXPECT_EQ(marcas.tomarPulso("a", "activa"), 200);
  // Put back elsewhere (a refused move), it does not pulse there.
  EXPECT_FALSE(marcas.tomarPulso("a", "pendiente"));
  reloj.advance(Millis(250));
  EXPECT_FALSE(marcas.tomarPulso("a", "activa"));
}

TEST(TarjetaDeTarea, DatosDeUnaTarea) {
  const Json chat{{"members", Json::array({{{"name", " lucía fernández "}, {"avatarUrl", "/media/lu.png"}},
                                           {{"name", "Martín"}, {"avatarUrl", ""}}})}};
  // The number 3 is skipped as an assignee, and "Lucía Fernández" finds its member despite the
  // blanks and lower case there.
  const Json tarea{{"title", "Hacer"},
                   {"assignees", Json::array({"Lucía Fernández", "Martín", 3})},
                   {"checklist", Json::array({{{"isDone", true}}, {{"isDone", false}}})},
                   {"status", "critical"},
                   {"kind", "question"},
                   {"attachments", Json::array({{{"type", "audio"}}, {{"type", "foto"}, {"id", "f1"}},
                                                {{"type", "captura"}}})},
                   {"createdBy", {{"name", "  "}}}};
  const TaskCardData data = milestoneCardData(chat, tarea);
  ASSERT_EQ(data.assignees.size(), 2u);
  EXPECT_TRUE(data.assignees[0].avatarUrl.value_or("").ends_with("/media/lu.png"));
  // An empty avatarUrl counts as none, as a creator's name of blanks does below.
  EXPECT_FALSE(data.assignees[1].avatarUrl);
  EXPECT_EQ(data.progressLabel(), "1/2");
  EXPECT_TRUE(data.critical);
  EXPECT_TRUE(data.isQuestion);
  EXPECT_FALSE(data.answered);
  // "foto" and "captura" count as photos and audio does not; the cover is the first of them.
  EXPECT_EQ(data.photoCount, 2);
  EXPECT_EQ(json::text(*data.coverPhoto, "id"), "f1");
  EXPECT_FALSE(data.creator);

  TaskCardData sinSubtareas;
  sinSubtareas.progress = 0.375;
  // 37.5 is rounded, not cut, which would give 37.
  EXPECT_EQ(sinSubtareas.progressLabel(), "38%");
}

}  // namespace
}  // namespace zavilo
