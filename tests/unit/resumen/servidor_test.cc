// The overview controller against the fake workspace server over loopback,
// logged in as the seeded main user: the load, its operations, and the
// realtime announcements that feed the workspace's change counter, which
// reloads the overview 180 ms (manual clock) after the last one.

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/web_socket_client.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/sobre_de_tiempo_real.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"

namespace zavilo::testing {
namespace {

using fake::FakeWorkspace;

// Every test starts with a connected socket and one finished load. Requests and frames travel in
// real time through the pumped main loop, while the controller's delays follow `clock_` and pass
// only when a test advances it.
class ServidorTest : public ::testing::Test {
 protected:
  // The original address is saved in the initializer list, before the body replaces it for the
  // whole process; the destructor puts it back.
  ServidorTest() : baseOriginal_(ApiConfig::baseUrl()) {
    // The server must run before its address is handed out, and the address must be set before the
    // socket URL is built from it.
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    setDebugLogSink([](std::string_view) {});
    const std::string token = server_.workspace().issueToken(FakeWorkspace::kMainUserId);
    await(session_.save(token, FakeWorkspace::kMainUserId));
    // The user's socket, counting what the workspace counts as a change.
    socket_ = std::make_unique<WebSocketClient>(ApiConfig::wsUrl(token));
    // Connected before `connect()`, so no early frame is missed. Every type is noted, but only
    // those `cuentaComoCambio` accepts raise the counter the controller listens to.
    socket_->messageStream().connect([this](const std::string& texto) {
      const std::string tipo = json::text(json::parse(texto).value_or(Json()), "type");
      tipos_.push_back(tipo);
      if (cuentaComoCambio(tipo)) cambios_.setValue(cambios_.value() + 1);
    });
    socket_->connect();
    // An EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    EXPECT_TRUE(pumpUntil([&] { return socket_->conectado(); }));

    MobileWorkspaceController::Opciones opciones;
    opciones.repository = std::make_shared<MobileWorkspaceRepository>(api_);
    opciones.miTableroRepository = std::make_shared<MiTableroRepository>(api_);
    opciones.cambios = &cambios_;
    opciones.clock = &clock_;
    c_ = std::make_unique<MobileWorkspaceController>(std::move(opciones));
    await(c_->refresh());
  }
  ~ServidorTest() override {
    // The controller goes while the counter and clock it points to still exist. The socket is then
    // closed by hand because its handler writes to `tipos_`, which is declared later and would
    // otherwise be destroyed before it.
    c_.reset();
    socket_.reset();
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(baseOriginal_);
  }

  // Waits for an announcement of that type after `desde` frames.
  bool anunciado(const std::string& tipo, std::size_t desde) {
    // The search starts at `desde`, so an earlier frame of the same type does not count. `tipos_`
    // only grows, which keeps that start valid.
    return pumpUntil(
        [&] { return std::find(tipos_.begin() + static_cast<long>(desde), tipos_.end(), tipo) != tipos_.end(); });
  }

  std::string baseOriginal_;
  ManualClock clock_;
  // Declared after `clock_`, which it is built with; `api_` likewise follows the session and clock
  // it uses.
  fake::FakeWorkspaceServer server_{clock_};
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  ValueNotifier<std::int64_t> cambios_{0};
  std::unique_ptr<WebSocketClient> socket_;
  std::vector<std::string> tipos_;
  std::unique_ptr<MobileWorkspaceController> c_;
};

TEST_F(ServidorTest, ALoadBringsTheSeededOverview) {
  EXPECT_FALSE(c_->error());
  EXPECT_TRUE(c_->loaded());
  // Fatal on failure, because this task is dereferenced further down.
  ASSERT_TRUE(c_->currentTask("t-102"));
  EXPECT_EQ(c_->me()->userId, "u-ana");
  EXPECT_EQ(c_->people().size(), 6u);
  for (const AvailabilityPerson& persona : c_->people()) {
    if (persona.userId == "u-lucia") EXPECT_EQ(persona.availability.name, "En reunión");
  }
  EXPECT_EQ(c_->options().size(), 4u);
  ASSERT_TRUE(c_->columnas());
  EXPECT_EQ(c_->columnas()->size(), 2u);
  EXPECT_EQ(c_->columnaDe(*c_->currentTask("t-102"))->nombre, "Hoy");
  ASSERT_TRUE(c_->tableroPorEstado());
  EXPECT_EQ(c_->tableroPorEstado()->de(TaskWorkflow::active).size(), 2u);
  // Teams may arrive after the load itself has finished, so they are waited for separately.
  ASSERT_TRUE(pumpUntil([&] { return c_->equiposHabilitados.value(); }));
  EXPECT_EQ(c_->equipos().equipos.size(), 2u);
  // A team's requests and tasks are loaded on demand; `at` would throw for a team that had not
  // been loaded.
  await(c_->cargarPedidas("eq-producto"));
  await(c_->cargarTareasDeEquipo("eq-soporte"));
  ASSERT_EQ(c_->pedidasDeEquipo().at("eq-producto").size(), 1u);
  EXPECT_EQ(c_->pedidasDeEquipo().at("eq-producto")[0].id, "t-201");
  EXPECT_EQ(c_->tareasDeEquipo().at("eq-soporte").size(), 2u);
}

// Each operation reaches the server, and the server announces the change
// the way the workspace then counts it.
struct CasoDeAnuncio {
  const char* nombre;
  // Returns true when the operation reported success, whatever form its own result takes.
  std::function<bool(MobileWorkspaceController&)> hacer;
  std::vector<std::string> anuncios;
};

class Anuncios : public ServidorTest, public ::testing::WithParamInterface<CasoDeAnuncio> {};

TEST_P(Anuncios, FollowEachChange) {
  // Taken before the operation, since its announcement may arrive while the operation is still
  // being awaited.
  const std::size_t desde = tipos_.size();
  EXPECT_TRUE(GetParam().hacer(*c_));
  // Each type is searched for from the same starting point, so the announcements may come in any
  // order.
  for (const std::string& tipo : GetParam().anuncios) EXPECT_TRUE(anunciado(tipo, desde)) << tipo;
}

// The lambdas bring different results to one bool: `crearColumna` succeeds when it returns
// nothing, hence the negation, `pedirTarea` when it holds a value, and `visitar` when it gives the
// expected chat.
INSTANTIATE_TEST_SUITE_P(
    Casos, Anuncios,
    ::testing::Values(
        CasoDeAnuncio{
            "estado_elegido", [](auto& c) { return await(c.selectAvailability("ocupado")); }, {"availability.updated"}},
        CasoDeAnuncio{"estado_creado",
                      [](auto& c) { return await(c.createAvailability("Viajando", "#0055AA")); },
                      {"availability.options.updated"}},
        CasoDeAnuncio{
            "columna_creada", [](auto& c) { return !await(c.crearColumna("Mes", "#123456")); }, {"mi_tablero.updated"}},
        CasoDeAnuncio{"tarea_movida_de_columna",
                      [](auto& c) { return await(c.moverTareaAColumna(*c.currentTask("t-102"), "me-esperando")); },
                      {"mi_tablero.updated"}},
        CasoDeAnuncio{"tarea_movida_de_estado",
                      [](auto& c) { return await(c.moveTask(*c.currentTask("t-102"), TaskWorkflow::pending)); },
                      {"milestone.updated"}},
        CasoDeAnuncio{
            "tarea_pedida",
            [](auto& c) { return await(c.pedirTarea("eq-soporte", {.title = "Revisar accesos"})).has_value(); },
            {"milestone.updated", "pedido.actualizado"}},
        CasoDeAnuncio{
            "visita", [](auto& c) { return await(c.visitar("eq-soporte")) == "c-soporte"; }, {"equipos.updated"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(ServidorTest, AChangeMadeElsewhereReloadsTheOverview180MsAfterItsAnnouncement) {
  // Another device of the user adds a column to the personal board.
  MiTableroRepository otroDispositivo(api_);
  const std::size_t desde = tipos_.size();
  await(otroDispositivo.crear("Mes", "#123456"));
  ASSERT_TRUE(anunciado("mi_tablero.updated", desde));
  // The announcement has arrived, yet the old two columns remain because the delay runs on a clock
  // that has not moved.
  EXPECT_EQ(c_->columnas()->size(), 2u);
  // At 179 ms nothing has started; one more millisecond completes the 180 and begins the load.
  // That load is a real request, so the loop must be pumped before the third column appears.
  clock_.advance(Millis(179));
  EXPECT_FALSE(c_->loading());
  clock_.advance(Millis(1));
  EXPECT_TRUE(c_->loading());
  ASSERT_TRUE(pumpUntil([&] { return !c_->loading(); }));
  EXPECT_EQ(c_->columnas()->size(), 3u);
  EXPECT_EQ(c_->columnas()->back().nombre, "Mes");
}

}  // namespace
}  // namespace zavilo::testing
