// The neighbouring state the realtime events and the actions share: the
// blocked set and the reactions it hides, stars and pins, the active chat's
// links, the wallpapers and a board written into its chat.

#include <gtest/gtest.h>

#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"
#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

// The count comes from the list of people, so the two agree. That list is copied and not moved,
// because its size is read in the same expression.
Json reaccion(std::string emoji, std::vector<std::string> userIds) {
  return {{"emoji", std::move(emoji)}, {"count", userIds.size()}, {"userIds", userIds}};
}

// Both chats hold the same messages and reactions, so a different outcome can only come from the
// chat: one is direct with "u-malo", the other is a group.
class VecinosTest : public ControllerFixture {
 protected:
  VecinosTest() {
    Json reacciones = Json::array({reaccion("👍", {"u-malo", "u-bueno"}), reaccion("😂", {"u-malo"})});
    repo_->responderSiempre(
        "fetchChats",
        Json::array({{{"id", "directo"}, {"name", "Malo"}, {"peerUserId", "u-malo"}, {"lastMessageAtMs", 3}},
                     {{"id", "grupo"}, {"name", "Obra"}, {"isGroup", true}, {"lastMessageAtMs", 2}}}));
    crear();
    terminar(controller_->loadFromBackend());
    // Written in after the load, because the loaded list brings no messages.
    for (const char* id : {"directo", "grupo"}) {
      (*Access::chat(*controller_, id))["messages"] =
          Json::array({{{"id", "m1"}, {"text", "hola"}, {"reactions", reacciones}}, {{"id", "m2"}, {"text", "chau"}}});
    }
    avisos_ = 0;
  }

  Json& chat(const std::string& id) { return *Access::chat(*controller_, id); }
  // Takes a position and not an id: 0 is "m1" and 1 is "m2".
  Json& mensaje(const std::string& chatId, int i) { return chat(chatId)["messages"][i]; }
};

TEST_F(VecinosTest, LoadingTheBlockedHidesTheirReactionsInDirectChatsOnly) {
  // Only the first entry has a text id. The number and the bare string are skipped without
  // spoiling the rest, so one person ends up blocked.
  repo_->responderSiempre("blockedUsers", Json::array({{{"id", "u-malo"}}, {{"id", 5}}, "x"}));
  int finos = 0;
  ScopedConnection escucha = controller_->avisoMensajes.addListener([&] { ++finos; });
  terminar(controller_->cargarBloqueados());
  EXPECT_TRUE(controller_->estaBloqueado("u-malo"));
  EXPECT_FALSE(controller_->estaBloqueado(std::nullopt));
  EXPECT_EQ(Access::bloqueados(*controller_).size(), 1u);
  // The thumb loses "u-malo" and its count drops from 2 to 1. The laugh had nobody else, so the
  // whole reaction goes.
  EXPECT_EQ(mensaje("directo", 0)["reactions"], Json::array({{{"emoji", "👍"}, {"count", 1}, {"userIds", {"u-bueno"}}}}));
  EXPECT_EQ(mensaje("grupo", 0)["reactions"].size(), 2u);
  EXPECT_EQ(avisos_, 1);
  EXPECT_EQ(finos, 1);
  EXPECT_TRUE(controller_->avisoMensajes.afectaA("directo"));
  // The keyed notice names only the chat whose messages changed, so the group has nothing to
  // redraw.
  EXPECT_FALSE(controller_->avisoMensajes.afectaA("grupo"));

  // The same people in another order change nothing.
  repo_->responderSiempre("blockedUsers", Json::array({{{"id", "u-malo"}}}));
  terminar(controller_->cargarBloqueados());
  EXPECT_EQ(avisos_, 1);
}

TEST_F(VecinosTest, StrippingReactionsRemovesTheKeyWhenNoneRemain) {
  // Set directly and not through a load, so the stored messages still have their reactions when
  // the function is tried.
  Access::bloqueados(*controller_) = {"u-malo", "u-bueno"};
  Json message = mensaje("directo", 0);
  EXPECT_TRUE(Access::sinReaccionesDeBloqueados(*controller_, message, chat("directo")));
  // With both people blocked nothing is left, and the key goes too instead of staying as an empty
  // list. The result tells whether the message changed, so the group's message and the one without
  // reactions give false.
  EXPECT_FALSE(message.contains("reactions"));
  Json otro = mensaje("grupo", 0);
  EXPECT_FALSE(Access::sinReaccionesDeBloqueados(*controller_, otro, chat("grupo")));
  Json sinReacciones = mensaje("directo", 1);
  EXPECT_FALSE(Access::sinReaccionesDeBloqueados(*controller_, sinReacciones, chat("directo")));
}

TEST_F(VecinosTest, StarringInMemoryKeepsTheStarredListInStep) {
  // True means that the message was found and changed. The moment given, 1234, is the one the
  // starred list stores.
  EXPECT_TRUE(Access::ponerDestacado(*controller_, "grupo", "m2", true, std::nullopt, 1234));
  EXPECT_EQ(mensaje("grupo", 1)["starred"], true);
  auto& destacados = Access::destacados(*controller_);
  ASSERT_EQ(destacados.size(), 1u);
  EXPECT_EQ(destacados[0].chatName, "Obra");
  EXPECT_TRUE(destacados[0].isGroup);
  EXPECT_EQ(destacados[0].starredAt, 1234);
  EXPECT_EQ(destacados[0].message["starred"], true);
  EXPECT_EQ(avisos_, 1);

  // Starring it again changes nothing, so the answer is false.
  EXPECT_FALSE(Access::ponerDestacado(*controller_, "grupo", "m2", true));
  EXPECT_TRUE(Access::ponerDestacado(*controller_, "grupo", "m2", false));
  // Removing the star takes the key away instead of setting it to false, and the entry leaves the
  // starred list in the same step.
  EXPECT_FALSE(mensaje("grupo", 1).contains("starred"));
  EXPECT_TRUE(destacados.empty());
  EXPECT_FALSE(Access::sacarDeDestacados(*controller_, "m2"));
}

TEST_F(VecinosTest, StarringAMessageNotInMemoryReloadsALoadedList) {
  EXPECT_FALSE(Access::ponerDestacado(*controller_, "grupo", "lejos", true));
  // Nobody has loaded the starred list yet, so there is nothing to bring up to date and no request
  // is made.
  EXPECT_EQ(repo_->cuantas("misDestacados"), 0);
  Access::destacadosCargados(*controller_) = true;
  // The second entry names no message or chat and is left out of the list.
  repo_->responderSiempre("misDestacados", Json::array({{{"messageId", "lejos"}, {"chatId", "grupo"}}, {{"x", 1}}}));
  // Still false, because no message in memory changed: the entry arrives with the reloaded list.
  EXPECT_FALSE(Access::ponerDestacado(*controller_, "grupo", "lejos", true));
  EXPECT_EQ(repo_->cuantas("misDestacados"), 1);
  EXPECT_EQ(Access::destacados(*controller_).size(), 1u);
}

TEST_F(VecinosTest, APinIsSetClearedAndRemovedWhenItsMessageGoesEvenExpired) {
  Access::ponerMensajeFijado(*controller_, "grupo", {{"messageId", "m1"}, {"text", "hola"}, {"expiresAt", 1}});
  EXPECT_TRUE(chat("grupo").contains("pinnedMessage"));
  // Setting a pin does not notify by itself, so that is left to the caller.
  EXPECT_EQ(avisos_, 0);
  // The pin goes only when the id matches: "m2" leaves it in place and "m1" takes it away.
  EXPECT_FALSE(Access::desfijarSiEsElFijado(*controller_, "grupo", "m2"));
  EXPECT_TRUE(Access::desfijarSiEsElFijado(*controller_, "grupo", "m1"));
  EXPECT_FALSE(chat("grupo").contains("pinnedMessage"));
  Access::ponerMensajeFijado(*controller_, "grupo", {{"messageId", "m1"}, {"expiresAt", 9}});
  // Anything that is not a map clears the pin instead of being stored.
  Access::ponerMensajeFijado(*controller_, "grupo", "no es un mapa");
  EXPECT_FALSE(chat("grupo").contains("pinnedMessage"));
}

TEST_F(VecinosTest, LinksOfTheActiveChatNotifyOnlyWhenTheyChange) {
  controller_->selectChat("grupo");
  // Choosing the chat may notify too, and only the notices of the links are to be counted.
  avisos_ = 0;
  repo_->responderSiempre("fetchChatLinks", Json::array({{{"id", "l1"}, {"online", true}}}));
  terminar(controller_->loadChatLinks());
  terminar(controller_->loadChatLinks());
  EXPECT_EQ(controller_->chatLinks.size(), 1u);
  EXPECT_EQ(avisos_, 1);

  // An answer for a chat that is no longer active is dropped.
  repo_->retenidos = {"fetchChatLinks"};
  auto carga = watch(controller_->loadChatLinks());
  // The active chat changes while the answer is under way. The empty list belongs to "grupo", so
  // it must not touch the links held.
  controller_->selectChat("directo");
  repo_->esperando("fetchChatLinks")[0]->responder(Json::array());
  EXPECT_TRUE(carga->done);
  EXPECT_EQ(controller_->chatLinks.size(), 1u);
}

TEST_F(VecinosTest, ABoardBecomesTheChatsLabelsInBoardOrder) {
  Json& grupo = chat("grupo");
  // Shares its id with a board column. The colour is not part of the board and has to survive,
  // while the name "viejo" gives way to "Obra".
  grupo["labels"] = Json::array({{{"id", "c2"}, {"color", "#ff0000"}, {"name", "viejo"}}});
  auto board = TableroPorEstado::fromJson(Json::array(
      {{{"estado", "pending"}, {"columnas", {{{"id", "c1"}, {"nombre", "Ideas"}}}}},
       {{"estado", "active"},
        {"columnas", {{{"id", "base:active"}, {"nombre", "Activa"}, {"base", true}}, {{"id", "c2"}, {"nombre", "Obra"}}}}}}));
  ASSERT_TRUE(board);
  Access::aplicarTablero(*controller_, grupo, *board, false);
  EXPECT_EQ(avisos_, 0);
  // Three columns give two labels, as the base column is not one. It takes no position either:
  // "c1" gets 0 and "c2" gets 1, counted across the states.
  ASSERT_EQ(grupo["labels"].size(), 2u);
  EXPECT_EQ(grupo["labels"][0], (Json{{"id", "c1"}, {"name", "Ideas"}, {"estado", "pending"}, {"position", 0}}));
  EXPECT_EQ(grupo["labels"][1],
            (Json{{"id", "c2"}, {"color", "#ff0000"}, {"name", "Obra"}, {"estado", "active"}, {"position", 1}}));
  EXPECT_EQ(grupo["boardColumnOrder"], Json(board->ordenPlano()));
  // The last argument decides whether the change notifies: false above left the count at 0.
  Access::aplicarTablero(*controller_, grupo, *board, true);
  EXPECT_EQ(avisos_, 1);
}

TEST(Fondos, TheStartUpReadsTheStoredWallpapers) {
  // A store on a real file, as the application has it.
  TempDir dir;
  auto store = std::make_shared<SqliteLocalStore>(dir / "zavilo_local.db");
  const Json fondo = {{"tipo", "color"}};
  // The coroutine reads its captures through the lambda object, so that object has to live until
  // the task ends. A temporary lambda would leave them dangling.
  auto preparar = [&]() -> Task<> {
    co_await store->init();
    co_await store->setWallpaper("*", fondo);
  };
  auto preparado = watch(preparar());
  // The store does not finish within the call, so the pending work has to be run until it does.
  ASSERT_TRUE(pumpUntil([&] { return preparado->done; }));

  ManualClock clock;
  SessionStore session(std::make_unique<MemoryTokenStorage>());
  ApiClient api(session, clock);
  auto repo = std::make_shared<FakeRepository>(api);
  // With the network down the chats cannot load. The start-up must still come to an end, and the
  // wallpapers can only come from the store.
  repo->respuestas["fetchChats"] = []() -> Json { throw std::runtime_error("sin red"); };
  WorkspaceController::Opciones opciones;
  opciones.repository = repo;
  opciones.localStore = store;
  opciones.clock = &clock;
  SocketsDePrueba sockets(clock);
  opciones.crearCliente = sockets.fabrica();
  WorkspaceController controller(std::move(opciones));
  auto carga = watch(controller.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  EXPECT_EQ(WorkspaceControllerTestAccess::wallpapers(controller),
            (std::map<std::string, Json>{{"*", Json{{"tipo", "color"}}}}));
}

}  // namespace
}  // namespace zavilo::testing
