// What an outgoing message looks like: the envelope, the payload and the
// pending copy of every kind, key order included (the server and the local
// store read them as written).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "features/workspace/presentation/controllers/envio/copias_pendientes.h"
#include "features/workspace/presentation/controllers/envio/sobre_de_envio.h"

namespace zavilo {
namespace {

// One row of a comparison: the built JSON and the exact text it must serialize to.
struct Forma {
  const char* name;
  Json actual;
  std::string esperado;
};

// Comparing serialized text instead of JSON values makes key order count, and also shows a key
// written as null where it should be left out.
void compararFormas(const std::vector<Forma>& formas) {
  for (const Forma& forma : formas) {
    SCOPED_TRACE(forma.name);
    EXPECT_EQ(json::dump(forma.actual), forma.esperado);
  }
}

// A fixed event, built anew on each call. The tests use it both to make the payload and to compute
// the expected text, so the two sides agree.
Evento asado() {
  Evento evento;
  evento.title = "Asado";
  evento.startsAt = 1'773'532'800'000;
  evento.place = "Club";
  return evento;
}

// Shared by the fresh payload test and the retry test, which must produce the same location from
// it.
const Ubicacion kPlaza(-34.6037, -58.3816, 12.0, std::string("Plaza"));

TEST(SobreDeEnvio, HasExactlyTheFourKeysInOrder) {
  EXPECT_EQ(json::dump(sobreDeEnvio("c1", "123", Json{{"text", "hola"}})),
            R"({"type":"message.send","chatId":"c1","clientTempId":"123","payload":{"text":"hola"}})");
}

TEST(SobreDeEnvio, PayloadOfEveryKind) {
  // The inner event and location JSON is taken from the models, so those rows check the wrapping
  // around it: type, text, position of the nested object and the reply id. A change in how the
  // models serialize themselves would not fail here.
  const std::string evento = json::dump(asado().aPayload());
  const std::string ubicacion = json::dump(kPlaza.aPayload());
  // The padded question and the blank option show the cleaning done by NuevaEncuesta: the payload
  // carries "¿Cuándo?" and just the two options Lunes and Martes.
  const NuevaEncuesta encuesta("  ¿Cuándo?  ", {"Lunes", " ", "Martes"}, true, false);
  // Optional values that are absent leave no key at all, and an empty mentions list counts as
  // absent. The reply id goes last, except in a text, where mentions follow it. A contact's name
  // travels in the text alone, as "Contacto: Bruno", beside the user id.
  compararFormas({
      {"plain text keeps its spaces", payloadDeTexto("  hola  ", std::nullopt, {}),
       R"({"text":"  hola  ","type":"user"})"},
      {"text with reply and mentions", payloadDeTexto("hola @ana", "m-1", {"u-ana"}),
       R"({"text":"hola @ana","type":"user","replyToId":"m-1","mentions":["u-ana"]})"},
      {"poll", payloadDeEncuesta(encuesta),
       R"({"type":"poll","text":"¿Cuándo?","poll":{"question":"¿Cuándo?","options":["Lunes","Martes"],"multiple":true,"hideVoters":false}})"},
      {"event", payloadDeEvento(asado(), "m-2"),
       R"({"type":"event","text":")" + textoDeEvento(asado()) + R"(","event":)" + evento + R"(,"replyToId":"m-2"})"},
      {"location", payloadDeUbicacion(kPlaza, std::nullopt),
       R"({"type":"location","text":")" + textoDeUbicacion(kPlaza) + R"(","location":)" + ubicacion + "}"},
      {"contact sends only the user id", payloadDeContacto("u-bruno", "Bruno", "m-3"),
       R"({"type":"contact","text":"Contacto: Bruno","contact":{"userId":"u-bruno"},"replyToId":"m-3"})"},
      {"sticker", payloadDeSticker("/media/s.png", std::nullopt), R"({"type":"sticker","mediaUrl":"/media/s.png"})"},
      {"photo with its size", payloadDeAdjunto({.text = "Foto", .type = "image", .width = 640, .height = 480}, "/m/f.jpg"),
       R"({"text":"Foto","type":"image","mediaUrl":"/m/f.jpg","width":640,"height":480})"},
      {"file", payloadDeAdjunto({.text = "a.pdf", .type = "file", .size = "1,5 MB", .replyToId = "m-4"}, "/m/a.pdf"),
       R"({"text":"a.pdf","type":"file","mediaUrl":"/m/a.pdf","size":"1,5 MB","replyToId":"m-4"})"},
      {"voice note", payloadDeAdjunto({.text = "Nota de voz", .type = "audio", .duration = 3}, "/m/v.m4a"),
       R"({"text":"Nota de voz","type":"audio","mediaUrl":"/m/v.m4a","duration":3})"},
  });
}

TEST(SobreDeEnvio, AStoredAttachmentDescribesItselfForAResend) {
  // The stored map is deliberately unlike the payload: height precedes width, duration is null,
  // and id and localPath are local keys. The payload must restore its own order, skip the null,
  // leave the local keys out and turn the nested replyTo id into replyToId.
  const Json foto{{"id", "1-0"}, {"text", "Foto"}, {"type", "image"}, {"height", 480}, {"width", 640},
                  {"duration", nullptr}, {"replyTo", {{"id", "m-9"}}}, {"localPath", "/tmp/x"}};
  EXPECT_EQ(json::dump(payloadDeAdjunto(datosDeAdjuntoDe(foto), "/m/f.jpg")),
            R"({"text":"Foto","type":"image","mediaUrl":"/m/f.jpg","width":640,"height":480,"replyToId":"m-9"})");
}

TEST(SobreDeEnvio, TheRepliedIdIsANonEmptyText) {
  EXPECT_EQ(replyToIdDe(Json{{"replyTo", {{"id", "m-1"}}}}), "m-1");
  // A number, an empty text, a replyTo that is not an object and a missing replyTo all give no id,
  // so a malformed stored reply is treated as no reply instead of raising an error.
  EXPECT_EQ(replyToIdDe(Json{{"replyTo", {{"id", 7}}}}), std::nullopt);
  EXPECT_EQ(replyToIdDe(Json{{"replyTo", {{"id", ""}}}}), std::nullopt);
  EXPECT_EQ(replyToIdDe(Json{{"replyTo", "m-1"}}), std::nullopt);
  EXPECT_EQ(replyToIdDe(Json::object()), std::nullopt);
}

TEST(SobreDeEnvio, FailedMessagesAreRebuiltForARetryOrNotAtAll) {
  const NuevaEncuesta encuesta("¿Cuándo?", {"Lunes", "Martes"}, false, false);
  const Json respuesta{{"id", "m-1"}, {"text", "?"}};
  // The mention 5 is not text and is dropped, leaving "u-1". Calling value() on an empty result
  // throws, so a message that can't be rebuilt fails the test at once.
  const Json reintento = payloadParaReintentar(Json{{"type", "user"}, {"text", "hola"}, {"replyTo", respuesta},
                                                    {"mentions", Json::array({"u-1", 5})}})
                             .value();
  // The poll and location rows compare against the payload of a first send, so a message read back
  // from its local form must go out exactly as it did then. The event with an empty title can't be
  // read as an event, and its stored map is sent unchanged.
  compararFormas({
      {"text", reintento, R"({"text":"hola","type":"user","replyToId":"m-1","mentions":["u-1"]})"},
      {"poll read back", payloadParaReintentar(Json{{"type", "poll"}, {"poll", encuesta.comoEncuestaLocal().toMap()}}).value(),
       json::dump(payloadDeEncuesta(encuesta))},
      {"location read back", payloadParaReintentar(Json{{"type", "location"}, {"location", kPlaza.aPayload()}}).value(),
       json::dump(payloadDeUbicacion(kPlaza, std::nullopt))},
      {"contact sends its user id", payloadParaReintentar(Json{{"type", "contact"}, {"replyTo", respuesta},
                                                              {"contact", {{"userId", "u-2"}, {"name", "Bruno"}}}}).value(),
       R"({"type":"contact","text":"Contacto: Bruno","contact":{"userId":"u-2"},"replyToId":"m-1"})"},
      {"unreadable event goes back as stored",
       payloadParaReintentar(Json{{"type", "event"}, {"text", "Evento: ?"}, {"event", {{"title", ""}}}}).value(),
       R"({"type":"event","text":"Evento: ?","event":{"title":""}})"},
  });
  // No payload comes back for a sticker, for a poll that is missing or whose options are not a
  // list, for a location with a latitude that is not a number, or for a message without a type.
  for (const Json& sinRearmar : {Json{{"type", "sticker"}, {"mediaUrl", "/s.png"}}, Json{{"type", "poll"}},
                                 Json{{"type", "poll"}, {"poll", {{"options", "no"}}}},
                                 Json{{"type", "location"}, {"location", {{"lat", "x"}}}}, Json{{"text", "sin tipo"}}}) {
    EXPECT_EQ(payloadParaReintentar(sinRearmar), std::nullopt) << json::dump(sinRearmar);
  }
}

TEST(CopiasPendientes, EveryKindInWritingOrder) {
  const Json reply{{"id", "m-1"}};
  // The last field decides whether the copy gets a "pending" status. With false, as in the demo
  // rows, the status key is absent.
  const EnvioLocal conectado{"9-0", std::nullopt, true};
  const EnvioLocal conRespuesta{"9-1", reply, true};
  const EnvioLocal demo{"9", std::nullopt, false};
  // The reply closes the copy in most kinds but opens it in a voice note. Only structured copies
  // carry createdAtMs, and senderId is left out when my id is unknown. A trim with no end writes
  // just recorteDesdeMs. The placeholder for a file that is too large has neither status nor
  // progress, and its 70 * 1024 * 1024 bytes read "70 MB".
  compararFormas({
      {"text", copiaDeTexto({"9", reply, true}, " hola ", {"u-1"}),
       R"({"id":"9","sender":"Tú","text":" hola ","type":"user","time":"Ahora","isMe":true,"status":"pending","mentions":["u-1"],"replyTo":{"id":"m-1"}})"},
      {"demo text has no status", copiaDeTexto(demo, "hola", {}),
       R"({"id":"9","sender":"Tú","text":"hola","type":"user","time":"Ahora","isMe":true})"},
      {"structured", copiaEstructurada(conRespuesta, "u-ana", "Contacto: Bruno", "contact", Json{{"userId", "u-2"}}, 77),
       R"({"id":"9-1","sender":"Tú","senderId":"u-ana","text":"Contacto: Bruno","type":"contact","contact":{"userId":"u-2"},"time":"Ahora","createdAtMs":77,"isMe":true,"status":"pending","replyTo":{"id":"m-1"}})"},
      {"structured without my id", copiaEstructurada(conectado, std::nullopt, "q", "poll", Json::object(), 5),
       R"({"id":"9-0","sender":"Tú","text":"q","type":"poll","poll":{},"time":"Ahora","createdAtMs":5,"isMe":true,"status":"pending"})"},
      {"sticker", copiaDeSticker(conRespuesta, "/s.png"),
       R"({"id":"9-1","sender":"Tú","text":"","type":"sticker","mediaUrl":"/s.png","time":"Ahora","isMe":true,"status":"pending","replyTo":{"id":"m-1"}})"},
      {"file", copiaDeArchivo(conectado, "", "2 KB", 0.0),
       R"({"id":"9-0","sender":"Tú","text":"","type":"file","size":"2 KB","uploadProgress":0.0,"time":"Ahora","isMe":true,"status":"pending"})"},
      {"video with trim", copiaDeVideo(conectado, "Video", {"/v.mp4", 1000, std::nullopt}),
       R"({"id":"9-0","sender":"Tú","text":"Video","type":"video","uploadProgress":0.0,"time":"Ahora","isMe":true,"status":"pending","localPath":"/v.mp4","recorteDesdeMs":1000})"},
      {"demo video keeps no path", copiaDeVideo(demo, "Video", {"/v.mp4", 1000, 2000}),
       R"({"id":"9","sender":"Tú","text":"Video","type":"video","uploadProgress":0.0,"time":"Ahora","isMe":true})"},
      {"voice note puts the reply first", copiaDeAudio(conRespuesta, "Nota de voz", 3, 0.0, "/tmp/voice.m4a"),
       R"({"replyTo":{"id":"m-1"},"id":"9-1","sender":"Tú","text":"Nota de voz","type":"audio","duration":3,"uploadProgress":0.0,"time":"Ahora","isMe":true,"status":"pending","localPath":"/tmp/voice.m4a"})"},
      {"too large placeholder", copiaDeArchivoQueNoEntra("9-2", "video.mov", 70LL * 1024 * 1024),
       R"({"id":"9-2","sender":"Tú","text":"video.mov","type":"file","size":"70 MB","time":"Ahora","isMe":true})"},
  });
}

TEST(CopiasPendientes, APhotoKeepsItsBytesInMemory) {
  const Json copia = copiaDeFoto({"9-0", std::nullopt, true}, "Foto", {1, 2, 3}, 0.0);
  // This must stop the test on failure, because get_binary throws on a value of another type.
  ASSERT_TRUE(copia["bytes"].is_binary());
  // The binary value derives from a byte vector, so this reference reads it in place without
  // copying.
  const std::vector<std::uint8_t>& bytes = copia["bytes"].get_binary();
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  // The keys are collected and compared by name, which checks their order without serializing the
  // binary value. The list also shows that a photo copy has no localPath.
  std::vector<std::string> claves;
  for (const auto& [clave, valor] : copia.items()) claves.push_back(clave);
  EXPECT_EQ(claves, (std::vector<std::string>{"id", "sender", "text", "type", "bytes", "uploadProgress", "time", "isMe",
                                              "status"}));
}

}  // namespace
}  // namespace zavilo
