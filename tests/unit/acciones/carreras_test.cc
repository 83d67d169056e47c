// A refused action and a realtime event about the same thing that arrived
// while the action waited: the refusal puts back only the action's own
// change, and the event's stays.

#include <functional>

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// The fixture's helpers, open to the table's steps.
class ConSocket : public AccionesFixture {
 public:
  using AccionesFixture::clock_;
  using AccionesFixture::controller_;
  using AccionesFixture::msg;
};

// The three steps run in this order around one held request. The event is built after the action
// has started, so it can copy the message with the action's change already in it.
struct Carrera {
  const char* nombre;
  const char* metodo;
  // Prepares the message, starts the action.
  std::function<void(ConSocket&, WorkspaceController&)> empezar;
  // The event that arrives meanwhile.
  std::function<Json(ConSocket&)> evento;
  // What must hold after the refusal.
  std::function<void(ConSocket&)> comprobar;
};

class CarrerasTest : public ConSocket, public ::testing::WithParamInterface<Carrera> {
 protected:
  void SetUp() override {
    armar();
    Access::abrirSocket(*controller_);
    sockets_.aceptar();
    // Reset last, so notices from opening the socket are not counted.
    avisos_ = 0;
  }
  // The frame goes in as text through the latest connection, so it takes the same route as one
  // from the server, parsing included.
  void recibir(const Json& frame) { sockets_.conector.last().events.text(json::dump(frame)); }
};

TEST_P(CarrerasTest, TheRefusalLeavesTheEventsChange) {
  // Holding the method keeps its request unanswered, which opens the gap in which the event
  // arrives.
  repo_->retenidos = {GetParam().metodo};
  GetParam().empezar(*this, *controller_);
  ASSERT_EQ(repo_->esperando(GetParam().metodo).size(), 1u);
  recibir(GetParam().evento(*this));
  // Looked up again after the event: the request must still be waiting, and must not have been
  // sent twice.
  auto esperando = repo_->esperando(GetParam().metodo);
  ASSERT_EQ(esperando.size(), 1u);
  // Nothing is pumped after this, so the checks expect the undo to be complete when fallar
  // returns.
  esperando[0]->fallar(500, "boom");
  GetParam().comprobar(*this);
}

Json actualizado(Json message) {
  return {{"type", "message.updated"}, {"chatId", "g"}, {"payload", std::move(message)}};
}

// The counts, my votes and the total are taken as given and not checked against each other, so
// each case must pass numbers that agree.
Json encuestaConVotos(std::int64_t a, std::int64_t b, Json mine, std::int64_t total) {
  return {{"question", "¿Cuándo?"},
          {"multiple", false},
          {"hideVoters", false},
          {"closesAtMs", nullptr},
          {"closed", false},
          {"options", Json::array({{{"id", "A"}, {"text", "a"}, {"count", a}, {"voters", Json::array()}},
                                   {{"id", "B"}, {"text", "b"}, {"count", b}, {"voters", Json::array()}}})},
          {"myVotes", mine},
          {"totalVoters", total}};
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CarrerasTest,
    ::testing::Values(
        Carrera{"un_voto_y_otros_votos",
                "votarEncuesta",
                [](ConSocket& f, WorkspaceController& c) {
                  f.controller_->activeChatId = "g";
                  // One vote in all, mine, for A. Voting B in this single-choice poll moves it at
                  // once, to A 0 and B 1.
                  f.msg("g", "g3")["poll"] = encuestaConVotos(1, 0, Json::array({"A"}), 1);
                  spawn(c.votarEncuesta("g3", "B"), "[test] ");
                },
                [](ConSocket& f) {
                  Json copia = f.msg("g", "g3");
                  // The event already counts my vote under B: A 1 and B 3, of which two are other
                  // people's.
                  copia["poll"] = encuestaConVotos(1, 3, Json::array({"B"}), 4);
                  return actualizado(copia);
                },
                [](ConSocket& f) {
                  const Json& poll = f.msg("g", "g3")["poll"];
                  EXPECT_EQ(poll["myVotes"], Json::array({"A"}));
                  // Taking back the vote means moving it on the event's counts: B goes from 3 to 2
                  // and A from 1 to 2. Restoring the poll saved before the vote would give 1 and 0
                  // and lose the others' votes.
                  EXPECT_EQ(poll["options"][0]["count"], 2);
                  EXPECT_EQ(poll["options"][1]["count"], 2);
                }},
        Carrera{"un_fijado_y_otro_fijado",
                "fijarMensaje",
                [](ConSocket& f, WorkspaceController& c) {
                  spawn(c.fijarMensaje("g", f.msg("g", "g1"), PlazoDeFijado::horas24), "[test] ");
                },
                [](ConSocket& f) {
                  // The expiry lies a minute ahead of the test clock, so the event's pin is still
                  // in force when it is read.
                  return Json{{"type", "chat.pinned_message"},
                              {"chatId", "g"},
                              {"payload",
                               {{"pinnedMessage",
                                 {{"messageId", "g2"}, {"text", "x"}, {"expiresAt", f.clock_.nowMs() + 60'000}}}}}};
                },
                [](ConSocket& f) { EXPECT_EQ(f.controller_->mensajeFijadoDe("g")->messageId, "g2"); }},
        Carrera{"un_destacado_y_su_quitada_remota",
                "destacarMensaje",
                [](ConSocket& f, WorkspaceController& c) {
                  spawn(c.alternarDestacado("g", f.msg("g", "g2")), "[test] ");
                },
                [](ConSocket&) {
                  return Json{{"type", "message.starred"},
                              {"payload", {{"chatId", "g"}, {"messageId", "g2"}, {"starred", false}, {"starredAt", 1}}}};
                },
                [](ConSocket& f) {
                  // Both the message's own mark and the list of starred messages are checked,
                  // since the refusal must not bring the star back in either.
                  EXPECT_FALSE(WorkspaceController::esDestacado(f.msg("g", "g2")));
                  EXPECT_TRUE(f.controller_->destacados().empty());
                }}),
    [](const ::testing::TestParamInfo<Carrera>& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
