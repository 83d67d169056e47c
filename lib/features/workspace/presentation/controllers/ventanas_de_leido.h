#pragma once
// The one-second window per chat that coalesces read marks: a chat read
// again and again sends one mark at once and then at most one per second,
// the last one after the reading stops.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/runtime/clock.h"

namespace zavilo {

// Read marks of chats, coalesced per chat.
class VentanasDeLeido {
 public:
  static constexpr Millis kDuracion{1000};

  // `enviar` sends one read mark of a chat; it may do nothing (demo mode).
  VentanasDeLeido(Clock& clock, std::function<void(const std::string& chatId)> enviar);
  VentanasDeLeido(const VentanasDeLeido&) = delete;
  VentanasDeLeido& operator=(const VentanasDeLeido&) = delete;

  // Marks a chat read: at once when no window of it runs (opening one),
  // otherwise when its window ends.
  void marcar(const std::string& chatId);
  // Cancels every window and hands back the chats whose mark was waiting.
  std::vector<std::string> cerrarTodas();

  bool abierta(const std::string& chatId) const { return ventanas_.count(chatId) > 0; }

 private:
  void alCerrarse(const std::string& chatId);

  Clock& clock_;
  std::function<void(const std::string&)> enviar_;
  std::map<std::string, Timer> ventanas_;
  std::set<std::string> pendientes_;
};

}  // namespace zavilo
