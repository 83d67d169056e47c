/*
 * Builds a controller test bed whose two chats exist both in the controller's memory and in a
 * SQLite file under a temporary directory. A derived test calls armar first, since the helpers go
 * through the controller it creates. The chats are written straight into the controller's state,
 * their messages are copied to the store, and the recorded calls and notices are then reset, so a
 * test counts what its own action caused. The helpers read one side or the other: msg and idsDe
 * the memory, idsGuardados the file.
 */
#pragma once
// A connected controller with a small workspace of its own in memory and in
// a real cache file: a direct chat with "u1" and a group, each with messages
// of mine and of others. The repository answers as each test orders.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"
#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {

class AccionesFixture : public ControllerFixture {
 protected:
  using Texto = std::optional<std::string>;

  AccionesFixture() {
    store_ = std::make_shared<SqliteLocalStore>(dir_ / "zavilo_local.db");
    terminar(store_->init());
  }

  // `conectado` false builds the demo workspace over the same cache.
  void armar(bool conectado = true) {
    if (conectado) {
      crear(store_);
    } else {
      WorkspaceController::Opciones opciones;
      opciones.localStore = store_;
      opciones.clock = &clock_;
      controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
      escucha_ = controller_->addListener([this] { ++avisos_; });
    }
    Access::perfilId(*controller_) = "yo";
    Access::chats(*controller_) = {
        {{"id", "d"}, {"name", "Lucía"}, {"peerUserId", "u1"}, {"messages", Json::array({mensaje("d1", "u1", "hola"),
                                                                                          mensaje("d2", "yo", "qué tal")})}},
        {{"id", "g"},
         {"name", "Equipo"},
         {"isGroup", true},
         {"ownerId", "u2"},
         {"members", Json::array({{{"id", "yo"}}, {{"id", "u1"}}, {{"id", "u2"}, {"isAdmin", true}}})},
         {"messages", Json::array({mensaje("g1", "u1", "buen día"), mensaje("g2", "u2", "reunión a las 10"),
                                   mensaje("g3", "yo", "voy")})}}};
    // Each write is awaited, so the rows are on disk before the test's action starts.
    for (const char* chatId : {"d", "g"}) {
      terminar(store_->upsertMessages(chatId, json::list(*Access::chat(*controller_, chatId), "messages")));
    }
    controller_->activeChatId = "d";
    repo_->llamadas.clear();
    avisos_ = 0;
  }

  Json mensaje(const std::string& id, const std::string& senderId, const std::string& text) const {
    return {{"id", id},       {"chatId", ""},       {"senderId", senderId}, {"isMe", senderId == "yo"},
            {"text", text},   {"type", "user"},     {"status", "sent"},     {"createdAtMs", clock_.nowMs() - 1000}};
  }

  // The chat must exist, but the message need not: a miss gives a shared null value, reset on each
  // miss so that nothing written to it earlier shows.
  Json& msg(const std::string& chatId, const std::string& id) {
    for (Json& m : (*Access::chat(*controller_, chatId))["messages"]) {
      if (m["id"] == id) return m;
    }
    static Json ninguno;
    ninguno = Json();
    return ninguno;
  }

  std::vector<std::string> idsDe(const std::string& chatId) {
    std::vector<std::string> ids;
    for (const Json& m : json::list(*Access::chat(*controller_, chatId), "messages")) ids.push_back(m["id"]);
    return ids;
  }

  // Sorted, so tests compare which messages are stored and not their order. A load that gives no
  // value also reads as empty.
  std::vector<std::string> idsGuardados(const std::string& chatId) {
    std::vector<std::string> ids;
    auto guardados = terminar(store_->loadMessages(chatId, 50));
    for (const Json& m : guardados->value.value_or(std::vector<Json>{})) ids.push_back(m["id"]);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // A nullopt result is how an action reports success, so an unfinished one needs a text of its
  // own.
  static Texto resultado(const std::shared_ptr<Outcome<Texto>>& outcome) {
    return outcome->done && outcome->value ? *outcome->value : Texto("<sin terminar>");
  }

  TempDir dir_;
  std::shared_ptr<SqliteLocalStore> store_;
};

}  // namespace zavilo::testing
