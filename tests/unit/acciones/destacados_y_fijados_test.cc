// Stars and pins: what may be starred or pinned and by whom, the starred
// list kept in step, and refusals that bring back only what the action took.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Exercises stars and pins on a controller whose repository is scripted by the test.
// responderSiempre and fallarSiempre fix the answer to a method in advance, while retenidos holds
// its calls until the test answers them through esperando, which leaves room for a change to
// arrive between an action and its refusal. The outcome is read from the controller's state, from
// the calls recorded in repo_->llamadas and from the log in lineas_. SetUp arms the controller for
// the suites derived from this class, and the pin suites add their own readers on top.
class DestacadosTest : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }

  // Reads the stored records through Access, in their stored order. controller_->destacados()
  // would leave out records whose chat is no longer listed.
  std::vector<std::string> idsDestacados() {
    std::vector<std::string> ids;
    for (const auto& registro : Access::destacados(*controller_)) ids.push_back(registro.messageId);
    return ids;
  }
};

// One change to d2, a message that can otherwise be starred and pinned, so a refusal can only come
// from that key.
struct CasoNoDestacable {
  const char* nombre;
  const char* clave;
  Json valor;  // null removes the key
};

class NoDestacableTest : public DestacadosTest, public ::testing::WithParamInterface<CasoNoDestacable> {};

TEST_P(NoDestacableTest, IsRefusedBeforeAnythingChanges) {
  Json message = msg("d", "d2");
  if (GetParam().valor.is_null()) {
    message.erase(GetParam().clave);
  } else {
    message[GetParam().clave] = GetParam().valor;
  }
  // Stars and pins refuse the same messages: the check made by sePuedeFijar holds for both
  // actions, and only the text given back differs.
  EXPECT_FALSE(WorkspaceController::sePuedeFijar(message));
  EXPECT_EQ(resultado(terminar(controller_->alternarDestacado("d", message))), Texto("Ese mensaje no se puede destacar"));
  EXPECT_EQ(resultado(terminar(controller_->fijarMensaje("d", message, PlazoDeFijado::horas24))),
            Texto("Ese mensaje no se puede fijar"));
  // With no recorded call and no notice, the refusal must come before both the request and the
  // local change.
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_EQ(avisos_, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, NoDestacableTest,
                         ::testing::Values(CasoNoDestacable{"borrado", "deleted", true},
                                           CasoNoDestacable{"de_sistema", "type", "system"},
                                           CasoNoDestacable{"pendiente", "status", "pending"},
                                           CasoNoDestacable{"fallido", "status", "failed"},
                                           CasoNoDestacable{"sin_id", "id", nullptr}),
                         [](const ::testing::TestParamInfo<CasoNoDestacable>& info) {
                           return std::string(info.param.nombre);
                         });

TEST_F(DestacadosTest, StarringShowsAtOnceAndTakesTheServersTime) {
  repo_->responderSiempre("destacarMensaje", 4242);
  EXPECT_EQ(resultado(terminar(controller_->alternarDestacado("d", msg("d", "d2")))), std::nullopt);
  // A star is kept in two places, the message and the list of records. esDestacado is static and
  // sees only the message, so the list is checked separately and the two must agree.
  EXPECT_TRUE(WorkspaceController::esDestacado(msg("d", "d2")));
  ASSERT_EQ(idsDestacados(), (std::vector<std::string>{"d2"}));
  // The 4242 answered by the repository replaces whatever time the record got when the star was
  // first shown.
  EXPECT_EQ(Access::destacados(*controller_)[0].starredAt, 4242);
  EXPECT_EQ(controller_->nombreDeChatDestacado(Access::destacados(*controller_)[0]), "Lucía");
  // Again on a starred message: it is unstarred.
  terminar(controller_->alternarDestacado("d", msg("d", "d2")));
  EXPECT_FALSE(WorkspaceController::esDestacado(msg("d", "d2")));
  EXPECT_TRUE(idsDestacados().empty());
  EXPECT_EQ(repo_->cuantas("quitarDestacado"), 1);
}

TEST_F(DestacadosTest, ARefusedStarIsTakenBack) {
  repo_->fallarSiempre("destacarMensaje", 403, "No podés");
  EXPECT_EQ(resultado(terminar(controller_->alternarDestacado("d", msg("d", "d2")))), Texto("No podés"));
  EXPECT_FALSE(WorkspaceController::esDestacado(msg("d", "d2")));
  EXPECT_TRUE(idsDestacados().empty());
  // The caller gets only the server's text, while the log also keeps the message id and the
  // status.
  EXPECT_EQ(lineas_.back(), "[destacados] falló destacar d2: ApiException(403): No podés");
}

TEST_F(DestacadosTest, ARefusedUnstarPutsTheRecordBackInItsPlaceOnce) {
  // New stars go to the front, so starring g2, d2 and g3 in that order leaves g3, d2, g2.
  for (const auto& [chatId, id] : {std::pair{"g", "g2"}, {"d", "d2"}, {"g", "g3"}}) {
    terminar(controller_->alternarDestacado(chatId, msg(chatId, id)));
  }
  ASSERT_EQ(idsDestacados(), (std::vector<std::string>{"g3", "d2", "g2"}));
  repo_->retenidos = {"quitarDestacado"};
  auto uno = watch(controller_->quitarDestacado("d", "d2"));
  auto otro = watch(controller_->quitarDestacado("g", "g2"));
  // Both records leave the list while their requests are still held, so the removal does not wait
  // for the server.
  EXPECT_EQ(idsDestacados(), (std::vector<std::string>{"g3"}));
  // The other device starred g2 again meanwhile.
  Access::ponerDestacado(*controller_, "g", "g2", true);
  // An answered call leaves the waiting list, so index 0 is the call for d2 here and the call for
  // g2 on the next line.
  repo_->esperando("quitarDestacado")[0]->fallar(500, "caído");
  repo_->esperando("quitarDestacado")[0]->fallar(500, "caído");
  EXPECT_EQ(resultado(uno), Texto("caído"));
  EXPECT_EQ(resultado(otro), Texto("caído"));
  // d2 goes back to its old place; g2, starred again meanwhile, is not doubled.
  EXPECT_EQ(idsDestacados(), (std::vector<std::string>{"g2", "d2", "g3"}));
  EXPECT_TRUE(WorkspaceController::esDestacado(msg("d", "d2")));
}

TEST_F(DestacadosTest, UnstarringWhatIsNotStarredSendsNothing) {
  // Having nothing to remove counts as success, not as an error, and neither a request nor a
  // notice follows.
  EXPECT_EQ(resultado(terminar(controller_->quitarDestacado("d", "d2"))), std::nullopt);
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_EQ(avisos_, 0);
}

TEST_F(DestacadosTest, ARecordOfAChatNoLongerListedIsKeptButNotShown) {
  terminar(controller_->alternarDestacado("g", msg("g", "g2")));
  Access::chats(*controller_).pop_back();
  EXPECT_TRUE(controller_->destacados().empty());
  EXPECT_EQ(idsDestacados(), (std::vector<std::string>{"g2"}));
  // The chat has left the list by now, so the name has to come from the record itself.
  EXPECT_EQ(controller_->nombreDeChatDestacado(Access::destacados(*controller_)[0]), "Equipo");
}

class FijadosTest : public DestacadosTest {
 protected:
  // Dereferences the lookup without a check, so the id must be a chat the controller holds. The
  // reference is to the live chat, not to a copy.
  Json& chat(const std::string& id) { return *Access::chat(*controller_, id); }
  std::string fijado(const std::string& chatId) { return json::text(json::map(chat(chatId), "pinnedMessage"), "messageId"); }
};

TEST_F(FijadosTest, ANewPinReplacesTheOldAndARefusalBringsItBack) {
  terminar(controller_->fijarMensaje("g", msg("g", "g1"), PlazoDeFijado::dias7));
  ASSERT_EQ(fijado("g"), "g1");
  // The expiry is counted from the test clock: 7 days of 86,400,000 ms are 604,800,000 ms from
  // now.
  EXPECT_EQ(json::integer(chat("g")["pinnedMessage"], "expiresAt"), clock_.nowMs() + 7 * 86'400'000LL);
  EXPECT_EQ(chat("g")["pinnedMessage"]["pinnedBy"], "yo");
  repo_->fallarSiempre("fijarMensaje", 500, "caído");
  EXPECT_EQ(resultado(terminar(controller_->fijarMensaje("g", msg("g", "g2"), PlazoDeFijado::horas24))), Texto("caído"));
  // g2 took the single pin slot when the action began, so the refusal has to put back the pin it
  // displaced and not merely clear the slot.
  EXPECT_EQ(fijado("g"), "g1");
  repo_->respuestas.erase("fijarMensaje");
  repo_->fallarSiempre("desfijarMensaje", 0, "");
  terminar(controller_->desfijarMensaje("g"));
  EXPECT_EQ(fijado("g"), "g1");
  // rfind with position 0 matches only at the start of the line, so this checks the prefix and
  // leaves the exception's text open.
  EXPECT_EQ(lineas_.back().rfind("[chat] falló desfijar el mensaje de g: ", 0), 0u);
}

TEST_F(FijadosTest, ARefusalLeavesAPinThatArrivedMeanwhile) {
  repo_->retenidos = {"fijarMensaje"};
  auto resultadoDeFijar = watch(controller_->fijarMensaje("g", msg("g", "g1"), PlazoDeFijado::horas24));
  // g2 replaces the local pin of g1 while the request is held. The refusal may undo only its own
  // pin; restoring the state from before the action would wipe out g2.
  Access::ponerMensajeFijado(*controller_, "g", {{"messageId", "g2"}, {"text", "x"}, {"expiresAt", clock_.nowMs() + 1}});
  repo_->esperando("fijarMensaje")[0]->fallar(500, "");
  EXPECT_TRUE(resultadoDeFijar->done);
  EXPECT_EQ(fijado("g"), "g2");
}

TEST_F(FijadosTest, TheServersPinReplacesTheLocalOne) {
  repo_->responderSiempre("fijarMensaje", Json{{"messageId", "g1"}, {"text", "del server"}, {"expiresAt", 9}});
  EXPECT_EQ(resultado(terminar(controller_->fijarMensaje("g", msg("g", "g1"), PlazoDeFijado::dias30))), std::nullopt);
  EXPECT_EQ(chat("g")["pinnedMessage"]["text"], "del server");
  // The period travels as a short code: dias30 is sent as 30d, after the chat and message ids.
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"g", "g1", "30d"}));
}

TEST_F(FijadosTest, AnExpiredPinIsHiddenButStillRemovable) {
  // The expiry equals the current time, the first instant at which the pin counts as expired. It
  // is hidden from then on but stays in the chat's data, where desfijarSiEsElFijado can still find
  // it by message id.
  Access::ponerMensajeFijado(*controller_, "d", {{"messageId", "d1"}, {"text", "hola"}, {"expiresAt", clock_.nowMs()}});
  EXPECT_FALSE(controller_->mensajeFijadoDe("d"));
  EXPECT_TRUE(Access::desfijarSiEsElFijado(*controller_, "d", "d1"));
  EXPECT_FALSE(chat("d").contains("pinnedMessage"));
  // Nothing to unpin: nothing is sent.
  EXPECT_EQ(resultado(terminar(controller_->desfijarMensaje("d"))), std::nullopt);
  // A missing pin is no error, but a missing chat is.
  EXPECT_EQ(resultado(terminar(controller_->desfijarMensaje("nadie"))), Texto("El chat ya no está disponible"));
  // desfijarSiEsElFijado is also purely local: none of the calls above reached the repository.
  EXPECT_TRUE(repo_->llamadas.empty());
}

struct CasoDeTexto {
  const char* nombre;
  Json cambios;
  const char* texto;
};

class TextoDelFijadoTest : public FijadosTest, public ::testing::WithParamInterface<CasoDeTexto> {};

TEST_P(TextoDelFijadoTest, NamesWhatIsPinned) {
  // Armed again without a server, so the pin keeps the text built locally and no answer can
  // replace it.
  armar(false);
  Json message = msg("d", "d1");
  // The changes go into a copy, so the message in the chat keeps its own type and text.
  message.update(GetParam().cambios);
  terminar(controller_->fijarMensaje("d", message, PlazoDeFijado::horas24));
  EXPECT_EQ(chat("d")["pinnedMessage"]["text"], GetParam().texto);
  EXPECT_EQ(controller_->mensajeFijadoDe("d")->messageId, "d1");
}

// A sticker is named as such even when it has text: jaja still gives Sticker. Other messages use
// their text with the outer spaces removed, and when that is blank or null the type picks the
// name, with Mensaje for a type that has none of its own.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDelFijadoTest,
    ::testing::Values(CasoDeTexto{"sticker_con_texto", {{"type", "sticker"}, {"text", "jaja"}}, "Sticker"},
                      CasoDeTexto{"foto_sin_texto", {{"type", "image"}, {"text", "  "}}, "Foto"},
                      CasoDeTexto{"archivo_sin_texto", {{"type", "file"}, {"text", nullptr}}, "Archivo"},
                      CasoDeTexto{"otro_sin_texto", {{"type", "location"}, {"text", ""}}, "Mensaje"},
                      CasoDeTexto{"texto_recortado", {{"text", "  hola  "}}, "hola"}),
    [](const ::testing::TestParamInfo<CasoDeTexto>& info) { return std::string(info.param.nombre); });

struct CasoDeDerecho {
  const char* nombre;
  Json chat;
  std::optional<std::string> yo;
  bool puede;
};

class DerechoDeFijarTest : public FijadosTest, public ::testing::WithParamInterface<CasoDeDerecho> {};

TEST_P(DerechoDeFijarTest, FollowsTheGroupsRules) {
  // The chat under test comes from the case and need not be in the controller's list; only the
  // person's own id is taken from the controller. A nullopt stands for an id not known yet.
  Access::perfilId(*controller_) = GetParam().yo;
  EXPECT_EQ(controller_->puedoFijarMensajes(GetParam().chat), GetParam().puede);
}

// One plain member and one admin. In the dueno case yo is still a plain member here, so ownership
// alone must be enough.
const Json kMiembros = Json::array({{{"id", "yo"}}, {{"id", "adm"}, {"isAdmin", true}}});

// A broadcast refuses, and a direct chat allows it even without an own id. In a group, a missing
// adminsOnlyManage counts as restricted, so only the owner or an admin may pin. Setting it to
// false opens pinning to plain members, but not to someone whose own id is unknown.
INSTANTIATE_TEST_SUITE_P(
    Casos, DerechoDeFijarTest,
    ::testing::Values(
        CasoDeDerecho{"difusion", {{"isBroadcast", true}}, "yo", false},
        CasoDeDerecho{"directo", {{"peerUserId", "u1"}}, std::nullopt, true},
        CasoDeDerecho{"miembro_sin_regla", {{"isGroup", true}, {"ownerId", "o"}, {"members", kMiembros}}, "yo", false},
        CasoDeDerecho{"dueno", {{"isGroup", true}, {"ownerId", "yo"}, {"members", kMiembros}}, "yo", true},
        CasoDeDerecho{"admin", {{"isGroup", true}, {"ownerId", "o"}, {"members", kMiembros}}, "adm", true},
        CasoDeDerecho{"todos_pueden",
                      {{"isGroup", true}, {"adminsOnlyManage", false}, {"members", kMiembros}}, "yo", true},
        CasoDeDerecho{"sin_mi_id_en_un_grupo",
                      {{"isGroup", true}, {"adminsOnlyManage", false}, {"members", kMiembros}}, std::nullopt,
                      false}),
    [](const ::testing::TestParamInfo<CasoDeDerecho>& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
