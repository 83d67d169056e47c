/*
 * Keeps one queue of places per chat, where a place without an envelope blocks those behind it.
 * Places are reserved or filled by message id, and ready ones are taken from the front only.
 */
#include "features/workspace/presentation/controllers/envio/cola_de_envios.h"

#include <algorithm>

namespace zavilo {

// The pointer is good only until the queue next changes.
ColaDeEnvios::Turno* ColaDeEnvios::buscar(Turnos& turnos, const std::string& id) {
  auto it = std::find_if(turnos.begin(), turnos.end(), [&](const Turno& turno) { return turno.id == id; });
  return it == turnos.end() ? nullptr : &*it;
}

void ColaDeEnvios::reservar(const std::string& chatId, const std::string& id) {
  Turnos& turnos = turnos_[chatId];
  if (!buscar(turnos, id)) turnos.push_back({id, std::nullopt});
}

void ColaDeEnvios::llenar(const std::string& chatId, const std::string& id, Json sobre) {
  Turnos& turnos = turnos_[chatId];
  // Filling keeps the position the reservation took; a second envelope for the same id replaces
  // the first.
  if (Turno* turno = buscar(turnos, id)) turno->sobre = std::move(sobre);
  else turnos.push_back({id, std::move(sobre)});
}

void ColaDeEnvios::soltar(const std::string& chatId, const std::string& id) {
  auto it = turnos_.find(chatId);
  if (it == turnos_.end()) return;
  std::erase_if(it->second, [&](const Turno& turno) { return turno.id == id; });
  // Emptied chats are removed so that the chat count and list cover only chats with places.
  if (it->second.empty()) turnos_.erase(it);
}

std::vector<ColaDeEnvios::Listo> ColaDeEnvios::tomarListos(const std::string& chatId) {
  std::vector<Listo> listos;
  auto it = turnos_.find(chatId);
  if (it == turnos_.end()) return listos;
  Turnos& turnos = it->second;
  // With A filled, B reserved and C filled, only A leaves; once B is filled or given up, the next
  // call takes what follows.
  while (!turnos.empty() && turnos.front().sobre) {
    listos.push_back({std::move(turnos.front().id), std::move(*turnos.front().sobre)});
    turnos.pop_front();
  }
  if (turnos.empty()) turnos_.erase(it);
  return listos;
}

std::vector<std::string> ColaDeEnvios::chatsConLugares() const {
  std::vector<std::string> chats;
  chats.reserve(turnos_.size());
  for (const auto& [chatId, turnos] : turnos_) chats.push_back(chatId);
  return chats;
}

std::size_t ColaDeEnvios::lugares(const std::string& chatId) const {
  auto it = turnos_.find(chatId);
  return it == turnos_.end() ? 0 : it->second.size();
}

}  // namespace zavilo
