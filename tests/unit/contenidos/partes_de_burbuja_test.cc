/*
 * Decides, from a message's JSON alone, which parts a bubble stacks and in what order, how wide
 * each body is, and which upload control and file state it shows. Each table row feeds a map
 * through Message::fromMap, the same entry the helpers for single messages use, so the rows also
 * show which JSON fields drive each decision. No widget is built.
 */
#include "features/workspace/presentation/contenidos/partes_de_burbuja.h"

#include <gtest/gtest.h>

namespace zavilo::contenidos {
namespace {

using P = Parte;

// Only the fields that matter to a row are given in mapa; what is left out is part of the case,
// such as an image without mediaUrl.
struct CasoDePartes {
  const char* nombre;
  const char* mapa;
  std::vector<Parte> partes;
};

class PartesDeBurbuja : public ::testing::TestWithParam<CasoDePartes> {};

TEST_P(PartesDeBurbuja, SiguenElOrdenDeLaColumna) {
  // The parse result is dereferenced unchecked, so each row must hold valid JSON.
  const Message m = Message::fromMap(*json::parse(GetParam().mapa));
  // Comparing whole vectors pins the order and also catches an extra or repeated part.
  EXPECT_EQ(partesDe(m), GetParam().partes);
}

// A text equal to the type's own label ("Foto", "Video") is no caption, so the plain footer
// follows; any other text moves into pieDeFoto or pieDeVideo. An image without media, or whose
// file is a PDF, falls back to the file card. A poll without its data shows its text, and respaldo
// when that is empty too; blank text counts as empty. A failed message places avisoDeFallo just
// before the footer.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PartesDeBurbuja,
    ::testing::Values(
        CasoDePartes{"texto", R"({"id":"1","type":"user","text":"hola"})", {P::texto}},
        CasoDePartes{"textoConLink", R"({"id":"1","text":"mirá https://x.org/a"})",
                     {P::vistaPreviaDeEnlace, P::texto, P::pie}},
        CasoDePartes{"textoVacio", R"({"id":"1","text":"  "})", {P::respaldo, P::pie}},
        CasoDePartes{"foto", R"({"id":"1","type":"image","text":"Foto","mediaUrl":"/m/a.jpg"})", {P::imagen, P::pie}},
        CasoDePartes{"fotoConPie", R"({"id":"1","type":"image","text":"el gato","mediaUrl":"/m/a.jpg"})",
                     {P::imagen, P::pieDeFoto}},
        CasoDePartes{"imagenQueEsDocumento", R"({"id":"1","type":"image","text":"a.pdf","mediaUrl":"/m/a.pdf"})",
                     {P::archivo, P::pie}},
        CasoDePartes{"imagenSinMedio", R"({"id":"1","type":"image","text":"Foto"})", {P::archivo, P::pie}},
        CasoDePartes{"video", R"({"id":"1","type":"video","text":"Video","mediaUrl":"/m/v.mp4"})", {P::video, P::pie}},
        CasoDePartes{"videoConPie", R"({"id":"1","type":"video","text":"la fiesta","mediaUrl":"/m/v.mp4"})",
                     {P::video, P::pieDeVideo}},
        CasoDePartes{"notaDeVoz", R"({"id":"1","type":"audio","mediaUrl":"/m/n.m4a"})", {P::notaDeVoz}},
        CasoDePartes{"notaDeVozDeTarea", R"({"id":"1","type":"audio","isMilestone":true})", {P::notaDeVoz, P::pie}},
        CasoDePartes{"archivo", R"({"id":"1","type":"file","text":"a.xlsx"})", {P::archivo, P::pie}},
        CasoDePartes{"archivoFallido",
                     R"({"id":"1","type":"file","text":"a.xlsx","isMe":true,"status":"failed"})",
                     {P::archivo, P::avisoDeFallo, P::pie}},
        CasoDePartes{"sticker", R"({"id":"1","type":"sticker","mediaUrl":"/s/1.webp"})", {P::sticker, P::pie}},
        CasoDePartes{"encuesta",
                     R"({"id":"1","type":"poll","text":"¿Qué?","poll":{"question":"¿Qué?","options":[]}})",
                     {P::encuesta}},
        CasoDePartes{"encuestaSinDatosEsTexto", R"({"id":"1","type":"poll","text":"¿Qué?"})", {P::texto}},
        CasoDePartes{"encuestaSinDatosNiTexto", R"({"id":"1","type":"poll","text":""})", {P::respaldo, P::pie}},
        CasoDePartes{"contacto", R"({"id":"1","type":"contact","contact":{"userId":"u","name":"Ana"}})",
                     {P::contacto, P::pie}},
        CasoDePartes{"evento",
                     R"({"id":"1","type":"event","event":{"title":"Cena","startsAt":1700000000000}})",
                     {P::evento}},
        CasoDePartes{"ubicacionFallida",
                     R"({"id":"1","type":"location","isMe":true,"status":"failed","falloCodigo":"servidor",
                         "location":{"lat":1,"lng":2}})",
                     {P::ubicacion, P::avisoDeFallo, P::pie}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AnchoDeCuerpos, SeRecortaAlMaximoDeCadaCuerpo) {
  // The bubble's margins come off first: 200 - 24 = 176. For 400 the remaining 376 exceeds the
  // contact card's maximum, so 280 wins.
  EXPECT_EQ(anchoDe(Cuerpo::contacto, 200), 176);
  EXPECT_EQ(anchoDe(Cuerpo::contacto, 400), 280);
  EXPECT_EQ(anchoDe(Cuerpo::encuesta, 400), 300);
  // A bubble narrower than its margins gives 0, not a negative width.
  EXPECT_EQ(anchoDe(Cuerpo::ubicacion, 10), 0);
  // Inside a card the voice note loses 40 instead of 24, so the same 200 leaves 160 here and 176
  // in a plain bubble.
  EXPECT_EQ(anchoDe(Cuerpo::notaEnTarjeta, 200), 160);
  EXPECT_EQ(anchoDe(Cuerpo::notaDeVoz, 200), 176);
}

// Control and file state are expected together because both are read from the same upload fields
// and have to agree.
struct CasoDeControl {
  const char* nombre;
  const char* mapa;
  ControlDeEnvio control;
  EstadoDeArchivo archivo;
};

class ControlDeSubida : public ::testing::TestWithParam<CasoDeControl> {};

TEST_P(ControlDeSubida, SigueLaSubidaYElFallo) {
  const Message m = Message::fromMap(*json::parse(GetParam().mapa));
  EXPECT_EQ(controlDeEnvio(m), GetParam().control);
  EXPECT_EQ(estadoDeArchivo(m), GetParam().archivo);
}

// A progress of 0.4 means uploading even though mediaUrl is already there, and it keeps the file
// from being opened; a progress of 1 counts as finished. In the file state, the first flag is set
// just for the row in progress, the second for those with finished media, and the third needs a
// playable file too, which a.pdf is not. Among the failures, sin_conexion offers a retry even with
// a leftover progress of 0.3, while cancelado and sin_fuente offer none.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ControlDeSubida,
    ::testing::Values(
        CasoDeControl{"ajeno", R"({"type":"file","text":"a.mp3","mediaUrl":"/m/a.mp3"})", ControlDeEnvio::ninguno,
                      {false, true, true}},
        CasoDeControl{"subiendo", R"({"type":"file","text":"a.mp3","isMe":true,"uploadProgress":0.4,
                                      "mediaUrl":"/m/a.mp3"})",
                      ControlDeEnvio::subiendo, {true, false, false}},
        CasoDeControl{"subido", R"({"type":"file","text":"a.mp3","isMe":true,"uploadProgress":1,
                                    "mediaUrl":"/m/a.mp3"})",
                      ControlDeEnvio::ninguno, {false, true, true}},
        CasoDeControl{"fallidoReintentable", R"({"type":"image","isMe":true,"status":"failed",
                                                 "falloCodigo":"sin_conexion","uploadProgress":0.3})",
                      ControlDeEnvio::reintentar, {false, false, false}},
        CasoDeControl{"cancelado", R"({"type":"image","isMe":true,"status":"failed","falloCodigo":"cancelado"})",
                      ControlDeEnvio::ninguno, {false, false, false}},
        CasoDeControl{"sinFuente", R"({"type":"file","isMe":true,"status":"failed","falloCodigo":"sin_fuente"})",
                      ControlDeEnvio::ninguno, {false, false, false}},
        CasoDeControl{"pdfNoSeReproduce", R"({"type":"file","text":"a.pdf","mediaUrl":"/m/a.pdf"})",
                      ControlDeEnvio::ninguno, {false, true, false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(PrimeraUrl, TomaLaPrimeraDireccionWeb) {
  // The address ends at the space, and the second one is ignored.
  EXPECT_EQ(primeraUrl("ver http://a.org y https://b.org"), "http://a.org");
  // Another scheme does not count as a web address, so there is nothing to preview.
  EXPECT_EQ(primeraUrl("sin enlaces ftp://x"), std::nullopt);
}

TEST(AdmiteAcciones, NoMientrasEsperaOFallo) {
  EXPECT_TRUE(admiteAcciones(Message::fromMap(*json::parse(R"({"status":"sent"})"))));
  // A pending message and a failed one are both refused, though for the user they look different;
  // only the status is given, so it alone decides.
  EXPECT_FALSE(admiteAcciones(Message::fromMap(*json::parse(R"({"status":"pending"})"))));
  EXPECT_FALSE(admiteAcciones(Message::fromMap(*json::parse(R"({"status":"failed"})"))));
}

}  // namespace
}  // namespace zavilo::contenidos
