/*
 * Reads the reaction groups of a message for display and edits the same JSON list when the user
 * taps an emoji or when people are to be left out. For display, desde reads each group with
 * leerGrupo, sorts the groups and settles which reaction is the user's own; the totals, texts and
 * person lists are computed from that result. The two editing methods work on the raw maps instead
 * and return a new list, so keys they do not handle are kept in the surviving groups and desde can
 * read the outcome again.
 */
#include "features/workspace/domain/models/reacciones_de_mensaje.h"

#include <algorithm>

#include "core/utils/utf16.h"
#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

constexpr std::int64_t kMaximoDeCuenta = std::int64_t{1} << 30;

// The view points into the Json value, so it is valid only while that value lives unchanged.
std::optional<std::string_view> nonEmptyString(const Json* value) {
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
  return std::string_view(value->get_ref<const std::string&>());
}

// An absent text equals nothing, not even an empty one.
bool sameText(const std::optional<std::string_view>& a, std::string_view b) { return a && *a == b; }

bool holdsId(const Json& user, std::string_view id) {
  const Json* value = json::find(user, "userId");
  return value && value->is_string() && value->get_ref<const std::string&>() == id;
}

// The display order of groups: more reactions first; on equal counts the
// older first reaction when both groups know it; otherwise input order.
// Answers whether `a` goes before `b`.
bool vaAntes(const GrupoDeReaccion& a, const GrupoDeReaccion& b) {
  if (a.count != b.count) return a.count > b.count;
  // With equal counts, take A at time 200, B without a time and C at time 100, in that input
  // order. A goes before B and B before C by position, yet C goes before A by time, which is the
  // circle the sort below has to cope with.
  if (a.firstAtMs && b.firstAtMs && *a.firstAtMs != *b.firstAtMs) return *a.firstAtMs < *b.firstAtMs;
  return a.orden < b.orden;
}

// The rule above is not a strict weak order when some groups lack a first
// time (it can go round in a circle), so std::sort may not be given it. A
// stable insertion sort applies it pair by pair and always ends, with the
// same result on every run.
void porCantidadYAntiguedad(std::vector<GrupoDeReaccion>& grupos) {
  // Each group moves left only while it beats its direct neighbour. In the example above C is
  // compared with B alone, loses by position and stays last.
  for (std::size_t i = 1; i < grupos.size(); ++i)
    for (std::size_t j = i; j > 0 && vaAntes(grupos[j], grupos[j - 1]); --j) std::swap(grupos[j], grupos[j - 1]);
}

// Earliest first, but only when every person has a time.
void ordenarPorHora(std::vector<PersonaQueReacciono>& personas) {
  bool allTimed = std::all_of(personas.begin(), personas.end(), [](const auto& p) { return p.atMs.has_value(); });
  // With some times missing there is no full order by time, so the listed order is kept.
  if (!allTimed) return;
  std::stable_sort(personas.begin(), personas.end(), [](const auto& a, const auto& b) { return *a.atMs < *b.atMs; });
}

// The pointer leads into the directory and is null for an unknown id.
const MiembroDelDirectorio* buscar(const DirectorioDeMiembros& miembros, const std::string& id) {
  auto it = miembros.find(id);
  return it == miembros.end() ? nullptr : &it->second;
}

// Builds one group from its map, or nothing when it has no emoji or no reactions. People come
// first from "users", which can carry names and times, then from "userIds" for those not yet seen,
// and last from the user's own remembered reaction.
std::optional<GrupoDeReaccion> leerGrupo(const Json& element, std::optional<std::string_view> miReaccion,
                                         std::optional<std::string_view> miId, const DirectorioDeMiembros& miembros) {
  auto emoji = nonEmptyString(json::find(element, "emoji"));
  if (!emoji) return std::nullopt;
  GrupoDeReaccion grupo;
  grupo.emoji = utf16::sanearUtf16(*emoji);
  std::unordered_set<std::string> seen;
  auto addPerson = [&](std::string id, std::string name, std::optional<std::string> avatar,
                       std::optional<std::int64_t> atMs) {
    // Worked out before the id is moved into the person on the next line.
    bool mine = sameText(miId, id);
    grupo.personas.push_back({grupo.emoji, std::move(id), std::move(name), std::move(avatar), atMs, mine});
  };
  for (const Json& user : json::list(element, "users")) {
    auto id = nonEmptyString(json::find(user, "userId"));
    // The set is shared with the "userIds" loop, so a person counts once per group and the first
    // mention wins, which is why the richer list is read first.
    if (!id || !seen.emplace(*id).second) continue;
    const MiembroDelDirectorio* known = buscar(miembros, std::string(*id));
    std::string name(trim(reading::displayText(json::find(user, "name")).value_or("")));
    // The directory fills in only a blank name; the avatar below follows the same rule, the
    // entry's own value going first.
    if (name.empty() && known) name = known->nombre;
    std::optional<std::string> avatar;
    if (auto own = nonEmptyString(json::find(user, "avatarUrl"))) avatar = std::string(*own);
    else if (known) avatar = known->avatarUrl;
    addPerson(std::string(*id), std::move(name), std::move(avatar), reading::truncatedNumber(json::find(user, "atMs")));
  }
  const Json* userIds = json::find(element, "userIds");
  const bool listsIds = userIds && userIds->is_array();
  // A list that is present, even an empty one, is taken at its word: the user's own reaction is
  // then not added below.
  if (listsIds) {
    for (const Json& item : *userIds) {
      auto id = nonEmptyString(&item);
      if (!id || !seen.emplace(*id).second) continue;
      const MiembroDelDirectorio* known = buscar(miembros, std::string(*id));
      addPerson(std::string(*id), known ? known->nombre : std::string(), known ? known->avatarUrl : std::nullopt,
                std::nullopt);
    }
  }
  // The server may list no one; the user's own reaction is known all the same.
  bool userListed = std::any_of(grupo.personas.begin(), grupo.personas.end(), [](const auto& p) { return p.esMia; });
  // The added person has no name or time, and no id when the user's id is unknown, so the group is
  // not sorted by time if this entry is in it.
  if (sameText(miReaccion, *emoji) && !listsIds && !userListed) {
    std::optional<std::string> id;
    if (miId) id = std::string(*miId);
    grupo.personas.push_back({grupo.emoji, std::move(id), std::string(), std::nullopt, std::nullopt, true});
  }
  // The larger of the two numbers holds. A count of 5 with 2 people stays 5, leaving 3 for
  // sinNombre to report; a count of 1 with 3 people becomes 3.
  grupo.count = std::max<std::int64_t>(reading::truncatedNumber(json::find(element, "count")).value_or(0),
                                       static_cast<std::int64_t>(grupo.personas.size()));
  if (grupo.count < 1) return std::nullopt;
  ordenarPorHora(grupo.personas);
  grupo.firstAtMs = reading::truncatedNumber(json::find(element, "firstAtMs"));
  if (!grupo.firstAtMs) {
    // Without a first time of its own the group takes the earliest one known among its people, and
    // stays without one if none has a time.
    for (const auto& p : grupo.personas)
      if (p.atMs && (!grupo.firstAtMs || *p.atMs < *grupo.firstAtMs)) grupo.firstAtMs = p.atMs;
  }
  return grupo;
}

std::int64_t clampCount(std::int64_t count) { return std::clamp<std::int64_t>(count, 0, kMaximoDeCuenta); }

Json userEntry(std::string_view id, std::string_view name, std::optional<std::string_view> avatar, std::int64_t atMs) {
  Json entry = Json::object();
  entry["userId"] = id;
  entry["name"] = name;
  // The key is written as null when there is no avatar, so the entry has the same keys either way.
  entry["avatarUrl"] = avatar ? Json(*avatar) : Json(nullptr);
  entry["atMs"] = atMs;
  return entry;
}

// The user's tap on one emoji: what to take away and what to add.
struct Toque {
  // The texts here are views of the arguments of conMiToque, so a Toque must not outlive that
  // call.
  std::string_view emoji;
  std::optional<std::string_view> miAvatar;
  std::optional<std::string_view> miId;
  std::string_view miNombre;
  std::optional<std::string_view> miReaccion;
  std::int64_t ahoraMs;
  bool quitando;  // the user tapped their own emoji: the reaction goes
};

// One group map after the tap; nothing when it is left without reactions.
std::optional<Json> grupoTrasElToque(const Json& group, const Toque& t) {
  // Works in two steps on copies: first the user's earlier reaction is taken out, then the new one
  // is put in if this is the tapped group. Elements that are not objects are dropped.
  if (!group.is_object()) return std::nullopt;
  Json copy = group;
  Json ids = json::list(group, "userIds");
  const Json* usersValue = json::find(group, "users");
  const bool hasUsers = usersValue && usersValue->is_array();
  Json users = hasUsers ? *usersValue : Json::array();
  const std::optional<std::string_view> groupEmoji = reading::stringAt(group, "emoji");

  const auto myId = t.miId ? std::find(ids.begin(), ids.end(), Json(*t.miId)) : ids.end();
  // The earlier reaction is recognised by the user's id in the list or by the remembered emoji.
  // The id alone is enough, so the user is also taken out of a group that miReaccion does not
  // name, which keeps them to one reaction.
  if (myId != ids.end() || (t.miReaccion && groupEmoji == t.miReaccion)) {
    if (t.miId) {
      if (myId != ids.end()) ids.erase(myId);
      Json remaining = Json::array();
      for (const Json& user : users)
        if (!holdsId(user, *t.miId)) remaining.push_back(user);
      users = std::move(remaining);
    }
    // A missing count is read as 1, the user's own reaction, so taking it away leaves 0 and the
    // group goes.
    copy["count"] = clampCount(reading::oneLess(reading::truncatedNumber(json::find(copy, "count")).value_or(1)));
  }
  // A group can pass through both steps when it lists the user but miReaccion names another emoji.
  // A count of 3 then goes to 2 and back to 3, and the id is in the list once.
  if (!t.quitando && groupEmoji == t.emoji) {
    if (t.miId) {
      ids.push_back(*t.miId);
      if (hasUsers) users.push_back(userEntry(*t.miId, t.miNombre, t.miAvatar, t.ahoraMs));
    }
    copy["count"] = reading::oneMore(reading::truncatedNumber(json::find(copy, "count")).value_or(0));
  }
  // Without a user id no "userIds" key is added to a group that had none, because leerGrupo would
  // take an empty list as a statement that the user is not there.
  if (json::find(group, "userIds") || t.miId) copy["userIds"] = std::move(ids);
  if (hasUsers) copy["users"] = std::move(users);
  const Json* count = json::find(copy, "count");
  // Checked after both steps, so a group that falls to 0 and is then tapped survives with 1.
  // Groups the tap does not touch are dropped too if they have no positive count.
  if (!count || json::asReal(*count).value_or(0) <= 0) return std::nullopt;
  return copy;
}

}  // namespace

ReaccionesDeMensaje ReaccionesDeMensaje::desde(const Json& reacciones, std::optional<std::string_view> miReaccion,
                                               std::optional<std::string_view> miId,
                                               const DirectorioDeMiembros& miembros) {
  ReaccionesDeMensaje out;
  std::optional<std::string> remembered;
  if (reacciones.is_array()) {
    for (const Json& element : reacciones) {
      auto grupo = leerGrupo(element, miReaccion, miId, miembros);
      if (!grupo) continue;
      // Counts the groups kept so far, not the elements read, and must be set before sorting
      // because vaAntes uses it to settle ties.
      grupo->orden = static_cast<int>(out.grupos_.size());
      if (std::any_of(grupo->personas.begin(), grupo->personas.end(), [](const auto& p) { return p.esMia; }))
        remembered = grupo->emoji;
      out.grupos_.push_back(std::move(*grupo));
    }
  }
  porCantidadYAntiguedad(out.grupos_);
  // A listing that names the user outranks miReaccion, which is used only when a group with that
  // emoji was kept.
  if (remembered) {
    out.mia_ = std::move(remembered);
  } else if (miReaccion) {
    for (const auto& g : out.grupos_)
      if (g.emoji == *miReaccion) out.mia_ = g.emoji;
  }
  return out;
}

// Adds the counts and not the people, so reactions by unlisted people are included.
std::int64_t ReaccionesDeMensaje::total() const {
  std::int64_t sum = 0;
  for (const auto& g : grupos_) sum += g.count;
  return sum;
}

std::string ReaccionesDeMensaje::titulo() const {
  std::int64_t n = total();
  if (n == 1) return "1 reacción";
  return std::to_string(n) + " reacciones";
}

std::int64_t ReaccionesDeMensaje::sinNombre(std::optional<std::string_view> emoji) const {
  std::int64_t sum = 0;
  for (const auto& g : grupos_) {
    if (emoji && g.emoji != *emoji) continue;
    // The reactions whose author is not listed: a count of 5 with 2 people gives 3. Without an
    // emoji all groups are added up.
    sum += std::clamp<std::int64_t>(g.count - static_cast<std::int64_t>(g.personas.size()), 0, g.count);
  }
  return sum;
}

// The user's own entries come first, the rest in group order. Someone listed in two groups appears
// twice, since duplicates are removed only within a group.
std::vector<PersonaQueReacciono> ReaccionesDeMensaje::personas(std::optional<std::string_view> emoji) const {
  std::vector<PersonaQueReacciono> mine;
  std::vector<PersonaQueReacciono> others;
  for (const auto& g : grupos_) {
    if (emoji && g.emoji != *emoji) continue;
    for (const auto& p : g.personas) (p.esMia ? mine : others).push_back(p);
  }
  mine.insert(mine.end(), others.begin(), others.end());
  return mine;
}

// Two groups counting 2 and 1 give "3 reacciones: 👍 2, ❤️ 1", followed by ". Reaccionaste con 👍"
// when that one is the user's.
std::string ReaccionesDeMensaje::descripcion() const {
  std::string out = titulo() + ": ";
  for (std::size_t i = 0; i < grupos_.size(); ++i) {
    if (i > 0) out += ", ";
    out += grupos_[i].emoji + " " + std::to_string(grupos_[i].count);
  }
  if (mia_) out += ". Reaccionaste con " + *mia_;
  return out;
}

// Tapping the emoji the user already has takes it away; tapping another moves the reaction there.
// An input that is not a list is treated as one without groups.
Json ReaccionesDeMensaje::conMiToque(const Json& reacciones, std::string_view emoji,
                                     std::optional<std::string_view> miAvatar, std::optional<std::string_view> miId,
                                     std::string_view miNombre, std::optional<std::string_view> miReaccion,
                                     std::int64_t ahoraMs) {
  const Toque toque{emoji, miAvatar, miId, miNombre, miReaccion, ahoraMs, sameText(miReaccion, emoji)};
  Json kept = Json::array();
  bool tappedKept = false;
  if (reacciones.is_array()) {
    for (const Json& group : reacciones) {
      auto copy = grupoTrasElToque(group, toque);
      if (!copy) continue;
      tappedKept = tappedKept || reading::stringAt(*copy, "emoji") == emoji;
      kept.push_back(std::move(*copy));
    }
  }
  // A new group is needed only when a reaction is being added and no surviving group has that
  // emoji.
  if (toque.quitando || tappedKept) return kept;
  Json nuevo = Json::object();
  nuevo["emoji"] = emoji;
  nuevo["count"] = 1;
  nuevo["userIds"] = miId ? Json::array({*miId}) : Json::array();
  nuevo["firstAtMs"] = ahoraMs;
  if (miId) nuevo["users"] = Json::array({userEntry(*miId, miNombre, miAvatar, ahoraMs)});
  kept.push_back(std::move(nuevo));
  return kept;
}

std::optional<Json> ReaccionesDeMensaje::sinLasDe(const Json& reacciones,
                                                  const std::unordered_set<std::string>& userIds) {
  // Nothing is returned when there is nothing to change, here and at the end, which tells the
  // caller that the list it holds still stands.
  if (userIds.empty() || !reacciones.is_array()) return std::nullopt;
  auto blocked = [&](const Json& id) { return id.is_string() && userIds.contains(id.get_ref<const std::string&>()); };
  bool changed = false;
  Json out = Json::array();
  for (const Json& group : reacciones) {
    const Json& ids = json::list(group, "userIds");
    // Counts list entries, so an id listed twice is subtracted twice, matching the entries removed
    // below.
    const auto removed = std::count_if(ids.begin(), ids.end(), blocked);
    if (removed == 0) {
      out.push_back(group);
      continue;
    }
    changed = true;
    Json copy = group;
    Json remainingIds = Json::array();
    for (const Json& id : ids)
      if (!blocked(id)) remainingIds.push_back(id);
    // Without a usable count the length of the list before removal stands in: 3 ids with 1 removed
    // give 2.
    std::int64_t old = reading::truncatedNumber(json::find(group, "count")).value_or(static_cast<std::int64_t>(ids.size()));
    // A count below zero reads as none left; lifting it first keeps the
    // subtraction inside the range.
    std::int64_t count = clampCount(std::max<std::int64_t>(old, 0) - removed);
    copy["userIds"] = std::move(remainingIds);
    copy["count"] = count;
    const Json* users = json::find(group, "users");
    if (users && users->is_array()) {
      Json remainingUsers = Json::array();
      for (const Json& user : *users) {
        const Json* id = json::find(user, "userId");
        // An object without a "userId" is kept, as there is no id to match; elements that are not
        // objects are left out.
        if (user.is_object() && !(id && blocked(*id))) remainingUsers.push_back(user);
      }
      copy["users"] = std::move(remainingUsers);
    }
    if (count > 0) out.push_back(std::move(copy));
  }
  if (!changed) return std::nullopt;
  return out;
}

}  // namespace zavilo
