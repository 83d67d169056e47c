/*
 * Reads an event's attendance, writes it back as a map, sums it up in one line and applies the
 * user's own answer to a copy. People sit in four lists, one for each answer and one for pending,
 * beside a map of counts that serves only where a list is empty. One table links each answer to
 * its wire code and its label, and its order matters to the lookups.
 */
#include "features/workspace/domain/models/asistencia_de_evento.h"

#include <array>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

struct Answer {
  RespuestaDeAsistencia value;
  std::string_view wire;
  std::string_view label;
};

// The entries must stand in the order of the enum's values, since answerOf uses the value as an
// index; a new answer needs its entry at the matching place.
constexpr std::array<Answer, 3> kAnswers{{
    {RespuestaDeAsistencia::voy, "yes", "Voy"},
    {RespuestaDeAsistencia::noVoy, "no", "No voy"},
    {RespuestaDeAsistencia::talVez, "maybe", "Tal vez"},
}};

const Answer& answerOf(RespuestaDeAsistencia value) {
  return kAnswers[static_cast<std::size_t>(value)];
}

// Entries that fromMap rejects are dropped, and the rest keep their order.
std::vector<PersonaDeAsistencia> readPeople(const Json& map, std::string_view key) {
  std::vector<PersonaDeAsistencia> out;
  for (const Json& item : json::list(map, key))
    if (auto persona = PersonaDeAsistencia::fromMap(item)) out.push_back(std::move(*persona));
  return out;
}

// An empty text counts as missing, so an empty "userId" rejects a person and an empty "avatarUrl"
// means no picture.
std::optional<std::string> nonEmptyText(const Json* value) {
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
  return value->get<std::string>();
}

Json peopleMaps(const std::vector<PersonaDeAsistencia>& people) {
  // Starts as an array so that an empty list is written as [] and not as null.
  Json out = Json::array();
  for (const PersonaDeAsistencia& persona : people) out.push_back(persona.toMap());
  return out;
}

}  // namespace

std::string_view wireCode(RespuestaDeAsistencia respuesta) { return answerOf(respuesta).wire; }
std::string_view label(RespuestaDeAsistencia respuesta) { return answerOf(respuesta).label; }

// The match is exact: "yes" gives voy, while "Yes" gives nothing.
std::optional<RespuestaDeAsistencia> respuestaDeAsistenciaFromString(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  for (const Answer& answer : kAnswers)
    if (value.get_ref<const std::string&>() == answer.wire) return answer.value;
  return std::nullopt;
}

// The user id is the one field a person cannot do without; the others keep their defaults when
// they do not fit.
std::optional<PersonaDeAsistencia> PersonaDeAsistencia::fromMap(const Json& value) {
  auto userId = nonEmptyText(json::find(value, "userId"));
  if (!userId) return std::nullopt;
  PersonaDeAsistencia persona;
  persona.userId = std::move(*userId);
  if (auto name = json::find(value, "name"); name && name->is_string()) {
    // The trimmed view points into the text held by value, so it is copied through sanearUtf16
    // before being stored. A name of blanks only leaves the default.
    std::string_view trimmed = trim(name->get_ref<const std::string&>());
    if (!trimmed.empty()) persona.name = utf16::sanearUtf16(trimmed);
  }
  persona.avatarUrl = nonEmptyText(json::find(value, "avatarUrl"));
  if (auto at = json::find(value, "atMs"); at && at->is_number()) persona.atMs = integerPart(*at);
  return persona;
}

Json PersonaDeAsistencia::toMap() const {
  // A missing picture is written as null, which fromMap reads back as none, while a missing time
  // leaves its key out.
  Json out{{"userId", userId}, {"name", name}, {"avatarUrl", avatarUrl ? Json(*avatarUrl) : Json()}};
  if (atMs) out["atMs"] = *atMs;
  return out;
}

AsistenciaDeEvento AsistenciaDeEvento::fromMap(const Json& map) {
  AsistenciaDeEvento out;
  for (const auto& [key, value] : json::map(map, "counts").items())
    if (auto count = integerPart(value)) out.counts[key] = *count;
  out.going = readPeople(map, "going");
  out.notGoing = readPeople(map, "notGoing");
  out.maybe = readPeople(map, "maybe");
  out.pending = readPeople(map, "pending");
  if (const Json* mine = json::find(map, "mine")) out.mine = respuestaDeAsistenciaFromString(*mine);
  return out;
}

Json AsistenciaDeEvento::toMap() const {
  // The counts are worked out again from the lists and the stored counts, so the map agrees with
  // what the cuantos methods report.
  return Json{{"counts",
               {{"going", cuantosVan()},
                {"notGoing", cuantosNoVan()},
                {"maybe", cuantosTalVez()},
                {"pending", cuantosSinResponder()}}},
              {"going", peopleMaps(going)},
              {"notGoing", peopleMaps(notGoing)},
              {"maybe", peopleMaps(maybe)},
              {"pending", peopleMaps(pending)},
              {"mine", mine ? Json(wireCode(*mine)) : Json()}};
}

namespace {

// A list with people in it wins over the stored count. With a count of 12, an empty list gives 12
// and a list of two gives 2; with neither, the result is 0.
std::int64_t cuantos(const std::vector<PersonaDeAsistencia>& list,
                     const std::map<std::string, std::int64_t>& counts, const std::string& key) {
  if (!list.empty()) return static_cast<std::int64_t>(list.size());
  auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

}  // namespace

std::int64_t AsistenciaDeEvento::cuantosVan() const { return cuantos(going, counts, "going"); }
std::int64_t AsistenciaDeEvento::cuantosNoVan() const { return cuantos(notGoing, counts, "notGoing"); }
std::int64_t AsistenciaDeEvento::cuantosTalVez() const { return cuantos(maybe, counts, "maybe"); }
std::int64_t AsistenciaDeEvento::cuantosSinResponder() const { return cuantos(pending, counts, "pending"); }

// Two going, one maybe and one not going read "2 van · 1 tal vez · 1 no va". Zero parts are left
// out, and pending people are not mentioned, so an event with only pending ones says nobody
// answered.
std::string AsistenciaDeEvento::resumen() const {
  std::vector<std::string> parts;
  if (auto n = cuantosVan(); n > 0) parts.push_back(n == 1 ? "1 va" : std::to_string(n) + " van");
  if (auto n = cuantosTalVez(); n > 0) parts.push_back(std::to_string(n) + " tal vez");
  if (auto n = cuantosNoVan(); n > 0) parts.push_back(n == 1 ? "1 no va" : std::to_string(n) + " no van");
  if (parts.empty()) return "Nadie respondió todavía";
  std::string out = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) out += " · " + parts[i];
  return out;
}

// Returns a copy in which the user stands in exactly one list; no answer puts them back among the
// pending.
AsistenciaDeEvento AsistenciaDeEvento::conMiRespuesta(std::optional<RespuestaDeAsistencia> respuesta,
                                                      const std::optional<std::string>& miAvatarUrl,
                                                      const std::string& miUserId,
                                                      const std::string& miNombre,
                                                      const Clock& reloj) const {
  AsistenciaDeEvento out = *this;
  // The first three must follow the enum's values, as the answer is used as an index below;
  // pending comes last and is reached only without an answer.
  std::array<std::vector<PersonaDeAsistencia>*, 4> lists{&out.going, &out.notGoing, &out.maybe, &out.pending};
  const PersonaDeAsistencia* previa = nullptr;
  // Searches this object's lists, not the copy's, so previa stays valid when the user is erased
  // from the copy.
  for (const auto* list : std::array{&going, &notGoing, &maybe, &pending})
    for (const PersonaDeAsistencia& persona : *list)
      if (persona.userId == miUserId) previa = &persona;
  PersonaDeAsistencia yo;
  yo.userId = miUserId;
  // A name already listed is kept over miNombre, and miAvatarUrl fills in only when the earlier
  // entry had no picture.
  yo.name = previa ? previa->name : miNombre;
  yo.avatarUrl = previa && previa->avatarUrl ? previa->avatarUrl : miAvatarUrl;
  if (respuesta) yo.atMs = reloj.nowMs();
  // Removing the user from all four lists first prevents a double entry when the answer changes or
  // is repeated.
  for (auto* list : lists)
    std::erase_if(*list, [&](const PersonaDeAsistencia& p) { return p.userId == miUserId; });
  std::vector<PersonaDeAsistencia>& destino =
      !respuesta ? out.pending : *lists[static_cast<std::size_t>(*respuesta)];
  destino.push_back(std::move(yo));
  // Old counts would show through wherever a list became empty: if the user was the only one going
  // and now declines, a stored 1 would still report one person going.
  out.counts.clear();
  out.mine = respuesta;
  return out;
}

}  // namespace zavilo
