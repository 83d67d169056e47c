/*
 * Checks how a poll is read from a JSON map, written back, changed by the user's own vote, shown
 * as percentages and closed, and how a draft becomes a request payload or a local poll. Larger
 * groups of cases sit in tables: a struct holds one case, a TEST_P body runs it, and its name
 * field becomes the test suffix. Time comes from a manual clock handed to the calls, so results do
 * not depend on the real time.
 */
#include "features/workspace/domain/models/encuesta.h"

#include <gtest/gtest.h>

#include "support/manual_clock.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(Encuesta, EmptyMapReadsAsAnOpenSingleChoicePollWithoutVotes) {
  auto poll = Encuesta::fromMap(Json::object());
  ASSERT_TRUE(poll);
  EXPECT_EQ(poll->question, "");
  EXPECT_FALSE(poll->multiple);
  EXPECT_FALSE(poll->hideVoters);
  EXPECT_FALSE(poll->closesAtMs);
  EXPECT_FALSE(poll->closed);
  EXPECT_TRUE(poll->options.empty());
  EXPECT_TRUE(poll->myVotes.empty());
  EXPECT_EQ(poll->totalVoters, 0);
}

TEST(Encuesta, ReadsOptionsVotersAndCounts) {
  // Entries that are not objects, the 7 among the voters and the plain string among the options,
  // are skipped without refusing the poll. Fractions are cut off rather than rounded, so 9.7
  // voters read as 9.
  auto poll = Encuesta::fromMap(parse(R"({
    "question": "¿Dónde?", "multiple": true, "hideVoters": "true", "closesAtMs": 1700000000123.9,
    "options": [
      {"id": 1, "text": "Acá", "voters": [{"userId": "u1", "name": "Ana"}, {"userId": "u2"}, 7, {"userId": "u3"}]},
      "no es una opción",
      {"id": "o2", "text": "Allá", "count": 7}
    ],
    "myVotes": ["1", 2, null], "totalVoters": 9.7})"));
  ASSERT_TRUE(poll);
  EXPECT_TRUE(poll->multiple);
  // Only a JSON boolean counts here; the string "true" reads as false.
  EXPECT_FALSE(poll->hideVoters);
  EXPECT_EQ(poll->closesAtMs, 1700000000123);
  ASSERT_EQ(poll->options.size(), 2u);
  EXPECT_EQ(poll->options[0].id, "1");
  // The first option has no count, so its readable voters are counted: four entries less the 7
  // give 3. The second keeps its stated 7 although it lists nobody.
  EXPECT_EQ(poll->options[0].count, 3);
  EXPECT_EQ(poll->options[0].voters[0].name, "Ana");
  EXPECT_EQ(poll->options[1].count, 7);
  EXPECT_TRUE(poll->options[1].voters.empty());
  // Vote ids become text just as option ids do, so a number still matches its option. Null turns
  // into the word null rather than being dropped.
  EXPECT_EQ(poll->myVotes, (std::vector<std::string>{"1", "2", "null"}));
  EXPECT_EQ(poll->totalVoters, 9);
}

struct WrongKind {
  const char* name;
  const char* map;
};

class EncuestaWrongKind : public ::testing::TestWithParam<WrongKind> {};

// Unlike hideVoters, which falls back to false, these keys refuse the whole poll when their value
// has the wrong kind, even deep inside one voter.
TEST_P(EncuestaWrongKind, MakesThePollAbsent) {
  EXPECT_FALSE(Encuesta::fromMap(parse(GetParam().map)));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EncuestaWrongKind,
    ::testing::Values(WrongKind{"options", R"({"options": {"id": "a"}})"},
                      WrongKind{"myVotes", R"({"myVotes": "a"})"},
                      WrongKind{"closesAtMs", R"({"closesAtMs": "1700000000000"})"},
                      WrongKind{"totalVoters", R"({"totalVoters": true})"},
                      WrongKind{"count", R"({"options": [{"id": "a", "count": "3"}]})"},
                      WrongKind{"voters", R"({"options": [{"id": "a", "voters": "u1"}]})"},
                      WrongKind{"votedAtMs", R"({"options": [{"voters": [{"userId": "u", "votedAtMs": {}}]}]})"},
                      WrongKind{"avatarUrl", R"({"options": [{"voters": [{"userId": "u", "avatarUrl": 5}]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dump is compared as text, so key order counts. An unset closesAtMs or avatarUrl is written
// as null, but an unset votedAtMs leaves its key out.
TEST(Encuesta, WritesItsKeysInOrderWithNullsWhereTheWireWantsThem) {
  Encuesta poll;
  poll.question = "¿Qué?";
  poll.options.push_back({"a", "Uno", 1, {{"u1", "Ana", std::nullopt, std::nullopt}}});
  poll.myVotes = {"a"};
  poll.totalVoters = 1;
  EXPECT_EQ(json::dump(poll.toMap()),
            R"({"question":"¿Qué?","multiple":false,"hideVoters":false,"closesAtMs":null,"closed":false,)"
            R"("options":[{"id":"a","text":"Uno","count":1,"voters":[{"userId":"u1","name":"Ana","avatarUrl":null}]}],)"
            R"("myVotes":["a"],"totalVoters":1})");
  auto again = Encuesta::fromMap(poll.toMap());
  ASSERT_TRUE(again);
  EXPECT_EQ(json::dump(again->toMap()), json::dump(poll.toMap()));
}

// Option B starts without votes. The user yo is listed under A only when countA is positive,
// whatever myVotes says, so a case can claim a vote that the counts do not show.
Encuesta pollWith(bool multiple, std::vector<std::string> myVotes, std::int64_t countA, std::int64_t total) {
  Encuesta poll;
  poll.multiple = multiple;
  poll.options = {{"A", "a", countA, {}}, {"B", "b", 0, {}}};
  if (countA > 0) poll.options[0].voters.push_back({"yo", "Viejo nombre", std::nullopt, 1});
  poll.myVotes = std::move(myVotes);
  poll.totalVoters = total;
  return poll;
}

struct Tap {
  const char* name;
  bool multiple;
  std::vector<std::string> before;
  std::string tapped;
  std::vector<std::string> after;
};

class SeleccionAlTocar : public ::testing::TestWithParam<Tap> {};

TEST_P(SeleccionAlTocar, GivesTheNewSelection) {
  const Tap& tap = GetParam();
  EXPECT_EQ(pollWith(tap.multiple, tap.before, 1, 1).seleccionAlTocar(tap.tapped), tap.after);
}

// With single choice a tap on B turns {A} into {B}, and a tap on the chosen A leaves nothing. With
// multiple choice a new id goes to the end and a chosen one is removed alone.
INSTANTIATE_TEST_SUITE_P(Cases, SeleccionAlTocar,
                         ::testing::Values(Tap{"SingleOtherReplaces", false, {"A"}, "B", {"B"}},
                                           Tap{"SingleSameClears", false, {"A"}, "A", {}},
                                           Tap{"MultipleAppends", true, {"A"}, "B", {"A", "B"}},
                                           Tap{"MultipleSameRemoves", true, {"A", "B"}, "A", {"B"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Change {
  const char* name;
  std::vector<std::string> before;
  std::int64_t countA;
  std::int64_t total;
  std::vector<std::string> selection;
  std::int64_t expectedA;
  std::int64_t expectedB;
  std::int64_t expectedTotal;
};

class ConMiSeleccion : public ::testing::TestWithParam<Change> {};

TEST_P(ConMiSeleccion, MovesMyVoteAndTheTotals) {
  const Change& c = GetParam();
  testing::ManualClock reloj(5000);
  const Encuesta before = pollWith(true, c.before, c.countA, c.total);
  const Encuesta after = before.conMiSeleccion(c.selection, "/a.png", "yo", "Yo", reloj);
  EXPECT_EQ(after.options[0].count, c.expectedA);
  EXPECT_EQ(after.options[1].count, c.expectedB);
  EXPECT_EQ(after.totalVoters, c.expectedTotal);
  for (const OpcionDeEncuesta& option : after.options) {
    // The user must stand last among an option's voters exactly when it was selected, so
    // deselecting has to remove the entry and selecting has to append one.
    const bool chosen = std::find(c.selection.begin(), c.selection.end(), option.id) != c.selection.end();
    const bool listed = !option.voters.empty() && option.voters.back().userId == "yo";
    EXPECT_EQ(chosen, listed) << option.id;
    if (listed && std::find(c.before.begin(), c.before.end(), option.id) == c.before.end()) {
      EXPECT_EQ(option.voters.back().votedAtMs, 5000);
      EXPECT_EQ(option.voters.back().name, "Yo");
    }
  }
  // Votes are expected in option order, not in the order of the selection, and only for ids the
  // poll has, which leaves out Z.
  std::vector<std::string> expectedVotes;
  for (const char* id : {"A", "B"})
    if (std::find(c.selection.begin(), c.selection.end(), id) != c.selection.end()) expectedVotes.push_back(id);
  EXPECT_EQ(after.myVotes, expectedVotes);
  EXPECT_EQ(before.options[0].count, c.countA) << "the original poll is left alone";
}

// The total counts people, not votes: joining takes it from 3 to 4, moving from A to B leaves it
// at 3, and withdrawing takes it to 2. Count and total stop at zero even when the poll claims a
// vote that was not counted.
INSTANTIATE_TEST_SUITE_P(Cases, ConMiSeleccion,
                         ::testing::Values(Change{"NoneToA", {}, 0, 3, {"A"}, 1, 0, 4},
                                           Change{"AToB", {"A"}, 1, 3, {"B"}, 0, 1, 3},
                                           Change{"AToNone", {"A"}, 1, 3, {}, 0, 0, 2},
                                           Change{"AToNoneNeverBelowZero", {"A"}, 0, 0, {}, 0, 0, 0},
                                           Change{"UnknownIdsAreDropped", {}, 0, 0, {"B", "Z"}, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Share {
  const char* name;
  std::int64_t count;
  std::int64_t total;
  int expected;
};

class Porcentaje : public ::testing::TestWithParam<Share> {};

TEST_P(Porcentaje, RoundsHalvesUpAndCapsAtAHundred) {
  Encuesta poll;
  poll.totalVoters = GetParam().total;
  EXPECT_EQ(poll.porcentaje({"a", "a", GetParam().count, {}}), GetParam().expected);
}

// One of eight is 12.5 and becomes 13, five of four is 125 and is cut to 100, and a negative count
// gives 0. Without voters the answer is 0, so nothing is divided by zero.
INSTANTIATE_TEST_SUITE_P(Cases, Porcentaje,
                         ::testing::Values(Share{"NoVoters", 3, 0, 0}, Share{"OneOfEight", 1, 8, 13},
                                           Share{"OneOfThree", 1, 3, 33}, Share{"TwoOfThree", 2, 3, 67},
                                           Share{"FiveOfFour", 5, 4, 100}, Share{"Negative", -1, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The closing time is inclusive: with the clock at 10000, a poll closing at 10001 is still open
// and one closing at 10000 is closed.
TEST(Encuesta, IsClosedByHandOrFromItsClosingMillisecondOn) {
  testing::ManualClock reloj(10'000);
  Encuesta poll;
  EXPECT_FALSE(poll.cerrada(reloj));
  poll.closesAtMs = 10'001;
  EXPECT_FALSE(poll.cerrada(reloj));
  poll.closesAtMs = 10'000;
  EXPECT_TRUE(poll.cerrada(reloj));
  poll.closesAtMs.reset();
  poll.closed = true;
  EXPECT_TRUE(poll.cerrada(reloj));
}

TEST(NuevaEncuesta, TrimsAndDropsEmptyOptions) {
  // The constructor itself trims and drops, so one of the three options is left, and valida needs
  // at least two.
  NuevaEncuesta nueva("  ¿Vamos?  ", {" sí ", "", "   "}, false, false);
  EXPECT_EQ(nueva.question, "¿Vamos?");
  EXPECT_EQ(nueva.options, (std::vector<std::string>{"sí"}));
  EXPECT_FALSE(nueva.valida());
}

struct Limits {
  const char* name;
  std::string question;
  std::vector<std::string> options;
  bool valid;
};

class NuevaEncuestaValida : public ::testing::TestWithParam<Limits> {};

TEST_P(NuevaEncuestaValida, CountsUtf16Units) {
  EXPECT_EQ(NuevaEncuesta(GetParam().question, GetParam().options, false, false).valida(), GetParam().valid);
}

// An emoji outside the basic plane takes two UTF-16 units.
const std::string kEmoji = "😀";

// The limits are 255 units for the question, 100 for an option, and 2 to 12 options. 127 emoji and
// one letter make 254 + 1 = 255 and pass; 128 emoji make 256 and fail. Twelve equal options pass,
// so duplicates are neither merged nor refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, NuevaEncuestaValida,
    ::testing::Values(Limits{"Question255", repeat(kEmoji, 127) + "a", {"a", "b"}, true},
                      Limits{"Question256", repeat(kEmoji, 128), {"a", "b"}, false},
                      Limits{"EmptyQuestion", "   ", {"a", "b"}, false},
                      Limits{"Option100", "q", {repeat(kEmoji, 50), "b"}, true},
                      Limits{"Option101", "q", {repeat(kEmoji, 50) + "a", "b"}, false},
                      Limits{"TwelveOptions", "q", std::vector<std::string>(12, "x"), true},
                      Limits{"ThirteenOptions", "q", std::vector<std::string>(13, "x"), false},
                      Limits{"OneOption", "q", {"x"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NuevaEncuesta, PayloadCarriesTheClosingTimeOnlyWhenSet) {
  NuevaEncuesta sinCierre("q", {"a", "b"}, true, false);
  EXPECT_EQ(json::dump(sinCierre.aPayload()),
            R"({"question":"q","options":["a","b"],"multiple":true,"hideVoters":false})");
  NuevaEncuesta conCierre("q", {"a", "b"}, false, true, 1800000000000);
  EXPECT_EQ(conCierre.aPayload()["closesAtMs"], 1800000000000);
  // The payload leaves out an unset closing time, while the local poll's map keeps the key and
  // writes null.
  EXPECT_TRUE(sinCierre.comoEncuestaLocal().toMap()["closesAtMs"].is_null());
}

TEST(NuevaEncuesta, LocalPollHasLocalIdsAndNoVotes) {
  const Encuesta local = NuevaEncuesta("q", {"a", "b"}, true, true, 42).comoEncuestaLocal();
  ASSERT_EQ(local.options.size(), 2u);
  EXPECT_EQ(local.options[0].id, "local-0");
  EXPECT_EQ(local.options[1].id, "local-1");
  EXPECT_EQ(local.options[1].text, "b");
  EXPECT_EQ(local.closesAtMs, 42);
  EXPECT_TRUE(local.multiple && local.hideVoters && !local.closed);
  EXPECT_EQ(local.totalVoters, 0);
  const NuevaEncuesta back = NuevaEncuesta::desde(local);
  EXPECT_EQ(back.options, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(back.cierra, 42);
}

// Nothing is trimmed or replaced: an empty question leaves the label with its colon and trailing
// space.
TEST(Encuesta, PreviewKeepsTheQuestionAsGiven) {
  EXPECT_EQ(vistaPreviaDeEncuesta("¿Pizza?"), "📊 Encuesta: ¿Pizza?");
  EXPECT_EQ(vistaPreviaDeEncuesta(""), "📊 Encuesta: ");
}

}  // namespace
}  // namespace zavilo
