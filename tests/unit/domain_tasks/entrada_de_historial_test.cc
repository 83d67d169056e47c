/*
 * Checks how history entries and their attachments are read from JSON maps, and how several lists
 * of entries are merged into one without repeated ids. It also covers the kind of a ticket, the
 * fields a new ticket sends and stores, and the reading of answers and linked tickets. The helpers
 * entrada and ids keep the merge tests short: one builds an entry from its id and times, the other
 * reduces a result to its order.
 */
#include "features/workspace/domain/models/entrada_de_historial.h"

#include <gtest/gtest.h>

#include "features/workspace/domain/models/tipo_de_ticket.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

EntradaDeHistorial entrada(std::string id, std::optional<std::int64_t> createdAt,
                           std::optional<std::int64_t> editedAt = std::nullopt, std::string text = "") {
  EntradaDeHistorial e;
  e.id = std::move(id);
  e.createdAt = createdAt;
  e.editedAt = editedAt;
  e.text = std::move(text);
  return e;
}

std::vector<std::string> ids(const std::vector<EntradaDeHistorial>& entradas) {
  std::vector<std::string> out;
  for (const auto& e : entradas) out.push_back(e.id);
  return out;
}

TEST(EntradaDeHistorial, ReadsWithFallbacksAndAnOldStyleId) {
  auto vieja = EntradaDeHistorial::desdeMapa(parse(R"({"user": "Ana", "details": "movió", "createdAtMs": 100.5,
      "kind": "Trabajo", "adjuntos": [{"mediaUrl": "/m/1.png", "size": 20}, 3]})"));
  ASSERT_TRUE(vieja);
  // Without an id, one is built from the time in whole milliseconds, the user and the details, so
  // the same old entry gets the same id on each read.
  EXPECT_EQ(vieja->id, "viejo:100:Ana:movió");
  EXPECT_EQ(vieja->createdAt, 100);
  EXPECT_EQ(vieja->kind, "evento") << "kind matches letter case exactly";
  ASSERT_EQ(vieja->adjuntos.size(), 1u);
  EXPECT_EQ(vieja->adjuntos[0].id, "/m/1.png");
  EXPECT_EQ(vieja->adjuntos[0].type, "archivo");
  EXPECT_EQ(vieja->cuerpo(), "movió");

  // Newer keys win over older ones: userName over user, and createdAt over createdAtMs. A numeric
  // id is turned into text, unlike a numeric userId, which refuses the entry.
  auto nueva = EntradaDeHistorial::desdeMapa(parse(R"({"id": 9, "userName": "Bea", "user": "Ana", "kind": "trabajo",
      "createdAt": 300, "createdAtMs": 1, "editedAt": 400, "userId": "u9"})"));
  ASSERT_TRUE(nueva);
  EXPECT_EQ(nueva->id, "9");
  EXPECT_EQ(nueva->userName, "Bea");
  EXPECT_EQ(nueva->createdAt, 300);
  EXPECT_EQ(nueva->cuerpo(), "") << "a work entry without text shows nothing";
  EXPECT_EQ(EntradaDeHistorial::desdeMapa(Json::object())->id, "viejo:null::");
  const auto editada = nueva->conTexto("Nuevo", 500);
  EXPECT_EQ(editada.text, "Nuevo");
  EXPECT_EQ(editada.editedAt, 500);
  EXPECT_EQ(editada.userName, "Bea");
}

TEST(EntradaDeHistorial, RefusesTimesSizesAndUserIdsOfTheWrongKind) {
  for (const char* map : {R"({"createdAt": "1"})", R"({"createdAt": null, "createdAtMs": true})",
                          R"({"editedAt": []})", R"({"userId": 4})", R"({"adjuntos": [{"size": "20"}]})"})
    EXPECT_FALSE(EntradaDeHistorial::desdeMapa(parse(map))) << map;
}

TEST(AdjuntoDeEntrada, WritesItsMapAndKnowsImages) {
  auto adjunto = AdjuntoDeEntrada::desdeMapa(parse(R"({"id": "a", "mediaUrl": "/m", "name": "FOTO.JPG"})"));
  EXPECT_EQ(json::dump(adjunto->comoMapa()), R"({"id":"a","mediaUrl":"/m","name":"FOTO.JPG","type":"archivo"})");
  EXPECT_TRUE(adjunto->esImagen());
  struct Case {
    const char* type;
    const char* name;
    bool image;
  };
  // The types foto and captura make an image whatever the name, and video does not even with a
  // .png name. For archivo the extension decides, and a bare .jpg with nothing before the dot does
  // not count.
  for (const Case& c : {Case{"archivo", ".jpg", false}, Case{"archivo", "x.pdf", false}, Case{"foto", "x.pdf", true},
                        Case{"captura", "", true}, Case{"video", "a.png", false}, Case{"archivo", "a.webp", true}}) {
    AdjuntoDeEntrada a;
    a.type = c.type;
    a.name = c.name;
    EXPECT_EQ(a.esImagen(), c.image) << c.type << " " << c.name;
  }
}

TEST(JuntarHistorial, KeepsTheMostRecentlyEditedCopyAndLeavesOutExcludedIds) {
  // Entry a was edited at 1 and at 2, so its second copy wins, and x is dropped from both lists.
  // Sorting by creation time then puts b (200) before a (100), although a was met first.
  const auto merged = juntarHistorial(
      {{entrada("a", 100, 1, "primera"), entrada("b", 200), entrada("x", 300)},
       {entrada("a", 100, 2, "editada"), entrada("b", 200, std::nullopt, "empate"), entrada("x", 300)}},
      {"x"});
  EXPECT_EQ(ids(merged), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(merged[1].text, "editada");
  EXPECT_EQ(merged[0].text, "") << "on equal edit times the copy met first stays";
}

TEST(JuntarHistorial, SortsNewestFirstAndKeepsFirstMetOrderWithoutTimes) {
  EXPECT_EQ(ids(juntarHistorial({{entrada("1", 300), entrada("2", 100)}, {entrada("3", 200)}}, {})),
            (std::vector<std::string>{"1", "3", "2"}));
  EXPECT_EQ(ids(juntarHistorial({{entrada("p", std::nullopt), entrada("q", std::nullopt)}}, {})),
            (std::vector<std::string>{"p", "q"}));
}

// With a missing time the rule is no strict weak order: a (100) comes before
// b (no time) by first appearance, b before c (300) likewise, but c before a
// by time. Applied pair by pair it still gives one fixed order, and the same
// one for the same input every time.
TEST(JuntarHistorial, MissingTimesGiveAFixedOrderEvenThoughTheRuleIsNoOrder) {
  // Although d (200) is newer than a (100), it ends last because b stands between them.
  const std::vector<std::vector<EntradaDeHistorial>> sources{
      {entrada("a", 100), entrada("c", 300), entrada("b", std::nullopt), entrada("d", 200)}};
  const auto merged = juntarHistorial(sources, {});
  // c overtakes the older a; d stops behind b, which has no time to compare.
  EXPECT_EQ(ids(merged), (std::vector<std::string>{"c", "a", "b", "d"}));
  // std::sort has undefined behaviour when its comparison is no strict weak order, so the merge
  // must not hand this rule to it.
  EXPECT_EQ(ids(juntarHistorial(sources, {})), ids(merged));
}

TEST(TipoDeTicket, ReadsTheKindOfATaskMap) {
  EXPECT_EQ(tipoDeTicketDe(parse(R"({"kind": "question"})")), TipoDeTicket::pregunta);
  EXPECT_EQ(tipoDeTicketDe(parse(R"({"kind": "Question"})")), TipoDeTicket::tarea);
  EXPECT_EQ(tipoDeTicketDe(Json::object()), TipoDeTicket::tarea);
  EXPECT_EQ(label(TipoDeTicket::pregunta), "Pregunta");
}

TEST(EleccionDeTicket, FieldsForTheRequestAndForTheLocalCopy) {
  const EleccionDeTicket pregunta{TipoDeTicket::pregunta, true};
  // Importance travels as a flag in the request but becomes the status critical in the local copy.
  // The default choice sends nothing, and its local copy names only the kind.
  EXPECT_EQ(json::dump(pregunta.camposAlCrear()), R"({"kind":"question","important":true})");
  EXPECT_EQ(json::dump(pregunta.camposDelTicket()), R"({"kind":"question","status":"critical"})");
  const EleccionDeTicket tarea;
  EXPECT_EQ(json::dump(tarea.camposAlCrear()), "{}");
  EXPECT_EQ(json::dump(tarea.camposDelTicket()), R"({"kind":"task"})");
}

// The answer must be an object whose text is not empty after trimming. The last map has no kind
// and is still read, so the answer does not depend on it.
TEST(RespuestaDePregunta, NeedsANonBlankText) {
  EXPECT_FALSE(RespuestaDePregunta::de(parse(R"({"kind": "question", "answer": {"text": "   "}})")));
  EXPECT_FALSE(RespuestaDePregunta::de(parse(R"({"answer": "sí"})")));
  auto respuesta = RespuestaDePregunta::de(parse(R"({"answer": {"text": " Sí ", "byName": " Ana ", "atMs": 5}})"));
  ASSERT_TRUE(respuesta);
  EXPECT_EQ(respuesta->text, "Sí");
  EXPECT_EQ(respuesta->byName, "Ana");
  EXPECT_EQ(respuesta->atMs, 5);
}

// The id must be a JSON string: the number 5 is refused here, whereas a history entry would turn
// it into text. A missing title is accepted as empty.
TEST(TicketEnlazado, NeedsATextId) {
  EXPECT_FALSE(TicketEnlazado::de(parse(R"({"id": 5, "title": "x"})")));
  EXPECT_FALSE(TicketEnlazado::de(Json("t1")));
  auto ticket = TicketEnlazado::de(parse(R"({"id": "t1"})"));
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->title, "");
}

}  // namespace
}  // namespace zavilo
