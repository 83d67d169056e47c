#pragma once
// The unsent composer text of each chat. The composer holds one chat's text
// at a time; whenever another chat becomes the active one, however it was
// opened (a row, a shortcut, a notification, the user's own chat or a direct
// chat the controller opened), what was typed stays with the chat it was
// typed in and the new chat's text comes back.

#include <map>
#include <optional>
#include <string>

namespace zavilo::pantalla {

class BorradoresPorChat {
 public:
  // `activo` is the active chat now and `texto` what the composer holds.
  // Gives the text the composer must hold instead, when that is another.
  // Spaces alone are not kept; an entry stays after its text came back.
  std::optional<std::string> seguir(const std::string& activo, const std::string& texto);
  const std::map<std::string, std::string>& porChat() const { return porChat_; }

 private:
  std::map<std::string, std::string> porChat_;
  // The chat whose text the composer holds; none before the first chat.
  std::optional<std::string> chatDelComposer_;
};

}  // namespace zavilo::pantalla
