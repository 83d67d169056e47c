// Start-up loading and the refresh of the chat list, against a repository
// whose answers the test decides and a real SQLite cache where the case is
// about the cache.

#include <gtest/gtest.h>

#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"
#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

// Keys in extra are merged last, so they add to the three basic ones or replace them: chat("a", 1,
// {{"recargaAt", 2}}) gives id, name, lastMessageAtMs 1 and recargaAt 2.
Json chat(std::string id, std::int64_t lastMessageAtMs, Json extra = Json::object()) {
  Json map = {{"id", std::move(id)}, {"name", "Chat"}, {"lastMessageAtMs", lastMessageAtMs}};
  map.update(extra);
  return map;
}

class CargaTest : public ControllerFixture {
 protected:
  // A cache holding chats "a" (newest) and "b".
  std::shared_ptr<SqliteLocalStore> cacheConDosChats() {
    // Both operations run to their end here, so the file already holds the rows when a controller
    // is built over the same store.
    auto store = std::make_shared<SqliteLocalStore>(dir_ / "zavilo_local.db");
    terminar(store->init());
    terminar(store->upsertChats({chat("a", 200), chat("b", 100)}));
    return store;
  }

  // Reads the store itself rather than the controller's list, so a chat that left the screen but
  // stayed on disk is noticed.
  std::vector<std::string> idsEnCache(LocalStore& store) {
    auto guardados = terminar(store.loadChats());
    std::vector<std::string> ids;
    for (const Json& guardado : guardados->value.value()) ids.push_back(guardado["id"]);
    return ids;
  }

  // GoogleTest builds a new fixture object for each case, so the database file of one case is not
  // the one another case opens.
  TempDir dir_;
};

TEST_F(CargaTest, TheCacheShowsBeforeTheServerAnswers) {
  // Holding fetchChats back stops the load between the cache and the server's list, which is the
  // moment the first group of checks looks at.
  repo_->retenidos = {"fetchChats"};
  auto& c = crear(cacheConDosChats());
  auto carga = watch(c.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return repo_->esperando("fetchChats").size() == 1; }));
  EXPECT_EQ(idsVisibles(), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(c.initialLoading);
  // The two flags part here: initialLoading ends once the cache gives rows to show, while
  // chatsListos waits for the outcome of the request.
  EXPECT_FALSE(c.chatsListos());
  // The newest cached chat becomes the active one, yet chatCerrado stays true: being active does
  // not mean being open.
  EXPECT_EQ(c.activeChatId, "a");
  EXPECT_TRUE(c.chatCerrado);
  EXPECT_GE(avisos_, 1);
  EXPECT_FALSE(sockets_.abierto());

  // The server's list replaces the cached one instead of adding to it: "a" goes, and "b" moves
  // from 100 to 300 and leads "c" at 50.
  repo_->esperando("fetchChats")[0]->responder(Json::array({chat("b", 300), chat("c", 50)}));
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  EXPECT_EQ(idsVisibles(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(c.chatsListos());
  EXPECT_TRUE(Access::hayDatosFrescos(c));
  // The socket was still closed while the request was on hold; it opens after the answer, with the
  // device token that crear passed in.
  EXPECT_TRUE(sockets_.abierto());
  EXPECT_EQ(sockets_.uris[0], ApiConfig::wsUrl("token-de-prueba"));
}

TEST_F(CargaTest, AnUnreachableServerKeepsTheCachedChatsWithoutAnErrorAndStillOpensTheSocket) {
  // The exception carries no status code, which sets this failure apart from the 401 of a rejected
  // session.
  repo_->respuestas["fetchChats"] = []() -> Json { throw ApiException(std::nullopt, "Error de red"); };
  auto& c = crear(cacheConDosChats());
  terminar(c.loadFromBackend());
  EXPECT_EQ(idsVisibles(), (std::vector<std::string>{"a", "b"}));
  // The cached rows are something to show, so the failure stays silent. chatsListos turns true all
  // the same: it tells that the attempt is over, not that it succeeded.
  EXPECT_EQ(c.loadError, std::nullopt);
  EXPECT_FALSE(c.sessionInvalid);
  EXPECT_TRUE(c.chatsListos());
  EXPECT_TRUE(sockets_.abierto());
}

// A cache that cannot be read.
class CacheIlegible : public NoopLocalStore {
 public:
  Task<> init() override {
    throw std::runtime_error("database is locked");
    // Never reached, but it makes init a coroutine, so the exception travels through the Task.
    // Without it the throw would leave the call itself, before there was a Task to await.
    co_return;
  }
};

enum class Cache { conChats, vacia, ilegible };
// idsAlAvisar holds the rows visible at the moment of the notice; an empty list also means that
// loading must still be on then.
struct CasoDeCacheLeida {
  std::string nombre;
  Cache cache;
  std::vector<std::string> idsAlAvisar;
};
// GoogleTest finds this by its name and the argument's type, and prints the case name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const CasoDeCacheLeida& caso, std::ostream* out) { *out << caso.nombre; }

class CacheLeida : public CargaTest, public ::testing::WithParamInterface<CasoDeCacheLeida> {};

// alLeerLaCache tells that the reading is over, whatever came of it: two rows, no rows and an
// exception from init give one notice each.
TEST_P(CacheLeida, TellsOnceWhatItReadBeforeTheServerAnswers) {
  // With the profile request on hold, whatever the callback sees cannot come from the server.
  repo_->retenidos = {"fetchMe"};
  std::shared_ptr<LocalStore> store;
  switch (GetParam().cache) {
    case Cache::conChats: store = cacheConDosChats(); break;
    // Nothing was written to this file, so the store has no chats to give.
    case Cache::vacia: store = std::make_shared<SqliteLocalStore>(dir_ / "zavilo_local.db"); break;
    case Cache::ilegible: store = std::make_shared<CacheIlegible>(); break;
  }
  auto& c = crear(store);
  int avisos = 0;
  std::vector<std::string> idsAlAvisar;
  bool cargandoAlAvisar = false;
  // Registered before the load starts. The callback copies the rows and the flag when it runs,
  // since later steps of the load could change both.
  c.alLeerLaCache([&] {
    ++avisos;
    idsAlAvisar = idsVisibles();
    cargandoAlAvisar = c.initialLoading;
  });
  auto carga = watch(c.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return repo_->esperando("fetchMe").size() == 1; }));
  EXPECT_EQ(avisos, 1) << "before the server answers";
  EXPECT_EQ(idsAlAvisar, GetParam().idsAlAvisar);
  // With rows to show, loading is over; with none it goes on, as the server may still bring some.
  EXPECT_EQ(cargandoAlAvisar, GetParam().idsAlAvisar.empty());

  int tarde = 0;
  // A callback that arrives after the reading does not wait for a further event: it runs inside
  // the call, with no pumping in between.
  c.alLeerLaCache([&] { ++tarde; });
  EXPECT_EQ(tarde, 1) << "asked once read, it runs at once";
  repo_->esperando("fetchMe")[0]->responder(Json::object());
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  EXPECT_EQ(avisos, 1);
}

INSTANTIATE_TEST_SUITE_P(Caches, CacheLeida,
                         ::testing::Values(CasoDeCacheLeida{"con_chats", Cache::conChats, {"a", "b"}},
                                           CasoDeCacheLeida{"vacia", Cache::vacia, {}},
                                           CasoDeCacheLeida{"ilegible", Cache::ilegible, {}}),
                         [](const auto& info) { return info.param.nombre; });

// Disposing while the load is under way must still let its task finish, or the pump would give up
// waiting; what it drops is the callback, although the cache has two chats to tell of.
TEST_F(CargaTest, ADisposedControllerTellsNothingOfTheCache) {
  auto& c = crear(cacheConDosChats());
  int avisos = 0;
  c.alLeerLaCache([&] { ++avisos; });
  auto carga = watch(c.loadFromBackend());
  c.dispose();
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  EXPECT_EQ(avisos, 0);
}

// A 401 differs from an unreachable server: the cache has chats here too, but loadError is set and
// no socket opens. Both loading flags still reach their final state, so the screen does not wait
// for an answer that will not come.
TEST_F(CargaTest, ARejectedSessionOpensNoSocket) {
  repo_->fallarSiempre("fetchMe", 401, "no autorizado");
  repo_->fallarSiempre("fetchChats", 401, "no autorizado");
  auto& c = crear(cacheConDosChats());
  terminar(c.loadFromBackend());
  EXPECT_TRUE(c.sessionInvalid);
  EXPECT_EQ(c.loadError, "La sesión no corresponde a este servidor");
  EXPECT_TRUE(c.chatsListos());
  EXPECT_FALSE(c.initialLoading);
  EXPECT_FALSE(sockets_.abierto());
}

// respuesta is called by the fake repository to produce its answer, so throwing from it is how a
// case makes the request fail.
struct CasoDeFallo {
  const char* nombre;
  std::function<Json()> respuesta;
  std::optional<std::string> loadError;
};

class FallosSinCache : public CargaTest, public ::testing::WithParamInterface<CasoDeFallo> {};

// With no store passed to crear there are no cached rows to fall back on, so the failure has to be
// told. An ApiException shows its own message; another exception gets a general text, and its
// "roto" does not reach the user. Neither keeps the socket shut, as a 401 does.
TEST_P(FallosSinCache, ExplainWhyThereIsNothingToShow) {
  repo_->respuestas["fetchChats"] = GetParam().respuesta;
  auto& c = crear();
  terminar(c.loadFromBackend());
  EXPECT_EQ(c.loadError, GetParam().loadError);
  EXPECT_TRUE(sockets_.abierto());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FallosSinCache,
    ::testing::Values(
        CasoDeFallo{"api", []() -> Json { throw ApiException(500, "El servidor está en mantenimiento"); },
                    "El servidor está en mantenimiento"},
        CasoDeFallo{"otro", []() -> Json { throw std::runtime_error("roto"); }, "No se pudieron cargar los datos"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The cache follows the server's list down as well as up: "b" leaves the disk after the load, and
// "a" after the refresh that answers with "c" alone.
TEST_F(CargaTest, ChatsThatVanishedOnTheServerLeaveTheCacheAndTheirHistoryState) {
  auto store = cacheConDosChats();
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 200)}));
  auto& c = crear(store);
  terminar(c.loadFromBackend());
  // The store runs its operations in the order they were started.
  EXPECT_EQ(idsEnCache(*store), (std::vector<std::string>{"a"}));

  // The mark is set by hand, so that its absence after the refresh can be put down to "a" having
  // vanished and not to a history that was not loaded.
  Access::historiaCargada(c).insert("a");
  repo_->responderSiempre("fetchChats", Json::array({chat("c", 10)}));
  terminar(c.refreshChats());
  EXPECT_FALSE(Access::historiaCargada(c).contains("a"));
  EXPECT_EQ(idsEnCache(*store), (std::vector<std::string>{"c"}));
}

// Messages the controller already holds win over those in the refreshed list: "a" keeps m1
// although the server sends an empty array. "b" holds none and takes s1, and the new "n", which
// comes without the key, gets an empty array. The times 7, 6 and 5 then give the order n, b, a.
TEST_F(CargaTest, LoadedMessagesSurviveARefresh) {
  auto& c = crear();
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1), chat("b", 2)}));
  terminar(c.loadFromBackend());
  (*Access::chat(c, "a"))["messages"] = Json::array({{{"id", "m1"}}});
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 5, {{"messages", Json::array()}}),
                                                     chat("b", 6, {{"messages", {{{"id", "s1"}}}}}),
                                                     chat("n", 7)}));
  terminar(c.refreshChats());
  EXPECT_EQ((*Access::chat(c, "a"))["messages"], Json::array({{{"id", "m1"}}}));
  EXPECT_EQ((*Access::chat(c, "b"))["messages"], Json::array({{{"id", "s1"}}}));
  EXPECT_EQ((*Access::chat(c, "n"))["messages"], Json::array());
  EXPECT_EQ(idsVisibles(), (std::vector<std::string>{"n", "b", "a"}));
}

// A refresh of the chat list with nothing new: what each case had on screen
// stays as it was, in order and preview.
struct CasoDeRefresco {
  const char* nombre;
  Json delServidor;                     // the chat list the server answers, in its order
  std::vector<std::string> ordenAntes;  // on screen before, and after, the refresh
  bool conEnvioFallidoEnA;              // "a"'s newest message failed to send
};

// The cases differ in why a plain copy of the server's list would move a row: its order, equal
// times, or a local message the server does not know of.
class RefrescoSinNovedades : public CargaTest, public ::testing::WithParamInterface<CasoDeRefresco> {};

TEST_P(RefrescoSinNovedades, MovesNoRowAndKeepsEachPreview) {
  const CasoDeRefresco& caso = GetParam();
  auto& c = crear();
  repo_->responderSiempre("fetchChats", caso.delServidor);
  terminar(c.loadFromBackend());
  if (caso.conEnvioFallidoEnA) {
    // What a failed send leaves: the chat moved up with its own preview.
    Json& a = *Access::chat(c, "a");
    // The server still has "a" at 100 with "Viejo". The failed message exists here alone, so a
    // refresh that took the server's values would hide it from the preview.
    a["messages"] = Json::array({{{"id", "local-1"}, {"isMe", true}, {"status", "failed"}, {"text", "¿Llegó?"}}});
    a["lastMessage"] = "¿Llegó?";
    a["lastMessageAtMs"] = 900;
    // The fields were written past the controller, so nothing has sorted the list yet. Without
    // this "a" would still be last, behind "b" at 500 and "c" at 200, instead of first at 900.
    Access::ordenar(c);
  }
  EXPECT_EQ(idsVisibles(), caso.ordenAntes);
  // A copy, not a reference: the refresh may change or replace the chat it is compared with.
  const Json antes = *Access::chat(c, "a");
  // The second round catches a refresh that leaves the rows right but some state behind that makes
  // the next one move them.
  for (int vez = 0; vez < 2; ++vez) {
    terminar(c.refreshChats());
    EXPECT_EQ(idsVisibles(), caso.ordenAntes) << "refresco " << vez;
    const Json& a = *Access::chat(c, "a");
    EXPECT_EQ(json::text(a, "lastMessage"), json::text(antes, "lastMessage"));
    EXPECT_EQ(json::integer(a, "lastMessageAtMs"), json::integer(antes, "lastMessageAtMs"));
  }
}

// With equal times the expected order is a, b, c although the server sends c, a, b; the names are
// equal as well, so the ids are what tells the rows apart.
INSTANTIATE_TEST_SUITE_P(
    Casos, RefrescoSinNovedades,
    ::testing::Values(
        CasoDeRefresco{"servidor_en_otro_orden",
                       Json::array({chat("b", 100), chat("a", 300), chat("c", 200)}),
                       {"a", "c", "b"}, false},
        CasoDeRefresco{"empates_de_momento",
                       Json::array({chat("c", 100), chat("a", 100), chat("b", 100)}),
                       {"a", "b", "c"}, false},
        CasoDeRefresco{"envio_fallido",
                       Json::array({chat("b", 500, {{"lastMessage", "Hola"}}), chat("a", 100, {{"lastMessage", "Viejo"}}),
                                    chat("c", 200)}),
                       {"a", "b", "c"}, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Two refreshes overlap and are answered in reverse. The late answer to the first is dropped, or
// the list would go back to "viejo", but its task still has to finish.
TEST_F(CargaTest, ANewerRefreshWinsOverAnOlderAnswer) {
  auto& c = crear();
  repo_->retenidos = {"fetchChats"};
  auto vieja = watch(c.refreshChats());
  auto nueva = watch(c.refreshChats());
  auto llamadas = repo_->esperando("fetchChats");
  ASSERT_EQ(llamadas.size(), 2u);
  llamadas[1]->responder(Json::array({chat("nuevo", 1)}));
  llamadas[0]->responder(Json::array({chat("viejo", 1)}));
  // No pumping is needed: answering the fake repository resumes the waiting refresh within the
  // same call.
  EXPECT_TRUE(vieja->done && nueva->done);
  EXPECT_EQ(idsVisibles(), (std::vector<std::string>{"nuevo"}));
}

// A request counts as new when recargaAt changes, and is noted as recargaDesde minus one: 5000
// gives 4999. The second asks from 9000.7, which is later, so 4999 stays. The third repeats
// recargaAt 3 and is ignored, although its recargaDesde of 1 would have been the earliest.
TEST_F(CargaTest, AReloadRequestForAChatNotYetLoadedKeepsTheEarliestTime) {
  auto& c = crear();
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 1}})}));
  terminar(c.loadFromBackend());
  // Start-up loaded the history of "a". Taking the mark away makes the reload wait in
  // recargasPendientes instead of being fetched at once.
  Access::historiaCargada(c).erase("a");
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 2}, {"recargaDesde", 5000}})}));
  terminar(c.refreshChats());
  EXPECT_EQ(Access::recargasPendientes(c)["a"], 4999);
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 3}, {"recargaDesde", 9000.7}})}));
  terminar(c.refreshChats());
  EXPECT_EQ(Access::recargasPendientes(c)["a"], 4999);
  // The same request seen again is no new request.
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 3}, {"recargaDesde", 1}})}));
  terminar(c.refreshChats());
  EXPECT_EQ(Access::recargasPendientes(c)["a"], 4999);
}

// The history is already loaded, so the request leads straight to a fetch. Its last argument is
// 4998: 5000 less one for the noted time, and one less again for the call.
TEST_F(CargaTest, AReloadOfALoadedChatFetchesAfterTheRequestedTime) {
  auto& c = crear();
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 1}})}));
  terminar(c.loadFromBackend());
  ASSERT_TRUE(Access::historiaCargada(c).contains("a"));
  // Start-up may have fetched messages already, so the wait below compares with this count instead
  // of with a fixed number.
  int antes = repo_->cuantas("fetchMessages");
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 2}, {"recargaDesde", 5000}})}));
  terminar(c.refreshChats());
  ASSERT_TRUE(pumpUntil([&] { return repo_->cuantas("fetchMessages") > antes; }));
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"a", "50", "-", "4998"}));
}

// The reload arrives while the first fetch has no answer yet. It is noted as pending, and runs
// once that answer is in, so the two fetches do not overlap.
TEST_F(CargaTest, AReloadAskedWhileTheFirstHistoryIsOnItsWayRunsAfterIt) {
  auto& c = crear();
  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 1}})}));
  repo_->retenidos = {"fetchMessages"};
  terminar(c.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return repo_->esperando("fetchMessages").size() == 1; }));
  auto primera = repo_->esperando("fetchMessages")[0];

  repo_->responderSiempre("fetchChats", Json::array({chat("a", 1, {{"recargaAt", 2}, {"recargaDesde", 5000}})}));
  terminar(c.refreshChats());
  ASSERT_TRUE(pumpUntil([&] { return Access::recargasPendientes(c).contains("a"); }));
  // Released before the answer is given, because the answer sets off the second fetch, which would
  // otherwise be held too. The first call is reached through the pointer taken earlier.
  repo_->retenidos.clear();
  primera->responder(Json::array());

  ASSERT_TRUE(pumpUntil([&] { return repo_->cuantas("fetchMessages") == 2; }));
  EXPECT_EQ(repo_->llamadas.back()->args, (std::vector<std::string>{"a", "50", "-", "4998"}));
  // The entry goes once its fetch is made; left behind, it would ask for the same reload again.
  EXPECT_FALSE(Access::recargasPendientes(c).contains("a"));
}

struct CasoDePerfil {
  const char* nombre;
  Json perfil;
  std::function<void(const WorkspaceController&)> comprobar;
};

class Perfiles : public CargaTest, public ::testing::WithParamInterface<CasoDePerfil> {};

TEST_P(Perfiles, ApplyTheirKeysInOrder) {
  repo_->responderSiempre("fetchMe", GetParam().perfil);
  auto& c = crear();
  // Set beforehand so that two outcomes can be told apart: a profile without capabilities turns it
  // off, while one that fails halfway leaves it on.
  c.usaColumnasPorEstado = true;
  terminar(c.loadFromBackend());
  GetParam().comprobar(c);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Perfiles,
    ::testing::Values(
        CasoDePerfil{"usuario_en_lugar_del_nombre",
                     {{"id", "u1"}, {"username", "ana"}, {"avatarChar", ""}},
                     [](const WorkspaceController& c) {
                       // An empty avatarChar counts as none, and the letter is taken from the name
                       // in use: "ana" gives "A".
                       EXPECT_EQ(c.myUserId(), "u1");
                       EXPECT_EQ(c.profileName, "ana");
                       EXPECT_EQ(c.profileAvatarChar, "A");
                       EXPECT_EQ(c.profilePhone, "");
                     }},
        CasoDePerfil{"sin_nombre_queda_el_anterior",
                     {{"id", "u1"}},
                     [](const WorkspaceController& c) { EXPECT_EQ(c.profileName, "Ludrio L."); }},
        CasoDePerfil{"politicas",
                     {{"name", "ñandú"},
                      {"policies",
                       {{"maxUploadBytes", 0}, {"deleteForEveryoneMs", "9"}, {"editMessageMs", 60000.9}}},
                      {"capacidades", {{"columnasPorEstado", 1}, {"registrarTrabajo", 0.5}}}},
                     [](const WorkspaceController& c) {
                       // Unusable limits leave the value in force: 0 bytes, and a time given as
                       // the text "9". A fraction is cut, so 60000.9 becomes 60000 ms. As a
                       // capability 1 is true, but 0.5 is not.
                       EXPECT_EQ(c.maxUploadBytes, 62914560);
                       EXPECT_EQ(c.deleteForEveryoneWindow, std::chrono::hours(48));
                       EXPECT_EQ(c.editMessageWindow, std::chrono::milliseconds(60000));
                       EXPECT_TRUE(c.usaColumnasPorEstado);
                       EXPECT_FALSE(c.puedeRegistrarTrabajo);
                       // The first letter takes two bytes in UTF-8, so it has to be cut and raised
                       // as a character, not as a byte.
                       EXPECT_EQ(c.profileAvatarChar, "Ñ");
                     }},
        CasoDePerfil{"sin_capacidades",
                     {{"name", "Ana"}, {"policies", {{"maxUploadBytes", 1000}}}},
                     [](const WorkspaceController& c) {
                       // The flag was true before the load: a profile that names no capabilities
                       // withdraws them instead of keeping the earlier ones.
                       EXPECT_FALSE(c.usaColumnasPorEstado);
                       EXPECT_EQ(c.maxUploadBytes, 1000);
                     }},
        CasoDePerfil{"nombre_de_otro_tipo",
                     {{"id", "u1"}, {"name", 5}, {"phone", "+54"}, {"capacidades", {{"registrarTrabajo", 1}}}},
                     [](const WorkspaceController& c) {
                       // The keys are applied in order and the number in "name" stops them: the id
                       // before it stays applied, while the phone after it is not.
                       EXPECT_EQ(c.myUserId(), "u1");
                       EXPECT_EQ(c.profilePhone, "");
                       // The phase stopped before the capabilities.
                       EXPECT_TRUE(c.usaColumnasPorEstado);
                     }}),
    [](const auto& info) { return std::string(info.param.nombre); });

// The number 7 becomes "7" and null becomes an empty text, so readers can take each field as a
// string. The entry "x" is no object and is dropped without spoiling the rest.
TEST_F(CargaTest, ContactsBecomeMapsOfTexts) {
  repo_->responderSiempre("fetchContacts", Json::array({{{"id", 7}, {"name", "Ana"}, {"phone", nullptr}}, "x"}));
  auto& c = crear();
  terminar(c.loadFromBackend());
  ASSERT_EQ(c.contacts().size(), 1u);
  EXPECT_EQ(c.contacts()[0], (Json{{"id", "7"}, {"name", "Ana"}, {"phone", ""}}));
}

}  // namespace
}  // namespace zavilo::testing
