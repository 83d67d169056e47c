/*
 * Fills the controller with known chats and gives the tests short ways to read its state and the
 * calls recorded by the repository. A test calls armar first, since it replaces the chats and
 * makes g the active one, and any change of its own comes afterwards. The lookups return copies,
 * except chat, which gives a reference for changing the state in place.
 */
#pragma once
// The controller of the message actions' fixture with a group whose board
// holds two open tasks (one made from a message) and a closed one, a direct
// chat and the self chat.

#include <memory>
#include <string>
#include <vector>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {

class TareasFixture : public AccionesFixture {
 protected:
  void armar(bool conectado = true) {
    AccionesFixture::armar(conectado);
    // Without fresh data a checklist edit is not sent, so it is on by default and a test turns it
    // off after armar.
    Access::conDatosFrescos(*controller_, true);
    // This is the name yoMeEncargo adds to the assignees.
    controller_->profileName = "Sol";
    // The tests lean on these links: t1 comes from message g1, t2 from none, and L1 is the column
    // for the active state.
    Access::chats(*controller_) = {
        {{"id", "g"},
         {"name", "Equipo"},
         {"isGroup", true},
         {"labels", Json::array({{{"id", "L1"}, {"name", "Diseño"}, {"estado", "active"}, {"position", 0}}})},
         {"boardColumnOrder", Json::array({"status:pending", "label:L1", "status:active", "status:completed"})},
         {"milestones", Json::array({tarea("t1", "Alta", "active", "g1"), tarea("t2", "Baja", "pending"),
                                     con(tarea("t3", "Vieja", "completed"), "closed", true)})},
         {"messages", Json::array({mensaje("g1", "u1", "armar el alta"), mensaje("g2", "u2", "revisar textos")})}},
        {{"id", "d"}, {"name", "Lucía"}, {"peerUserId", "u1"}, {"messages", Json::array({mensaje("d1", "u1", "hola")})}},
        {{"id", "s"}, {"name", "Yo"}, {"isSelf", true}, {"messages", Json::array()}}};
    controller_->activeChatId = "g";
    // Done last, so the counts start from what the test itself does.
    repo_->llamadas.clear();
    avisos_ = 0;
  }

  // Works on its own copy and returns it, so the map passed in is not changed.
  static Json con(Json map, const std::string& clave, Json valor) {
    map[clave] = std::move(valor);
    return map;
  }

  static Json tarea(const std::string& id, const std::string& title, const std::string& estado,
                    const std::optional<std::string>& messageId = std::nullopt) {
    Json task{{"id", id},
              {"title", title},
              {"status", estado == "completed" ? "completed" : "active"},
              {"workflowState", estado},
              {"assignees", Json::array({"Ana"})},
              {"notes", ""},
              {"checklist", Json::array({{{"id", id + "-s1"}, {"title", "uno"}, {"isDone", false}}})}};
    // Left out when there is no message, so the key is missing and not null.
    if (messageId) task["messageId"] = *messageId;
    return task;
  }

  // The id must belong to a loaded chat, since the pointer is used unchecked. Calling armar again
  // replaces what the reference points to.
  Json& chat(const std::string& id) { return *Access::chat(*controller_, id); }

  // Writing to the result does not reach the chat, and an unknown id gives a null value.
  Json tareaDe(const std::string& chatId, const std::string& id) {
    for (const Json& task : json::list(chat(chatId), "milestones")) {
      if (task["id"] == id) return task;
    }
    return Json();
  }

  Json mensajeDe(const std::string& chatId, const std::string& id) {
    for (const Json& m : json::list(chat(chatId), "messages")) {
      if (m["id"] == id) return m;
    }
    return Json();
  }

  std::vector<std::string> metodos() const {
    std::vector<std::string> out;
    for (const auto& llamada : repo_->llamadas) out.push_back(llamada->metodo);
    return out;
  }

  // The arguments of the calls of a method, each joined with " ".
  std::vector<std::string> argumentos(const std::string& metodo) const {
    std::vector<std::string> out;
    for (const auto& llamada : repo_->llamadas) {
      if (llamada->metodo != metodo) continue;
      std::string texto;
      // The arguments t1, dos and Ana become "t1 dos Ana"; an empty first argument leaves no
      // leading space.
      for (const std::string& arg : llamada->args) texto += (texto.empty() ? "" : " ") + arg;
      out.push_back(texto);
    }
    return out;
  }

  // Matches part of a line, so a test can leave out any prefix or detail around the text.
  bool hayLinea(const std::string& fragmento) const {
    for (const std::string& linea : lineas_) {
      if (linea.find(fragmento) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace zavilo::testing
