/*
 * Protects local values of chat keys from list answers that may predate them. Each chat and key
 * pair counts its changes in flight and, once one is answered, notes the first list request that
 * can be trusted to show the result. Merging a list copies the protected keys from the old chats
 * and drops the entries no longer needed.
 */
#include "features/workspace/presentation/controllers/cambios_en_camino.h"

#include <algorithm>

namespace zavilo {

namespace {

template <typename Chats>
auto* chatConId(Chats& chats, const std::string& id) {
  auto it = std::find_if(chats.begin(), chats.end(), [&](const Json& chat) { return json::text(chat, "id") == id; });
  return it == chats.end() ? nullptr : &*it;
}

}  // namespace

void CambiosEnCamino::empezar(const std::string& chatId, const std::string& clave) {
  ++cambios_[{chatId, clave}].enCamino;
}

void CambiosEnCamino::terminar(const std::string& chatId, const std::string& clave, std::uint64_t ultimaPedida) {
  auto it = cambios_.find({chatId, clave});
  if (it == cambios_.end()) return;
  it->second.enCamino = std::max(0, it->second.enCamino - 1);
  // If request 7 was the last one asked for, this becomes 8: the answer to 7 still keeps the local
  // value, while 8 clears the entry, provided no other change is in flight.
  it->second.vistoDesde = ultimaPedida + 1;
}

void CambiosEnCamino::conservar(std::uint64_t pedido, const std::vector<Json>& anteriores, std::vector<Json>& nuevos) {
  for (auto it = cambios_.begin(); it != cambios_.end();) {
    const auto& [chatId, clave] = it->first;
    if (it->second.enCamino == 0 && pedido >= it->second.vistoDesde) {
      it = cambios_.erase(it);
      continue;
    }
    Json* nuevo = chatConId(nuevos, chatId);
    const Json* anterior = chatConId(anteriores, chatId);
    // A chat missing from either list has nothing to copy, but its entry stays for a later answer.
    if (nuevo != nullptr && anterior != nullptr) {
      if (const Json* valor = json::find(*anterior, clave)) {
        (*nuevo)[clave] = *valor;
      } else if (nuevo->is_object()) {
        nuevo->erase(clave);
      }
    }
    ++it;
  }
}

}  // namespace zavilo
