// Votes and attendance answers shown at once and confirmed by the server's
// copy, refusals that put back only the user's own previous choice, and the
// creator's change of an event.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Plays votes, attendance answers and event changes against a scripted repository. A test either
// holds a call open, to look at the stored message before answering or failing it, or has the
// answer ready beforehand. The poll is planted in message d2 and the event in message d1 of chat
// d, and the helpers give references into those stored messages. Each test then compares the
// message, the returned value and the calls recorded in llamadas. The poll built here has options
// A, B and C, with counts taken by position.
Json encuesta(bool multiple, Json myVotes, Json counts, std::int64_t totalVoters) {
  Json options = Json::array();
  const char* ids[] = {"A", "B", "C"};
  for (std::size_t i = 0; i < 3; ++i) {
    options.push_back({{"id", ids[i]}, {"text", ids[i]}, {"count", counts[i]}, {"voters", Json::array()}});
  }
  return {{"question", "¿Dónde?"}, {"multiple", multiple}, {"hideVoters", false}, {"closesAtMs", nullptr},
          {"closed", false},       {"options", options},   {"myVotes", myVotes},  {"totalVoters", totalVoters}};
}

class RespuestasTest : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }

  // Replaces only the poll entry, so a status set on the message earlier stays. Tests that need a
  // sendable message must plant the poll before spoiling the status.
  void conEncuesta(Json poll) { msg("d", "d2")["poll"] = std::move(poll); }
  // Looks the message up on every call, so a check made after an answer reads the copy stored by
  // then.
  Json& poll() { return msg("d", "d2")["poll"]; }
  std::vector<std::int64_t> cuentas() {
    std::vector<std::int64_t> out;
    for (const Json& option : poll()["options"]) out.push_back(option["count"]);
    return out;
  }
};

// A starting poll, one tap and its result. enviado is the JSON text of the whole selection after
// the tap, while cuentas and totalDespues are the figures due before any answer comes.
struct CasoDeVoto {
  const char* nombre;
  bool multiple;
  Json myVotes;
  Json counts;
  std::int64_t total;
  const char* toque;
  const char* enviado;
  std::vector<std::int64_t> cuentas;
  std::int64_t totalDespues;
};

class VotoTest : public RespuestasTest, public ::testing::WithParamInterface<CasoDeVoto> {};

TEST_P(VotoTest, ShowsTheNewChoiceAndSendsTheWholeSelection) {
  const CasoDeVoto& caso = GetParam();
  conEncuesta(encuesta(caso.multiple, caso.myVotes, caso.counts, caso.total));
  // Holding the call keeps the answer away, so the figures checked next can only come from the
  // controller's own change.
  repo_->retenidos = {"votarEncuesta"};
  // The feed follows its chat's own notifier: the vote, and its answer, reach it there.
  int avisosDelChat = 0;
  auto escucha = controller_->avisoMensajes.addListener([&] {
    if (controller_->avisoMensajes.afectaA("d")) ++avisosDelChat;
  });
  auto voto = watch(controller_->votarEncuesta("d2", caso.toque));
  // Exactly one notice, sent while the call is still open; the answer brings the second.
  EXPECT_EQ(avisosDelChat, 1);
  EXPECT_EQ(cuentas(), caso.cuentas);
  EXPECT_EQ(poll()["totalVoters"], caso.totalDespues);
  auto esperando = repo_->esperando("votarEncuesta");
  ASSERT_EQ(esperando.size(), 1u);
  // The selection is compared as text, so its order counts: A held and C tapped must give A before
  // C.
  EXPECT_EQ(esperando[0]->args[2], caso.enviado);
  // The copy already carries the vote and differs only in its question. Seeing the new question
  // afterwards proves that the answer was stored, not just that the local change stayed.
  Json delServidor = msg("d", "d2");
  delServidor["poll"]["question"] = "confirmada";
  esperando[0]->responder(delServidor);
  EXPECT_TRUE(voto->done && *voto->value);
  EXPECT_EQ(poll()["question"], "confirmada");
  EXPECT_EQ(avisosDelChat, 2);
}

// The total counts voters, not votes. Changing A for B moves the counts from {1, 0, 0} to {0, 1,
// 0} and leaves one voter; adding C to A leaves three. Only a first vote raises it, from 2 to 3,
// and only withdrawing the last choice lowers it, from 1 to 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, VotoTest,
    ::testing::Values(CasoDeVoto{"otra_opcion_en_una_de_una", false, {"A"}, {1, 0, 0}, 1, "B", R"(["B"])", {0, 1, 0}, 1},
                      CasoDeVoto{"retirar_la_unica", false, {"A"}, {1, 0, 0}, 1, "A", "[]", {0, 0, 0}, 0},
                      CasoDeVoto{"segunda_en_multiple", true, {"A"}, {1, 2, 0}, 3, "C", R"(["A","C"])", {1, 2, 1}, 3},
                      CasoDeVoto{"primer_voto", false, Json::array(), {0, 2, 0}, 2, "A", R"(["A"])", {1, 2, 0}, 3}),
    [](const ::testing::TestParamInfo<CasoDeVoto>& info) { return std::string(info.param.nombre); });

TEST_F(RespuestasTest, AClosedOrUnsentPollTakesNoVote) {
  Json vencida = encuesta(false, Json::array(), {0, 0, 0}, 0);
  // closed stays false and the closing time equals the clock's reading, so the time alone must
  // shut the poll, at that very instant and not just after it.
  vencida["closesAtMs"] = clock_.nowMs();
  conEncuesta(vencida);
  EXPECT_FALSE(*terminar(controller_->votarEncuesta("d2", "A"))->value);
  // An open poll goes in first, so the pending status is the only ground left for refusing.
  conEncuesta(encuesta(false, Json::array(), {0, 0, 0}, 0));
  msg("d", "d2")["status"] = "pending";
  EXPECT_FALSE(*terminar(controller_->votarEncuesta("d2", "A"))->value);
  EXPECT_FALSE(*terminar(controller_->votarEncuesta("nada", "A"))->value);
  EXPECT_FALSE(*terminar(controller_->votarEncuesta("d1", "A"))->value);
  EXPECT_TRUE(repo_->llamadas.empty());
  EXPECT_EQ(poll()["myVotes"], Json::array());
}

TEST_F(RespuestasTest, ARefusedVotePutsBackOnlyMyChoiceOnTheNewerCopy) {
  conEncuesta(encuesta(false, {"A"}, {1, 0, 0}, 1));
  repo_->retenidos = {"votarEncuesta"};
  auto voto = watch(controller_->votarEncuesta("d2", "B"));
  // Meanwhile the server's copy arrives with someone else's vote on C.
  Json nueva = msg("d", "d2");
  // The tap on B left {0, 1, 0}, so this copy reads {0, 1, 1} with two voters. The refusal takes B
  // off and gives A back, which makes {1, 0, 1}. Restoring the whole poll as it was before the tap
  // would give {1, 0, 0} and lose the vote on C.
  nueva["poll"]["options"][2]["count"] = 1;
  nueva["poll"]["totalVoters"] = 2;
  msg("d", "d2") = nueva;
  repo_->esperando("votarEncuesta")[0]->fallar(500, "boom");
  EXPECT_FALSE(*voto->value);
  EXPECT_EQ(poll()["myVotes"], Json::array({"A"}));
  EXPECT_EQ(cuentas(), (std::vector<std::int64_t>{1, 0, 1}));
  EXPECT_EQ(lineas_.back(), "[encuesta] no se pudo votar: ApiException(500): boom");
}

TEST_F(RespuestasTest, TheDemoWorkspaceKeepsTheVote) {
  // Sets up again without a server, so the vote has to succeed and stay with no answer to confirm
  // it.
  armar(false);
  conEncuesta(encuesta(false, Json::array(), {0, 0, 0}, 0));
  EXPECT_TRUE(*terminar(controller_->votarEncuesta("d2", "B"))->value);
  EXPECT_EQ(poll()["myVotes"], Json::array({"B"}));
}

class EventoTest : public RespuestasTest {
 protected:
  // The base set-up goes first, because the event is written into the chat it prepares.
  void SetUp() override {
    RespuestasTest::SetUp();
    // The user's answer is held twice, as an entry in going and as mine. Both must move together,
    // and the refusal test checks both. The start is 86,400,000 ms ahead, which is 24 hours.
    msg("d", "d1")["event"] = {{"title", "Asado"},
                               {"startsAt", clock_.nowMs() + 86'400'000},
                               {"attendance",
                                {{"going", Json::array({{{"userId", "yo"}, {"name", "Yo"}, {"atMs", 1}}})},
                                 {"notGoing", Json::array()},
                                 {"maybe", Json::array()},
                                 {"pending", Json::array()},
                                 {"mine", "yes"}}}};
  }
  Json& asistencia() { return msg("d", "d1")["event"]["attendance"]; }
};

TEST_F(EventoTest, TheSameAnswerSendsNothing) {
  // voy matches the stored "yes". An empty result means there is no error text to show, so
  // repeating an answer counts as success.
  EXPECT_EQ(resultado(terminar(controller_->responderEvento("d1", RespuestaDeAsistencia::voy))), std::nullopt);
  EXPECT_TRUE(repo_->llamadas.empty());
}

TEST_F(EventoTest, ClearingTheAnswerSendsNullAndMovesMeToThePending) {
  repo_->retenidos = {"responderEvento"};
  auto respuesta = watch(controller_->responderEvento("d1", std::nullopt));
  EXPECT_EQ(asistencia()["going"].size(), 0u);
  EXPECT_EQ(asistencia()["pending"][0]["userId"], "yo");
  // Clearing travels as an explicit null in the call, not as a missing argument.
  EXPECT_EQ(repo_->esperando("responderEvento")[0]->args[2], "null");
  EXPECT_EQ(avisos_, 0);
  repo_->esperando("responderEvento")[0]->responder(msg("d", "d1"));
  EXPECT_EQ(resultado(respuesta), std::nullopt);
}

// preparar spoils the message for one case and may be empty; texto is the exact refusal expected
// for the event with this id.
struct CasoDeRechazo {
  const char* nombre;
  std::function<void(Json& message)> preparar;
  const char* id;
  const char* texto;
};

class RechazoDeEventoTest : public EventoTest, public ::testing::WithParamInterface<CasoDeRechazo> {};

// noVoy differs from the stored "yes"; a repeated answer would succeed without sending and hide
// the refusal.
TEST_P(RechazoDeEventoTest, AnswersItsTextBeforeAnythingChanges) {
  // Calling an empty std::function throws, and the first case has none.
  if (GetParam().preparar) GetParam().preparar(msg("d", "d1"));
  // Taken after preparar, so the case's own damage does not count as a change.
  const Json antes = msg("d", "d1");
  EXPECT_EQ(resultado(terminar(controller_->responderEvento(GetParam().id, RespuestaDeAsistencia::noVoy))),
            Texto(GetParam().texto));
  EXPECT_EQ(msg("d", "d1"), antes);
  EXPECT_TRUE(repo_->llamadas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RechazoDeEventoTest,
    ::testing::Values(CasoDeRechazo{"sin_mensaje", nullptr, "nada", "No se encontró el evento"},
                      CasoDeRechazo{"sin_asistencia", [](Json& m) { m["event"].erase("attendance"); }, "d1",
                                    "Este evento no acepta respuestas"},
                      CasoDeRechazo{"sin_evento", [](Json& m) { m.erase("event"); }, "d1",
                                    "Este evento no acepta respuestas"},
                      CasoDeRechazo{"cancelado", [](Json& m) { m["event"]["cancelled"] = true; }, "d1",
                                    "El evento se canceló"},
                      CasoDeRechazo{"sin_enviar", [](Json& m) { m["status"] = "failed"; }, "d1",
                                    "El evento todavía no se envió"}),
    [](const ::testing::TestParamInfo<CasoDeRechazo>& info) { return std::string(info.param.nombre); });

// falla throws instead of returning an answer; responder and cambiar are the texts due for the
// same failure in each of the two actions.
struct CasoDeFalla {
  const char* nombre;
  std::function<Json()> falla;
  const char* responder;
  const char* cambiar;
};

class FallaDeEventoTest : public EventoTest, public ::testing::WithParamInterface<CasoDeFalla> {};

TEST_P(FallaDeEventoTest, PutsMyAnswerBackAndExplains) {
  repo_->respuestas["responderEvento"] = GetParam().falla;
  repo_->respuestas["cambiarEvento"] = GetParam().falla;
  EXPECT_EQ(resultado(terminar(controller_->responderEvento("d1", RespuestaDeAsistencia::talVez))),
            Texto(GetParam().responder));
  EXPECT_EQ(asistencia()["mine"], "yes");
  EXPECT_EQ(asistencia()["going"][0]["userId"], "yo");
  // Set only now: answering works on someone else's event, but a change would be turned down
  // before reaching the repository.
  msg("d", "d1")["isMe"] = true;
  EXPECT_EQ(resultado(terminar(controller_->cambiarEvento("d1", true))), Texto(GetParam().cambiar));
  EXPECT_FALSE(json::flag(msg("d", "d1")["event"], "cancelled"));
}

// A 404 is read as a server without that route and gets its own text. Another ApiException shows
// the server's message as it came. Any other exception gives a general text, so "x" never reaches
// the user.
INSTANTIATE_TEST_SUITE_P(
    Casos, FallaDeEventoTest,
    ::testing::Values(CasoDeFalla{"sin_la_ruta", []() -> Json { throw ApiException(404, "Not found"); },
                                  "Este servidor todavía no acepta respuestas a eventos",
                                  "Este servidor todavía no permite cambiar eventos"},
                      CasoDeFalla{"rechazo", []() -> Json { throw ApiException(409, "Cerrado"); }, "Cerrado", "Cerrado"},
                      CasoDeFalla{"otro_error", []() -> Json { throw std::runtime_error("x"); },
                                  "No se pudo guardar tu respuesta", "No se pudo guardar el cambio"}),
    [](const ::testing::TestParamInfo<CasoDeFalla>& info) { return std::string(info.param.nombre); });

TEST_F(EventoTest, OnlyTheCreatorChangesAValidEvent) {
  EXPECT_EQ(resultado(terminar(controller_->cambiarEvento("d1", true))),
            Texto("Solo quien creó el evento puede cambiarlo"));
  msg("d", "d1")["isMe"] = true;
  // Starts from the valid stored event, so that each refusal below has a single cause.
  Evento largo = *Evento::fromMap(msg("d", "d1")["event"]);
  largo.title = std::string(201, 'x');
  EXPECT_EQ(resultado(terminar(controller_->cambiarEvento("d1", false, largo))), Texto("El evento no es válido"));
  // The title is put right before the description is made too long, or the title could still be
  // what gets refused.
  largo.title = "Asado";
  largo.description = std::string(1001, 'x');
  EXPECT_EQ(resultado(terminar(controller_->cambiarEvento("d1", false, largo))), Texto("El evento no es válido"));
  EXPECT_TRUE(repo_->llamadas.empty());
  // Cancelling sends the flag alone, whatever the event given.
  Json cancelado = msg("d", "d1");
  cancelado["event"]["cancelled"] = true;
  repo_->responderSiempre("cambiarEvento", cancelado);
  // largo still has its description of 1001 characters, refused a moment ago. Cancelling passes
  // all the same, and "-" is recorded in the event's place.
  EXPECT_EQ(resultado(terminar(controller_->cambiarEvento("d1", true, largo))), std::nullopt);
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"d", "d1", "true", "-"}));
  EXPECT_TRUE(json::flag(msg("d", "d1")["event"], "cancelled"));
  armar(false);
  // Marked as the user's own again after the new set-up, so that the rule about the creator cannot
  // be what answers.
  msg("d", "d1")["isMe"] = true;
  EXPECT_EQ(resultado(terminar(controller_->cambiarEvento("d1", true))), Texto("Hace falta conexión con el servidor"));
}

}  // namespace
}  // namespace zavilo::testing
