/*
 * Models a poll from the server's map, the user's taps on it and the draft of a new one. Reading
 * is nested, poll to options to voters, and an unreadable map at a lower level fails the whole
 * poll. A tap goes through seleccionAlTocar, which gives the new selection, and conMiSeleccion
 * then turns that into an updated copy; neither changes the poll it is called on. A NuevaEncuesta
 * tidies its input when built, is checked by valida and becomes either a payload or a local poll.
 */
#include "features/workspace/domain/models/encuesta.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/strict_map_reader.h"
#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

// Text limits are measured with utf16::length, not in bytes, so accented letters do not use up the
// allowance faster than plain ones.
constexpr std::size_t kMaxPregunta = 255;
constexpr std::size_t kMinOpciones = 2;
constexpr std::size_t kMaxOpciones = 12;
constexpr std::size_t kMaxOpcion = 100;

Json mapsOf(const auto& records) {
  Json out = Json::array();
  for (const auto& record : records) out.push_back(record.toMap());
  return out;
}

// Reads the map elements of a list with `read`; other elements are skipped.
// A map element whose own read fails fails the whole read.
template <typename Record>
std::vector<Record> readMaps(const Json* list, StrictMapReader& reader) {
  std::vector<Record> out;
  if (!list) return out;
  for (const Json& item : *list) {
    if (!item.is_object()) continue;
    auto record = Record::fromMap(item);
    if (!record) {
      // Reading goes on after a failure, but the mark stays on the caller's reader, so the
      // caller's final ok() check discards the partial list.
      reader.fail();
      continue;
    }
    out.push_back(std::move(*record));
  }
  return out;
}

bool contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void dropVoter(std::vector<VotoDeEncuesta>& voters, const std::string& userId) {
  std::erase_if(voters, [&](const VotoDeEncuesta& v) { return v.userId == userId; });
}

}  // namespace

std::optional<VotoDeEncuesta> VotoDeEncuesta::fromMap(const Json& map) {
  StrictMapReader reader(map);
  VotoDeEncuesta voto;
  voto.userId = textFormOf(map, "userId");
  voto.name = utf16::sanearUtf16(textFormOf(map, "name"));
  voto.avatarUrl = reader.text("avatarUrl");
  voto.votedAtMs = reader.integer("votedAtMs");
  if (!reader.ok()) return std::nullopt;
  return voto;
}

Json VotoDeEncuesta::toMap() const {
  // A missing avatar is written as null, while a missing vote time leaves its key out.
  Json out{{"userId", userId}, {"name", name}, {"avatarUrl", avatarUrl ? Json(*avatarUrl) : Json()}};
  if (votedAtMs) out["votedAtMs"] = *votedAtMs;
  return out;
}

std::optional<OpcionDeEncuesta> OpcionDeEncuesta::fromMap(const Json& map) {
  StrictMapReader reader(map);
  OpcionDeEncuesta option;
  // Voters are read before the count because their number is its default: three readable voters
  // and no "count" give 3. A count sent by the server wins even when it differs from the list, as
  // it can when voters are hidden.
  option.voters = readMaps<VotoDeEncuesta>(reader.list("voters"), reader);
  option.id = textFormOf(map, "id");
  option.text = utf16::sanearUtf16(textFormOf(map, "text"));
  option.count = reader.integer("count").value_or(static_cast<std::int64_t>(option.voters.size()));
  if (!reader.ok()) return std::nullopt;
  return option;
}

Json OpcionDeEncuesta::toMap() const {
  return Json{{"id", id}, {"text", text}, {"count", count}, {"voters", mapsOf(voters)}};
}

std::optional<Encuesta> Encuesta::fromMap(const Json& map) {
  StrictMapReader reader(map);
  Encuesta poll;
  poll.question = utf16::sanearUtf16(textFormOf(map, "question"));
  poll.multiple = json::flag(map, "multiple");
  poll.hideVoters = json::flag(map, "hideVoters");
  poll.closesAtMs = reader.integer("closesAtMs");
  poll.closed = json::flag(map, "closed");
  poll.options = readMaps<OpcionDeEncuesta>(reader.list("options"), reader);
  // Votes and option ids both pass through a text form, so contains can compare them as strings.
  if (const Json* votes = reader.list("myVotes"))
    for (const Json& vote : *votes) poll.myVotes.push_back(textForm(vote));
  poll.totalVoters = reader.integer("totalVoters").value_or(0);
  if (!reader.ok()) return std::nullopt;
  return poll;
}

Json Encuesta::toMap() const {
  return Json{{"question", question},
              {"multiple", multiple},
              {"hideVoters", hideVoters},
              {"closesAtMs", closesAtMs ? Json(*closesAtMs) : Json()},
              {"closed", closed},
              {"options", mapsOf(options)},
              {"myVotes", myVotes},
              {"totalVoters", totalVoters}};
}

// Works on the difference between the old votes and the new selection. With myVotes {a} and
// selection {b}, a going from 3 to 2 and b from 1 to 2 leaves totalVoters as it was, since the
// same person still votes. The clock is read once, so options added together carry the same time.
Encuesta Encuesta::conMiSeleccion(const std::vector<std::string>& seleccion,
                                  const std::optional<std::string>& miAvatarUrl,
                                  const std::string& miUserId, const std::string& miNombre,
                                  const Clock& reloj) const {
  const std::int64_t ahora = reloj.nowMs();
  Encuesta out = *this;
  out.myVotes.clear();
  for (OpcionDeEncuesta& option : out.options) {
    // This is the unchanged myVotes of the original; the copy's list was cleared above and is
    // being refilled.
    const bool antes = contains(myVotes, option.id);
    const bool despues = contains(seleccion, option.id);
    // Refilling from the options puts the votes in option order and leaves out selected ids that
    // match no option.
    if (despues) out.myVotes.push_back(option.id);
    // An option whose state did not change keeps its count, its voters and the time of the earlier
    // vote.
    if (antes == despues) continue;
    // Removing first also covers adding: if the list already held this user, the entry is replaced
    // and not doubled.
    dropVoter(option.voters, miUserId);
    if (antes) {
      option.count = option.count > 0 ? option.count - 1 : 0;
    } else {
      option.voters.push_back({miUserId, miNombre, miAvatarUrl, ahora});
      option.count = reading::oneMore(option.count);
    }
  }
  // The total counts people, not votes, so it moves only when the user goes from no votes to some
  // or back. Adding a second choice in a multiple poll leaves it alone.
  const bool votabaAntes = !myVotes.empty();
  const bool votaAhora = !seleccion.empty();
  if (!votabaAntes && votaAhora) out.totalVoters = reading::oneMore(out.totalVoters);
  if (votabaAntes && !votaAhora && out.totalVoters > 0) out.totalVoters -= 1;
  return out;
}

std::vector<std::string> Encuesta::seleccionAlTocar(const std::string& optionId) const {
  // Tapping a chosen option withdraws it, also in a single-choice poll, where the result is then
  // an empty selection.
  if (contains(myVotes, optionId)) {
    std::vector<std::string> out = myVotes;
    std::erase(out, optionId);
    return out;
  }
  // In a single-choice poll the tapped option replaces the earlier one; in a multiple poll {a} and
  // a tap on b give {a, b}.
  if (!multiple) return {optionId};
  std::vector<std::string> out = myVotes;
  out.push_back(optionId);
  return out;
}

bool Encuesta::cerrada(const Clock& reloj) const {
  // The closing instant itself already counts as closed, and the flag closes the poll whatever its
  // time says.
  return closed || (closesAtMs && reloj.nowMs() >= *closesAtMs);
}

int Encuesta::porcentaje(const OpcionDeEncuesta& option) const {
  // Avoids dividing by zero while nobody has voted.
  if (totalVoters <= 0) return 0;
  // The share is of voters, not of votes, so a multiple poll can add up to more than 100: two
  // people who both pick A and B give 100 for each. Rounding is to the nearest, so 2 of 3 shows
  // 67.
  double fraction = static_cast<double>(option.count) / static_cast<double>(totalVoters);
  // A count above the number of voters (a stale total) shows as a full bar,
  // a negative one as an empty bar.
  fraction = std::clamp(fraction, 0.0, 1.0);
  return static_cast<int>(std::lround(fraction * 100));
}

NuevaEncuesta::NuevaEncuesta(const std::string& question_, const std::vector<std::string>& options_,
                             bool multiple_, bool hideVoters_, std::optional<std::int64_t> cierra_)
    : question(trim(question_)), multiple(multiple_), hideVoters(hideVoters_), cierra(cierra_) {
  // Blank options are dropped before valida counts them: " Sí ", "  " and "No" leave two options.
  // Repeated texts are kept.
  for (const std::string& option : options_) {
    std::string_view trimmed = trim(option);
    if (!trimmed.empty()) options.emplace_back(trimmed);
  }
}

// Takes the texts and settings but no votes, counts or closed flag. A closing time is copied
// unchanged, even if it has passed.
NuevaEncuesta NuevaEncuesta::desde(const Encuesta& encuesta) {
  std::vector<std::string> texts;
  for (const OpcionDeEncuesta& option : encuesta.options) texts.push_back(option.text);
  return NuevaEncuesta(encuesta.question, texts, encuesta.multiple, encuesta.hideVoters,
                       encuesta.closesAtMs);
}

bool NuevaEncuesta::valida() const {
  const std::size_t pregunta = utf16::length(question);
  if (pregunta < 1 || pregunta > kMaxPregunta) return false;
  if (options.size() < kMinOpciones || options.size() > kMaxOpciones) return false;
  // Options need no lower limit here, because the constructor has already left out blank ones.
  return std::all_of(options.begin(), options.end(),
                     [](const std::string& o) { return utf16::length(o) <= kMaxOpcion; });
}

Json NuevaEncuesta::aPayload() const {
  Json out{{"question", question}, {"options", options}, {"multiple", multiple}, {"hideVoters", hideVoters}};
  // The key is left out when there is no closing time, whereas Encuesta::toMap writes null.
  // Nothing is validated here, so valida has to be asked beforehand.
  if (cierra) out["closesAtMs"] = *cierra;
  return out;
}

Encuesta NuevaEncuesta::comoEncuestaLocal() const {
  Encuesta poll;
  poll.question = question;
  poll.multiple = multiple;
  poll.hideVoters = hideVoters;
  poll.closesAtMs = cierra;
  // Ids come from the position after blanks were dropped, "local-0", "local-1" and so on, which
  // keeps options with equal texts apart. Counts and voters start empty.
  for (std::size_t i = 0; i < options.size(); ++i)
    poll.options.push_back({"local-" + std::to_string(i), options[i], 0, {}});
  return poll;
}

std::string vistaPreviaDeEncuesta(const std::string& question) {
  return "📊 Encuesta: " + question;
}

}  // namespace zavilo
