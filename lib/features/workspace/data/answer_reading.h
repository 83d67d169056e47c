#pragma once
// Reading the answers of the workspace server's REST operations. An answer
// that lacks the shape an operation needs is not a transport failure: it
// fails the operation with `MalformedAnswer`, never with `ApiException`.
// Where an operation is documented as lenient (an empty body read as "no
// value"), the lenient readers below say so.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The server answered, but not in the shape the operation reads.
class MalformedAnswer : public std::runtime_error {
 public:
  explicit MalformedAnswer(const std::string& what)
      : std::runtime_error("Respuesta inesperada del servidor: " + what) {}
};

namespace answer {

// The answer itself, which must be a map.
const Json& requireMap(const Json& answer);
// The map under `key` of an answer that must be a map.
Json requireMapAt(const Json& answer, std::string_view key);
// A list whose every element is a map; fails otherwise.
std::vector<Json> requireMapList(const Json& list);
// The list under `key` of a map answer, every element a map; absent or null
// reads as empty.
std::vector<Json> requireMapListAt(const Json& answer, std::string_view key);
// The map elements of a list in order, other elements skipped; empty when
// the value is not a list.
std::vector<Json> mapElements(const Json& list);
// The answer when it is a map, else an empty map.
Json mapOrEmpty(const Json& answer);
// The map under `key` when there is one, else an empty map.
Json mapAtOrEmpty(const Json& answer, std::string_view key);
// An epoch time under `key`: none when the answer is not a map or the key is
// absent or null; fails for a value that is not a number.
std::optional<std::int64_t> optionalTime(const Json& answer, std::string_view key);
// The text under `key` of a map answer; fails for anything else.
std::string requireText(const Json& answer, std::string_view key);
// The text form of a text or a number under `key` of a map answer (an id
// the server may send as a number); fails when it is absent, null or of
// another kind, so no "null" ever passes for an id or a credential.
std::string requireTextForm(const Json& answer, std::string_view key);

// The map elements of a value that must be a list, other elements skipped.
std::vector<Json> mapElementsOfList(const Json& list);
// Turns a record reader's "nothing" into the failure of the operation.
template <typename T>
T requireRecord(std::optional<T> record, std::string_view what) {
  if (!record) throw MalformedAnswer(std::string(what) + " no se puede leer");
  return std::move(*record);
}

// One record per map, each of which `read` must be able to read.
template <typename T>
std::vector<T> recordsOf(const std::vector<Json>& maps, std::optional<T> (*read)(const Json&), std::string_view what) {
  std::vector<T> records;
  records.reserve(maps.size());
  for (const Json& map : maps) records.push_back(requireRecord(read(map), what));
  return records;
}

// Message maps from the server never carry the keys that only this client
// writes on its own copies ("localPath", "bytes", "uploadProgress", the trim
// range, the failure keys): a server that echoed one must not point the
// client at a local file or paint a failure that did not happen here.
void dropClientOnlyKeys(Json& message);

}  // namespace answer
}  // namespace zavilo
