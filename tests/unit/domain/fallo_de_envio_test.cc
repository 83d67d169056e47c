/*
 * Pins down how a failed send becomes stored keys on a message and a sentence for the user. A wire
 * code is read into CodigoDeFallo, FalloDeEnvio writes that code with its text and detail onto the
 * JSON message, and a CausaDeFallo is found from a stored cause, the server's reason or the code.
 * fraseDeFalloDe sits at the end of that path and works from the message's keys alone. The
 * expected sentences and dumps are compared exactly, so wording, punctuation and key order all
 * count.
 */
#include <gtest/gtest.h>

#include "features/workspace/domain/models/causa_de_fallo.h"
#include "features/workspace/domain/models/fallo_de_envio.h"

namespace zavilo {
namespace {

TEST(CodigoDeFallo, ReadsWireCodesExactlyAndKnowsWhichMayBeRetried) {
  EXPECT_EQ(codigoDeFalloDesde(std::nullopt), std::nullopt);
  EXPECT_EQ(codigoDeFalloDesde("se_corto"), CodigoDeFallo::seCorto);
  EXPECT_EQ(codigoDeFalloDesde("SE_CORTO"), CodigoDeFallo::desconocido);
  EXPECT_EQ(codigoDeFalloDesde("otra_cosa"), CodigoDeFallo::desconocido);
  // The walk needs enumerators numbered from zero without gaps and desconocido in last place; one
  // added after it would go untested. Each code must survive the trip to its wire text and back.
  for (int i = 0; i <= static_cast<int>(CodigoDeFallo::desconocido); ++i) {
    auto codigo = static_cast<CodigoDeFallo>(i);
    EXPECT_EQ(codigoDeFalloDesde(wireCode(codigo)), codigo) << wireCode(codigo);
    // A new code counts as retryable here unless it is added to this condition.
    bool lostForGood = codigo == CodigoDeFallo::muyGrande || codigo == CodigoDeFallo::sinFuente;
    EXPECT_EQ(permiteReintento(codigo), !lostForGood) << wireCode(codigo);
  }
}

TEST(TextoDeTamano, WritesSizesForPeople) {
  // Units step by 1024, with a decimal comma and one decimal that is dropped when zero. 1280 bytes
  // are 1.25 KB and round up to "1,3 KB". The unit is chosen before rounding: 1048575 is still
  // below a megabyte, so it shows as "1024 KB" and not as "1 MB".
  const struct {
    std::int64_t bytes;
    const char* expected;
  } cases[] = {
      {0, "0 B"},        {1023, "1023 B"},        {1024, "1 KB"},      {1536, "1,5 KB"},
      {1280, "1,3 KB"},  {1048575, "1024 KB"},    {1048576, "1 MB"},   {1572864, "1,5 MB"},
      {62914560, "60 MB"},
  };
  for (const auto& c : cases) EXPECT_EQ(textoDeTamano(c.bytes), c.expected) << c.bytes;
}

TEST(FalloDeEnvio, TooLargeNamesTheLimitAndTheSizeWhenKnown) {
  const auto sinTamano = FalloDeEnvio::muyGrande(62914560);
  EXPECT_EQ(sinTamano.codigo, CodigoDeFallo::muyGrande);
  EXPECT_EQ(sinTamano.texto, "Supera el máximo de 60 MB");
  EXPECT_EQ(sinTamano.detalle, "El máximo por archivo es 60 MB. Probá comprimirlo o mandarlo en partes.");
  // 73400320 / 1048576 = 70. The second argument is the real size, and giving it changes only the
  // opening of the detail.
  EXPECT_EQ(FalloDeEnvio::muyGrande(62914560, 73400320).detalle,
            "Pesa 70 MB y el máximo por archivo es 60 MB. Probá comprimirlo o mandarlo en partes.");
}

TEST(FalloDeEnvio, WritesAndRemovesItsKeys) {
  // The old detail is there on purpose: the failure written next has none, so "viejo" must go
  // instead of staying beside a text it does not belong to.
  Json message = {{"id", "1"}, {"falloDetalle", "viejo"}};
  FalloDeEnvio{CodigoDeFallo::cancelado, "Envío cancelado", std::nullopt}.anotarEn(message);
  EXPECT_EQ(json::dump(message), R"({"id":"1","falloCodigo":"cancelado","falloTexto":"Envío cancelado"})");
  FalloDeEnvio::borrarDe(message);
  EXPECT_EQ(json::dump(message), R"({"id":"1"})");
}

TEST(CausaDeMotivoDelServer, MatchesInAnyLetterCase) {
  // An absent or empty reason says nothing and gives desconocido, while a reason that matches no
  // known phrase still proves a refusal and gives rechazado.
  const struct {
    std::optional<std::string_view> texto;
    CausaDeFallo expected;
  } cases[] = {
      {std::nullopt, CausaDeFallo::desconocido},
      {"", CausaDeFallo::desconocido},
      {"El texto es DEMASIADO LARGO", CausaDeFallo::textoMuyLargo},
      {"No Sos Miembro de este grupo", CausaDeFallo::yaNoEsMiembro},
      {"NO ERES MIEMBRO", CausaDeFallo::yaNoEsMiembro},
      {"Usuario BLOQUEADO", CausaDeFallo::bloqueo},
      {"Hay un bloqueo activo", CausaDeFallo::bloqueo},
      // Each dotted capital I grows into two units when lowered.
      {"İİİİİİİİİİİİİİİİ BLOQUEADO", CausaDeFallo::bloqueo},
      {"Formato inválido", CausaDeFallo::rechazado},
  };
  for (const auto& c : cases) EXPECT_EQ(causaDeMotivoDelServer(c.texto), c.expected) << c.texto.value_or("-");
}

TEST(FraseDeFalloDe, ExplainsAFailedMessage) {
  // A known falloCausa decides first, then falloCodigo, and the general sentence is what remains.
  // The code's text can refine it: rechazado with "Mensaje demasiado largo" becomes the length
  // sentence. Texts are fitted into the phrase, so "Se cortó" gets a small first letter and a
  // final period, and "  Formato inválido.  " loses its spaces and its period before going into
  // the parentheses.
  const struct {
    const char* name;
    const char* message;
    const char* expected;
  } cases[] = {
      {"cut upload without text", R"({"falloCodigo":"se_corto"})",
       "No se pudo enviar: el archivo es demasiado grande o no se pudo subir."},
      {"cut upload with its text", R"({"falloCodigo":"se_corto","falloTexto":"Se cortó la subida al 40 %"})",
       "No se pudo enviar el archivo: se cortó la subida al 40 %."},
      {"text too long", R"({"falloCodigo":"rechazado","falloTexto":"Mensaje demasiado largo"})",
       "No se pudo enviar: el texto es demasiado largo (máximo 8.000 caracteres)."},
      {"refused with reason", R"({"falloCausa":"rechazado","falloMotivo":"  Formato inválido.  "})",
       "No se pudo enviar: el servidor lo rechazó (Formato inválido)."},
      {"stored cause wins", R"({"falloCausa":"bloqueo","falloCodigo":"servidor"})",
       "No se pudo enviar: no podés escribirle a esta persona."},
      {"unknown stored cause falls back to the code", R"({"falloCausa":"marciano","falloCodigo":"sin_conexion"})",
       "No se pudo enviar: no se pudo conectar con el servidor."},
      {"unknown code", R"({"falloCodigo":"nuevo_codigo"})", "No se pudo enviar. Probá de nuevo."},
      {"no failure keys", R"({})", "No se pudo enviar. Probá de nuevo."},
      {"not a member", R"({"falloCausa":"yaNoEsMiembro"})", "No se pudo enviar: ya no sos miembro de este chat."},
      {"no internet", R"({"falloCausa":"sinInternet"})", "No se pudo enviar: no tenés conexión a internet."},
  };
  for (const auto& c : cases) EXPECT_EQ(fraseDeFalloDe(*json::parse(c.message)), c.expected) << c.name;
}

TEST(CausaDeFallo, WrittenAndClearedOnTheMessage) {
  Json message = {{"id", "1"}, {"falloMotivo", "viejo"}};
  // A blank reason counts as none, and the stale falloMotivo is removed with it.
  anotarCausa(message, CausaDeFallo::rechazado, "  ");
  EXPECT_EQ(json::dump(message), R"({"id":"1","falloCausa":"rechazado"})");
  anotarCausa(message, CausaDeFallo::bloqueo, " Bloqueado ");
  EXPECT_EQ(json::dump(message), R"({"id":"1","falloCausa":"bloqueo","falloMotivo":"Bloqueado"})");
  EXPECT_EQ(causaDeFalloDe(message), CausaDeFallo::bloqueo);
  borrarCausa(message);
  EXPECT_EQ(json::dump(message), R"({"id":"1"})");
  // With a code at hand an empty reason still gives rechazado, although causaDeMotivoDelServer
  // alone answers desconocido for the same text.
  EXPECT_EQ(causaDeCodigo(CodigoDeFallo::rechazado, ""), CausaDeFallo::rechazado);
  // The reason is not consulted for a cancelled send, or "bloqueado" would turn it into a block.
  EXPECT_EQ(causaDeCodigo(CodigoDeFallo::cancelado, "bloqueado"), CausaDeFallo::desconocido);
  EXPECT_EQ(causaDeCodigo(CodigoDeFallo::sinPermiso, std::nullopt), CausaDeFallo::rechazado);
  EXPECT_EQ(causaDeCodigo(std::nullopt, std::nullopt), CausaDeFallo::desconocido);
}

}  // namespace
}  // namespace zavilo
