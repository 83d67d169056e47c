#pragma once
// The reactions of one message: the typed view the reaction pills and the
// reactions panel read, the optimistic toggle applied when the user taps an
// emoji, and the removal of blocked people's reactions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// One person known to have reacted.
struct PersonaQueReacciono {
  std::string emoji;
  std::optional<std::string> userId;  // absent only for the user's own entry without a known id
  std::string name;
  std::optional<std::string> avatarUrl;
  std::optional<std::int64_t> atMs;
  bool esMia = false;

  bool operator==(const PersonaQueReacciono&) const = default;
};

// The reactions with one emoji.
struct GrupoDeReaccion {
  std::string emoji;
  std::int64_t count = 0;  // at least 1 and at least personas.size()
  std::vector<PersonaQueReacciono> personas;
  std::optional<std::int64_t> firstAtMs;
  int orden = 0;  // position among the accepted groups of the input list
};

// What the chat's members tell about a person the reaction list does not name.
struct MiembroDelDirectorio {
  std::string nombre;
  std::optional<std::string> avatarUrl;
};
using DirectorioDeMiembros = std::unordered_map<std::string, MiembroDelDirectorio>;

// The reactions of a message grouped by emoji, in display order.
class ReaccionesDeMensaje {
 public:
  // Builds the view from the message's "reactions" list and "myReaction".
  static ReaccionesDeMensaje desde(const Json& reacciones, std::optional<std::string_view> miReaccion,
                                   std::optional<std::string_view> miId = std::nullopt,
                                   const DirectorioDeMiembros& miembros = {});

  // The "reactions" list as the server will have it after the user tapped
  // `emoji`: the old reaction goes, the new one comes (or none, when the
  // user tapped their current emoji). `ahoraMs` stamps the new reaction.
  static Json conMiToque(const Json& reacciones, std::string_view emoji, std::optional<std::string_view> miAvatar,
                         std::optional<std::string_view> miId, std::string_view miNombre,
                         std::optional<std::string_view> miReaccion, std::int64_t ahoraMs);

  // The list without the reactions of `userIds`; nothing when no group held
  // any of them, so the caller keeps the list it has.
  static std::optional<Json> sinLasDe(const Json& reacciones, const std::unordered_set<std::string>& userIds);

  const std::vector<GrupoDeReaccion>& grupos() const { return grupos_; }
  const std::optional<std::string>& mia() const { return mia_; }

  bool isNotEmpty() const { return !grupos_.empty(); }
  std::int64_t total() const;
  // "1 reacción", or "<total> reacciones".
  std::string titulo() const;
  // People counted but not named, over the groups of `emoji` (or all).
  std::int64_t sinNombre(std::optional<std::string_view> emoji = std::nullopt) const;
  // The named people of the groups of `emoji` (or all), the user's own first.
  std::vector<PersonaQueReacciono> personas(std::optional<std::string_view> emoji = std::nullopt) const;
  // The spoken description of the pills.
  std::string descripcion() const;

 private:
  std::vector<GrupoDeReaccion> grupos_;
  std::optional<std::string> mia_;
};

}  // namespace zavilo
