#include "features/workspace/presentation/controllers/ventanas_de_leido.h"

#include <utility>

namespace zavilo {

VentanasDeLeido::VentanasDeLeido(Clock& clock, std::function<void(const std::string& chatId)> enviar)
    : clock_(clock), enviar_(std::move(enviar)) {}

void VentanasDeLeido::marcar(const std::string& chatId) {
  if (abierta(chatId)) {
    pendientes_.insert(chatId);
    return;
  }
  enviar_(chatId);
  // The timer belongs to this object: cancelled with it, it never fires late.
  ventanas_[chatId] = clock_.startTimer(kDuracion, [this, chatId] { alCerrarse(chatId); });
}

std::vector<std::string> VentanasDeLeido::cerrarTodas() {
  ventanas_.clear();
  std::vector<std::string> esperando(pendientes_.begin(), pendientes_.end());
  pendientes_.clear();
  return esperando;
}

void VentanasDeLeido::alCerrarse(const std::string& chatId) {
  // Erasing the entry destroys the timer that is running this callback; the
  // id is a copy, so nothing below reads the destroyed closure.
  std::string id = chatId;
  ventanas_.erase(id);
  if (pendientes_.erase(id)) marcar(id);
}

}  // namespace zavilo
