#pragma once
// Which ids chats' message lists hold, gathered while a burst of new
// messages is applied. Every new message is first looked for in its chat's
// list, by id and by its temporary id; walking a list of hundreds of maps for
// each of a burst's messages cost more than the rest of applying them. The
// ids of a list are read once and kept, as long as only the realtime path
// that keeps them up to date has changed the list: until the end of the
// main-loop turn, or until `olvidar`. A list whose length or storage moved
// since it was read is read again.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/runtime/fin_del_turno.h"
#include "core/utils/json.h"

namespace zavilo {

// The ids of the message lists touched in this main-loop turn, by chat.
class IdsDelTurno {
 public:
  IdsDelTurno() = default;
  IdsDelTurno(const IdsDelTurno&) = delete;
  IdsDelTurno& operator=(const IdsDelTurno&) = delete;

  // The position in `mensajes` (the chat's list) of the message with that
  // "id", or none; a list that does not hold it is not walked.
  std::optional<std::size_t> buscar(const std::string& chatId, const Json& mensajes, const std::string& id);
  // After a message with that id went into the chat's list `mensajes`.
  void anotar(const std::string& chatId, const Json& mensajes, const std::string& id);
  // Forgets every list: something else may change them from here on.
  void olvidar();

 private:
  // A list as it was read: where its maps were, how many, and the hashes of
  // their ids (a hash that matches is checked against the list itself).
  struct Lista {
    const Json* valores = nullptr;
    std::size_t cuantos = 0;
    std::vector<std::size_t> ids;
  };

  Lista& leida(const std::string& chatId, const Json& mensajes);

  std::unordered_map<std::string, Lista> listas_;
  // A reply of the server or a timer in the next turn may change the lists.
  FinDelTurno fin_{[this] { listas_.clear(); }};
};

// The position of the message with that "id" in `mensajes`, walking it.
std::optional<std::size_t> posicionDeId(const Json& mensajes, const std::string& id);

}  // namespace zavilo
