/*
 * Checks the shape of JSON answers and hands out the parts that callers need. The strict readers
 * pass through requireMap() or a check of their own and throw MalformedAnswer, with a Spanish text
 * that names the kind found. The lenient ones return an empty value or skip what does not fit.
 * Apart from requireMap(), the readers return copies, so their results do not depend on the
 * answer's lifetime.
 */
#include "features/workspace/data/answer_reading.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace zavilo::answer {
namespace {

const char* kindOf(const Json& value) {
  if (value.is_object()) return "un mapa";
  if (value.is_array()) return "una lista";
  if (value.is_null()) return "nada";
  if (value.is_string()) return "un texto";
  if (value.is_number()) return "un número";
  if (value.is_boolean()) return "un booleano";
  return "otra cosa";
}

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

// Returns the same object it was given, so the reference is good only as long as the caller's
// answer lives.
const Json& requireMap(const Json& answer) {
  if (!answer.is_object()) throw MalformedAnswer(std::string("se esperaba un mapa y llegó ") + kindOf(answer));
  return answer;
}

Json requireMapAt(const Json& answer, std::string_view key) {
  const Json* value = json::find(requireMap(answer), key);
  if (!value || !value->is_object())
    throw MalformedAnswer(quoted(key) + " no es un mapa (llegó " + kindOf(value ? *value : Json()) + ")");
  return *value;
}

// One wrong element fails the whole list: [{}, 3] throws and names "un número", and the map
// already read is dropped.
std::vector<Json> requireMapList(const Json& list) {
  if (!list.is_array()) throw MalformedAnswer(std::string("se esperaba una lista y llegó ") + kindOf(list));
  std::vector<Json> maps;
  maps.reserve(list.size());
  for (const Json& element : list) {
    if (!element.is_object())
      throw MalformedAnswer(std::string("un elemento de la lista no es un mapa (es ") + kindOf(element) + ")");
    maps.push_back(element);
  }
  return maps;
}

std::vector<Json> requireMapListAt(const Json& answer, std::string_view key) {
  const Json* value = json::find(requireMap(answer), key);
  // Only absence and null read as empty. Any other value that is not a list still throws in
  // requireMapList().
  if (!value || value->is_null()) return {};
  return requireMapList(*value);
}

std::vector<Json> mapElements(const Json& list) {
  std::vector<Json> maps;
  if (!list.is_array()) return maps;
  for (const Json& element : list) {
    if (element.is_object()) maps.push_back(element);
  }
  return maps;
}

// Strict about the list but not about its elements: [{}, 3, {}] gives two maps, while a map or
// null throws.
std::vector<Json> mapElementsOfList(const Json& list) {
  if (!list.is_array()) throw MalformedAnswer(std::string("se esperaba una lista y llegó ") + kindOf(list));
  return mapElements(list);
}

Json mapOrEmpty(const Json& answer) { return answer.is_object() ? answer : Json::object(); }

Json mapAtOrEmpty(const Json& answer, std::string_view key) {
  const Json* value = json::find(answer, key);
  return value && value->is_object() ? *value : Json::object();
}

std::optional<std::int64_t> optionalTime(const Json& answer, std::string_view key) {
  const Json* value = json::find(answer, key);
  if (!value || value->is_null()) return std::nullopt;
  auto time = json::asInteger(*value);
  if (!time) throw MalformedAnswer(quoted(key) + " no es un número (es " + kindOf(*value) + ")");
  return time;
}

std::string requireText(const Json& answer, std::string_view key) {
  const Json* value = json::find(requireMap(answer), key);
  if (!value || !value->is_string())
    throw MalformedAnswer(quoted(key) + " no es un texto (es " + kindOf(value ? *value : Json()) + ")");
  return value->get<std::string>();
}

std::string requireTextForm(const Json& answer, std::string_view key) {
  const Json* value = json::find(requireMap(answer), key);
  std::optional<std::string> text;
  // The kind is tested before the conversion, so booleans, null, lists and maps never reach
  // asText(). An id sent as 7 comes back as "7".
  if (value && (value->is_string() || value->is_number())) text = json::asText(*value);
  if (!text) throw MalformedAnswer(quoted(key) + " no es un texto (es " + kindOf(value ? *value : Json()) + ")");
  return *text;
}

void dropClientOnlyKeys(Json& message) {
  // A new key that only the client writes has to be added here, and the array's size raised with
  // it.
  static constexpr std::array<std::string_view, 10> kClientOnly{
      "localPath",   "bytes",      "uploadProgress", "recorteDesdeMs", "recorteHastaMs",
      "falloCodigo", "falloTexto", "falloDetalle",   "falloCausa",     "falloMotivo"};
  // Must come before get_ref, which throws when the value is not an object.
  if (!message.is_object()) return;
  // A server's map seldom holds any of them: one look at its keys spares
  // ten searches that each walk the whole map.
  const auto& miembros = message.get_ref<const Json::object_t&>();
  const bool alguna = std::any_of(miembros.begin(), miembros.end(), [](const auto& miembro) {
    return std::find(kClientOnly.begin(), kClientOnly.end(), miembro.first) != kClientOnly.end();
  });
  if (!alguna) return;
  // Erasing an absent key does nothing, so one match is enough reason to run through the whole
  // list.
  for (std::string_view key : kClientOnly) message.erase(std::string(key));
}

}  // namespace zavilo::answer
