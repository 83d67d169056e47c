/*
 * Holds the JSON helpers to their promises with small literal documents. Text goes through parse,
 * which gives an empty result for a broken document but repairs bad characters inside strings; the
 * readers then take a map and a key and fall back to a default when the value is missing or of
 * another kind. The comparison helper is tried apart from the readers, on both built and parsed
 * values.
 */
#include "core/utils/json.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

TEST(Json, ParseIsTolerantAndNeverThrows) {
  EXPECT_FALSE(json::parse("no es json"));
  EXPECT_FALSE(json::parse("{\"a\":"));
  // The lone high half before b becomes U+FFFD, while the complete pair becomes one four-byte
  // character. In esc the backslash is itself escaped, so the six characters are plain text and
  // must not be repaired.
  auto repaired = json::parse(R"({"t":"a\ud83db","ok":"\ud83d\ude00","esc":"\\ud800"})");
  ASSERT_TRUE(repaired);
  EXPECT_EQ((*repaired)["t"], "a\xEF\xBF\xBD" "b");
  EXPECT_EQ((*repaired)["ok"], "\xF0\x9F\x98\x80");
  EXPECT_EQ((*repaired)["esc"], "\\ud800");
  auto raw = json::parse("{\"t\":\"a\xFF\"}");
  ASSERT_TRUE(raw);
  EXPECT_EQ((*raw)["t"], "a\xEF\xBF\xBD");
}

TEST(Json, KeyOrderIsKept) {
  Json envelope{{"type", "message.send"}, {"chatId", "c1"}, {"clientTempId", "1"}, {"payload", Json::object()}};
  EXPECT_EQ(json::dump(envelope), R"({"type":"message.send","chatId":"c1","clientTempId":"1","payload":{}})");
}

TEST(Json, ReadersGiveDefaultsForMissingOrOtherKinds) {
  const Json m = *json::parse(R"({"s":"x","n":5,"r":2.7,"b":true,"bs":"true","z":null,"l":[1,"a",null,"b"],"m":{"k":1}})");
  EXPECT_EQ(json::text(m, "s"), "x");
  EXPECT_EQ(json::text(m, "n"), "5");
  EXPECT_EQ(json::text(m, "b"), "true");
  EXPECT_EQ(json::text(m, "z", "def"), "def");
  EXPECT_EQ(json::text(m, "m", "def"), "def");
  EXPECT_EQ(json::integer(m, "n"), 5);
  // The fraction is cut off, not rounded: 2.7 gives 2.
  EXPECT_EQ(json::integer(m, "r"), 2);
  EXPECT_EQ(json::integer(m, "s", -1), -1);
  EXPECT_DOUBLE_EQ(json::real(m, "n"), 5.0);
  EXPECT_TRUE(json::flag(m, "b"));
  EXPECT_FALSE(json::flag(m, "bs"));
  EXPECT_FALSE(json::flag(m, "n"));
  EXPECT_EQ(json::textList(m, "l"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(json::list(m, "s").is_array());
  EXPECT_EQ(json::map(m, "m").size(), 1u);
  EXPECT_TRUE(json::map(m, "l").empty());
  // A reader on something that is not a map at all.
  EXPECT_EQ(json::text(Json::array(), "s", "d"), "d");
  EXPECT_EQ(json::find(Json("texto"), "s"), nullptr);
}

TEST(Json, DeepEqualTreatsNumbersByValueAndMapsRegardlessOfOrder) {
  EXPECT_TRUE(json::deepEqual(Json(1), Json(1.0)));
  EXPECT_TRUE(json::deepEqual(Json(1u), Json(1)));
  // The cast gives 2^64 - 1. Comparing both sides as unsigned 64-bit integers would make them
  // equal.
  EXPECT_FALSE(json::deepEqual(Json(-1), Json(static_cast<std::uint64_t>(-1))));
  EXPECT_FALSE(json::deepEqual(Json(1), Json("1")));
  EXPECT_TRUE(json::deepEqual(*json::parse(R"({"a":1,"b":[1,{"c":2.0}]})"),
                              *json::parse(R"({"b":[1.0,{"c":2}],"a":1})")));
  EXPECT_FALSE(json::deepEqual(*json::parse(R"({"a":[1,2]})"), *json::parse(R"({"a":[2,1]})")));
  EXPECT_FALSE(json::deepEqual(*json::parse(R"({"a":1})"), *json::parse(R"({"a":1,"b":null})")));
}

}  // namespace
}  // namespace zavilo
