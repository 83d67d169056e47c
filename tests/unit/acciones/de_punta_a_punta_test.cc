// Each kind of action end to end: the controller with the real repository
// and realtime socket against the fake server over loopback, and another
// person's (or device's) socket that hears what the server announces.

#include <gtest/gtest.h>

#include "unit/acciones/oyente.h"

namespace zavilo::testing {
namespace {

// Drives real controller actions and checks three views of the outcome: the awaited result, the
// event heard by another socket, and the copies kept by the server and the controller. A test
// connects to one chat with conectar and, where it listens, opens its Oyente sockets before
// acting, so the announcement finds them already there. esperar then picks the event out by type
// and, if given, by a filter on its payload. Where a listener has heard the change, asentar()
// comes before the controller's own copy is read.
class DePuntaAPuntaTest : public EnvioTest {
 protected:
  using Texto = std::optional<std::string>;

  // Scans the chat's list in the fake server and returns a copy, so later changes to the workspace
  // do not alter what a test holds. An unknown id gives a null Json, which makes a following
  // comparison fail instead of crashing.
  Json enElServidor(const std::string& chatId, const std::string& id) {
    for (const Json& message : server.workspace().messages[chatId]) {
      if (json::text(message, "id") == id) return message;
    }
    return Json();
  }
  // The id is captured by value because the returned function outlives the temporary string made
  // from the caller's literal.
  static std::function<bool(const Json&)> delMensaje(const std::string& id) {
    return [id](const Json& payload) { return json::text(payload, "id") == id; };
  }
};

TEST_F(DePuntaAPuntaTest, EditingAndDeletingReachEveryoneInTheChat) {
  conectar("c-lucia");
  Oyente lucia(server, "u-lucia");
  EXPECT_EQ(await(controller_->editMessage("m-lucia-2", "Sí, me encantó el flujo.")), std::nullopt);
  auto editado = lucia.esperar("message.updated", delMensaje("m-lucia-2"));
  ASSERT_TRUE(editado);
  EXPECT_EQ((*editado)["payload"]["text"], "Sí, me encantó el flujo.");
  EXPECT_EQ(enElServidor("c-lucia", "m-lucia-2")["edited"], true);
  asentar();
  EXPECT_EQ(json::text(*mensaje("c-lucia", "m-lucia-2"), "text"), "Sí, me encantó el flujo.");

  // True deletes for everyone, and the message stays as a marked copy. That is why the
  // announcement is message.updated with deleted set and not a removal.
  EXPECT_EQ(await(controller_->deleteMessage("m-lucia-3", true)), std::nullopt);
  auto borrado = lucia.esperar("message.updated", delMensaje("m-lucia-3"));
  ASSERT_TRUE(borrado);
  EXPECT_EQ((*borrado)["payload"]["deleted"], true);
  asentar();
  EXPECT_TRUE(json::flag(*mensaje("c-lucia", "m-lucia-3"), "deleted"));

  // A batch where the server no longer has one of them: nothing failed.
  server.workspace().messages["c-lucia"].erase(server.workspace().messages["c-lucia"].begin() + 1);
  controller_->seleccion.agregar({"m-lucia-2", "m-lucia-4"});
  // False deletes only for this person, so both messages leave the local feed instead of staying
  // marked as deleted. The one the server had already lost still counts in total (2) but not in
  // fallidos (0).
  ResultadoDeBorrado lote = await(controller_->eliminarVarios(false));
  EXPECT_EQ(lote.total, 2);
  EXPECT_EQ(lote.fallidos, 0);
  EXPECT_EQ(mensaje("c-lucia", "m-lucia-2"), nullptr);
  EXPECT_EQ(mensaje("c-lucia", "m-lucia-4"), nullptr);
}

TEST_F(DePuntaAPuntaTest, PinsAndStarsAreAnnouncedToWhomTheyConcern) {
  conectar("c-lucia");
  Oyente lucia(server, "u-lucia");
  // A second socket of the same user: the star is awaited here, while the pin is awaited on the
  // other member's socket.
  Oyente otroDispositivo(server, fake::FakeWorkspace::kMainUserId);
  EXPECT_EQ(await(controller_->fijarMensaje("c-lucia", *mensaje("c-lucia", "m-lucia-4"), PlazoDeFijado::horas24)),
            std::nullopt);
  auto fijado = lucia.esperar("chat.pinned_message");
  ASSERT_TRUE(fijado);
  EXPECT_EQ((*fijado)["payload"]["pinnedMessage"]["messageId"], "m-lucia-4");
  asentar();
  EXPECT_EQ(controller_->mensajeFijadoDe("c-lucia")->pinnedBy, "Ana Torres");
  EXPECT_EQ(await(controller_->desfijarMensaje("c-lucia")), std::nullopt);
  // Unpinning arrives under the same event name as pinning, with a null pinnedMessage. The filter
  // keeps the earlier pin event from satisfying this wait.
  EXPECT_TRUE(lucia.esperar("chat.pinned_message", [](const Json& p) { return p["pinnedMessage"].is_null(); }));

  EXPECT_EQ(await(controller_->alternarDestacado("c-lucia", *mensaje("c-lucia", "m-lucia-4"))), std::nullopt);
  auto destacado = otroDispositivo.esperar("message.starred");
  ASSERT_TRUE(destacado);
  asentar();
  // The echo of its own star does not add a second record.
  const auto registros = controller_->destacados();
  EXPECT_EQ(std::count_if(registros.begin(), registros.end(),
                          [](const MensajeDestacado& r) { return r.messageId == "m-lucia-4"; }),
            1);
  // The star just set is expected at the front, with the same starredAt that the other device was
  // told.
  EXPECT_EQ(registros.front().starredAt, json::integer((*destacado)["payload"], "starredAt"));
}

TEST_F(DePuntaAPuntaTest, VotesAndAnswersComeBackAsTheServersCopy) {
  conectar("c-producto");
  Oyente sofia(server, "u-sofia");
  EXPECT_TRUE(await(controller_->votarEncuesta("m-producto-3", "op-2")));
  auto voto = sofia.esperar("message.updated", delMensaje("m-producto-3"));
  ASSERT_TRUE(voto);
  asentar();
  const Json& poll = (*mensaje("c-producto", "m-producto-3"))["poll"];
  // The vote went to op-2, the second option: 1 vote on the first and 2 on the second make the 3
  // voters.
  EXPECT_EQ(poll["myVotes"], Json::array({"op-2"}));
  EXPECT_EQ(poll["options"][0]["count"], 1);
  EXPECT_EQ(poll["options"][1]["count"], 2);
  EXPECT_EQ(poll["totalVoters"], 3);
  // Only the options are compared with the announcement; myVotes is checked in the voter's own
  // copy.
  EXPECT_EQ((*voto)["payload"]["poll"]["options"], poll["options"]);

  EXPECT_EQ(await(controller_->responderEvento("m-producto-4", RespuestaDeAsistencia::talVez)), std::nullopt);
  ASSERT_TRUE(sofia.esperar("message.updated", delMensaje("m-producto-4")));
  asentar();
  const Json& asistencia = (*mensaje("c-producto", "m-producto-4"))["event"]["attendance"];
  EXPECT_EQ(asistencia["mine"], "maybe");
  EXPECT_EQ(asistencia["maybe"].size(), 2u);
  // The same answer again sends nothing.
  const std::size_t pedidos = server.requests().size();
  EXPECT_EQ(await(controller_->responderEvento("m-producto-4", RespuestaDeAsistencia::talVez)), std::nullopt);
  EXPECT_EQ(server.requests().size(), pedidos);
}

TEST_F(DePuntaAPuntaTest, BlockingReportingAndReacting) {
  conectar("c-producto");
  EXPECT_EQ(await(controller_->bloquear("u-martin")), std::nullopt);
  // Blocking hides messages one by one and not the whole chat: m-producto-5 goes and m-producto-3
  // stays.
  EXPECT_EQ(mensaje("c-producto", "m-producto-5"), nullptr);
  EXPECT_NE(mensaje("c-producto", "m-producto-3"), nullptr);
  await(controller_->cargarBloqueados());
  EXPECT_TRUE(controller_->estaBloqueado("u-martin"));

  EXPECT_EQ(await(controller_->denunciarMensaje("m-producto-2", "spam", "   ")), std::nullopt);
  // Only the report itself: a background request may have come after it.
  const fake::FakeRequest* denuncia = server.lastRequest("POST", "/api/messages/m-producto-2/report");
  ASSERT_NE(denuncia, nullptr);
  // The details were only spaces, so the field is left out of the body altogether; sending it
  // empty would fail this exact comparison.
  EXPECT_EQ(denuncia->body, R"({"reason":"spam"})");
  EXPECT_EQ(await(controller_->denunciarMensaje("m-producto-2", "nada", "")), Texto("Motivo inválido"));

  controller_->reactToMessage("m-producto-2", "🎉");
  // reactToMessage gives nothing to await, so the loop is pumped until the server has seen the
  // request.
  EXPECT_TRUE(pumpUntil([&] {
    return server.lastRequest("POST", "/api/chats/c-producto/messages/m-producto-2/react") != nullptr;
  }));
  EXPECT_EQ(json::text(*mensaje("c-producto", "m-producto-2"), "myReaction"), "🎉");

  EXPECT_EQ(await(controller_->desbloquear("u-martin")), std::nullopt);
  // The hidden message need not be back when desbloquear finishes, hence the wait instead of a
  // direct check.
  EXPECT_TRUE(pumpUntil([&] { return mensaje("c-producto", "m-producto-5") != nullptr; }));
}

}  // namespace
}  // namespace zavilo::testing
