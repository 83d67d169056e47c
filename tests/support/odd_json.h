#pragma once
// Generated server data for robustness tests of record readers: values of
// every odd kind, each put in place of every value of a real map, and random
// trees built from a record's own keys.

#include <functional>
#include <random>
#include <span>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::testing {

// Nulls, booleans, extreme and non-finite numbers, blank and broken texts
// (half surrogates, invalid UTF-8), empty and mixed lists and maps, binary;
// plus `extra`, the texts that mean something to the readers under test.
std::vector<Json> oddJsonValues(std::vector<Json> extra = {});

// Puts each odd value in place of every value of `root` and of the maps and
// lists it holds, down to `maxDepth`, calling `read(root)` each time; the
// root is whole again afterwards. Answers how many reads were made.
int mutateEachValue(Json& root, const std::vector<Json>& odd, int maxDepth,
                    const std::function<void(const Json&)>& read);

// A random tree of maps (keys from `keys`), lists and odd values.
Json randomJsonTree(std::mt19937& rng, std::span<const char* const> keys, const std::vector<Json>& odd,
                    int depth = 0);

}  // namespace zavilo::testing
