/*
 * Each wrapper takes a request not yet awaited and passes it to `asApiCall`, which awaits it and
 * translates its failure, so the shape check, where there is one, sees only the answer of a
 * successful request.
 */
#include "features/workspace/data/rest_calls.h"

#include "core/network/api_exception.h"
#include "features/workspace/data/answer_reading.h"

namespace zavilo {

Task<Json> expectMap(Task<Json> request) { co_return answer::requireMap(co_await asApiCall(std::move(request))); }

Task<std::vector<Json>> expectMapList(Task<Json> request) {
  co_return answer::requireMapList(co_await asApiCall(std::move(request)));
}

Task<Json> expectMapOrEmpty(Task<Json> request) {
  co_return answer::mapOrEmpty(co_await asApiCall(std::move(request)));
}

Task<> expectSuccess(Task<Json> request) { co_await asApiCall(std::move(request)); }

Task<Json> expectAny(Task<Json> request) { co_return co_await asApiCall(std::move(request)); }

}  // namespace zavilo
