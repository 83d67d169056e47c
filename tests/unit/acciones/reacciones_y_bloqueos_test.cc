// Reactions shown at once and sent without waiting, and blocking that takes
// a person's messages and reactions out of view.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Checks reactions and blocking on the two seeded chats: d, a direct chat with u1, and g, a group
// where u1 also writes. A reaction changes the message in memory first and the request follows,
// with no undoing if it fails. Blocking goes the other way: the server has to accept it before
// messages leave memory and cache. The user's own id in these messages is "yo", and d is the
// active chat, which is where reactToMessage looks for the message.
class ReaccionesTest : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }
};

// The state of a message before a tap, the tapped emoji and the state expected after it. Null
// stands for no reaction, both in the list and in the user's own.
struct CasoDeReaccion {
  const char* nombre;
  Json reacciones;  // before the tap; null for none
  Json miReaccion;
  const char* toque;
  Json esperadas;  // null: the key is gone
  Json miReaccionDespues;
};

class ToqueTest : public ReaccionesTest, public ::testing::WithParamInterface<CasoDeReaccion> {};

TEST_P(ToqueTest, KeepsOneReactionPerPersonAndSendsTheTappedEmoji) {
  const CasoDeReaccion& caso = GetParam();
  // With null the key is left out altogether, the way a message without reactions comes.
  if (!caso.reacciones.is_null()) msg("d", "d1")["reactions"] = caso.reacciones;
  msg("d", "d1")["myReaction"] = caso.miReaccion;
  controller_->reactToMessage("d1", caso.toque);
  const Json* reacciones = json::find(msg("d", "d1"), "reactions");
  if (caso.esperadas.is_null()) {
    // When the last reaction goes the key has to go too, rather than stay behind as an empty list.
    EXPECT_EQ(reacciones, nullptr);
  } else {
    ASSERT_NE(reacciones, nullptr);
    ASSERT_EQ(reacciones->size(), caso.esperadas.size());
    for (std::size_t i = 0; i < reacciones->size(); ++i) {
      // Compared by position, so the order counts. The userIds are not compared.
      EXPECT_EQ((*reacciones)[i]["emoji"], caso.esperadas[i]["emoji"]);
      EXPECT_EQ((*reacciones)[i]["count"], caso.esperadas[i]["count"]);
    }
  }
  EXPECT_EQ(msg("d", "d1")["myReaction"], caso.miReaccionDespues);
  ASSERT_EQ(repo_->cuantas("reactToMessage"), 1);
  // The tapped emoji is sent even when the tap removes it: the request is the same for adding and
  // for taking away.
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"d", "d1", caso.toque}));
  // Only the feed and the row: no full notification.
  EXPECT_EQ(avisos_, 0);
}

// Tapping the user's own emoji again lowers its count, from 2 to 1, or removes the entry if it was
// 1. Tapping another one moves the reaction: 👍 drops from 2 to 1, 😂 stays at 1 and 🎉 is added at
// the end with 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, ToqueTest,
    ::testing::Values(
        CasoDeReaccion{"el_mismo_la_quita",
                       Json::array({{{"emoji", "👍"}, {"count", 2}, {"userIds", Json::array({"yo", "u1"})}}}), "👍", "👍",
                       Json::array({{{"emoji", "👍"}, {"count", 1}}}), nullptr},
        CasoDeReaccion{"la_unica_deja_sin_reacciones", Json::array({{{"emoji", "👍"}, {"count", 1}, {"userIds", Json::array({"yo"})}}}),
                       "👍", "👍", nullptr, nullptr},
        CasoDeReaccion{"otra_se_muda_y_se_agrega_al_final",
                       Json::array({{{"emoji", "👍"}, {"count", 2}, {"userIds", Json::array({"yo", "u1"})}},
                                    {{"emoji", "😂"}, {"count", 1}, {"userIds", Json::array({"u1"})}}}),
                       "👍", "🎉",
                       Json::array({{{"emoji", "👍"}, {"count", 1}}, {{"emoji", "😂"}, {"count", 1}},
                                    {{"emoji", "🎉"}, {"count", 1}}}),
                       "🎉"},
        CasoDeReaccion{"sin_reacciones_previas", nullptr, nullptr, "❤️", Json::array({{{"emoji", "❤️"}, {"count", 1}}}),
                       "❤️"}),
    [](const ::testing::TestParamInfo<CasoDeReaccion>& info) { return std::string(info.param.nombre); });

TEST_F(ReaccionesTest, ABlockedPeerTakesNoReactionAndNothingIsSent) {
  // Put straight into the set, so no blocking request appears among the calls and no message is
  // removed.
  Access::bloqueados(*controller_).insert("u1");
  EXPECT_FALSE(controller_->puedoReaccionarEn(*Access::chat(*controller_, "d")));
  controller_->reactToMessage("d1", "👍");
  EXPECT_FALSE(msg("d", "d1").contains("reactions"));
  EXPECT_EQ(repo_->cuantas("reactToMessage"), 0);
  // In a group the same person does not stop anyone from reacting.
  EXPECT_TRUE(controller_->puedoReaccionarEn(*Access::chat(*controller_, "g")));
  // An object without the fields of a chat gets no for an answer instead of an error.
  EXPECT_FALSE(controller_->puedoReaccionarEn(Json::object()));
}

TEST_F(ReaccionesTest, AMessageNotInMemoryStillSendsAndARefusalKeepsTheLocalChange) {
  repo_->fallarSiempre("reactToMessage", 500, "caído");
  // This message is not loaded, so there is nothing to change locally, but the request goes out
  // all the same.
  controller_->reactToMessage("viejo", "👍");
  controller_->reactToMessage("d1", "👍");
  EXPECT_EQ(repo_->cuantas("reactToMessage"), 2);
  // The refused request is logged and not undone, so the reaction stays on screen.
  EXPECT_EQ(msg("d", "d1")["myReaction"], "👍");
  EXPECT_EQ(lineas_.back(), "[chat] falló la reacción 👍: ApiException(500): caído");
}

TEST_F(ReaccionesTest, TheDemoWorkspaceReactsLocally) {
  armar(false);
  controller_->reactToMessage("d1", "👍");
  EXPECT_EQ(msg("d", "d1")["myReaction"], "👍");
  EXPECT_EQ(repo_->cuantas("reactToMessage"), 0);
}

class BloqueosTest : public ReaccionesTest {};

TEST_F(BloqueosTest, BlockingTakesTheirMessagesOutOfEveryChatButNeverMine) {
  // One reaction from u1 and one from u2 in the direct chat, and a single one from u1 in the
  // group, to show below that the two chats are treated differently.
  msg("d", "d2")["reactions"] = Json::array({{{"emoji", "❤️"}, {"count", 2}, {"userIds", Json::array({"u1", "u2"})}}});
  msg("g", "g3")["reactions"] = Json::array({{{"emoji", "❤️"}, {"count", 1}, {"userIds", Json::array({"u1"})}}});
  // Selects a message of u1, which the block removes. The selection has to end with it, or it
  // would point at a message no longer there.
  controller_->seleccion.alternar("g1");
  EXPECT_EQ(resultado(terminar(controller_->bloquear("u1"))), std::nullopt);
  EXPECT_TRUE(controller_->estaBloqueado("u1"));
  EXPECT_EQ(idsDe("d"), (std::vector<std::string>{"d2"}));
  EXPECT_EQ(idsDe("g"), (std::vector<std::string>{"g2", "g3"}));
  // The cache has to lose the messages as well, or they would return with the next load.
  EXPECT_EQ(idsGuardados("d"), (std::vector<std::string>{"d2"}));
  EXPECT_EQ(idsGuardados("g"), (std::vector<std::string>{"g2", "g3"}));
  // Their reactions leave direct chats only.
  EXPECT_EQ(msg("d", "d2")["reactions"][0]["count"], 1);
  EXPECT_EQ(msg("g", "g3")["reactions"][0]["count"], 1);
  EXPECT_FALSE(controller_->selectionMode());
  // Two chats, the selection and the block itself change, with a single notification for all of
  // it.
  EXPECT_EQ(avisos_, 1);
}

// A history page the server answered before it took the block arrives
// after it: the person's messages stay out until they are unblocked.
TEST_F(BloqueosTest, APageAskedForBeforeTheBlockDoesNotBringTheirMessagesBack) {
  const Json pagina = Json::array({mensaje("d1", "u1", "hola"), mensaje("d2", "yo", "qué tal"),
                                   mensaje("d3", "u1", "¿seguís ahí?")});
  // Holds the page back so that the block is completed between the request and its answer.
  repo_->retenidos = {"fetchMessages"};
  auto carga = watch(controller_->loadMessages("d"));
  ASSERT_TRUE(pumpUntil([&] { return !repo_->esperando("fetchMessages").empty(); }));
  EXPECT_EQ(resultado(terminar(controller_->bloquear("u1"))), std::nullopt);
  repo_->esperando("fetchMessages")[0]->responder(pagina);
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  EXPECT_EQ(idsDe("d"), (std::vector<std::string>{"d2"}));
  // Nor does the copy that page left in the cache.
  repo_->retenidos.clear();
  repo_->responderSiempre("fetchMessages", Json::array());
  // With the messages gone from memory and an empty page from the server, whatever shows up after
  // this load comes from the cache.
  Access::chat(*controller_, "d")->erase("messages");
  terminar(controller_->loadMessages("d"));
  EXPECT_EQ(idsDe("d"), (std::vector<std::string>{"d2"}));

  repo_->responderSiempre("fetchMessages", pagina);
  // Unblocking reloads the list of chats too. The answer is a copy of the chats as they are now,
  // so d is still in it.
  repo_->responderSiempre("fetchChats", Json(Access::chats(*controller_)));
  EXPECT_EQ(resultado(terminar(controller_->desbloquear("u1"))), std::nullopt);
  // The chat is checked first because the list may be in the middle of a reload. All three
  // messages of the page are back, the two of u1 included.
  EXPECT_TRUE(pumpUntil([&] { return Access::chat(*controller_, "d") && idsDe("d").size() == 3; }));
}

// A way for both requests to fail and the text each action must answer. An empty preparar leaves
// the repository as it was armed.
struct CasoDeFallo {
  const char* nombre;
  bool conectado;
  std::function<void(FakeRepository&)> preparar;
  const char* bloquear;
  const char* desbloquear;
};

class FalloDeBloqueoTest : public ReaccionesTest, public ::testing::WithParamInterface<CasoDeFallo> {};

TEST_P(FalloDeBloqueoTest, NothingChangesAndTheTextSaysWhy) {
  const CasoDeFallo& caso = GetParam();
  armar(caso.conectado);
  if (caso.preparar) caso.preparar(*repo_);
  EXPECT_EQ(resultado(terminar(controller_->bloquear("u1"))), Texto(caso.bloquear));
  EXPECT_EQ(resultado(terminar(controller_->desbloquear("u1"))), Texto(caso.desbloquear));
  EXPECT_FALSE(controller_->estaBloqueado("u1"));
  EXPECT_EQ(idsDe("d").size(), 2u);
  EXPECT_EQ(avisos_, 0);
}

// A reason from an ApiException is shown even when there is no status, as with "Error de red". Any
// other exception gives the action's own sentence, so the "x" thrown for unblockUser is not shown.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalloDeBloqueoTest,
    ::testing::Values(
        CasoDeFallo{"demo", false, nullptr, "Sin conexión con el servidor", "Sin conexión con el servidor"},
        CasoDeFallo{"rechazo_del_servidor", true,
                    [](FakeRepository& r) {
                      r.fallarSiempre("blockUser", 409, "Ya está bloqueado");
                      r.fallarSiempre("unblockUser", 404, "No estaba bloqueado");
                    },
                    "Ya está bloqueado", "No estaba bloqueado"},
        CasoDeFallo{"sin_respuesta", true,
                    [](FakeRepository& r) {
                      r.respuestas["blockUser"] = []() -> Json { throw ApiException(std::nullopt, "Error de red"); };
                      r.respuestas["unblockUser"] = []() -> Json { throw std::runtime_error("x"); };
                    },
                    "Error de red", "No se pudo desbloquear"}),
    [](const ::testing::TestParamInfo<CasoDeFallo>& info) { return std::string(info.param.nombre); });

TEST_F(BloqueosTest, UnblockingReloadsTheOpenChatAndTheList) {
  Access::bloqueados(*controller_).insert("u1");
  EXPECT_EQ(resultado(terminar(controller_->desbloquear("u1"))), std::nullopt);
  EXPECT_FALSE(controller_->estaBloqueado("u1"));
  EXPECT_EQ(repo_->cuantas("fetchChats"), 1);
  // The reload of the open chat is not awaited by desbloquear, so it is polled for, while the list
  // has already been fetched when the action ends.
  EXPECT_TRUE(pumpUntil([&] { return repo_->cuantas("fetchMessages") >= 1; }));
  // The unblocking is the first call, before either reload, so the server already sends that
  // person's messages again when they are asked for.
  EXPECT_EQ(repo_->llamadas.front()->args, (std::vector<std::string>{"u1"}));
}

}  // namespace
}  // namespace zavilo::testing
