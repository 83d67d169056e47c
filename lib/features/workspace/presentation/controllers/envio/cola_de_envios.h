#pragma once
// The per-chat ordered send queue. A message takes its place when sending
// starts; an attachment reserves its place before its upload and fills it
// with its envelope afterwards. Envelopes leave strictly in place order, so a
// reservation holds back what was written after it in the same chat, and
// never anything in another chat.

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

class ColaDeEnvios {
 public:
  // A place whose envelope is ready to leave.
  struct Listo {
    std::string id;
    Json sobre;
  };

  // Takes a place at the end of the chat's queue, without envelope; a
  // message that already has a place keeps it.
  void reservar(const std::string& chatId, const std::string& id);
  // Gives the message's place its envelope, or takes a new place at the end
  // for a message without one.
  void llenar(const std::string& chatId, const std::string& id, Json sobre);
  // Gives up every place of the message.
  void soltar(const std::string& chatId, const std::string& id);
  // Takes out the chat's leading places that have their envelopes, in
  // order, up to the first reservation.
  std::vector<Listo> tomarListos(const std::string& chatId);

  // Places held in the chat, filled or not.
  std::size_t lugares(const std::string& chatId) const;
  // Chats with at least one place.
  std::size_t chats() const { return turnos_.size(); }
  std::vector<std::string> chatsConLugares() const;

 private:
  struct Turno {
    std::string id;
    std::optional<Json> sobre;
  };
  using Turnos = std::deque<Turno>;

  Turno* buscar(Turnos& turnos, const std::string& id);

  // A chat's entry exists only while it holds a place.
  std::map<std::string, Turnos> turnos_;
};

}  // namespace zavilo
