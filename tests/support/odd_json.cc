/*
 * Feeds awkward JSON to a reader in two ways. One walks a real document, swaps an object member
 * for each odd value in turn, hands the whole root to the reader and puts the member back; the
 * other grows random trees whose leaves come from the same list. The walk edits the caller's
 * document in place through references, so every read sees a single replaced value.
 */
#include "support/odd_json.h"

#include <cstdint>
#include <limits>

namespace zavilo::testing {
namespace {

void mutate(Json& root, Json& node, const std::vector<Json>& odd, int depth, int maxDepth,
            const std::function<void(const Json&)>& read, int& runs) {
  // The root is depth 0, and an array uses up a level like an object does. In {"a":[{"b":1}]} the
  // member b is replaced only when maxDepth is at least 2.
  if (depth > maxDepth) return;
  if (node.is_array()) {
    // Array elements are descended into, not replaced themselves.
    for (Json& element : node) mutate(root, element, odd, depth + 1, maxDepth, read, runs);
    return;
  }
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end(); ++it) {
    // Copied before the first swap, because the swaps overwrite the member through the iterator.
    const Json original = it.value();
    for (const Json& value : odd) {
      it.value() = value;
      read(root);
      ++runs;
    }
    // Restored before descending; otherwise the recursion would walk the last odd value instead of
    // the real subtree.
    it.value() = original;
    mutate(root, it.value(), odd, depth + 1, maxDepth, read, runs);
  }
}

}  // namespace

std::vector<Json> oddJsonValues(std::vector<Json> extra) {
  std::vector<Json> values = {
      Json(),
      true,
      false,
      0,
      -1,
      1.5,
      -0.5,
      1e300,
      -1e300,
      std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      std::numeric_limits<std::uint64_t>::max(),
      std::numeric_limits<std::int64_t>::min(),
      std::numeric_limits<std::int64_t>::max(),
      "",
      "   ",
      "true",
      " 12 ",
      "1e999",
      "\xED\xA0\xBD",  // half of a surrogate pair
      "\xFF\xFE",      // not UTF-8 at all
      "🎤",
      std::string(5000, '9'),
      Json::array(),
      Json::array({nullptr, 1, "x", Json::object()}),
      Json::object(),
      Json{{"id", 1}},
      Json::binary({1, 2}),
  };
  for (Json& value : extra) values.push_back(std::move(value));
  return values;
}

// Each object member reached costs one read per odd value: {"a":1,"b":2} with three odd values
// answers 6.
int mutateEachValue(Json& root, const std::vector<Json>& odd, int maxDepth,
                    const std::function<void(const Json&)>& read) {
  int runs = 0;
  mutate(root, root, odd, 0, maxDepth, read, runs);
  return runs;
}

// Neither `keys` nor `odd` may be empty, since size() - 1 would wrap around to a huge index.
Json randomJsonTree(std::mt19937& rng, std::span<const char* const> keys, const std::vector<Json>& odd, int depth) {
  // From depth 4 on only leaves can be drawn, which bounds the recursion.
  std::uniform_int_distribution<int> kind(0, depth >= 4 ? 0 : 2);
  switch (kind(rng)) {
    case 1: {
      Json map = Json::object();
      const int n = std::uniform_int_distribution<int>(0, 6)(rng);
      // The same key can be drawn twice and the later value wins, so the object may end up with
      // fewer than n members.
      for (int i = 0; i < n; ++i)
        map[keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(rng)]] =
            randomJsonTree(rng, keys, odd, depth + 1);
      return map;
    }
    case 2: {
      Json list = Json::array();
      const int n = std::uniform_int_distribution<int>(0, 4)(rng);
      for (int i = 0; i < n; ++i) list.push_back(randomJsonTree(rng, keys, odd, depth + 1));
      return list;
    }
    default:
      return odd[std::uniform_int_distribution<std::size_t>(0, odd.size() - 1)(rng)];
  }
}

}  // namespace zavilo::testing
