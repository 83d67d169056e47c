// The changes a failed send makes on its message map, and the rules that
// decide how it is stored and announced.

#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/envio/marcas_de_fallo.h"

namespace zavilo {
namespace {

// An own message caught mid-upload. The non-null progress of 0.4 is what lets a test prove that
// failing clears it to null.
Json pendiente(const char* type = "user") {
  return Json{{"id", "1-0"}, {"type", type}, {"isMe", true}, {"status", "pending"}, {"uploadProgress", 0.4}};
}

TEST(MarcarFallido, WritesFailureCauseAndReasonAndTellsWhetherItWasNew) {
  // The three optionals in the middle are the arguments of the call, and the two expected values
  // are what the map must hold afterwards.
  struct Caso {
    const char* name;
    std::optional<FalloDeEnvio> fallo;
    std::optional<CausaDeFallo> causa;
    std::optional<std::string_view> motivo;
    std::optional<std::string> causaEsperada;  // none: no cause keys
    std::optional<std::string> motivoEsperado;
  };
  const FalloDeEnvio rechazo{CodigoDeFallo::rechazado, "No es miembro", std::nullopt};
  const FalloDeEnvio cancelado{CodigoDeFallo::cancelado, "Envío cancelado", std::nullopt};
  // An explicit cause is stored by its name. With none given, the cause comes from the failure
  // itself, so muyGrande(100, 200) yields "archivo". A cancelled send ignores even the cause and
  // reason passed in: sinServidor and "x" both vanish. Reasons are stored trimmed.
  for (const Caso& caso : {
           Caso{"blocked peer", std::nullopt, CausaDeFallo::bloqueo, std::nullopt, "bloqueo", std::nullopt},
           Caso{"too large, cause derived", FalloDeEnvio::muyGrande(100, 200), std::nullopt, std::nullopt, "archivo",
                std::nullopt},
           Caso{"refused with a reason", rechazo, CausaDeFallo::yaNoEsMiembro, "  ya no sos miembro ",
                "yaNoEsMiembro", "ya no sos miembro"},
           Caso{"cancelled upload has no cause", cancelado, CausaDeFallo::sinServidor, "x", std::nullopt, std::nullopt},
       }) {
    SCOPED_TRACE(caso.name);
    Json message = pendiente();
    // An old reason is planted so that the cases expecting none prove it is removed and not merely
    // left unwritten.
    message["falloMotivo"] = "viejo";
    // The result says whether the message had already failed: false here, as it was pending, and
    // true for the repeated call at the end of the loop.
    EXPECT_FALSE(marcarFallidoEn(message, caso.fallo, caso.causa, caso.motivo));
    EXPECT_EQ(message["status"], "failed");
    EXPECT_TRUE(message["uploadProgress"].is_null());
    if (caso.fallo) {
      EXPECT_EQ(message["falloTexto"], caso.fallo->texto);
    }
    EXPECT_EQ(json::optionalText(message, "falloCausa"), caso.causaEsperada);
    EXPECT_EQ(json::optionalText(message, "falloMotivo"), caso.motivoEsperado);
    EXPECT_TRUE(marcarFallidoEn(message, std::nullopt, std::nullopt, std::nullopt));
  }
}

TEST(MarcarSinConfirmar, OnlyAttachmentsGetTheNoResendFailure) {
  Json texto = pendiente("user");
  Json foto = pendiente("image");
  // Both maps get the same call, so the type alone decides which of them receives a code and a
  // text of its own.
  marcarSinConfirmarEn(texto);
  marcarSinConfirmarEn(foto);
  EXPECT_EQ(texto["status"], "failed");
  EXPECT_FALSE(texto.contains("falloCodigo"));
  EXPECT_EQ(texto["falloCausa"], "sinServidor");
  EXPECT_EQ(foto["falloCodigo"], "sin_confirmar");
  EXPECT_EQ(foto["falloTexto"], "Se subió, pero el servidor no confirmó el mensaje");
  EXPECT_EQ(foto["falloCausa"], "sinServidor");
}

TEST(CopiaNoEnviadaParaGuardar, DropsTheBytesAndStampsTheTime) {
  Json foto = pendiente("image");
  foto["bytes"] = Json::binary({1, 2});
  // A null time counts as missing and is filled with the given 500, while the 42 set further down
  // is kept.
  foto["createdAtMs"] = nullptr;
  const Json guardada = copiaNoEnviadaParaGuardar(foto, 500);
  EXPECT_FALSE(guardada.contains("bytes"));
  EXPECT_EQ(guardada["createdAtMs"], 500);
  // The bytes are dropped from the returned copy, so the message on screen can still show its
  // photo.
  EXPECT_TRUE(foto.contains("bytes"));
  foto["createdAtMs"] = 42;
  EXPECT_EQ(copiaNoEnviadaParaGuardar(foto, 500)["createdAtMs"], 42);
}

TEST(AnunciarFallo, AskesForInternetOnlyWhenTheServerMayBeUnreachable) {
  struct Caso {
    const char* name;
    Json message;
    bool socket;
    bool sinConsultar;
  };
  // False means the internet must be checked before announcing. That takes the cause sinServidor
  // plus either a closed socket or the code sin_conexion, which counts even with the socket up.
  for (const Caso& caso : {
           Caso{"blocked", {{"falloCausa", "bloqueo"}}, false, true},
           Caso{"no server, socket down", {{"falloCausa", "sinServidor"}}, false, false},
           Caso{"no server, socket up", {{"falloCausa", "sinServidor"}}, true, true},
           Caso{"no connection code, socket up", {{"falloCausa", "sinServidor"}, {"falloCodigo", "sin_conexion"}}, true,
                false},
       }) {
    EXPECT_EQ(anunciarSinConsultar(caso.message, caso.socket), caso.sinConsultar) << caso.name;
  }
}

TEST(AnunciarFallo, NoInternetTurnsTheCauseOfAStillFailedMessage) {
  Json message{{"status", "failed"}, {"falloCausa", "sinServidor"}};
  // An unknown answer and a positive one both leave the cause alone. These calls come before the
  // one with false, which rewrites the same map.
  EXPECT_FALSE(aplicarConsultaDeInternet(message, std::nullopt));
  EXPECT_FALSE(aplicarConsultaDeInternet(message, true));
  EXPECT_EQ(message["falloCausa"], "sinServidor");
  // A message already pending again keeps its cause, even when the answer is that there is no
  // internet.
  Json reintentado{{"status", "pending"}, {"falloCausa", "sinServidor"}};
  EXPECT_FALSE(aplicarConsultaDeInternet(reintentado, false));
  EXPECT_TRUE(aplicarConsultaDeInternet(message, false));
  EXPECT_EQ(message["falloCausa"], "sinInternet");
}

TEST(NoEnviado, IsMineAndPendingOrFailed) {
  EXPECT_TRUE(esMensajeNoEnviado(Json{{"isMe", true}, {"status", "failed"}}));
  EXPECT_TRUE(esMensajeNoEnviado(Json{{"isMe", true}, {"status", "pending"}}));
  EXPECT_FALSE(esMensajeNoEnviado(Json{{"isMe", true}, {"status", "sent"}}));
  // The flag must be a real boolean: the text "true" does not count, nor does a missing key.
  EXPECT_FALSE(esMensajeNoEnviado(Json{{"isMe", "true"}, {"status", "failed"}}));
  EXPECT_FALSE(esMensajeNoEnviado(Json{{"status", "pending"}}));
  for (const char* type : {"image", "video", "audio", "file"}) EXPECT_TRUE(esAdjunto(Json{{"type", type}}));
  EXPECT_FALSE(esAdjunto(Json{{"type", "sticker"}}));
}

}  // namespace
}  // namespace zavilo
