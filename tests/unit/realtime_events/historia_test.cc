// A chat's history: one load at a time, older pages, the walk back to a
// message, and stored copies of an earlier run.

#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"
#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

class Historia : public EspacioDePrueba {
 protected:
  // Counts since the server started, including what connecting asked for, so a test compares with
  // an earlier count or allows for it. Each comparison adds 0 or 1.
  int pedidosDeMensajes(const std::string& chatId) {
    int n = 0;
    for (const auto& request : server.requests())
      n += request.method == "GET" && request.path == "/api/chats/" + chatId + "/messages";
    return n;
  }

  // `n` older messages of Martín's chat on the server, one a minute, before
  // the seeded ones.
  void historiaLarga(int n) {
    // Writes straight into the server's list, which must not be empty because the times are
    // counted back from its first message. Call it before conectado() so that the first load
    // already sees the long history.
    auto& lista = server.workspace().messages["c-martin"];
    const std::int64_t primero = json::integer(lista.front(), "createdAtMs");
    std::vector<Json> viejos;
    // Counting down keeps the list oldest first: with n = 140, m-viejo-140 comes first at 140
    // minutes before the seeded start, and m-viejo-1 last at one minute before it.
    for (int i = n; i > 0; --i) {
      viejos.push_back(Json{{"id", "m-viejo-" + std::to_string(i)},
                            {"sender", "Martín Gómez"},
                            {"senderId", "u-martin"},
                            {"text", "viejo " + std::to_string(i)},
                            {"type", "user"},
                            {"time", "9:00"},
                            {"createdAtMs", primero - i * 60'000},
                            {"isMe", false}});
    }
    lista.insert(lista.begin(), viejos.begin(), viejos.end());
  }
};

TEST_F(Historia, ASecondLoadWhileTheFirstRunsSharesIt) {
  WorkspaceController& c = conectado();
  const int antes = pedidosDeMensajes("c-martin");
  // Both loads start before the loop is pumped, so the second finds the first still running and
  // both must finish on a single request.
  auto primera = testing::watch(c.loadMessages("c-martin"));
  auto segunda = testing::watch(c.loadMessages("c-martin"));
  EXPECT_TRUE(testing::pumpUntil([&] { return primera->done && segunda->done; }));
  EXPECT_EQ(pedidosDeMensajes("c-martin"), antes + 1);
}

TEST_F(Historia, ThreeMessagesInTheOldestMillisecondWidenTheOlderRequest) {
  WorkspaceController& c = conectado();
  esperar(c.loadMessages("c-martin"));
  Json& lista = mensajes("c-martin");
  const std::int64_t borde = json::integer(lista.front(), "createdAtMs");
  for (int i = 0; i < 2; ++i) {
    // Copied before the insertion, which can move the elements that front() refers to. The twins
    // exist only in the list held here, so the server has nothing new to give for them.
    Json gemelo = lista.front();
    gemelo["id"] = "gemelo-" + std::to_string(i);
    lista.insert(lista.begin(), gemelo);
  }
  EXPECT_FALSE(esperar(c.cargarAnteriores("c-martin")));
  const auto* pedido = server.lastRequest("GET", "/api/chats/c-martin/messages");
  ASSERT_NE(pedido, nullptr);
  // A page of 50 plus the three messages held in that millisecond, which may come back as repeats.
  // The limit in time is one past the border, so others in the same millisecond are not skipped.
  EXPECT_EQ(pedido->query.at("limit"), "53");
  EXPECT_EQ(pedido->query.at("before"), std::to_string(borde + 1));
  // The page was short: the chat's first message was reached.
  EXPECT_FALSE(c.hayMasAnteriores("c-martin"));
  EXPECT_FALSE(c.cargandoAnteriores("c-martin"));
}

TEST_F(Historia, PagingBackReachesAnOldMessage) {
  historiaLarga(140);
  WorkspaceController& c = conectado();
  // The target lies 120 messages before the seeded ones, more than two pages of 50 back, so a
  // single older page cannot reach it.
  EXPECT_TRUE(esperar(c.traerHastaMensaje("c-martin", "m-viejo-120")));
  const Json& lista = mensajes("c-martin");
  for (std::size_t i = 1; i < lista.size(); ++i)
    EXPECT_LE(json::integer(lista[i - 1], "createdAtMs"), json::integer(lista[i], "createdAtMs"));
}

TEST_F(Historia, AMessageThatDoesNotExistStopsTheWalk) {
  WorkspaceController& c = conectado();
  EXPECT_FALSE(esperar(c.traerHastaMensaje("c-martin", "no-existe")));
  // A ceiling of 82 requests, not an exact count: the walk has to give up by itself instead of
  // asking without end.
  EXPECT_LE(pedidosDeMensajes("c-martin"), 2 + 20 * 4);
  EXPECT_FALSE(c.hayMasAnteriores("c-martin"));
}

TEST_F(Historia, ACopyStoredWhilePendingComesBackFailed) {
  testing::TempDir dir;
  auto store = std::make_shared<SqliteLocalStore>(dir.path() / "zavilo_local.db");
  esperar(store->init());
  // Stored before the controller exists, as a run that ended in the middle of a send would leave
  // it.
  esperar(store->upsertMessage("c-martin", Json{{"id", "1699999999999"}, {"text", "quedó a medias"}, {"type", "user"},
                                                {"isMe", true}, {"status", "pending"}, {"createdAtMs", 1}}));
  controller = crear(false, store);
  cargar(*controller);
  esperar(controller->loadMessages("c-martin"));
  // Without this flag the loop would pass when the message never came back from the store at all.
  bool visto = false;
  for (const Json& m : mensajes("c-martin")) {
    if (m["id"] != "1699999999999") continue;
    visto = true;
    EXPECT_EQ(m["status"], "failed");
  }
  EXPECT_TRUE(visto);
}

}  // namespace
}  // namespace zavilo
