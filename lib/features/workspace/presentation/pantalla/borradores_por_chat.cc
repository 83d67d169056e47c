/*
 * Swaps composer texts when the active chat changes, saving the old chat's text before looking up
 * the new one's.
 */
#include "features/workspace/presentation/pantalla/borradores_por_chat.h"

#include "core/utils/utf16.h"

namespace zavilo::pantalla {

std::optional<std::string> BorradoresPorChat::seguir(const std::string& activo, const std::string& texto) {
  // While the chat stays the same nothing is saved, so its entry in porChat_ can lag behind the
  // composer.
  if (chatDelComposer_ == activo) return std::nullopt;
  if (chatDelComposer_ && !chatDelComposer_->empty()) {
    if (!trim(texto).empty()) porChat_[*chatDelComposer_] = texto;
    else porChat_.erase(*chatDelComposer_);
  }
  chatDelComposer_ = activo;
  const auto guardado = porChat_.find(activo);
  std::string nuevo = guardado == porChat_.end() ? std::string() : guardado->second;
  if (nuevo == texto) return std::nullopt;
  return nuevo;
}

}  // namespace zavilo::pantalla
