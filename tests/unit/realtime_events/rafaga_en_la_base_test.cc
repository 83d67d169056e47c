// A burst of frames applied in one main-loop turn, as it reaches the SQLite
// file: the turn's writes go together at its end, and what the file holds
// then is what the frames left in memory.

#include <string>
#include <vector>

#include "features/workspace/data/local/sqlite_database.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"
#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

class RafagaEnLaBase : public EspacioDePrueba {
 protected:
  void SetUp() override {
    esperar(store->init());
    controller = crear(false, store);
    cargar(*controller);
    sockets.aceptar();
    escrito();
  }

  // Once the turn is over and the store has written what it started.
  void escrito() {
    testing::pumpPending();
    esperar(store->isHistorySynced("-"));
  }

  // One text column of every row, read from the file beside the store.
  std::vector<std::string> filas(const std::string& sql) {
    SqliteDatabase db(file);
    auto statement = db.prepare(sql);
    std::vector<std::string> values;
    while (statement.step()) values.push_back(statement.text(0));
    return values;
  }

  static Json mio(const std::string& id, std::int64_t at) {
    return Json{{"id", id},           {"sender", "Ana Torres"}, {"senderId", "u-ana"}, {"text", "texto " + id},
                {"type", "user"},     {"time", "10:00"},        {"createdAtMs", at},   {"isMe", true},
                {"status", "sent"}};
  }

  static Json ids(int desde, int hasta) {
    Json lista = Json::array();
    for (int i = desde; i < hasta; ++i) lista.push_back("r-" + std::to_string(i));
    return lista;
  }

  testing::TempDir dir;
  std::filesystem::path file = dir.path() / "zavilo_local.db";
  std::shared_ptr<SqliteLocalStore> store = std::make_shared<SqliteLocalStore>(file);
};

TEST_F(RafagaEnLaBase, EveryMessageIsStoredOnceWithTheHighestStatusItReached) {
  const std::int64_t t = server.clock().nowMs() + 1000;
  for (int i = 0; i < 20; ++i) recibir(sobre("message.new", "c-lucia", mio("r-" + std::to_string(i), t + i)));
  recibir(sobre("message.delivered", "c-lucia", Json{{"messageIds", ids(0, 10)}}));
  recibir(sobre("message.read", "c-lucia", Json{{"messageIds", ids(0, 5)}}));
  recibir(sobre("message.delivered", "c-lucia", Json{{"messageIds", ids(0, 5)}}));
  recibir(sobre("message.new", "c-lucia", mio("r-19", t + 19)));
  escrito();

  std::vector<std::string> esperadas;
  for (int i = 0; i < 20; ++i)
    esperadas.push_back("r-" + std::to_string(i) + ":" + (i < 5 ? "read" : i < 10 ? "delivered" : "sent"));
  EXPECT_EQ(filas("SELECT id || ':' || json_extract(data, '$.status') FROM messages "
                  "WHERE chat_id = 'c-lucia' AND id LIKE 'r-%' ORDER BY created_at"),
            esperadas);
  // The chat's row is its copy at the end of the turn.
  EXPECT_EQ(filas("SELECT json_extract(data, '$.lastMessage') || ':' || json_extract(data, '$.lastMessageId') "
                  "FROM chats WHERE id = 'c-lucia'"),
            (std::vector<std::string>{"texto r-19:r-19"}));
}

TEST_F(RafagaEnLaBase, AChatRemovedInTheTurnItChangedIsNotWrittenBack) {
  const std::int64_t t = server.clock().nowMs() + 1000;
  for (int i = 0; i < 3; ++i) recibir(sobre("message.new", "c-martin", mio("r-" + std::to_string(i), t + i)));
  recibir(sobre("chat.removed", "c-martin", Json::object()));
  recibir(sobre("message.new", "c-lucia", mio("r-9", t + 9)));
  escrito();

  EXPECT_EQ(filas("SELECT id FROM chats WHERE id = 'c-martin'"), std::vector<std::string>{});
  EXPECT_EQ(filas("SELECT id FROM messages WHERE chat_id = 'c-martin'"), std::vector<std::string>{});
  EXPECT_EQ(filas("SELECT json_extract(data, '$.lastMessageId') FROM chats WHERE id = 'c-lucia'"),
            (std::vector<std::string>{"r-9"}));
}

}  // namespace
}  // namespace zavilo
