// Forwarded content by the source's kind: never an upload, never a reply or
// mentions, a fresh poll.

#include <gtest/gtest.h>

#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/presentation/controllers/envio/reenvio.h"

namespace zavilo {
namespace {

TEST(Reenvio, ContentByKind) {
  // The source poll is given everything a forward must reset: a closing time of 99, a server-style
  // option id, three votes and a vote of mine. Without them the poll row would pass even if the
  // poll were copied as it is.
  Encuesta votada = NuevaEncuesta("¿Cuándo?", {"Lunes", "Martes"}, true, true, 99).comoEncuestaLocal();
  votada.options[0].id = "op-1";
  votada.options[0].count = 3;
  votada.myVotes = {"op-1"};
  struct Caso {
    const char* name;
    Json source;
    std::string esperado;
  };
  // The photo source lists height before width and has an id and a reply; the result reorders the
  // sizes and drops both. Width 5 disappears from the text because there is no media to measure.
  // The poll's text "x" is replaced by its question, and its option ids start again at local-0.
  // The contact's name is trimmed, and the missing isMe and available are filled in.
  for (const Caso& caso : {
           Caso{"photo keeps caption, media and size",
                {{"id", "m"}, {"type", "image"}, {"text", "mirá"}, {"mediaUrl", "/m/f.jpg"}, {"height", 3},
                 {"width", 4}, {"replyTo", {{"id", "x"}}}},
                R"({"text":"mirá","type":"image","mediaUrl":"/m/f.jpg","width":4,"height":3})"},
           Caso{"media without type is a file", {{"mediaUrl", "/m/a"}, {"size", "1 KB"}},
                R"({"text":"","type":"file","mediaUrl":"/m/a","size":"1 KB"})"},
           Caso{"text drops mentions and sizes of nothing",
                {{"type", "user"}, {"text", "hola"}, {"mentions", {"u"}}, {"width", 5}},
                R"({"text":"hola","type":"user"})"},
           Caso{"sticker", {{"type", "sticker"}, {"text", ""}, {"mediaUrl", "/s.png"}},
                R"({"text":"","type":"sticker","mediaUrl":"/s.png"})"},
           Caso{"poll loses votes and closing time", {{"type", "poll"}, {"text", "x"}, {"poll", votada.toMap()}},
                R"({"text":"¿Cuándo?","type":"poll","poll":{"question":"¿Cuándo?","multiple":true,"hideVoters":true,"closesAtMs":null,"closed":false,"options":[{"id":"local-0","text":"Lunes","count":0,"voters":[]},{"id":"local-1","text":"Martes","count":0,"voters":[]}],"myVotes":[],"totalVoters":0}})"},
           Caso{"contact carries the whole card",
                {{"type", "contact"}, {"contact", {{"userId", "u-2"}, {"name", " Bruno "}, {"phone", "123"}}}},
                R"({"text":"Contacto: Bruno","type":"contact","contact":{"userId":"u-2","name":"Bruno","phone":"123","isMe":false,"available":true}})"},
       }) {
    EXPECT_EQ(json::dump(contenidoReenviado(caso.source)), caso.esperado) << caso.name;
  }
}

TEST(Reenvio, CopyPayloadAndPreview) {
  const Json contenido{{"text", "hola"}, {"type", "user"}};
  // The content keys stay first and the local ones are appended after them. The payload takes just
  // the forwarded mark, so id, sender and status stay on the client.
  EXPECT_EQ(json::dump(copiaReenviada(contenido, "5-0")),
            R"({"text":"hola","type":"user","id":"5-0","sender":"Tú","time":"Ahora","isMe":true,"status":"pending","forwarded":true})");
  EXPECT_EQ(json::dump(payloadReenviado(contenido)), R"({"text":"hola","type":"user","forwarded":true})");
  // Plain text is its own preview, a sticker needs a label because its text is empty, and a poll
  // gets a prefix before its question.
  EXPECT_EQ(vistaPreviaDeReenvio(contenido), "hola");
  EXPECT_EQ(vistaPreviaDeReenvio(Json{{"type", "sticker"}, {"text", ""}}), "[Sticker]");
  EXPECT_EQ(vistaPreviaDeReenvio(Json{{"type", "poll"}, {"text", "¿Qué?"}}), "📊 Encuesta: ¿Qué?");
}

TEST(Reenvio, NothingToSendWithoutTextOrMedia) {
  // Text made of spaces counts as empty. A sticker passes on its media alone, and a text passes
  // even without a type.
  EXPECT_TRUE(reenvioVacio(contenidoReenviado(Json{{"type", "system"}, {"text", "  "}})));
  EXPECT_FALSE(reenvioVacio(contenidoReenviado(Json{{"type", "sticker"}, {"mediaUrl", "/s.png"}})));
  EXPECT_FALSE(reenvioVacio(contenidoReenviado(Json{{"text", "x"}})));
}

}  // namespace
}  // namespace zavilo
