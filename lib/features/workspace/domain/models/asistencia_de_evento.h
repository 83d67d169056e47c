#pragma once
// Who answered an event: the people per answer, the server's counts for lists
// it did not send, my own answer, and the optimistic change after I answer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/clock.h"
#include "core/utils/json.h"

namespace zavilo {

// An answer to an event, in this order.
enum class RespuestaDeAsistencia { voy, noVoy, talVez };

std::string_view wireCode(RespuestaDeAsistencia respuesta);  // "yes", "no", "maybe"
std::string_view label(RespuestaDeAsistencia respuesta);     // "Voy", "No voy", "Tal vez"
// The answer whose wire code equals the value exactly; nothing for anything else.
std::optional<RespuestaDeAsistencia> respuestaDeAsistenciaFromString(const Json& value);

// One person in an attendance list.
struct PersonaDeAsistencia {
  std::string userId;  // never empty
  std::string name = "Alguien";
  std::optional<std::string> avatarUrl;  // never empty
  std::optional<std::int64_t> atMs;      // when the person answered

  // Nothing unless the value is a map with a non-empty text "userId".
  static std::optional<PersonaDeAsistencia> fromMap(const Json& value);
  // "userId", "name", "avatarUrl" (null when absent), "atMs" when known.
  Json toMap() const;
};

// The attendance of an event.
struct AsistenciaDeEvento {
  std::vector<PersonaDeAsistencia> going;
  std::vector<PersonaDeAsistencia> notGoing;
  std::vector<PersonaDeAsistencia> maybe;
  std::vector<PersonaDeAsistencia> pending;
  // People per list key, for the lists the server left empty.
  std::map<std::string, std::int64_t> counts;
  std::optional<RespuestaDeAsistencia> mine;

  static AsistenciaDeEvento fromMap(const Json& map);
  // "counts" (the four counts), "going", "notGoing", "maybe", "pending", "mine".
  Json toMap() const;

  std::int64_t cuantosVan() const;
  std::int64_t cuantosNoVan() const;
  std::int64_t cuantosTalVez() const;
  std::int64_t cuantosSinResponder() const;
  // "3 van · 1 tal vez · 1 no va", or "Nadie respondió todavía".
  std::string resumen() const;

  // The attendance once I answered (nothing puts me back among the pending),
  // shown at once while the answer is posted. The counts are dropped, so
  // every count then comes from the lists.
  AsistenciaDeEvento conMiRespuesta(std::optional<RespuestaDeAsistencia> respuesta,
                                    const std::optional<std::string>& miAvatarUrl,
                                    const std::string& miUserId, const std::string& miNombre,
                                    const Clock& reloj = Clock::system()) const;
};

}  // namespace zavilo
