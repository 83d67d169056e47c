/*
 * Pins down the rules behind a chat bubble: its width, corners, reaction gap, status tick, place
 * for the time, fallback texts and cut of long text. Inputs are plain values or a Message built
 * from JSON, and results are compared with literal numbers and texts. The table-driven parts share
 * one shape: a row struct, a TEST_P body that reads the row through GetParam, and an instantiation
 * that turns the row's name into the test's name. The fallback and opened-text tests also rely on
 * state held outside the test body, a base URL and a record of ids, so the order of calls matters
 * there.
 */
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"

#include <gtest/gtest.h>

#include <string>

#include "core/config/api_config.h"

namespace zavilo::feed {
namespace {

// Takes the map by value, so filling in an id leaves the caller's JSON as it was. A given id is
// kept; only a missing one becomes "m1", which lets the cases list just the keys they are about.
Message leer(Json mapa) {
  if (!mapa.contains("id")) mapa["id"] = "m1";
  return Message::fromMap(mapa);
}

// The name ends up in the generated test name, so it must be unique within the table and hold only
// letters, digits and underscores.
struct CasoDeAncho {
  const char* nombre;
  double fila;
  bool boton;
  double ancho;
};

class Anchos : public ::testing::TestWithParam<CasoDeAncho> {};

TEST_P(Anchos, SigueLaFila) {
  // A tolerance is needed because a product such as 0.72 * 701 has no exact double.
  EXPECT_NEAR(anchoMaximoDeBurbuja(GetParam().fila, GetParam().boton), GetParam().ancho, 1e-9);
}

// The share drops just past 700: 700 * 0.75 = 525, but 701 * 0.72 = 504.72, so the wider row gets
// the narrower bubble. At 1200 the share would be 864 and the limit of 760 wins. A 748 row with
// the button gives 525, the same as a 700 row without it, so 48 goes to the button before the
// share is taken.
INSTANTIATE_TEST_SUITE_P(Reglas, Anchos,
                         ::testing::Values(CasoDeAncho{"setecientos_uno", 701, false, 504.72},
                                           CasoDeAncho{"setecientos", 700, false, 525},
                                           CasoDeAncho{"mil_doscientos", 1200, false, 760},
                                           CasoDeAncho{"con_boton_al_costado", 748, true, 525}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The first flag picks which top value shrinks to 6, and the second decides whether one shrinks at
// all. Without it the three values stay at 18.
TEST(Esquinas, LaColaVaDelLadoDelQueEscribe) {
  EXPECT_EQ(esquinasDe(false, true), (Esquinas{6, 18, 18}));
  EXPECT_EQ(esquinasDe(true, true), (Esquinas{18, 6, 18}));
  EXPECT_EQ(esquinasDe(false, false), (Esquinas{18, 18, 18}));
}

TEST(Holgura, SoloConReaccionesVisibles) {
  // Json::array is spelled out so that a single reaction stays a list with one object in it.
  const Json reacciones = Json::array({Json{{"emoji", "👍"}, {"userId", "u"}}});
  EXPECT_EQ(holguraInferior(leer({{"type", "text"}, {"reactions", reacciones}})), 8);
  EXPECT_EQ(holguraInferior(leer({{"type", "text"}})), 0);
  EXPECT_EQ(holguraInferior(leer({{"type", "sticker"}, {"reactions", reacciones}})), 0);
  // A deleted message keeps its reactions in the data, yet they claim no space: the same list that
  // gives 8 above gives 0 here.
  EXPECT_EQ(holguraInferior(leer({{"type", "text"}, {"deleted", true}, {"reactions", reacciones}})), 0);
}

// Holds the answers of two separate functions for one message. The last flag inside the tick and
// alCostado can differ: the oversized file has false and true, the deleted failure true and false.
struct CasoDeTick {
  const char* nombre;
  Json mapa;
  TickDeEstado tick;
  bool alCostado;
};

class Ticks : public ::testing::TestWithParam<CasoDeTick> {};

TEST_P(Ticks, SegunElEstadoYElFallo) {
  const Message m = leer(GetParam().mapa);
  EXPECT_EQ(tickDe(m), GetParam().tick);
  EXPECT_EQ(conBotonAlCostado(m), GetParam().alCostado);
}

const Json kPropio{{"isMe", true}, {"type", "text"}, {"text", "hola"}};
// Keys in extra replace those of base, so a row can turn the text message into a file or image.
// Base is a copy, which keeps kPropio the same for the rows that follow.
Json con(Json base, Json extra) {
  base.update(extra);
  return base;
}

// A message with no status counts as sent. Once the status is failed, falloCodigo decides the
// outcome: "muy_grande" keeps the red error but drops the retry offer, and "cancelado" swaps in
// its own muted glyph and leaves no side button. The side button also goes away for a deleted
// message or someone else's, though their tick stays the same as for a plain failure.
INSTANTIATE_TEST_SUITE_P(
    Estados, Ticks,
    ::testing::Values(
        CasoDeTick{"enviando", con(kPropio, {{"status", "pending"}}), {GlifoDeTick::reloj, 12, ColorDeTick::apagado, "Enviando", false}, false},
        CasoDeTick{"sin_estado", kPropio, {GlifoDeTick::check, 12, ColorDeTick::apagado, "Enviado", false}, false},
        CasoDeTick{"entregado", con(kPropio, {{"status", "delivered"}}), {GlifoDeTick::dobleCheck, 12, ColorDeTick::apagado, "Entregado", false}, false},
        CasoDeTick{"leido", con(kPropio, {{"status", "read"}}), {GlifoDeTick::dobleCheck, 12, ColorDeTick::azulLegible, "Leído", false}, false},
        CasoDeTick{"texto_fallido", con(kPropio, {{"status", "failed"}}),
                   {GlifoDeTick::error, 14, ColorDeTick::rojo, "No se envió. Tocá para reintentar", true}, true},
        CasoDeTick{"archivo_muy_grande", con(kPropio, {{"type", "file"}, {"status", "failed"}, {"falloCodigo", "muy_grande"}}),
                   {GlifoDeTick::error, 14, ColorDeTick::rojo, "No se envió", false}, true},
        CasoDeTick{"foto_cancelada", con(kPropio, {{"type", "image"}, {"status", "failed"}, {"falloCodigo", "cancelado"}}),
                   {GlifoDeTick::cancelado, 13, ColorDeTick::apagado, "Envío cancelado", false}, false},
        CasoDeTick{"borrado_fallido", con(kPropio, {{"status", "failed"}, {"deleted", true}}),
                   {GlifoDeTick::error, 14, ColorDeTick::rojo, "No se envió. Tocá para reintentar", true}, false},
        CasoDeTick{"ajeno_fallido", Json{{"isMe", false}, {"type", "text"}, {"status", "failed"}},
                   {GlifoDeTick::error, 14, ColorDeTick::rojo, "No se envió. Tocá para reintentar", true}, false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Having text is not enough: a link inside it, nothing but spaces, or a file message whose text is
// its name all give false.
TEST(HoraJuntoAlTexto, TextoSinEnlaceOPieDeFoto) {
  EXPECT_TRUE(horaJuntoAlTexto(leer({{"type", "text"}, {"text", "hola"}})));
  EXPECT_FALSE(horaJuntoAlTexto(leer({{"type", "text"}, {"text", "ver https://a.b"}})));
  EXPECT_FALSE(horaJuntoAlTexto(leer({{"type", "text"}, {"text", "   "}})));
  EXPECT_FALSE(horaJuntoAlTexto(leer({{"type", "file"}, {"text", "informe.pdf"}})));
}

}  // namespace
}  // namespace zavilo::feed

namespace zavilo::feed {
namespace {

TEST(Respaldo, DiceElTipoYQueHacer) {
  // Must come before the texts are built, because the relative mediaUrl is joined to this base in
  // the expected link.
  ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
  const auto sticker = textosDeRespaldo(Message::respaldo({{"type", "sticker"}, {"mediaUrl", "/m/s.png"},
                                                           {"sender", "Ana"}, {"time", "9:05"}}));
  EXPECT_EQ(sticker, (TextosDeRespaldo{"Sticker · Ana", "Tocá para ver o descargar · 9:05", "http://127.0.0.1:9/m/s.png"}));
  // With isMe set the title leaves out the sender, and with no time the subtitle ends without the
  // dot separator.
  const auto archivo = textosDeRespaldo(Message::respaldo({{"type", "file"}, {"mediaUrl", "/m/a.pdf"}, {"isMe", true},
                                                           {"sender", "Yo"}}));
  EXPECT_EQ(archivo.titulo, "Archivo");
  EXPECT_EQ(archivo.subtitulo, "Tocá para descargar");
  // A type that is a number instead of a string must not throw; it falls back to the generic texts
  // and no link.
  const auto nada = textosDeRespaldo(Message::respaldo({{"type", 7}}));
  EXPECT_EQ(nada, (TextosDeRespaldo{"Mensaje", "No se pudo mostrar este mensaje", std::nullopt}));
}

struct CasoDeCorte {
  const char* nombre;
  std::string texto;
  int renglones;
  std::string esperado;
};

class Corte : public ::testing::TestWithParam<CasoDeCorte> {};

TEST_P(Corte, HastaElRenglonPedido) {
  EXPECT_EQ(primerosRenglones(GetParam().texto, GetParam().renglones), GetParam().esperado);
}

// The final newline in "justo" does not open a third line, so the text counts as complete: the
// newline is dropped and no ellipsis is added. With four lines and a limit of two, the ellipsis
// sticks to the second line.
INSTANTIATE_TEST_SUITE_P(Reglas, Corte,
                         ::testing::Values(CasoDeCorte{"corto", "a\nb", 2, "a\nb"},
                                           CasoDeCorte{"justo", "a\nb\n", 2, "a\nb"},
                                           CasoDeCorte{"corta", "a\nb\nc\nd", 2, "a\nb\u2026"},
                                           CasoDeCorte{"sinRenglones", "solo uno", 20, "solo uno"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The record is reached by id alone and outlives the call, so the first check holds only while no
// other test in the same process has opened "largo-1".
TEST(TextosAbiertos, SeRecuerdanPorId) {
  EXPECT_FALSE(textoAbierto("largo-1"));
  abrirTexto("largo-1");
  EXPECT_TRUE(textoAbierto("largo-1"));
  EXPECT_FALSE(textoAbierto("largo-2"));
}

}  // namespace
}  // namespace zavilo::feed
