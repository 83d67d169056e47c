/*
 * Covers the reactions of a message from raw JSON to display, and the edits made on the raw list.
 * desde reads the groups tolerantly, joins in names and pictures from the members, works out which
 * reaction is the user's own and sorts the result; titles, people and descriptions are then read
 * from that object. conMiToque and sinLasDe instead take the raw list and return a new one, so
 * their results are compared as JSON text, key order included.
 */
#include "features/workspace/domain/models/reacciones_de_mensaje.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// A fixed clock for the taps. The expected lists below spell out the same number, so change them
// together.
constexpr std::int64_t kAhora = 1'700'000'000'000;

Json parse(const char* text) { return *json::parse(text); }

// Reduces the groups to their display order, so that a sorting test fails on order alone.
std::vector<std::string> emojisOf(const ReaccionesDeMensaje& r) {
  std::vector<std::string> out;
  for (const auto& g : r.grupos()) out.push_back(g.emoji);
  return out;
}

TEST(ReaccionesDeMensaje, OrdersGroupsByCountThenFirstTimeThenInputOrder) {
  // Equal counts and no times leave only the input order to decide.
  EXPECT_EQ(emojisOf(ReaccionesDeMensaje::desde(parse(R"([{"emoji":"a","count":2},{"emoji":"b","count":2}])"),
                                                std::nullopt)),
            (std::vector<std::string>{"a", "b"}));
  // With equal counts the earlier first reaction wins: 300 comes before 500.
  EXPECT_EQ(emojisOf(ReaccionesDeMensaje::desde(
                parse(R"([{"emoji":"a","count":2,"firstAtMs":500},{"emoji":"b","count":2,"firstAtMs":300}])"),
                std::nullopt)),
            (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(emojisOf(ReaccionesDeMensaje::desde(parse(R"([{"emoji":"a","count":1},{"emoji":"b","count":3}])"),
                                                std::nullopt)),
            (std::vector<std::string>{"b", "a"}));
}

// With a missing time the rule goes round in a circle: a (500) before c
// (300) is wrong by time, a before b and b before c are right by input
// order. The pairwise insertion sort settles it the same way every time.
TEST(ReaccionesDeMensaje, MissingTimesStillGiveOneStableOrder) {
  // Each group is inserted from the back and stops at the first neighbour it may not pass. c meets
  // b, which has no time, and stays behind it, so it is never compared with a. std::sort must not
  // replace this, since a rule that goes in a circle breaks what it requires of a comparison.
  const Json circular = parse(R"([
    {"emoji":"a","count":2,"firstAtMs":500},
    {"emoji":"b","count":2},
    {"emoji":"c","count":2,"firstAtMs":300}])");
  EXPECT_EQ(emojisOf(ReaccionesDeMensaje::desde(circular, std::nullopt)), (std::vector<std::string>{"a", "b", "c"}));
  // b and then a stay where they are, because one of each compared pair has no time. d (100)
  // passes a (500), then meets the untimed b and stops, although it is earlier than c as well.
  const Json timedFirst = parse(R"([
    {"emoji":"c","count":2,"firstAtMs":300},
    {"emoji":"b","count":2},
    {"emoji":"a","count":2,"firstAtMs":500},
    {"emoji":"d","count":2,"firstAtMs":100}])");
  EXPECT_EQ(emojisOf(ReaccionesDeMensaje::desde(timedFirst, std::nullopt)),
            (std::vector<std::string>{"c", "b", "d", "a"}));
}

TEST(ReaccionesDeMensaje, ReadsGroupsTolerantly) {
  // Dropped are the entry that is not a map, the empty emoji and the group with neither count nor
  // people. Inside the thumbs group the second u1 and the person without an id are skipped, which
  // leaves three people against a stated count of 1. The last argument holds the known members,
  // used to fill gaps.
  const auto r = ReaccionesDeMensaje::desde(parse(R"([
    "no es un mapa",
    {"emoji":"","count":4},
    {"emoji":"x","count":0,"users":[]},
    {"emoji":"👍","count":1,"users":[
       {"userId":"u1","name":" Ana ","atMs":30},
       {"userId":"u2","atMs":10},
       {"userId":"u1","name":"repetida"},
       {"name":"sin id"},
       {"userId":"u3","name":"Caro","avatarUrl":"","atMs":20}]},
    {"emoji":"❤️","userIds":["u2","",7,"u4"],"count":"2"}])"),
                                            std::nullopt, "u9",
                                            {{"u2", {"Beto", "/b.png"}}, {"u3", {"Carolina", "/c.png"}}});
  ASSERT_EQ(r.grupos().size(), 2u);
  const auto& thumbs = r.grupos()[0];
  EXPECT_EQ(thumbs.emoji, "👍");
  EXPECT_EQ(thumbs.count, 3);  // raised to the people listed
  EXPECT_EQ(thumbs.orden, 0);  // the dropped groups take no place
  // The group gives no firstAtMs of its own, so the earliest time of its people (30, 10 and 20) is
  // used.
  EXPECT_EQ(thumbs.firstAtMs, 10);
  ASSERT_EQ(thumbs.personas.size(), 3u);
  EXPECT_EQ(thumbs.personas[0].name, "Beto");  // sorted by time, name from the members
  EXPECT_EQ(thumbs.personas[0].avatarUrl, "/b.png");
  // The entry's own name beats the member's "Carolina", while its empty avatarUrl counts as
  // missing and is filled from the member.
  EXPECT_EQ(thumbs.personas[1].name, "Caro");
  EXPECT_EQ(thumbs.personas[1].avatarUrl, "/c.png");
  EXPECT_EQ(thumbs.personas[2].name, "Ana");
  const auto& heart = r.grupos()[1];
  EXPECT_EQ(heart.count, 2);
  EXPECT_EQ(heart.orden, 1);
  // People known only by id bring no times, so there is nothing to derive one from.
  EXPECT_EQ(heart.firstAtMs, std::nullopt);
  // The empty id and the number 7 are skipped, leaving u2 and u4.
  EXPECT_EQ(heart.personas.size(), 2u);
  // This is the total count minus the people listed: 5 - 5 = 0. u4 counts as listed although no
  // name was given for it.
  EXPECT_EQ(r.sinNombre(), 0);
}

TEST(ReaccionesDeMensaje, KeepsListOrderWhenSomeoneHasNoTime) {
  // One missing time is enough to give up sorting the whole group, since that person could not be
  // placed fairly among the others.
  const auto r = ReaccionesDeMensaje::desde(
      parse(R"([{"emoji":"a","users":[{"userId":"1","atMs":30},{"userId":"2"},{"userId":"3","atMs":10}]}])"),
      std::nullopt);
  ASSERT_EQ(r.grupos().size(), 1u);
  std::vector<std::string> ids;
  for (const auto& p : r.grupos()[0].personas) ids.push_back(*p.userId);
  EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3"}));
  // The missing time does not stop the minimum from being taken over the times that are known.
  EXPECT_EQ(r.grupos()[0].firstAtMs, 10);
}

TEST(ReaccionesDeMensaje, KnowsTheUsersOwnReaction) {
  // The server lists ids and the user is not among them: no entry for the user.
  const auto listed = ReaccionesDeMensaje::desde(parse(R"([{"emoji":"👍","count":1,"userIds":["u1"]}])"), "👍", "me");
  EXPECT_EQ(listed.personas().size(), 1u);
  EXPECT_EQ(listed.mia(), "👍");  // some group has exactly that emoji
  // Without a list of ids the user's own reaction is added.
  const auto unlisted = ReaccionesDeMensaje::desde(parse(R"([{"emoji":"👍","count":2}])"), "👍", "me");
  ASSERT_EQ(unlisted.personas().size(), 1u);
  EXPECT_TRUE(unlisted.personas()[0].esMia);
  EXPECT_EQ(unlisted.mia(), "👍");
  // The count is 2 and only the user's own entry is known, so one reaction has no person to show.
  EXPECT_EQ(unlisted.sinNombre(), 1);
  // Listed by id in another group than "myReaction" says: the list wins.
  const auto moved = ReaccionesDeMensaje::desde(
      parse(R"([{"emoji":"😂","count":1,"userIds":["me"]},{"emoji":"👍","count":1,"userIds":["u1"]}])"), "👍", "me");
  EXPECT_EQ(moved.mia(), "😂");
  const auto persons = moved.personas();
  ASSERT_EQ(persons.size(), 2u);
  EXPECT_TRUE(persons[0].esMia);
  EXPECT_EQ(moved.personas("👍").size(), 1u);
  // myReaction alone is not enough: no group carries the emoji, so the user has no reaction.
  EXPECT_EQ(ReaccionesDeMensaje::desde(Json::array(), "👍").mia(), std::nullopt);
}

TEST(ReaccionesDeMensaje, TitlesAndDescribesThePills) {
  // 1 + 3 gives the four in the title, and the pills follow the sorted groups, so the thumb comes
  // first although it was listed second.
  const auto r = ReaccionesDeMensaje::desde(parse(R"([{"emoji":"❤️","count":1},{"emoji":"👍","count":3}])"), "❤️");
  EXPECT_EQ(r.titulo(), "4 reacciones");
  EXPECT_EQ(r.descripcion(), "4 reacciones: 👍 3, ❤️ 1. Reaccionaste con ❤️");
  // The singular is for exactly one; zero takes the plural, as the last check shows.
  EXPECT_EQ(ReaccionesDeMensaje::desde(parse(R"([{"emoji":"👍","count":1}])"), std::nullopt).titulo(), "1 reacción");
  EXPECT_EQ(ReaccionesDeMensaje::desde(parse(R"([{"emoji":"👍","count":2}])"), std::nullopt).titulo(),
            "2 reacciones");
  // A null JSON value reads like an empty list.
  const auto none = ReaccionesDeMensaje::desde(Json(), std::nullopt);
  EXPECT_FALSE(none.isNotEmpty());
  EXPECT_EQ(none.titulo(), "0 reacciones");
}

struct ToqueCase {
  // Also used as the generated test's name, so keep to letters, digits and underscores and do not
  // repeat one.
  const char* name;
  const char* before;
  const char* emoji;
  // When absent, the tap can change counts but cannot add or remove an id or a person.
  std::optional<std::string_view> id;
  // The user's reaction before the tap. If it equals the tapped emoji the tap takes the reaction
  // away; otherwise it moves or adds it.
  std::optional<std::string_view> current;
  const char* after;
};

// Has no state of its own; it only ties the cases to the test body.
class ConMiToque : public ::testing::TestWithParam<ToqueCase> {};

TEST_P(ConMiToque, GivesTheListTheServerWillHave) {
  const ToqueCase& c = GetParam();
  const Json after = ReaccionesDeMensaje::conMiToque(parse(c.before), c.emoji, "/yo.png", c.id, "Yo", c.current, kAhora);
  // Parsing and dumping the expected text removes its line breaks and indentation, but the order
  // of keys and groups must still match.
  EXPECT_EQ(json::dump(after), json::dump(parse(c.after)));
}

// Leaving a group lowers its count by one and drops the group at zero; joining raises it, and an
// emoji without a group gets one at the end. In switch_to_existing the thumb goes from 2 to 1 and
// the heart from 1 to 2. With a known id, groups lacking userIds gain the list, even an empty one;
// a group left without a count is taken as one and disappears. The two extreme counts show that
// adding or subtracting one must stop at the 64-bit limits, because signed overflow is undefined.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConMiToque,
    ::testing::Values(
        ToqueCase{"remove_only_reaction", R"([{"emoji":"👍","count":1,"userIds":["me"]}])", "👍", "me", "👍", R"([])"},
        ToqueCase{"remove_keeps_others",
                  R"([{"emoji":"👍","count":2,"userIds":["u1","me"],"users":[{"userId":"u1"},{"userId":"me"}]}])", "👍",
                  "me", "👍", R"([{"emoji":"👍","count":1,"userIds":["u1"],"users":[{"userId":"u1"}]}])"},
        ToqueCase{"switch_to_existing",
                  R"([{"emoji":"👍","count":2,"userIds":["u1","me"]},{"emoji":"❤️","count":1,"userIds":["u2"],"users":[]}])",
                  "❤️", "me", "👍",
                  R"([{"emoji":"👍","count":1,"userIds":["u1"]},{"emoji":"❤️","count":2,"userIds":["u2","me"],
                      "users":[{"userId":"me","name":"Yo","avatarUrl":"/yo.png","atMs":1700000000000}]}])"},
        ToqueCase{"switch_creates_new_at_the_end", R"([{"emoji":"👍","count":1,"userIds":["me"]}])", "🎉", "me", "👍",
                  R"([{"emoji":"🎉","count":1,"userIds":["me"],"firstAtMs":1700000000000,
                      "users":[{"userId":"me","name":"Yo","avatarUrl":"/yo.png","atMs":1700000000000}]}])"},
        ToqueCase{"create_beside_others", R"([{"emoji":"👍","count":3}])", "😮", "me", std::nullopt,
                  R"([{"emoji":"👍","count":3,"userIds":[]},{"emoji":"😮","count":1,"userIds":["me"],
                      "firstAtMs":1700000000000,"users":[{"userId":"me","name":"Yo","avatarUrl":"/yo.png",
                      "atMs":1700000000000}]}])"},
        ToqueCase{"unknown_id_changes_counts_only", R"([{"emoji":"👍","count":2},{"emoji":"❤️","count":1}])", "❤️",
                  std::nullopt, "👍", R"([{"emoji":"👍","count":1},{"emoji":"❤️","count":2}])"},
        ToqueCase{"unknown_id_new_group", R"([])", "👍", std::nullopt, std::nullopt,
                  R"([{"emoji":"👍","count":1,"userIds":[],"firstAtMs":1700000000000}])"},
        ToqueCase{"count_at_the_bottom_of_the_range_leaves_none",
                  R"([{"emoji":"👍","userIds":["me"],"count":-9223372036854775808}])", "👍", "me", "👍", R"([])"},
        ToqueCase{"count_at_the_top_of_the_range_stays_there", R"([{"emoji":"👍","count":9223372036854775807}])", "👍",
                  std::nullopt, std::nullopt, R"([{"emoji":"👍","count":9223372036854775807}])"},
        ToqueCase{"group_without_count_counts_one_when_left", R"([{"emoji":"👍","userIds":["me"]}])", "❤️", "me",
                  "👍",
                  R"([{"emoji":"❤️","count":1,"userIds":["me"],"firstAtMs":1700000000000,
                      "users":[{"userId":"me","name":"Yo","avatarUrl":"/yo.png","atMs":1700000000000}]}])"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReaccionesDeMensaje, WithoutTheBlockedKeepsTheListWhenNothingChanges) {
  const Json list = parse(R"([{"emoji":"👍","count":2,"userIds":["u1","u2"]},{"emoji":"❤️","count":1,"userIds":["u3"],
                              "users":[{"userId":"u3"},"raro"]}])");
  // No value means that nothing changed, so a caller can tell this apart from a list that became
  // empty. The same answer comes for an empty set and for an id nobody has.
  EXPECT_EQ(ReaccionesDeMensaje::sinLasDe(list, {}), std::nullopt);
  EXPECT_EQ(ReaccionesDeMensaje::sinLasDe(list, {"u9"}), std::nullopt);
  const auto withoutU1 = ReaccionesDeMensaje::sinLasDe(list, {"u1"});
  ASSERT_TRUE(withoutU1);
  // The thumb goes from 2 to 1. The untouched group keeps even its odd "raro" entry, because the
  // raw JSON is edited instead of being read and rebuilt.
  EXPECT_EQ(json::dump(*withoutU1),
            json::dump(parse(R"([{"emoji":"👍","count":1,"userIds":["u2"]},{"emoji":"❤️","count":1,"userIds":["u3"],
                                 "users":[{"userId":"u3"},"raro"]}])")));
  const auto withoutU3 = ReaccionesDeMensaje::sinLasDe(list, {"u3"});
  ASSERT_TRUE(withoutU3);
  // u3 was the heart's only reaction, so 1 - 1 = 0 removes the group.
  EXPECT_EQ(json::dump(*withoutU3), json::dump(parse(R"([{"emoji":"👍","count":2,"userIds":["u1","u2"]}])")));
  // A group without a count counts its ids.
  const auto noCount = ReaccionesDeMensaje::sinLasDe(parse(R"([{"emoji":"a","userIds":["u1","u2"]}])"), {"u1"});
  // Two ids minus one gives 1, and the count is now written out, after the existing keys.
  EXPECT_EQ(json::dump(*noCount), R"([{"emoji":"a","userIds":["u2"],"count":1}])");
  // Subtracting from the lowest 64-bit value must not wrap to a huge positive count. The result
  // stays below one, so the group goes even though u2 is still listed.
  const auto bottomCount = ReaccionesDeMensaje::sinLasDe(
      parse(R"([{"emoji":"a","userIds":["u1","u2"],"count":-9223372036854775808}])"), {"u1"});
  ASSERT_TRUE(bottomCount);
  EXPECT_EQ(json::dump(*bottomCount), "[]");
}

}  // namespace
}  // namespace zavilo
