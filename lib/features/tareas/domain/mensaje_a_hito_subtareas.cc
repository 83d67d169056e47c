/*
 * Keeps the subtask rows as an ordered list beside the text of the field for the next one: agregar
 * turns that text into a row, and finales gathers both without changing either.
 */
#include "features/tareas/domain/mensaje_a_hito_subtareas.h"

#include "core/utils/utf16.h"

namespace zavilo {

void SubtareasEnHoja::ponerTexto(std::size_t indice, std::string texto) {
  if (indice < filas_.size()) filas_[indice].texto = std::move(texto);
}

bool SubtareasEnHoja::agregar() {
  std::string texto(trim(nueva_));
  if (texto.empty() || llena()) return false;
  filas_.push_back({proximoId_++, std::move(texto)});
  nueva_.clear();
  return true;
}

void SubtareasEnHoja::quitar(std::size_t indice) {
  if (indice < filas_.size()) filas_.erase(filas_.begin() + static_cast<std::ptrdiff_t>(indice));
}

void SubtareasEnHoja::mover(std::size_t desde, std::size_t hasta) {
  if (desde >= filas_.size()) return;
  // Erasing the row shifts the later ones left: with A B C, mover(0, 2) inserts at 1 and gives B A
  // C.
  if (desde < hasta) --hasta;
  // desde is a valid index here, so there is at least one row and the subtraction cannot wrap.
  if (hasta >= filas_.size()) hasta = filas_.size() - 1;
  SubtareaEnHoja fila = std::move(filas_[desde]);
  filas_.erase(filas_.begin() + static_cast<std::ptrdiff_t>(desde));
  filas_.insert(filas_.begin() + static_cast<std::ptrdiff_t>(hasta), std::move(fila));
}

std::vector<std::string> SubtareasEnHoja::finales() const {
  std::vector<std::string> textos;
  for (const SubtareaEnHoja& fila : filas_) {
    if (!trim(fila.texto).empty()) textos.emplace_back(trim(fila.texto));
  }
  if (!trim(nueva_).empty() && filas_.size() < kLimite) textos.emplace_back(trim(nueva_));
  return textos;
}

}  // namespace zavilo
