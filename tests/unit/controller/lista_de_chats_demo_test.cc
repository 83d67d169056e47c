// The chat list of the demo workspace: order, search, filters and marks,
// without a server to confirm them.

#include <gtest/gtest.h>

#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "unit/controller/controller_access.h"
#include "unit/controller/sockets_de_prueba.h"

namespace zavilo {
namespace {

using Access = WorkspaceControllerTestAccess;

// Copies the ids out in list order, so one comparison checks both which chats are there and how
// they are sorted. A chat without a string "id" breaks the helper.
std::vector<std::string> ids(const std::vector<const Json*>& chats) {
  std::vector<std::string> out;
  for (const Json* chat : chats) out.push_back((*chat)["id"].get<std::string>());
  return out;
}

// For tasks that finish within the call, as the demo's actions do with no server to wait for. A
// task that gave no value yields T{}, and for an optional error text that is nullopt, the same as
// success. The check on done is therefore what catches an action that never ended.
template <typename T>
T terminar(Task<T> task) {
  auto outcome = testing::watch(std::move(task));
  EXPECT_TRUE(outcome->done);
  return outcome->value.value_or(T{});
}

class ListaDemoTest : public ::testing::Test {
 protected:
  // No repository goes into the options, so the actions have no server to ask. The chats are
  // written straight into the controller's list, and each one carries a different mark: "b" is
  // unread, "g" is a group, "d" is archived and "m" is muted and marked unread by hand.
  ListaDemoTest() {
    WorkspaceController::Opciones opciones;
    opciones.clock = &clock_;
    opciones.crearCliente = sockets_.fabrica();
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    auto& chats = Access::chats(*controller_);
    chats = {
        {{"id", "a"}, {"name", "Ana"}, {"peerUserId", "u-ana"}},
        {{"id", "b"}, {"name", "Beto"}, {"members", {{{"id", "u-beto"}}}}, {"unreadCount", 3}},
        {{"id", "g"}, {"name", "Grupo"}, {"isGroup", true}, {"lastMessage", "[Imagen] plano"}},
        {{"id", "d"}, {"name", "Dora"}, {"archivedAt", 5}, {"unreadCount", 1}},
        {{"id", "m"}, {"name", "Mudo"}, {"isMuted", true}, {"markedUnread", true}},
    };
    // Added after the chats are in place, so avisos_ counts only what a test causes.
    escucha_ = controller_->addListener([this] { ++avisos_; });
  }

  std::optional<std::string> fijar(const std::string& id, bool valor = true) {
    return terminar(controller_->fijarChat(id, valor));
  }

  // Declared first because sockets_ and the controller keep hold of this clock. Members are
  // destroyed in reverse order, so the listener goes first, then the controller, and the clock
  // outlives both.
  testing::ManualClock clock_;
  testing::SocketsDePrueba sockets_{clock_};
  std::unique_ptr<WorkspaceController> controller_;
  ScopedConnection escucha_;
  int avisos_ = 0;
};

// A pin carries the moment it was made, and the later one goes on top: "b", pinned 5 ms after "g",
// ends above it. The unpinned chats keep the order of the list, the archived "d" included. Each
// pin that succeeds notifies once.
TEST_F(ListaDemoTest, WithoutPinsTheOrderIsTheListsAndPinsGoOnTop) {
  EXPECT_EQ(ids(controller_->chatsEnOrden()), (std::vector<std::string>{"a", "b", "g", "d", "m"}));
  EXPECT_EQ(fijar("g"), std::nullopt);
  clock_.advance(Millis(5));
  EXPECT_EQ(fijar("b"), std::nullopt);
  EXPECT_EQ(ids(controller_->chatsEnOrden()), (std::vector<std::string>{"b", "g", "a", "d", "m"}));
  EXPECT_EQ(avisos_, 2);
}

TEST_F(ListaDemoTest, AtMostThreePinsAndUnpinningWorksAtTheLimit) {
  EXPECT_EQ(fijar("a"), std::nullopt);
  EXPECT_EQ(fijar("b"), std::nullopt);
  EXPECT_EQ(fijar("g"), std::nullopt);
  // With "a", "b" and "g" pinned, the fourth is refused with a text for the user, and "m" must
  // stay untouched.
  EXPECT_EQ(fijar("m"), "Podés fijar hasta 3 chats. Desfijá uno para fijar este.");
  EXPECT_FALSE(WorkspaceController::esFijado(*Access::chat(*controller_, "m")));
  EXPECT_EQ(fijar("a"), std::nullopt);  // already pinned: nothing to do
  // Unpinning is not held back by the limit and takes the count from 3 to 2.
  EXPECT_EQ(fijar("a", false), std::nullopt);
  EXPECT_EQ(controller_->cantidadDeFijados(), 2);
  // A place is free by now, so this answer comes from the missing chat and not from the limit.
  EXPECT_EQ(fijar("nada"), "El chat ya no está disponible");
}

// The clock stands still between the two pins. Equal moments would leave their order open, so the
// second takes the first one's moment plus 1.
TEST_F(ListaDemoTest, TwoPinsInOneMillisecondStayOrdered) {
  fijar("a");
  fijar("b");
  EXPECT_EQ((*Access::chat(*controller_, "b"))["pinnedAt"], (*Access::chat(*controller_, "a"))["pinnedAt"].get<std::int64_t>() + 1);
}

// One action changes both marks: an archived chat must not keep a place on top or use up one of
// the three pins.
TEST_F(ListaDemoTest, ArchivingUnpins) {
  fijar("a");
  EXPECT_EQ(terminar(controller_->archivarChat("a", true)), std::nullopt);
  const Json& a = *Access::chat(*controller_, "a");
  EXPECT_TRUE(WorkspaceController::esArchivado(a));
  EXPECT_FALSE(WorkspaceController::esFijado(a));
}

TEST_F(ListaDemoTest, ArchivedChatsShowOnlyWithANonBlankSearch) {
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"a", "b", "g", "m"}));
  // Three spaces occur in no name or preview, so chatsVisibles comes out empty, while
  // chatsDeLaLista still gives the four unarchived chats.
  controller_->setChatSearchQuery("   ");
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{}));
  EXPECT_EQ(ids(controller_->chatsDeLaLista()), (std::vector<std::string>{"a", "b", "g", "m"}));
  // Case is ignored and the match may fall anywhere in the name: "DO" finds "Dora" and "Mudo". "d"
  // is archived and appears only because there is a search.
  controller_->setChatSearchQuery("DO");
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"d", "m"}));
  // The text stands in the last message of "g" and not in its name, so the preview is searched as
  // well.
  controller_->setChatSearchQuery("plano");
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"g"}));
  EXPECT_EQ(ids(controller_->chatsArchivados()), (std::vector<std::string>{"d"}));
}

// "b" passes by its count and "m" by its mark. "d" has an unread message too, but archived chats
// stay out.
TEST_F(ListaDemoTest, BuiltInFiltersAndTheUnreadBadge) {
  controller_->setChatFilter("no_leidos");
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"b", "m"}));
  controller_->setChatFilter("grupos");
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"g"}));
  // Counts chats and not messages: "b" adds 1 and not 3. "d" is archived and "m" is muted, so
  // neither adds to it, and the active "grupos" filter makes no difference.
  EXPECT_EQ(controller_->chatsSinLeerParaAvisar(), 1);
}

TEST_F(ListaDemoTest, CustomFiltersPassTheirPeopleAndNeverAGroup) {
  // "Ana" is the display name of "a" and not a user id, so it must not let that chat through. The
  // spaces around the name are there to be trimmed.
  ASSERT_EQ(terminar(controller_->crearFiltroDeChats("  Equipo  ", {"u-beto", "Ana"})), std::nullopt);
  ASSERT_EQ(controller_->chatFilters().size(), 1u);
  // A copy, because the filter is deleted further down and its id is still needed then.
  const Json filtro = controller_->chatFilters()[0];
  EXPECT_EQ(filtro["name"], "Equipo");
  // Creating a filter also makes it the active one.
  EXPECT_EQ(controller_->chatFilter(), "filtro:" + filtro["id"].get<std::string>());
  EXPECT_EQ(controller_->nombreDeFiltro(controller_->chatFilter()), "Equipo");
  // "a" is with u-ana, not listed; "b" is with u-beto. Groups never pass.
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"b"}));

  // A key that names no filter hides nothing: every unarchived chat passes.
  controller_->setChatFilter("filtro:ya-no-existe");
  EXPECT_EQ(ids(controller_->chatsVisibles()), (std::vector<std::string>{"a", "b", "g", "m"}));

  controller_->setChatFilter("filtro:" + filtro["id"].get<std::string>());
  EXPECT_EQ(terminar(controller_->borrarFiltroDeChats(filtro["id"])), std::nullopt);
  EXPECT_EQ(controller_->chatFilter(), "todos");
}

// Both filters are made at the same clock reading, and the second must not take the place of the
// first.
TEST_F(ListaDemoTest, FiltersMadeInOneMillisecondKeepApart) {
  terminar(controller_->crearFiltroDeChats("Uno", {}));
  terminar(controller_->crearFiltroDeChats("Dos", {}));
  EXPECT_EQ(controller_->chatFilters().size(), 2u);
}

TEST_F(ListaDemoTest, SavingTheBarDropsDeletedFiltersAndFallsBackToAll) {
  terminar(controller_->crearFiltroDeChats("Uno", {}));
  std::string id = controller_->chatFilters()[0]["id"];
  EXPECT_EQ(terminar(controller_->guardarBarraDeFiltros({"filtro:" + id, "grupos"}, {id})), std::nullopt);
  EXPECT_EQ(Access::ordenDeLaBarra(*controller_), (std::vector<std::string>{"grupos"}));
  EXPECT_EQ(controller_->clavesDeLaBarra(), (std::vector<std::string>{"grupos"}));
  EXPECT_EQ(controller_->chatFilter(), "todos");
}

TEST_F(ListaDemoTest, MutingAndMarkingUnreadChangeTheChatAtOnce) {
  // No chat has been made active yet, so this first call has none to mute and must simply return.
  controller_->setActiveChatMuted(true);
  controller_->activeChatId = "b";
  controller_->setActiveChatMuted(true);
  EXPECT_TRUE(controller_->chatSilenciado("b"));
  // Marking as read has to clear the count of 3 as well as the mark, since either one alone keeps
  // a chat unread.
  EXPECT_EQ(terminar(controller_->marcarNoLeido("b", false)), std::nullopt);
  EXPECT_FALSE(WorkspaceController::tieneNoLeidos(*Access::chat(*controller_, "b")));
  EXPECT_EQ(terminar(controller_->marcarNoLeido("a", true)), std::nullopt);
  EXPECT_EQ((*Access::chat(*controller_, "a"))["markedUnread"], true);
}

}  // namespace
}  // namespace zavilo
