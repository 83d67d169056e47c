// The optimistic chat marks and the chat filters when a server confirms or
// refuses them.

#include <functional>

#include <gtest/gtest.h>

#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

using Texto = std::optional<std::string>;

class MarcasTest : public ControllerFixture {
 protected:
  // What an action ended with; a marker when it has not ended.
  static Texto resultadoDe(const std::shared_ptr<Outcome<Texto>>& outcome) {
    // A plain nullopt already means success, so an unfinished action needs a text of its own or it
    // would pass for a good one.
    return outcome->done && outcome->value ? *outcome->value : Texto("<sin terminar>");
  }

  // The answer has to be in place before the load asks for it. "a" starts pinned at 10 and "b"
  // with 4 unread messages. The notices of the load itself are wiped, so that each test counts its
  // own.
  MarcasTest() {
    repo_->responderSiempre("fetchChats", Json::array({{{"id", "a"}, {"pinnedAt", 10}, {"lastMessageAtMs", 2}},
                                                       {{"id", "b"}, {"unreadCount", 4}, {"lastMessageAtMs", 1}}}));
    crear();
    terminar(controller_->loadFromBackend());
    avisos_ = 0;
  }

  // Looks the chat up at each call, because a refresh may replace the list and leave an older
  // reference dangling. The id must be in the list.
  Json& chat(const std::string& id) { return *Access::chat(*controller_, id); }
};

TEST_F(MarcasTest, ArchivingUnpinsAndARefusalBringsBothBack) {
  // Holding the call back leaves time to see the optimistic state before the server answers.
  repo_->retenidos = {"archiveChat"};
  auto resultado = watch(controller_->archivarChat("a", true));
  EXPECT_TRUE(WorkspaceController::esArchivado(chat("a")));
  EXPECT_FALSE(WorkspaceController::esFijado(chat("a")));
  repo_->esperando("archiveChat")[0]->fallar(409, "No se puede archivar ahora");
  ASSERT_TRUE(resultado->done);
  EXPECT_EQ(resultadoDe(resultado), "No se puede archivar ahora");
  EXPECT_FALSE(WorkspaceController::esArchivado(chat("a")));
  // The pin returns with its first moment and not with a new one, so the chat gets its old place
  // back.
  EXPECT_EQ(chat("a")["pinnedAt"], 10);
  // One notice for the optimistic change and one for undoing it.
  EXPECT_EQ(avisos_, 2);
  // A search from the end limited to position 0 asks whether the line starts with this text. What
  // follows, the error itself, is not compared.
  EXPECT_EQ(lineas_.back().rfind("[chat] falló archivar a: ", 0), 0u);
}

TEST_F(MarcasTest, TheServersAnswerReplacesTheOptimisticValue) {
  // The server's moment wins over the one taken from this device's clock.
  repo_->responderSiempre("pinChat", 777);
  EXPECT_EQ(resultadoDe(terminar(controller_->fijarChat("b", true))), std::nullopt);
  EXPECT_EQ(chat("b")["pinnedAt"], 777);
  // The call succeeds, but null says that the chat is not archived, and that word replaces the
  // optimistic mark.
  repo_->responderSiempre("archiveChat", nullptr);
  terminar(controller_->archivarChat("b", true));
  EXPECT_FALSE(WorkspaceController::esArchivado(chat("b")));
}

// Undoing is right only while the chat still holds what the action wrote. The 5 came from
// elsewhere in the meantime, and putting the old value back would lose it.
TEST_F(MarcasTest, ARefusalPutsBackOnlyItsOwnChange) {
  repo_->retenidos = {"pinChat"};
  auto resultado = watch(controller_->fijarChat("b", true));
  // An event sets the pin meanwhile.
  chat("b")["pinnedAt"] = 5;
  repo_->esperando("pinChat")[0]->fallar(500, "");
  EXPECT_EQ(chat("b")["pinnedAt"], 5);
  // A refusal without words is passed on as an empty text, which is still an error and not the
  // nullopt of success.
  EXPECT_EQ(resultadoDe(resultado), "");
}

TEST_F(MarcasTest, AFailedOtherErrorGivesTheFixedText) {
  // Not an answer from the server but some other exception. Its own text is kept from the user,
  // who gets a fixed sentence that fits the action, here unpinning.
  repo_->respuestas["pinChat"] = []() -> Json { throw std::runtime_error("caído"); };
  auto resultado = terminar(controller_->fijarChat("a", false));
  EXPECT_EQ(resultadoDe(resultado), "No se pudo desfijar el chat");
  EXPECT_EQ(chat("a")["pinnedAt"], 10);
}

TEST_F(MarcasTest, AReadRefusedLeavesTheCountAndTheMark) {
  repo_->fallarSiempre("markRead", 500, "no");
  auto resultado = terminar(controller_->marcarNoLeido("b", false));
  EXPECT_EQ(resultadoDe(resultado), "no");
  EXPECT_EQ(chat("b")["unreadCount"], 4);
  // "b" was loaded with a count and no mark. After the refusal both stand, so the chat still shows
  // as unread.
  EXPECT_EQ(chat("b")["markedUnread"], true);
}

// "a" has no unread count, so the mark alone decides, and undoing it leaves the chat read.
TEST_F(MarcasTest, MarkingUnreadRefusedTakesTheMarkAway) {
  repo_->fallarSiempre("markChatUnread", 500, "no");
  terminar(controller_->marcarNoLeido("a", true));
  EXPECT_FALSE(WorkspaceController::tieneNoLeidos(chat("a")));
}

TEST_F(MarcasTest, AMuteThatFailsIsPutBackUnlessChangedSince) {
  repo_->retenidos = {"muteChat"};
  // Muting returns no result to wait for, so a failure shows only in the chat.
  controller_->muteChat("a", true);
  EXPECT_TRUE(controller_->chatSilenciado("a"));
  controller_->muteChat("b", true);
  // Someone unmutes "b" while its call is under way. When that call fails, the value is no longer
  // the one the action wrote, so it is left alone.
  chat("b")["isMuted"] = false;
  auto llamadas = repo_->esperando("muteChat");
  // Stops here if a call is missing, as the lines below index both.
  ASSERT_EQ(llamadas.size(), 2u);
  llamadas[0]->fallar(500, "no");
  llamadas[1]->fallar(500, "no");
  EXPECT_FALSE(controller_->chatSilenciado("a"));
  EXPECT_FALSE(controller_->chatSilenciado("b"));
  EXPECT_EQ(chat("b")["isMuted"], false);
  // A chat that is not in the list still reaches the server.
  controller_->muteChat("fuera", true);
  EXPECT_EQ(repo_->cuantas("muteChat"), 3);
}

TEST_F(MarcasTest, FiltersAndTheBarOrderComeFromTheServer) {
  repo_->responderSiempre("fetchChatFilters", Json::array({{{"id", "f1"}, {"name", "Obra"}, {"memberIds", {"u1"}}}}));
  repo_->responderSiempre("fetchChatFilterOrder", Json::array({"filtro:f1", "grupos"}));
  controller_->setChatFilter("no_leidos");
  terminar(controller_->refreshChatFilters());
  EXPECT_EQ(controller_->clavesDeLaBarra(), (std::vector<std::string>{"filtro:f1", "grupos"}));
  EXPECT_EQ(controller_->chatFilter(), "todos");

  // The order failing keeps the order known.
  repo_->fallarSiempre("fetchChatFilterOrder", 500, "no");
  terminar(controller_->refreshChatFilters());
  EXPECT_EQ(controller_->clavesDeLaBarra(), (std::vector<std::string>{"filtro:f1", "grupos"}));
}

// Deletions go first and the order last. "f1" is gone by the time the order is refused and does
// not come back, while the order in memory keeps having no value, since none was ever saved.
TEST_F(MarcasTest, SavingTheBarStopsAtTheFirstErrorKeepingWhatWasDone) {
  repo_->responderSiempre("fetchChatFilters", Json::array({{{"id", "f1"}}, {{"id", "f2"}}}));
  terminar(controller_->refreshChatFilters());
  repo_->fallarSiempre("saveChatFilterOrder", 500, "No se guardó el orden");
  auto resultado = terminar(controller_->guardarBarraDeFiltros({"filtro:f2", "filtro:f1"}, {"f1"}));
  EXPECT_EQ(resultadoDe(resultado), "No se guardó el orden");
  EXPECT_EQ(controller_->chatFilters().size(), 1u);
  EXPECT_EQ(Access::ordenDeLaBarra(*controller_), std::nullopt);
  // The order that was sent already leaves out the deleted "f1", and as it is the last call,
  // nothing was tried after the error.
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{R"(["filtro:f2"])"}));
}

TEST_F(MarcasTest, CreatingAFilterUsesTheServersMapAndMakesItActive) {
  // The id is the server's to give, and the active key is built from it: "srv" becomes
  // "filtro:srv".
  repo_->responderSiempre("createChatFilter", {{"id", "srv"}, {"name", "Obra"}, {"memberIds", {"u1"}}});
  EXPECT_EQ(resultadoDe(terminar(controller_->crearFiltroDeChats(" Obra ", {"u1"}))), std::nullopt);
  EXPECT_EQ(repo_->llamadas.back()->args[0], "Obra");
  EXPECT_EQ(controller_->chatFilter(), "filtro:srv");
  // A refusal by the server carries its own text to the user, whereas the exception below gives
  // the fixed one.
  repo_->fallarSiempre("updateChatFilter", 400, "Nombre repetido");
  EXPECT_EQ(resultadoDe(terminar(controller_->editarFiltroDeChats("srv", "x", {}))), "Nombre repetido");
  repo_->respuestas["deleteChatFilter"] = []() -> Json { throw std::runtime_error("caído"); };
  EXPECT_EQ(resultadoDe(terminar(controller_->borrarFiltroDeChats("srv"))),
            "No se pudo borrar el filtro. Revisá la conexión.");
}

// A chat list that the server read before it took a change arrives after it:
// the chat keeps what this device changed, until a list asked for after the
// server answered says otherwise.
struct CasoEnCamino {
  const char* nombre;
  // The repository call that the change makes, held back so that the test decides when it is
  // answered.
  const char* metodo;
  Json respuesta;
  std::function<void(WorkspaceController&)> cambiar;
  // Tells whether the chat shows the change. It must be false for the chat as the old list has it,
  // or the last check could not hold.
  std::function<bool(const Json&)> cambiado;
  const char* chatId;
};

// MarcasTest is already a gtest Test, so the parameter comes from the bare interface.
// TestWithParam would bring in a second Test base.
class ListaVieja : public MarcasTest, public ::testing::WithParamInterface<CasoEnCamino> {};

TEST_P(ListaVieja, NoDeshaceUnCambioQueElServidorYaTomo) {
  const CasoEnCamino& caso = GetParam();
  const Json listaVieja = Json::array({{{"id", "a"}, {"pinnedAt", 10}, {"lastMessageAtMs", 2}},
                                       {{"id", "b"}, {"unreadCount", 0}, {"lastMessageAtMs", 1}}});
  // Both calls are held so that their answers can arrive in the opposite order to their requests.
  repo_->retenidos = {"fetchChats", caso.metodo};
  auto antes = watch(controller_->refreshChats());
  caso.cambiar(*controller_);
  ASSERT_TRUE(caso.cambiado(chat(caso.chatId)));
  // The change is confirmed first. Only then does the list arrive that was requested before it and
  // knows nothing of it.
  repo_->esperando(caso.metodo).at(0)->responder(caso.respuesta);
  repo_->esperando("fetchChats").at(0)->responder(listaVieja);
  ASSERT_TRUE(antes->done);
  EXPECT_TRUE(caso.cambiado(chat(caso.chatId)));

  // Asked for after the server's answer: this list holds the server's word.
  auto despues = watch(controller_->refreshChats());
  // The same content as before, but from a later request, so now it overrides the change. The
  // first request has been answered, which makes this one the first still waiting.
  repo_->esperando("fetchChats").at(0)->responder(listaVieja);
  ASSERT_TRUE(despues->done);
  EXPECT_FALSE(caso.cambiado(chat(caso.chatId)));
}

// Each case uses a chat that does not have its mark beforehand: "a" is already pinned and "b"
// already has unread messages. The actions that return a task go through spawn, as nobody waits
// for them here, while muteChat needs no such help.
INSTANTIATE_TEST_SUITE_P(
    Marcas, ListaVieja,
    ::testing::Values(
        CasoEnCamino{"silenciar", "muteChat", nullptr, [](WorkspaceController& c) { c.muteChat("b", true); },
                     [](const Json& chat) { return json::flag(chat, "isMuted"); }, "b"},
        CasoEnCamino{"fijar", "pinChat", 777, [](WorkspaceController& c) { spawn(c.fijarChat("b", true), ""); },
                     [](const Json& chat) { return WorkspaceController::esFijado(chat); }, "b"},
        CasoEnCamino{"archivar", "archiveChat", 888,
                     [](WorkspaceController& c) { spawn(c.archivarChat("b", true), ""); },
                     [](const Json& chat) { return WorkspaceController::esArchivado(chat); }, "b"},
        CasoEnCamino{"marcar_no_leido", "markChatUnread", nullptr,
                     [](WorkspaceController& c) { spawn(c.marcarNoLeido("a", true), ""); },
                     [](const Json& chat) { return WorkspaceController::tieneNoLeidos(chat); }, "a"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
