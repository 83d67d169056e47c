/*
 * Finds the messages that contain a query and steps a focus through the hits. Each search replaces
 * the hits and the focus, and later steps work on those stored positions until the next search,
 * opening or closing.
 */
#include "features/workspace/presentation/controllers/busqueda_en_chat.h"

#include <utility>

#include "core/utils/utf16.h"

namespace zavilo {

void BusquedaEnChat::reiniciar(bool abierta) {
  abierta_ = abierta;
  consulta_.clear();
  aciertos_.clear();
  foco_ = -1;
}

void BusquedaEnChat::abrir() { reiniciar(true); }

void BusquedaEnChat::cerrar() { reiniciar(false); }

void BusquedaEnChat::buscar(std::string consulta, const Json& messages) {
  consulta_ = std::move(consulta);
  aciertos_.clear();
  const std::string aguja = enMinusculas(trim(consulta_));
  if (!aguja.empty() && messages.is_array()) {
    int posicion = 0;
    for (const Json& message : messages) {
      const Json* texto = json::find(message, "text");
      const std::string valor = texto ? json::asText(*texto).value_or("") : "";
      if (!valor.empty() && enMinusculas(valor).find(aguja) != std::string::npos) aciertos_.push_back(posicion);
      // Messages without a match or a text count too, so a hit is an index into the whole list.
      ++posicion;
    }
  }
  foco_ = aciertos_.empty() ? -1 : static_cast<int>(aciertos_.size()) - 1;
}

bool BusquedaEnChat::mover(int delta) {
  if (aciertos_.empty()) return false;
  const int cantidad = static_cast<int>(aciertos_.size());
  // The second modulo handles negative steps: with 3 hits, focus 0 and delta -1, (-1 % 3 + 3) % 3
  // gives 2, the last hit.
  foco_ = ((foco_ + delta) % cantidad + cantidad) % cantidad;
  return true;
}

std::optional<int> BusquedaEnChat::posicionEnfocada() const {
  if (foco_ < 0 || foco_ >= static_cast<int>(aciertos_.size())) return std::nullopt;
  return aciertos_[static_cast<std::size_t>(foco_)];
}

}  // namespace zavilo
