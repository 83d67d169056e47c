// After a reconnection: the chat list first, then the newer messages of the
// chats loaded in this session, the active chat first.

#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

class Resync : public EspacioDePrueba {
 protected:
  // Index of the first request of that path after `desde`, or -1.
  int indice(const std::string& path, std::size_t desde) {
    // The result counts from the start of the request log, not from `desde`, so two results can be
    // compared to see which request went out first, and each can index requests() directly.
    for (std::size_t i = desde; i < server.requests().size(); ++i)
      if (server.requests()[i].method == "GET" && server.requests()[i].path == path) return static_cast<int>(i);
    return -1;
  }
  std::string otroCargado(WorkspaceController& c, const std::string& activo) {
    for (const std::string& id : Access::historiaCargada(c))
      if (id != activo) return id;
    return {};
  }
};

TEST_F(Resync, ListFirstThenLoadedChatsActiveFirstAndNeverOpenedChatsKeepAReloadTime) {
  WorkspaceController& c = conectado();
  c.openChat("c-lucia");
  esperar(c.loadMessages("c-martin"));
  std::string nunca;
  // The loop keeps the last chat that fits. It must have lastMessageAtMs, because that time is
  // what the pending reload is compared with below.
  for (const Json& chat : Access::chats(c)) {
    const std::string id = json::text(chat, "id");
    if (!Access::historiaCargada(c).contains(id) && chat.contains("lastMessageAtMs")) nunca = id;
  }
  ASSERT_FALSE(nunca.empty());
  const std::int64_t ultimo = json::integer(chat(nunca), "lastMessageAtMs");
  const std::size_t desde = server.requests().size();
  reconectar();
  // Waits for the request expected last, so the earlier ones are already in the log when their
  // order is compared.
  ASSERT_TRUE(testing::pumpUntil([&] { return indice("/api/chats/c-martin/messages", desde) >= 0; }));
  const int lista = indice("/api/chats", desde);
  const int activo = indice("/api/chats/c-lucia/messages", desde);
  // A missing request gives -1, which would pass the "less than" check, so the list request must
  // be shown to exist first.
  EXPECT_GE(lista, 0);
  EXPECT_LT(lista, activo);
  EXPECT_LT(activo, indice("/api/chats/c-martin/messages", desde));
  EXPECT_EQ(indice("/api/chats/" + nunca + "/messages", desde), -1);
  EXPECT_EQ(Access::recargasPendientes(c).at(nunca), ultimo);
}

TEST_F(Resync, AnActiveChatNotLoadedYetIsLoadedInFull) {
  WorkspaceController& c = conectado();
  c.selectChat("c-producto");
  // Taking the id out of the loaded set leaves the chat active but with no history counted as
  // loaded.
  Access::historiaCargada(c).erase("c-producto");
  const std::size_t desde = server.requests().size();
  reconectar();
  EXPECT_TRUE(testing::pumpUntil([&] { return indice("/api/chats/c-producto/messages", desde) >= 0; }));
}

TEST_F(Resync, AsksAfterTheNewestConfirmedMessageNotAPendingCopy) {
  WorkspaceController& c = conectado();
  esperar(c.loadMessages("c-martin"));
  const std::int64_t confirmado = json::integer(mensajes("c-martin").back(), "createdAtMs");
  // The pending copy is dated almost 1,000 seconds after the newest confirmed message, so using it
  // by mistake would give a clearly different `after`.
  mensajes("c-martin").push_back(Json{{"id", "1800000000000"}, {"text", "pendiente"}, {"isMe", true},
                                      {"status", "pending"}, {"createdAtMs", confirmado + 999'999}});
  const std::size_t desde = server.requests().size();
  reconectar();
  ASSERT_TRUE(testing::pumpUntil([&] { return indice("/api/chats/c-martin/messages", desde) >= 0; }));
  const auto& pedido = server.requests()[indice("/api/chats/c-martin/messages", desde)];
  // The bound is one millisecond below the confirmed time: 5000 would be asked as "4999".
  EXPECT_EQ(pedido.query.at("after"), std::to_string(confirmado - 1));
}

TEST_F(Resync, DisposingDuringTheRunStopsIt) {
  WorkspaceController& c = conectado();
  esperar(c.loadMessages("c-martin"));
  const std::size_t desde = server.requests().size();
  reconectar();
  // Disposing comes before the loop is pumped again. The list request may still go out, but no
  // chat's messages may follow it.
  c.dispose();
  ASSERT_TRUE(testing::pumpUntil([&] { return indice("/api/chats", desde) >= 0; }));
  testing::pumpPending();
  EXPECT_EQ(indice("/api/chats/c-martin/messages", desde), -1);
}

}  // namespace
}  // namespace zavilo
