// Editing, deleting and reporting: the strict windows, unsent copies gone
// without a request, refusals that reload the chat and bring back the pin
// and the star, and batches of at most 4 requests that select the refused
// messages again.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Checks what happens to a message that is edited, deleted or reported, from the rules that allow
// it to the text shown when it fails. The controller changes its local copy first and then calls
// the scripted repository; when a refusal needs the server's version back, it reloads the chat
// through fetchMessages, so those tests set the server's page with servidorTiene beforehand.
// EdicionTest prepares chat d and its preview, and LoteTest builds on it with ten selected
// messages. Held calls let a test look at the state between the local change and the answer.
constexpr std::int64_t kMinuto = 60'000;

struct CasoDeVentana {
  const char* nombre;
  Json cambios;
  std::int64_t edadMs;
  bool borrarParaTodos;
  bool editar;
};

class VentanasTest : public AccionesFixture, public ::testing::WithParamInterface<CasoDeVentana> {
 protected:
  void SetUp() override { armar(); }
};

TEST_P(VentanasTest, AreStrictAtTheirExactAge) {
  Json message = mensaje("x", "yo", "hola");
  message["createdAtMs"] = clock_.nowMs() - GetParam().edadMs;
  // Merged after the age is set, so a case can override createdAtMs too, as sin_fecha does with
  // null.
  message.update(GetParam().cambios);
  EXPECT_EQ(controller_->puedoBorrarParaTodos(message), GetParam().borrarParaTodos);
  EXPECT_EQ(controller_->puedoEditar(message), GetParam().editar);
}

// Editing ends at 15 minutes and deleting for everyone at 48 hours, and the limit itself is
// already too late: at 900,000 ms an edit is refused, at 899,000 ms it is allowed. A photo can be
// deleted but not edited. Someone else's message, or one deleted, pending or undated, allows
// neither, whatever its age.
INSTANTIATE_TEST_SUITE_P(
    Casos, VentanasTest,
    ::testing::Values(CasoDeVentana{"recien_enviado", Json::object(), 0, true, true},
                      CasoDeVentana{"edicion_justo_al_limite", Json::object(), 15 * kMinuto, true, false},
                      CasoDeVentana{"edicion_un_segundo_antes", Json::object(), 15 * kMinuto - 1000, true, true},
                      CasoDeVentana{"borrado_justo_al_limite", Json::object(), 48 * 60 * kMinuto, false, false},
                      CasoDeVentana{"borrado_un_segundo_antes", Json::object(), 48 * 60 * kMinuto - 1000, true, false},
                      CasoDeVentana{"una_foto", {{"type", "image"}}, 0, true, false},
                      CasoDeVentana{"de_otro", {{"isMe", false}}, 0, false, false},
                      CasoDeVentana{"ya_borrado", {{"deleted", true}}, 0, false, false},
                      CasoDeVentana{"pendiente", {{"status", "pending"}}, 0, false, false},
                      CasoDeVentana{"sin_fecha", {{"createdAtMs", nullptr}}, 0, false, false}),
    [](const ::testing::TestParamInfo<CasoDeVentana>& info) { return std::string(info.param.nombre); });

struct CasoDeMotivo {
  const char* nombre;
  // A factory and not a ready exception, so the error is built when the test runs.
  std::function<std::exception_ptr()> error;
  const char* texto;
};

class MotivoTest : public ::testing::TestWithParam<CasoDeMotivo> {};

TEST_P(MotivoTest, ExplainsAFailedDeletion) {
  EXPECT_EQ(WorkspaceController::motivoDeBorradoFallido(GetParam().error()), GetParam().texto);
}

// A nullopt status stands for a request that got no answer at all.
std::exception_ptr api(std::optional<int> status, const char* mensaje) {
  return std::make_exception_ptr(ApiException(status, mensaje));
}

// The status picks the text. Only a 403 lets the server's own words through, trimmed, and a blank
// one falls back to a fixed text. The boom of a 500 is not shown, and an error that is not an
// ApiException gets the same general text.
INSTANTIATE_TEST_SUITE_P(
    Casos, MotivoTest,
    ::testing::Values(
        CasoDeMotivo{"otro_error", [] { return std::make_exception_ptr(std::runtime_error("x")); },
                     "No se pudo eliminar el mensaje"},
        CasoDeMotivo{"sin_respuesta", [] { return api(std::nullopt, "Error de red"); },
                     "Sin conexión: el mensaje no se eliminó"},
        CasoDeMotivo{"ya_no_existe", [] { return api(404, "x"); }, "Ese mensaje ya no existe"},
        CasoDeMotivo{"prohibido_con_texto", [] { return api(403, "  Solo admins  "); }, "Solo admins"},
        CasoDeMotivo{"prohibido_en_blanco", [] { return api(403, "   "); }, "No tenés permiso para eliminar ese mensaje"},
        CasoDeMotivo{"otro_estado", [] { return api(500, "boom"); }, "No se pudo eliminar el mensaje"}),
    [](const ::testing::TestParamInfo<CasoDeMotivo>& info) { return std::string(info.param.nombre); });

struct CasoDeAviso {
  const char* nombre;
  // Written as total, failures and reason, so {10, 3, reason} means that 3 of 10 were refused.
  ResultadoDeBorrado resultado;
  std::optional<std::string> aviso;
};

class AvisoDeLoteTest : public ::testing::TestWithParam<CasoDeAviso> {};

TEST_P(AvisoDeLoteTest, TellsHowManyFailed) { EXPECT_EQ(GetParam().resultado.aviso(), GetParam().aviso); }

// With a single message the reason stands alone, or a general text when there is none. With
// several, the count comes first, in the singular for 1 of 4 and in the plural for 3 of 10, and
// the reason follows as a second sentence.
INSTANTIATE_TEST_SUITE_P(
    Casos, AvisoDeLoteTest,
    ::testing::Values(CasoDeAviso{"sin_fallos", {10, 0, std::nullopt}, std::nullopt},
                      CasoDeAviso{"uno_solo_sin_motivo", {1, 1, std::nullopt}, "No se pudo eliminar el mensaje"},
                      CasoDeAviso{"uno_solo_con_motivo", {1, 1, "Sin conexión: el mensaje no se eliminó"},
                                  "Sin conexión: el mensaje no se eliminó"},
                      CasoDeAviso{"uno_de_varios", {4, 1, std::nullopt}, "No se pudo eliminar 1 de los 4 mensajes"},
                      CasoDeAviso{"varios", {10, 3, "No se pudo eliminar el mensaje"},
                                  "No se pudieron eliminar 3 de los 10 mensajes. No se pudo eliminar el mensaje"}),
    [](const ::testing::TestParamInfo<CasoDeAviso>& info) { return std::string(info.param.nombre); });

class EdicionTest : public AccionesFixture {
 protected:
  void SetUp() override {
    armar();
    Json& chat = *Access::chat(*controller_, "d");
    // Matches the text of d2, the last message, so that editing d2 has to change the preview as
    // well.
    chat["lastMessage"] = "qué tal";
    chat["lastMessageAtMs"] = clock_.nowMs() - 1000;
  }
  // The server's page: its own copy of the chat's messages.
  void servidorTiene(Json mensajes) { repo_->responderSiempre("fetchMessages", std::move(mensajes)); }
};

TEST_F(EdicionTest, AnEditShowsAtOnceInTheFeedAndThePreview) {
  repo_->retenidos = {"editMessage"};
  auto resultadoDeEditar = watch(controller_->editMessage("d2", "qué tal?"));
  // The request is still held here, so these values can only come from the local change.
  EXPECT_EQ(msg("d", "d2")["text"], "qué tal?");
  EXPECT_EQ(msg("d", "d2")["edited"], true);
  EXPECT_EQ((*Access::chat(*controller_, "d"))["lastMessage"], "qué tal?");
  repo_->esperando("editMessage")[0]->responder();
  EXPECT_EQ(resultado(resultadoDeEditar), std::nullopt);
}

TEST_F(EdicionTest, ARefusedEditGivesThePreviewBackAndReloadsTheServersText) {
  // The reload after the refusal reads this page, which still has the old text of d2.
  servidorTiene(Json::array({mensaje("d1", "u1", "hola"), mensaje("d2", "yo", "qué tal")}));
  repo_->fallarSiempre("editMessage", 403, "Ya no se puede editar");
  EXPECT_EQ(resultado(terminar(controller_->editMessage("d2", "qué tal?"))), Texto("Ya no se puede editar"));
  EXPECT_EQ((*Access::chat(*controller_, "d"))["lastMessage"], "qué tal");
  EXPECT_EQ(msg("d", "d2")["text"], "qué tal");
  EXPECT_EQ(lineas_.front(), "[editar] falló (d2): ApiException(403): Ya no se puede editar");
  // An error that is not an ApiException has no text meant for the person, so a general one is
  // given.
  repo_->respuestas["editMessage"] = []() -> Json { throw std::runtime_error("x"); };
  EXPECT_EQ(resultado(terminar(controller_->editMessage("d2", "otra"))), Texto("No se pudo editar el mensaje"));
  // An unknown id is not reported as an error, even though the repository is still scripted to
  // throw.
  EXPECT_EQ(resultado(terminar(controller_->editMessage("nada", "otra"))), std::nullopt);
}

TEST_F(EdicionTest, UnsentCopiesGoWithoutARequest) {
  // The server has no copy of a message in either state, so even a deletion for everyone just
  // drops it and leaves no tombstone behind.
  for (const char* status : {"pending", "failed"}) {
    Json copia = mensaje(std::string("t-") + status, "yo", "sin enviar");
    copia["status"] = status;
    (*Access::chat(*controller_, "d"))["messages"].push_back(copia);
    EXPECT_EQ(resultado(terminar(controller_->deleteMessage(copia["id"], true))), std::nullopt);
  }
  EXPECT_EQ(idsDe("d"), (std::vector<std::string>{"d1", "d2"}));
  EXPECT_EQ(repo_->cuantas("deleteMessage"), 0);
}

TEST_F(EdicionTest, DeletingThePinnedMessageForEveryoneLeavesATombstone) {
  Access::ponerMensajeFijado(*controller_, "d", {{"messageId", "d2"}, {"text", "qué tal"}, {"expiresAt", clock_.nowMs() + 1}});
  // Set so that the tombstone can be seen to clear it.
  msg("d", "d2")["mediaUrl"] = "/media/x.png";
  // d2 is the only selected message, so removing it from the selection must also end selection
  // mode.
  controller_->seleccion.alternar("d2");
  EXPECT_EQ(resultado(terminar(controller_->deleteMessage("d2", true))), std::nullopt);
  const Json& lapida = msg("d", "d2");
  EXPECT_EQ(lapida["deleted"], true);
  // The tombstone loses its content but keeps its sender, so the feed can still tell whose message
  // it was.
  EXPECT_EQ(lapida["text"], "");
  EXPECT_EQ(lapida["type"], "user");
  EXPECT_TRUE(lapida["mediaUrl"].is_null());
  EXPECT_EQ(lapida["senderId"], "yo");
  EXPECT_FALSE(Access::chat(*controller_, "d")->contains("pinnedMessage"));
  EXPECT_FALSE(controller_->selectionMode());
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"d", "d2", "all"}));
  // The tombstone stays in the feed, but d2 is no longer among the saved messages.
  EXPECT_EQ(idsGuardados("d"), (std::vector<std::string>{"d1"}));
}

TEST_F(EdicionTest, ARefusedDeletionReloadsAndBringsBackThePinAndTheStar) {
  // This copy of d2 is built before the star is set. The reload brings it in, so the star has to
  // be marked again on the new copy as well as kept in the records.
  servidorTiene(Json::array({mensaje("d1", "u1", "hola"), mensaje("d2", "yo", "qué tal")}));
  Access::ponerMensajeFijado(*controller_, "d", {{"messageId", "d2"}, {"text", "qué tal"}, {"expiresAt", clock_.nowMs() + 1}});
  terminar(controller_->alternarDestacado("d", msg("d", "d2")));
  repo_->fallarSiempre("deleteMessage", 500, "boom");
  EXPECT_EQ(resultado(terminar(controller_->deleteMessage("d2", true))), Texto("No se pudo eliminar el mensaje"));
  EXPECT_FALSE(json::flag(msg("d", "d2"), "deleted"));
  EXPECT_EQ(controller_->mensajeFijadoDe("d")->messageId, "d2");
  ASSERT_EQ(controller_->destacados().size(), 1u);
  EXPECT_TRUE(WorkspaceController::esDestacado(msg("d", "d2")));
  EXPECT_EQ(lineas_.front(), "[borrar] falló (d2, paraTodos=true): ApiException(500): boom");
}

TEST_F(EdicionTest, AMessageTheServerNoLongerHasIsRemoved) {
  repo_->fallarSiempre("deleteMessage", 404, "no existe");
  // The caller still gets an error text, but the message goes: a 404 means there is nothing to
  // bring back, hence no reload either.
  EXPECT_EQ(resultado(terminar(controller_->deleteMessage("d1", false))), Texto("Ese mensaje ya no existe"));
  EXPECT_EQ(idsDe("d"), (std::vector<std::string>{"d2"}));
  EXPECT_EQ(idsGuardados("d"), (std::vector<std::string>{"d2"}));
  EXPECT_EQ(repo_->cuantas("fetchMessages"), 0);
}

class LoteTest : public EdicionTest {
 protected:
  void SetUp() override {
    // Must come first: it creates the controller whose chat and selection are filled below.
    EdicionTest::SetUp();
    Json mensajes = Json::array();
    for (int i = 0; i < 10; ++i) mensajes.push_back(mensaje("m" + std::to_string(i), "yo", "n" + std::to_string(i)));
    (*Access::chat(*controller_, "d"))["messages"] = mensajes;
    servidorTiene(mensajes);
    // Selected backwards, from m9 to m0, so that the order of selection differs from the order of
    // the feed.
    for (int i = 0; i < 10; ++i) controller_->seleccion.alternar("m" + std::to_string(9 - i));
  }
};

TEST_F(LoteTest, KeepsFourInFlightAndSelectsTheRefusedAgain) {
  Json pagina = Json::array();
  for (int i = 0; i < 10; ++i) {
    // m4 is left out because its deletion is answered with a 404 below, and the reload must agree
    // with that answer.
    if (i != 4) pagina.push_back(mensaje("m" + std::to_string(i), "yo", "n" + std::to_string(i)));
  }
  servidorTiene(pagina);
  repo_->retenidos = {"deleteMessage"};
  auto lote = watch(controller_->eliminarVarios(true));
  // Selection mode ends and the first tombstone shows before a single request has been answered.
  EXPECT_FALSE(controller_->selectionMode());
  EXPECT_EQ(json::flag(msg("d", "m0"), "deleted"), true);
  for (int respondidas = 0; respondidas < 10; ++respondidas) {
    auto esperando = repo_->esperando("deleteMessage");
    // Each answer must let the next request out at once. Four wait until 6 have been answered;
    // after 7 only 3 are left, and after 9 only 1.
    ASSERT_EQ(esperando.size(), std::min<std::size_t>(4, 10 - respondidas));
    const std::string id = esperando[0]->args[1];
    // These three get a real refusal, and they are the ones expected to be selected again at the
    // end.
    if (id == "m2" || id == "m5" || id == "m7") {
      esperando[0]->fallar(500, "boom");
    } else if (id == "m4") {
      esperando[0]->fallar(404, "no existe");
    } else {
      esperando[0]->responder();
    }
  }
  // The batch may still have work to do after the last answer, such as the reload, so the loop is
  // pumped until it is done.
  ASSERT_TRUE(pumpUntil([&] { return lote->done; }));
  // Requests went in feed order.
  std::vector<std::string> orden;
  for (const auto& llamada : repo_->llamadas) {
    // The list of calls can also hold the reload, so only the deletions are collected.
    if (llamada->metodo == "deleteMessage") orden.push_back(llamada->args[1]);
  }
  EXPECT_EQ(orden, (std::vector<std::string>{"m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9"}));
  EXPECT_EQ(lote->value->total, 10);
  // m2, m5 and m7 count as failures. m4 does not, since a message that is already gone is what the
  // deletion wanted.
  EXPECT_EQ(lote->value->fallidos, 3);
  EXPECT_EQ(lote->value->aviso(),
            "No se pudieron eliminar 3 de los 10 mensajes. No se pudo eliminar el mensaje");
  EXPECT_EQ(controller_->seleccionadosEnOrden().size(), 3u);
  EXPECT_TRUE(controller_->isMessageSelected("m2") && controller_->isMessageSelected("m5") &&
              controller_->isMessageSelected("m7"));
  // The gone message left; the reload brought nothing back for it.
  const std::vector<std::string> ids = idsDe("d");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "m4"), 0);
}

TEST_F(LoteTest, AMessageTooOldForEveryoneIsDeletedForMeOnly) {
  // SetUp selected all ten; without this the batch would not be just m3 and m6.
  controller_->clearMessageSelection();
  // Exactly 48 hours old, 172,800,000 ms, which is already outside the window for everyone.
  msg("d", "m3")["createdAtMs"] = clock_.nowMs() - 48 * 60 * kMinuto;
  controller_->seleccion.agregar({"m3", "m6"});
  auto lote = terminar(controller_->eliminarVarios(true));
  EXPECT_EQ(lote->value->fallidos, 0);
  // m3 leaves the feed, while m6 stays in it as a tombstone, so 10 become 9.
  EXPECT_EQ(idsDe("d").size(), 9u);
  EXPECT_EQ(json::flag(msg("d", "m6"), "deleted"), true);
  EXPECT_EQ(repo_->llamadas[0]->args, (std::vector<std::string>{"d", "m3", "me"}));
  EXPECT_EQ(repo_->llamadas[1]->args, (std::vector<std::string>{"d", "m6", "all"}));
}

TEST_F(LoteTest, OneMessageWithoutAnAnswerSaysSo) {
  controller_->clearMessageSelection();
  controller_->seleccion.alternar("m1");
  repo_->respuestas["deleteMessage"] = []() -> Json { throw ApiException(std::nullopt, "Error de red"); };
  auto lote = terminar(controller_->eliminarVarios(false));
  // For a batch of one, the notice is the reason alone, without a count.
  EXPECT_EQ(lote->value->aviso(), "Sin conexión: el mensaje no se eliminó");
  // The message is selected again, so the person can retry without looking for it.
  EXPECT_TRUE(controller_->isMessageSelected("m1"));
}

TEST_F(LoteTest, TheDemoWorkspaceKeepsTheBatchLocally) {
  // Replaces the controller prepared by SetUp, so its ten messages and their selection are gone
  // and chat d is back to d1 and d2.
  armar(false);
  (*Access::chat(*controller_, "d"))["messages"].push_back(mensaje("m1", "yo", "x"));
  controller_->seleccion.agregar({"d1", "m1"});
  EXPECT_FALSE(controller_->puedoBorrarSeleccionParaTodos());
  auto lote = terminar(controller_->eliminarVarios(true));
  EXPECT_EQ(lote->value->total, 2);
  EXPECT_EQ(lote->value->fallidos, 0);
  // The choice is applied message by message even though the selection as a whole could not be
  // deleted for everyone: d1 leaves the feed and m1 keeps its place.
  EXPECT_EQ(idsDe("d"), (std::vector<std::string>{"d2", "m1"}));
  EXPECT_TRUE(repo_->llamadas.empty());
}

TEST_F(EdicionTest, ReportingAndReceiptsNeedTheServer) {
  repo_->fallarSiempre("reportMessage", 422, "Motivo inválido");
  // The repository's refusal text reaches the caller unchanged.
  EXPECT_EQ(resultado(terminar(controller_->denunciarMensaje("d1", "nada", ""))), Texto("Motivo inválido"));
  repo_->respuestas.erase("reportMessage");
  EXPECT_EQ(resultado(terminar(controller_->denunciarMensaje("d1", "spam", "  "))), std::nullopt);
  // From here on there is no server: reporting gives back a fixed text, while asking for receipts
  // ends in a logic_error that has to be read from the watched call.
  armar(false);
  EXPECT_EQ(resultado(terminar(controller_->denunciarMensaje("d1", "spam", ""))), Texto("Sin conexión con el servidor"));
  auto acuses = terminar(controller_->acusesDeMensaje("d", "d2"));
  ASSERT_TRUE(acuses->error);
  EXPECT_EQ(errorAs<std::logic_error>(acuses->error)->what(),
            std::string("La info del mensaje necesita conexión con el server"));
}

}  // namespace
}  // namespace zavilo::testing
