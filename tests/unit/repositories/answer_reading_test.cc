// How the operations read the answers the seeded server would not give:
// empty bodies, missing or mistyped keys, lists for maps, failing statuses;
// which failures become ApiException and which pass as the client's own.
// Also the operations that must make no request at all.

#include "features/workspace/data/answer_reading.h"

#include <ostream>

#include "core/network/api_exception.h"
#include "fake_server/silent_address.h"
#include "support/main_loop_pump.h"
#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

using fake::FakeResponse;

// How a row must fail: as ApiException, as the client's own HttpError, or
// with MalformedAnswer for an answer of the wrong shape.
enum class Failure { none, api, http, malformed };

// One row of the table: the answer put in place of the server's, the operation to call, and what
// must come out of it. The last members have defaults, so a row that names no result expects null
// and no failure.
struct AnswerCase {
  const char* name;
  const char* method;
  const char* path;  // decoded, as a fault matches it
  FakeResponse answer;
  EndpointCall call;
  Json result = nullptr;  // the value read, when it must not fail
  Failure failure = Failure::none;
  std::optional<int> status = std::nullopt;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.name; }

// Short builders that keep the table readable. All three give a complete answer, so the operation
// fails or succeeds by what it reads and not by a broken connection.
FakeResponse body(Json value) { return FakeResponse::ok(std::move(value)); }
FakeResponse empty() { return FakeResponse::ok(nullptr); }
// The message comes back in the body's "error" key, where the test reads it to compare with the
// exception's own.
FakeResponse status(int code, const char* message = "No se puede") { return FakeResponse::error(code, message); }

// The adapters from here on turn each typed result into JSON so that one table can compare them
// all. An absent order becomes null and an empty one becomes [], which keeps the two cases apart.
Task<Json> orden(Task<std::optional<std::vector<std::string>>> task) {
  auto read = co_await task;
  co_return read ? Json(*read) : Json();
}

Task<Json> pagina(Task<PaginaDeTrabajo> task) {
  PaginaDeTrabajo read = co_await task;
  co_return Json{{"entradas", read.entradas}, {"hayMas", read.hayMas}};
}

// Only the number of teams is kept, enough to show that teams listed in a disabled answer are
// dropped.
Task<Json> equipos(Task<EquiposEstado> task) {
  EquiposEstado read = co_await task;
  co_return Json{{"habilitado", read.habilitado}, {"equipos", read.equipos.size()}};
}

// A count is enough here: the rows are about whether the list can be read, not about what each
// access holds.
Task<Json> accesos(Task<std::vector<AccesoDelegado>> task) { co_return Json((co_await task).size()); }

Task<Json> personas(Task<std::vector<AvailabilityPerson>> task) { co_return Json((co_await task).size()); }

Task<Json> acceso(Task<AccesoDelegado> task) { co_return Json((co_await task).id); }

// No board gives null, while a board gives its number of columns, so a board with no columns would
// still be told apart as 0.
Task<Json> tablero(Task<std::optional<MiTablero>> task) {
  auto read = co_await task;
  co_return read ? Json(read->columnas.size()) : Json();
}

std::vector<AnswerCase> cases() {
  // A null, a number and a boolean under one contact: the reading turns them into "", "30" and
  // "true".
  const Json contact = Json::array({{{"id", "u-1"}, {"phone", nullptr}, {"age", 30}, {"ok", true}}});
  // Rows with similar answers may end differently, because each operation sets its own tolerance.
  // A pin answer without pinnedAt reads as null, but the text "ayer" there is malformed. A list of
  // starred messages skips entries that are not maps, while a chat list with a number inside fails
  // as a whole. A 404 means disabled teams, no board or no URL connection, but a 500 on teams
  // passes as HttpError and on the board becomes ApiException.
  return {
      {"pinChatWithAnEmptyBody", "POST", "/api/chats/c-producto/pin", empty(),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.pinChat("c-producto", true)); }},
      {"pinChatWithoutPinnedAt", "POST", "/api/chats/c-producto/pin", body(Json::object()),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.pinChat("c-producto", true)); }},
      {"pinChatWithATextTime", "POST", "/api/chats/c-producto/pin", body({{"pinnedAt", "ayer"}}),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.pinChat("c-producto", true)); }, nullptr,
       Failure::malformed},
      {"destacarMensajeWithAList", "POST", "/api/chats/c-producto/messages/m-producto-6/star", body(Json::array({1})),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.destacarMensaje("c-producto", "m-producto-6")); }},
      {"misDestacadosAsAList", "GET", "/api/me/destacados", body(Json::array({{{"messageId", "m"}}})),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.misDestacados()); }, Json::array()},
      {"misDestacadosSkipsWhatIsNotAMapAndClientKeys", "GET", "/api/me/destacados",
       body({{"destacados",
              Json::array({nullptr,
                           {{"messageId", "m"}, {"chatId", "c"}, {"message", {{"id", "m"}, {"localPath", "/etc/x"}}}},
                           3})}}),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.misDestacados()); },
       Json::array({{{"messageId", "m"}, {"chatId", "c"}, {"message", {{"id", "m"}}}}})},
      {"fijarMensajeWithoutAMap", "POST", "/api/chats/c-producto/pinned-message", body({{"pinnedMessage", "m"}}),
       [](Repositories& r, const Ids&) {
         // A text where the pinned message should be a map is read as no pinned message, without
         // an error.
         return asJson(r.workspace.fijarMensaje("c-producto", "m-producto-6", PlazoDeFijado::horas24));
       }},
      {"fetchChatsAsAMap", "GET", "/api/chats", body({{"chats", Json::array()}}),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchChats()); }, nullptr, Failure::malformed},
      {"fetchChatsWithANumberInside", "GET", "/api/chats", body(Json::array({{{"id", "c"}}, 2})),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchChats()); }, nullptr, Failure::malformed},
      {"refusalBecomesApiException", "PATCH", "/api/chats/c-producto", status(403, "Solo los administradores"),
       [](Repositories& r, const Ids&) {
         // The status and the server's text must both survive the conversion: 403 and "Solo los
         // administradores".
         return asJson(r.workspace.patchChat("c-producto", {{"name", "x"}}));
       },
       nullptr, Failure::api, 403},
      {"openSelfChatLetsTheClientsErrorPass", "POST", "/api/chats/self", status(500),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.openSelfChat()); }, nullptr, Failure::http, 500},
      {"fetchMeWithoutPoliciesAndWithListedCapacidades", "GET", "/api/me",
       body({{"user", {{"id", "u-1"}}}, {"capacidades", Json::array({1})}}),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchMe()); }, Json{{"id", "u-1"}}},
      {"fetchMeWithATextUser", "GET", "/api/me", body({{"user", "u-1"}}),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchMe()); }, nullptr, Failure::malformed},
      {"fetchContactsAsTexts", "GET", "/api/contacts", body(contact),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchContacts()); },
       Json::array({{{"id", "u-1"}, {"phone", ""}, {"age", "30"}, {"ok", "true"}}})},
      {"fetchContactsWithAText", "GET", "/api/contacts", body(Json::array({"u-1"})),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchContacts()); }, nullptr, Failure::malformed},
      {"fetchChatFilterOrderAbsent", "GET", "/api/me/chat-filters/orden", body(Json::object()),
       [](Repositories& r, const Ids&) { return orden(r.workspace.fetchChatFilterOrder()); }},
      {"fetchChatFilterOrderEmpty", "GET", "/api/me/chat-filters/orden", body({{"orden", Json::array()}}),
       [](Repositories& r, const Ids&) { return orden(r.workspace.fetchChatFilterOrder()); }, Json::array()},
      {"fetchChatFilterOrderAsTexts", "GET", "/api/me/chat-filters/orden", body({{"orden", {"todos", 7}}}),
       [](Repositories& r, const Ids&) { return orden(r.workspace.fetchChatFilterOrder()); },
       Json::array({"todos", "7"})},
      {"fetchChatFilterOrderAsAList", "GET", "/api/me/chat-filters/orden", body(Json::array()),
       [](Repositories& r, const Ids&) { return orden(r.workspace.fetchChatFilterOrder()); }, nullptr,
       Failure::malformed},
      {"rotarEnlaceWithANumber", "POST", "/api/links/lk-soporte/rotate", body({{"credential", 5}}),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.rotarEnlace("lk-soporte")); }, nullptr,
       Failure::malformed},
      {"registrarTrabajoWithAnEmptyBody", "POST", "/api/milestones/t-101/trabajo", empty(),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.registrarTrabajo("t-101", {}, "hecho")); },
       Json::object()},
      {"moverTareaAColumnaWithAList", "PUT", "/api/milestones/t-101/columna", body(Json::array()),
       [](Repositories& r, const Ids&) { return asJson(r.workspace.moverTareaAColumna("t-101", "lab-revision")); },
       Json::object()},
      {"cargarHistorialWithoutHayMas", "GET", "/api/milestones/t-101/historial",
       body({{"entradas", Json::array({{{"id", "a"}}, nullptr})}}),
       [](Repositories& r, const Ids&) { return pagina(r.workspace.cargarHistorial("t-101")); },
       Json{{"entradas", Json::array({{{"id", "a"}}})}, {"hayMas", false}}},
      {"cargarHistorialWithHayMasAsText", "GET", "/api/milestones/t-101/historial",
       body({{"entradas", Json::array()}, {"hayMas", "true"}}),
       [](Repositories& r, const Ids&) { return pagina(r.workspace.cargarHistorial("t-101")); },
       Json{{"entradas", Json::array()}, {"hayMas", false}}},

      {"equiposNotFoundMeansDisabled", "GET", "/api/equipos", status(404),
       [](Repositories& r, const Ids&) { return equipos(r.mobile.equipos()); },
       Json{{"habilitado", false}, {"equipos", 0}}},
      {"equiposServerErrorPassesUnconverted", "GET", "/api/equipos", status(500),
       [](Repositories& r, const Ids&) { return equipos(r.mobile.equipos()); }, nullptr, Failure::http, 500},
      {"equiposNotEnabled", "GET", "/api/equipos",
       body({{"habilitado", false}, {"equipos", Json::array({{{"id", "eq-1"}}})}}),
       [](Repositories& r, const Ids&) { return equipos(r.mobile.equipos()); },
       Json{{"habilitado", false}, {"equipos", 0}}},
      {"peopleLetsTheClientsErrorPass", "GET", "/api/availability", status(503),
       [](Repositories& r, const Ids&) { return personas(r.mobile.people()); }, nullptr, Failure::http, 503},
      {"peopleWithAnUnreadablePerson", "GET", "/api/availability", body(Json::array({{{"userId", 3}}})),
       [](Repositories& r, const Ids&) { return personas(r.mobile.people()); }, nullptr, Failure::malformed},
      {"visitarWithANumericChat", "POST", "/api/equipos/eq-producto/visita", body({{"chatId", 42}}),
       [](Repositories& r, const Ids&) { return asJson(r.mobile.visitar("eq-producto")); }, "42"},
      {"visitarWithoutAChat", "POST", "/api/equipos/eq-producto/visita", body(Json::object()),
       [](Repositories& r, const Ids&) { return asJson(r.mobile.visitar("eq-producto")); }, nullptr,
       Failure::malformed},
      {"pedirTareaRefusedBecomesApiException", "POST", "/api/equipos/eq-producto/tareas", status(422),
       [](Repositories& r, const Ids&) { return asJson(r.mobile.pedirTarea("eq-producto", {.title = "x"})); }, nullptr,
       Failure::api, 422},

      {"cargarWithoutABoard", "GET", "/api/me/tablero", status(404),
       [](Repositories& r, const Ids&) { return tablero(r.miTablero.cargar()); }},
      {"cargarServerError", "GET", "/api/me/tablero", status(500),
       [](Repositories& r, const Ids&) { return tablero(r.miTablero.cargar()); }, nullptr, Failure::api, 500},
      {"moverAWithAnEmptyBody", "PUT", "/api/me/tablero/ubicaciones/t-102", empty(),
       [](Repositories& r, const Ids&) { return asJson(r.miTablero.moverA("t-102", "mt-hoy")); }, Json::object()},
      {"moverAClosedTask", "PUT", "/api/me/tablero/ubicaciones/t-102", status(409),
       [](Repositories& r, const Ids&) { return asJson(r.miTablero.moverA("t-102", "mt-hoy")); }, nullptr, Failure::api,
       409},

      {"listarWithoutAccesos", "GET", "/api/me/agentes", body(Json::object()),
       [](Repositories& r, const Ids&) { return accesos(r.agentes.listar()); }, 0},
      {"listarWithAMapOfAccesos", "GET", "/api/me/agentes", body({{"accesos", Json::object()}}),
       [](Repositories& r, const Ids&) { return accesos(r.agentes.listar()); }, nullptr, Failure::malformed},
      {"revocarWithAListedAcceso", "DELETE", "/api/me/agentes/ag-1", body({{"acceso", Json::array()}}),
       [](Repositories& r, const Ids&) { return acceso(r.agentes.revocar("ag-1")); }, nullptr, Failure::malformed},
      {"canjearWithoutALlave", "POST", "/api/agente-delegado/canjear", body(Json::object()),
       [](Repositories& r, const Ids&) { return asJson(r.agentes.canjear("AG-LISTO-1")); }, nullptr,
       Failure::malformed},
      {"conexionPorUrlWithANullEndpoint", "GET", "/.well-known/oauth-authorization-server",
       body({{"authorization_endpoint", nullptr}}),
       [](Repositories& r, const Ids&) { return asJson(r.agentes.conexionPorUrlDisponible()); }, false},
      {"conexionPorUrlNotFound", "GET", "/.well-known/oauth-authorization-server", status(404),
       [](Repositories& r, const Ids&) { return asJson(r.agentes.conexionPorUrlDisponible()); }, false},
  };
}

// Joins the repository fixture, with its server and clock, to the table, so each row runs against
// a fresh fixture.
class AnswerReadingTest : public RepositoryTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AnswerReadingTest, ReadsTheAnswerAsDocumented) {
  const AnswerCase& row = GetParam();
  // The fault must be in place before the call starts, or the seeded server would give its normal
  // answer.
  server_.addFault(row.method, row.path, fake::Fault::answerWith(row.answer));
  // The call may use any of the four repositories, and the other three are obtained from the
  // workspace one.
  Repositories repositories{repository_, repository_.mobile(), repository_.miTablero(), repository_.agentes()};
  // The outcome is kept instead of thrown, so one path can serve both the rows that succeed and
  // those that must fail.
  auto outcome = watch(row.call(repositories, Ids::seeded()));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  // Guards the row itself: if the operation asked for another path, the fault would not have
  // matched and the seeded answer would be judged instead.
  ASSERT_EQ(lastRequest().path, row.path);

  switch (row.failure) {
    case Failure::none:
      // Must stop here on an error, because the next line dereferences a value that would not
      // exist.
      ASSERT_FALSE(outcome->error) << "failed";
      EXPECT_EQ(*outcome->value, row.result);
      break;
    case Failure::api: {
      // The type is checked before the fields, since an error of another class leaves nothing to
      // read.
      auto error = errorAs<ApiException>(outcome->error);
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->statusCode, row.status);
      EXPECT_EQ(error->message, json::text(row.answer.body, "error"));
      break;
    }
    case Failure::http: {
      // Here the client's own error must arrive unconverted, with the status the server gave.
      auto error = errorAs<HttpError>(outcome->error);
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->statusCode, row.status);
      break;
    }
    case Failure::malformed:
      // A wrong shape is told apart from a failing status: the server answered well, but the body
      // could not be read.
      EXPECT_TRUE(errorAs<MalformedAnswer>(outcome->error).has_value());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Respuestas, AnswerReadingTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The query is trimmed first, so " a " counts as one character, which is still too short. The
// result is an empty list and not an error.
TEST_F(RepositoryTest, AShortSearchAsksNothing) {
  // "É" is two bytes but one character: bytes are not what counts.
  for (const char* query : {"", "   ", " a ", "\tÉ\n"}) {
    // The count is taken again for each query, so a request sent by one would not be blamed on the
    // next.
    const std::size_t before = server_.requests().size();
    EXPECT_EQ(await(repository_.searchUsers(query)), std::vector<Json>{}) << query;
    EXPECT_EQ(server_.requests().size(), before) << query;
  }
}

TEST_F(RepositoryTest, AnIdThatCannotBeOneSegmentIsRefusedBeforeAnyRequest) {
  using namespace std::string_literals;
  // The "s" suffix keeps the whole literal. Built from a plain char pointer, the text with \0
  // would end there and become "c-producto", a valid id. The dots would change the path instead of
  // naming a chat, and the last three hold control characters, one of them encoded in two bytes.
  for (const std::string& id : {""s, "."s, ".."s, "c-producto\0/../x"s, "c-producto\n"s, "\x7F"s, "c\u0085d"s}) {
    const std::size_t before = server_.requests().size();
    auto outcome = watch(repository_.hideChat(id));
    ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
    // The refusal is std::invalid_argument, not one of the network errors, because the fault lies
    // in the caller's value.
    EXPECT_TRUE(errorAs<std::invalid_argument>(outcome->error).has_value()) << '"' << id << '"';
    EXPECT_EQ(server_.requests().size(), before) << '"' << id << '"';
  }
}

TEST_F(RepositoryTest, TheUrlConnectionProbeIsFalseWhenTheServerCannotBeReached) {
  fake::SilentAddress silent;
  // Must come before the probe starts, so that its request goes to the address that never answers.
  ApiConfig::useBaseUrlForTesting(silent.baseUrl());
  auto outcome = watch(repository_.agentes().conexionPorUrlDisponible());
  // The connect limit runs from the moment the connection is being made.
  ASSERT_TRUE(pumpUntil([&] { return clock_.pendingTimers() > 0; }));
  // Moves the fixture's clock 15 seconds at once, so the limit expires without a real wait.
  // Advancing it before a timer was pending would leave nothing to expire.
  clock_.advance(Millis{15'000});
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  // Comparing the optional with false also fails when there is no value, so an error from the
  // probe would not pass as "not available".
  EXPECT_EQ(outcome->value, false);
}

}  // namespace
}  // namespace zavilo::testing
