// The rules of sending a video as tables: duration and size texts, the
// strip's geometry and handle moves, the one-second minimum, rewinding and
// the answer the dialog gives.

#include <gtest/gtest.h>

#include "features/multimedia/presentation/recorte_de_video.h"

namespace zavilo {
namespace {

using R = ReglasDeEnvioDeVideo;

TEST(TextosDeVideo, DuracionesYPesos) {
  struct Caso {
    std::int64_t ms;
    const char* texto;
  };
  // Durations are cut down to whole seconds, so 59.9 s reads 0:59, and negatives become zero.
  // Hours appear when needed: 3725 s is 1:02:05.
  for (const Caso& c : {Caso{65'000, "1:05"}, Caso{3'725'000, "1:02:05"}, Caso{59'900, "0:59"}, Caso{-5, "0:00"},
                        Caso{0, "0:00"}})
    EXPECT_EQ(formatoDeDuracion(Millis(c.ms)), c.texto) << c.ms;
  EXPECT_EQ(formatoDePeso(500), "0.5 KB");
  // Units are of 1024, and exactly 1024 KB is still written in KB.
  EXPECT_EQ(formatoDePeso(1'048'576), "1024.0 KB");
  EXPECT_EQ(formatoDePeso(62'914'560), "60.0 MB");
}

TEST(TiraDeRecorte, Geometria) {
  // A strip 432 px wide keeps 16 px free at each end, leaving a track of 400 px for 10 s. The
  // middle is then at 16 + 200 = 216.
  const GeometriaDeTira g{432, 10'000};
  EXPECT_DOUBLE_EQ(g.pista(), 400);
  EXPECT_DOUBLE_EQ(g.x(0), 16);
  EXPECT_DOUBLE_EQ(g.x(5'000), 216);
  // Each handle is placed by its left edge: the start one begins 38 px before its instant, the end
  // one 6 px before.
  EXPECT_DOUBLE_EQ(g.izquierdaDeManija(true, {2'500, 5'000}), 116 - 38);
  EXPECT_DOUBLE_EQ(g.izquierdaDeManija(false, {2'500, 5'000}), 216 - 6);
  // The touch is measured from the start of the track, not of the strip: 100 / 400 of 10 s is 2500
  // ms. Touches outside are held to the ends.
  EXPECT_EQ(g.momentoDelToque(100), 2'500);
  EXPECT_EQ(g.momentoDelToque(-3), 0);
  EXPECT_EQ(g.momentoDelToque(900), 10'000);
  EXPECT_DOUBLE_EQ(g.msDeArrastre(40), 1'000);
  // 30 - 32 would be negative, so the track never drops below 1 px and can be divided by.
  EXPECT_DOUBLE_EQ((GeometriaDeTira{30, 1000}.pista()), 1);

  // With no duration there is no scale: positions fall on the left margin, while touches and
  // handle moves give nothing.
  const GeometriaDeTira vacia{432, 0};
  EXPECT_DOUBLE_EQ(vacia.x(0), 16);
  EXPECT_DOUBLE_EQ(vacia.x(999), 16);
  EXPECT_FALSE(vacia.momentoDelToque(100));
  EXPECT_FALSE(moverManija(true, 500, {0, 0}, 0));
}

TEST(TiraDeRecorte, CabezalVisibleSoloDentroDelTramo) {
  const TramoDeVideo t{1'000, 4'000};
  struct Caso {
    std::int64_t pos;
    bool visible;
  };
  for (const Caso& c : {Caso{999, false}, Caso{1'000, true}, Caso{4'000, true}, Caso{4'001, false}})
    EXPECT_EQ(GeometriaDeTira::cabezalVisible(c.pos, t), c.visible) << c.pos;
}

TEST(TiraDeRecorte, MoverManijas) {
  struct Caso {
    const char* nombre;
    bool inicio;
    double delta;
    std::pair<double, double> pedido;
  };
  const TramoDeVideo t{2'000, 8'000};
  // The moved handle stops at the other one or at the end of the video: 2000 + 9000 is held to
  // 8000. The one-second minimum is not applied here, so both may meet; alMoverManijas enforces
  // it.
  for (const Caso& c : {Caso{"inicio adelante", true, 1'000, {3'000, 8'000}},
                        Caso{"inicio pasado del fin", true, 9'000, {8'000, 8'000}},
                        Caso{"inicio antes de cero", true, -5'000, {0, 8'000}},
                        Caso{"fin pasado del total", false, 5'000, {2'000, 10'000}},
                        Caso{"fin antes del inicio", false, -9'000, {2'000, 2'000}}}) {
    auto pedido = moverManija(c.inicio, c.delta, t, 10'000);
    ASSERT_TRUE(pedido) << c.nombre;
    EXPECT_EQ(*pedido, c.pedido) << c.nombre;
  }
}

TEST(EnvioDeVideo, RecortableDesdeDosSegundos) {
  EXPECT_FALSE(R::sePuedeRecortar(true, 1'900));
  EXPECT_TRUE(R::sePuedeRecortar(true, 2'000));
  EXPECT_FALSE(R::sePuedeRecortar(false, 30'000));
}

TEST(EnvioDeVideo, LimiteDeSubida) {
  EXPECT_FALSE(R::pesaDemasiado(62'914'560, 62'914'560));
  EXPECT_TRUE(R::pesaDemasiado(62'914'561, 62'914'560));
  // An unknown size does not block sending.
  EXPECT_FALSE(R::pesaDemasiado(std::nullopt, 62'914'560));
  // The server's own limit holds, not a number of ours.
  EXPECT_TRUE(R::pesaDemasiado(20'000'000, 10'485'760));
  EXPECT_EQ(R::textoDePesaDemasiado(70 * 1'048'576, 62'914'560),
            "Este video pesa 70.0 MB y el máximo es 60.0 MB: no se puede enviar.");
}

TEST(EnvioDeVideo, MinimoDeUnSegundo) {
  struct Caso {
    const char* nombre;
    TramoDeVideo antes;
    double desde, hasta;
    TramoDeVideo despues;
    bool movioInicio;
  };
  // When the handles come closer than a second, the one that moved gives way: a start at 9600 with
  // the end at 10000 goes back to 9000, and an end at 3200.4 goes on to 4000. The flag tells which
  // one moved.
  for (const Caso& c : {
           Caso{"inicio cerca del fin", {0, 10'000}, 9'600, 10'000, {9'000, 10'000}, true},
           Caso{"fin cerca del inicio", {3'000, 10'000}, 3'000, 3'200.4, {3'000, 4'000}, false},
           Caso{"redondeo al milisegundo", {0, 10'000}, 1'234.6, 10'000, {1'235, 10'000}, true},
           Caso{"solo el fin", {0, 10'000}, 0, 7'000, {0, 7'000}, false},
       }) {
    auto [tramo, movio] = R::alMoverManijas(c.antes, c.desde, c.hasta);
    EXPECT_EQ(tramo, c.despues) << c.nombre;
    EXPECT_EQ(movio, c.movioInicio) << c.nombre;
  }
}

// A frame is 56 px tall and as wide as the aspect ratio makes it, and the count is held between 4
// and 14. At ratio 0.5 a frame takes 28 px, so 2000 px would need 72 and gets 14. At 16:9 it takes
// about 99.6 px, so 720 px gives 8.
TEST(EnvioDeVideo, CuadrosPorAncho) {
  EXPECT_EQ(R::cantidadDeCuadros(0, 1.0), 4);
  EXPECT_EQ(R::cantidadDeCuadros(720, 1.0), 13);  // ceil(720 / 56)
  EXPECT_EQ(R::cantidadDeCuadros(2000, 0.5), 14);
  EXPECT_EQ(R::cantidadDeCuadros(720, 0), 8);  // the fallback of 16:9
}

TEST(EnvioDeVideo, Reproduccion) {
  const TramoDeVideo t{5'000, 20'000};
  EXPECT_TRUE(R::debeVolverAlInicio(true, true, 20'000, t));
  EXPECT_FALSE(R::debeVolverAlInicio(true, false, 21'000, t));
  EXPECT_FALSE(R::debeVolverAlInicio(false, true, 21'000, t));
  EXPECT_TRUE(R::reproducirDesdeElInicio(true, 4'999, t));
  // Playing again 100 ms before the end of the section restarts it, as there is next to nothing
  // left; 200 ms before, it carries on.
  EXPECT_TRUE(R::reproducirDesdeElInicio(true, 19'900, t));
  EXPECT_FALSE(R::reproducirDesdeElInicio(true, 19'800, t));
  EXPECT_FALSE(R::reproducirDesdeElInicio(false, 0, t));
}

TEST(EnvioDeVideo, Resultado) {
  struct Caso {
    const char* nombre;
    TramoDeVideo tramo;
    std::optional<std::int64_t> desde, hasta;
    const char* linea;
  };
  // An untouched video carries no trim at all. A start of 0 is still sent when the end was cut,
  // but an end equal to the full length is left out.
  for (const Caso& c : {
           Caso{"intacto", {0, 30'000}, std::nullopt, std::nullopt,
                "Se envía completo (0:30). Arrastrá las barras para acortarlo."},
           Caso{"solo el fin", {0, 20'000}, 0, 20'000, "De 0:00 a 0:20 · se envían 0:20 de 0:30"},
           Caso{"solo el inicio", {5'000, 30'000}, 5'000, std::nullopt, "De 0:05 a 0:30 · se envían 0:25 de 0:30"},
       }) {
    auto v = R::resultado("hola", true, c.tramo, 30'000);
    EXPECT_EQ(v.texto, "hola");
    EXPECT_EQ(v.recorteDesdeMs, c.desde) << c.nombre;
    EXPECT_EQ(v.recorteHastaMs, c.hasta) << c.nombre;
    EXPECT_EQ(R::textoDelTramo(R::recortado(true, c.tramo, 30'000), c.tramo, 30'000), c.linea) << c.nombre;
  }
  // Without a preview the whole video goes.
  auto v = R::resultado("", false, {5'000, 10'000}, 0);
  EXPECT_FALSE(v.recorteDesdeMs);
  EXPECT_FALSE(v.recorteHastaMs);
}

}  // namespace
}  // namespace zavilo
