#pragma once
// The chat keys this device changed ahead of the server (a mute, a pin, a
// mark). A chat list the server read before it applied such a change still
// holds the old value: merged as it comes, it would undo on screen what the
// server now holds. Until a list asked for after the server answered comes
// back, the chat keeps this device's value of those keys.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// Local chat changes that a chat list answer may not have seen yet.
class CambiosEnCamino {
 public:
  // A change of `clave` in chat `chatId` left for the server.
  void empezar(const std::string& chatId, const std::string& clave);
  // The server answered that change (took it or refused it; a refusal was
  // already undone locally). Lists asked for after request number
  // `ultimaPedida` see the server's own value.
  void terminar(const std::string& chatId, const std::string& clave, std::uint64_t ultimaPedida);
  // Before the answer of list request `pedido` replaces `anteriores`: each
  // key that answer may not have seen takes its value from `anteriores` (no
  // key there: none). Forgets the changes that answer did see.
  void conservar(std::uint64_t pedido, const std::vector<Json>& anteriores, std::vector<Json>& nuevos);

 private:
  struct Estado {
    int enCamino = 0;
    std::uint64_t vistoDesde = 0;  // the first list request that sees the server's answer
  };
  std::map<std::pair<std::string, std::string>, Estado> cambios_;
};

}  // namespace zavilo
