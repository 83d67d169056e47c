/*
 * Checks who attends an event, held as four lists of people plus the server's counts. A group's
 * number comes from its list when that has people and from the counts otherwise, and the summary
 * line is built from those numbers. Giving an answer returns a changed copy that moves the user
 * between lists and leaves the original alone. Time comes from a clock passed in, so the tests can
 * check it exactly.
 */
#include "features/workspace/domain/models/asistencia_de_evento.h"

#include <gtest/gtest.h>

#include "support/manual_clock.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

// Keeps the list order, so comparing ids checks both who is in a list and where.
std::vector<std::string> ids(const std::vector<PersonaDeAsistencia>& people) {
  std::vector<std::string> out;
  for (const auto& p : people) out.push_back(p.userId);
  return out;
}

TEST(AsistenciaDeEvento, ReadsPeopleCountsAndMyAnswerTolerantly) {
  const auto asistencia = AsistenciaDeEvento::fromMap(parse(R"({
    "counts": {"going": 5, "maybe": 2.9, "notGoing": "3", "pending": null},
    "going": [],
    "maybe": [{"userId": "u1", "name": "  Ana  ", "avatarUrl": "", "atMs": 10.5}, {"userId": ""}, 4, {"name": "x"}],
    "notGoing": "nadie",
    "pending": [{"userId": "u2"}],
    "mine": "si"})"));
  EXPECT_EQ(asistencia.cuantosVan(), 5) << "an empty list takes the server's count";
  EXPECT_EQ(asistencia.cuantosTalVez(), 1) << "a list with people counts them, whatever the counts say";
  // Neither source is usable here: the count is the text "3" and the list is the text "nadie", so
  // the result is 0.
  EXPECT_EQ(asistencia.cuantosNoVan(), 0);
  EXPECT_EQ(asistencia.cuantosSinResponder(), 1);
  // Of four entries only "u1" remains; an empty id, a bare number and a person without an id are
  // skipped.
  ASSERT_EQ(asistencia.maybe.size(), 1u);
  EXPECT_EQ(asistencia.maybe[0].name, "Ana");
  EXPECT_FALSE(asistencia.maybe[0].avatarUrl);
  EXPECT_EQ(asistencia.maybe[0].atMs, 10);
  EXPECT_EQ(asistencia.pending[0].name, "Alguien");
  // "si" is not one of the wire codes, so it reads as no answer.
  EXPECT_FALSE(asistencia.mine);
  EXPECT_EQ(AsistenciaDeEvento::fromMap(parse(R"({"mine": "maybe"})")).mine, RespuestaDeAsistencia::talVez);
}

TEST(RespuestaDeAsistencia, WireCodesAndLabels) {
  EXPECT_EQ(wireCode(RespuestaDeAsistencia::voy), "yes");
  EXPECT_EQ(label(RespuestaDeAsistencia::noVoy), "No voy");
  EXPECT_EQ(respuestaDeAsistenciaFromString(Json("no")), RespuestaDeAsistencia::noVoy);
  EXPECT_FALSE(respuestaDeAsistenciaFromString(Json("Yes")));
  EXPECT_FALSE(respuestaDeAsistenciaFromString(Json(1)));
}

struct Summary {
  const char* name;
  int going;
  int maybe;
  int notGoing;
  int pending;
  const char* text;
};

class Resumen : public ::testing::TestWithParam<Summary> {};

TEST_P(Resumen, CountsOnlyThoseWhoAnswered) {
  // The lists stay empty, so the summary has to take its numbers from the counts.
  AsistenciaDeEvento asistencia;
  asistencia.counts = {{"going", GetParam().going},
                       {"maybe", GetParam().maybe},
                       {"notGoing", GetParam().notGoing},
                       {"pending", GetParam().pending}};
  EXPECT_EQ(asistencia.resumen(), GetParam().text);
}

// Groups with zero are left out, and the verb follows the number: "1 va" but "3 van". Pending
// people do not appear, so five of them alone still give "Nadie respondió todavía".
INSTANTIATE_TEST_SUITE_P(Cases, Resumen,
                         ::testing::Values(Summary{"OneGoingTwoNot", 1, 0, 2, 0, "1 va · 2 no van"},
                                           Summary{"All", 3, 1, 1, 4, "3 van · 1 tal vez · 1 no va"},
                                           Summary{"NobodyButPending", 0, 0, 0, 5, "Nadie respondió todavía"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AsistenciaDeEvento, MyAnswerMovesMeToTheEndOfItsList) {
  testing::ManualClock reloj(777);
  AsistenciaDeEvento asistencia = AsistenciaDeEvento::fromMap(parse(R"({
    "counts": {"going": 9},
    "going": [{"userId": "u1"}],
    "pending": [{"userId": "yo", "name": "Nombre del servidor"}, {"userId": "u2"}]})"));
  // The user is already in the pending list, so the name found there wins over the "Yo" passed in.
  // The avatar is missing there, so the given one fills the gap.
  const auto voy = asistencia.conMiRespuesta(RespuestaDeAsistencia::voy, "/yo.png", "yo", "Yo", reloj);
  EXPECT_EQ(ids(voy.going), (std::vector<std::string>{"u1", "yo"}));
  EXPECT_EQ(ids(voy.pending), (std::vector<std::string>{"u2"}));
  EXPECT_EQ(voy.going.back().name, "Nombre del servidor");
  EXPECT_EQ(voy.going.back().avatarUrl, "/yo.png");
  EXPECT_EQ(voy.going.back().atMs, 777);
  // The counts are dropped because they predate the move; a list that the move had emptied would
  // otherwise fall back to an outdated number.
  EXPECT_TRUE(voy.counts.empty());
  EXPECT_EQ(voy.mine, RespuestaDeAsistencia::voy);

  // Withdrawing the answer puts the user at the end of pending and removes the answer time. The
  // avatar is already known by now, so "/otro.png" is ignored.
  const auto ninguna = voy.conMiRespuesta(std::nullopt, "/otro.png", "yo", "Yo", reloj);
  EXPECT_EQ(ids(ninguna.going), (std::vector<std::string>{"u1"}));
  EXPECT_EQ(ids(ninguna.pending), (std::vector<std::string>{"u2", "yo"}));
  EXPECT_FALSE(ninguna.pending.back().atMs);
  EXPECT_EQ(ninguna.pending.back().avatarUrl, "/yo.png");
  EXPECT_FALSE(ninguna.mine);
  EXPECT_EQ(asistencia.counts.at("going"), 9) << "the original is left alone";
}

TEST(AsistenciaDeEvento, PersonMapHasNullAvatarAndTimeOnlyWhenKnown) {
  PersonaDeAsistencia persona{"u1", "Ana", std::nullopt, std::nullopt};
  // The two optional fields differ when unset: the avatar is written as null, the time is left
  // out.
  EXPECT_EQ(json::dump(persona.toMap()), R"({"userId":"u1","name":"Ana","avatarUrl":null})");
  persona.atMs = 5;
  EXPECT_EQ(json::dump(persona.toMap()), R"({"userId":"u1","name":"Ana","avatarUrl":null,"atMs":5})");
}

}  // namespace
}  // namespace zavilo
