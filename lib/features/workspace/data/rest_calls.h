#pragma once
// One REST request awaited and its answer read, for the repositories: the
// client's failure becomes `ApiException`, an answer of the wrong shape
// `MalformedAnswer` (answer_reading.h).

#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// The answer, which must be a map.
Task<Json> expectMap(Task<Json> request);
// The answer, which must be a list of maps.
Task<std::vector<Json>> expectMapList(Task<Json> request);
// The answer when it is a map; an empty map for anything else.
Task<Json> expectMapOrEmpty(Task<Json> request);
// Whatever the answer, once the request succeeded.
Task<> expectSuccess(Task<Json> request);
// The answer as it came.
Task<Json> expectAny(Task<Json> request);

}  // namespace zavilo
