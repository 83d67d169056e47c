// The server half every action shares: the demo workspace sends nothing, a
// success applies the answer, a failure undoes and words its text, and
// nothing of an owner that is gone is touched.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/presentation/controllers/acciones/accion_optimista.h"
#include "support/task_outcome.h"

namespace zavilo::testing {
namespace {

using Texto = std::optional<std::string>;

constexpr const char* kBase = "No se pudo cambiar el nombre del grupo";
// kBase followed by the advice to retry; the cases tell the two apart to show which wording was
// chosen.
constexpr const char* kConReintento = "No se pudo cambiar el nombre del grupo. Revisá la conexión y probá de nuevo.";

// One row of the wording table. `error` is a factory, so the exception is built when the case runs
// and not while the table is being set up.
struct CasoDeRedaccion {
  const char* nombre;
  std::function<std::exception_ptr()> error;
  Redaccion redaccion;
  const char* esperado;
};

// An empty status stands for a request that got no answer from the server.
std::exception_ptr api(std::optional<int> status, const char* mensaje) {
  return std::make_exception_ptr(ApiException(status, mensaje));
}

class RedaccionTest : public ::testing::TestWithParam<CasoDeRedaccion> {};

// Pins the order of preference. A non-blank message that came with a status is shown exactly as
// sent, spaces included. Otherwise conReintento gives the base text plus the retry advice, while
// delServidor shows the message of an ApiException without a status, and the bare base text for an
// unrelated exception.
TEST_P(RedaccionTest, WordsTheFailure) {
  const CasoDeRedaccion& caso = GetParam();
  EXPECT_EQ(redactarFallo(caso.error(), kBase, caso.redaccion), caso.esperado);
}

// `nombre` becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, RedaccionTest,
    ::testing::Values(
        CasoDeRedaccion{"mensaje_del_servidor", [] { return api(403, "Solo el dueño"); }, Redaccion::conReintento,
                        "Solo el dueño"},
        CasoDeRedaccion{"mensaje_sin_recortar", [] { return api(409, " Ocupado "); }, Redaccion::conReintento,
                        " Ocupado "},
        CasoDeRedaccion{"mensaje_en_blanco", [] { return api(500, "   "); }, Redaccion::conReintento, kConReintento},
        CasoDeRedaccion{"sin_respuesta_confirmada", [] { return api(std::nullopt, "Error de red"); },
                        Redaccion::conReintento, kConReintento},
        CasoDeRedaccion{"sin_respuesta_propia", [] { return api(std::nullopt, "Error de red"); },
                        Redaccion::delServidor, "Error de red"},
        CasoDeRedaccion{"otro_error_confirmada",
                        [] { return std::make_exception_ptr(std::runtime_error("x")); }, Redaccion::conReintento,
                        kConReintento},
        CasoDeRedaccion{"otro_error_propia", [] { return std::make_exception_ptr(std::runtime_error("x")); },
                        Redaccion::delServidor, kBase}),
    [](const ::testing::TestParamInfo<CasoDeRedaccion>& info) { return std::string(info.param.nombre); });

// A request the test answers, and what the action's hooks saw.
class AccionOptimistaTest : public ::testing::Test {
 protected:
  AccionOptimistaTest() {
    setDebugLogSink([this](std::string_view linea) { lineas_.emplace_back(linea); });
  }
  // The sink captures this fixture, so it has to be removed before lineas_ is destroyed.
  ~AccionOptimistaTest() override { setDebugLogSink(nullptr); }

  // Builds a request whose hooks only count or record, so a test can tell which of them ran. It is
  // answered through respuesta_; a test with two requests in flight replaces `pedir` to give the
  // second its own Completion.
  PedidoDeAccion<int> pedido() {
    PedidoDeAccion<int> p;
    p.pedir = [this] {
      ++pedidos_;
      return respuesta_.task();
    };
    p.alConfirmar = [this](int valor) { confirmado_ = valor; };
    p.deshacer = [this] { ++deshechos_; };
    p.etiqueta = "[prueba] ";
    p.registro = "falló renombrar g1";
    p.textoBase = kBase;
    return p;
  }

  // Declared before the executors because members are built in order and both are constructed from
  // *dueno_. It is held by pointer, and a test ends the owner's life by calling dispose() on it.
  std::unique_ptr<Alive> dueno_ = std::make_unique<Alive>();
  int avisos_ = 0;
  // The flag is what separates the two executors: true sends requests, false is the demo
  // workspace. Both count their notifications in avisos_.
  EjecutorDeAcciones conectado_{*dueno_, true, [this] { ++avisos_; }};
  EjecutorDeAcciones demo_{*dueno_, false, [this] { ++avisos_; }};
  Completion<int> respuesta_;
  int pedidos_ = 0;
  int deshechos_ = 0;
  std::optional<int> confirmado_;
  std::vector<std::string> lineas_;
};

TEST_F(AccionOptimistaTest, TheDemoWorkspaceSendsNothingAndKeepsTheChange) {
  auto confirmada = watch(demo_.confirmar(pedido()));
  auto primero = watch(demo_.primeroElServidor(pedido(), "Sin conexión con el servidor"));
  demo_.sinEsperar(pedido());
  // Both tasks end without any answer or turn of the main loop. The confirming form reports no
  // error, whereas the server-first form answers the text it was given, because its change cannot
  // happen without a server.
  ASSERT_TRUE(confirmada->done && primero->done);
  EXPECT_EQ(*confirmada->value, std::nullopt);
  EXPECT_EQ(*primero->value, Texto("Sin conexión con el servidor"));
  EXPECT_EQ(pedidos_, 0);
  EXPECT_EQ(deshechos_, 0);
  EXPECT_EQ(avisos_, 0);
}

TEST_F(AccionOptimistaTest, ASuccessAppliesTheAnswerAndUndoesNothing) {
  auto resultado = watch(conectado_.confirmar(pedido()));
  // Still waiting here, which shows the result depends on the answer. Once resolved, the task
  // finishes within resolve() itself, so no pumping is needed before the checks.
  EXPECT_FALSE(resultado->done);
  respuesta_.resolve(42);
  ASSERT_TRUE(resultado->done);
  EXPECT_EQ(*resultado->value, std::nullopt);
  EXPECT_EQ(confirmado_, 42);
  EXPECT_EQ(deshechos_, 0);
  EXPECT_EQ(avisos_, 0);
}

TEST_F(AccionOptimistaTest, AFailureLogsUndoesNotifiesAndAnswersItsText) {
  auto resultado = watch(conectado_.confirmar(pedido()));
  // A blank message with a status: the user gets the retry text, not the blank.
  respuesta_.reject(api(500, " "));
  ASSERT_TRUE(resultado->done);
  EXPECT_EQ(*resultado->value, Texto(kConReintento));
  EXPECT_EQ(deshechos_, 1);
  EXPECT_EQ(avisos_, 1);
  EXPECT_FALSE(confirmado_);
  ASSERT_EQ(lineas_.size(), 1u);
  // The line is the label, the record text, a colon and the error. It ends in two spaces, the
  // separator and then the server's message of one space, so the log keeps the raw message that
  // the user's text replaced.
  EXPECT_EQ(lineas_[0], "[prueba] falló renombrar g1: ApiException(500):  ");
}

TEST_F(AccionOptimistaTest, AnUndoWithItsOwnSignalSkipsTheFullNotification) {
  auto p = pedido();
  // Turns off only the general notification; the undo itself still runs, as the counts below show.
  p.avisarAlDeshacer = false;
  // A custom wording takes the place of the default one, so the server's "not found" does not
  // reach the user. The 404 picks the first text, and "otro" would reveal a lost status.
  p.redactar = [](const std::exception_ptr& error) {
    return estadoDelError(error) == 404 ? std::string("Ese mensaje ya no existe") : std::string("otro");
  };
  auto resultado = watch(conectado_.confirmar(std::move(p)));
  respuesta_.reject(api(404, "not found"));
  EXPECT_EQ(*resultado->value, Texto("Ese mensaje ya no existe"));
  EXPECT_EQ(deshechos_, 1);
  EXPECT_EQ(avisos_, 0);
}

// Covers both outcomes with two requests in flight. Each must be started before dispose(), since
// the point is an answer that arrives after the owner has gone.
TEST_F(AccionOptimistaTest, NothingOfAnOwnerThatIsGoneIsTouched) {
  auto fallida = watch(conectado_.confirmar(pedido()));
  Completion<int> otra;
  auto p = pedido();
  p.pedir = [&otra] { return otra.task(); };
  auto confirmada = watch(conectado_.confirmar(std::move(p)));
  dueno_->dispose();
  respuesta_.reject(api(std::nullopt, "Error de red"));
  otra.resolve(7);
  ASSERT_TRUE(fallida->done && confirmada->done);
  // The tasks still finish with their usual results; only the hooks and the notification are
  // skipped.
  EXPECT_EQ(*fallida->value, Texto(kConReintento));
  EXPECT_EQ(*confirmada->value, std::nullopt);
  EXPECT_EQ(deshechos_, 0);
  EXPECT_EQ(avisos_, 0);
  EXPECT_FALSE(confirmado_);
}

// Here the local change waits for the server, so a failure has nothing to undo or announce. With
// delServidor the error's own message is returned, ahead of the base text.
TEST_F(AccionOptimistaTest, ServerFirstChangesNothingOnFailure) {
  auto p = pedido();
  p.redaccion = Redaccion::delServidor;
  p.textoBase = "No se pudo bloquear";
  auto resultado = watch(conectado_.primeroElServidor(std::move(p), "Sin conexión con el servidor"));
  respuesta_.reject(api(std::nullopt, "Error de red"));
  EXPECT_EQ(*resultado->value, Texto("Error de red"));
  EXPECT_EQ(deshechos_, 0);
  EXPECT_EQ(avisos_, 0);
}

TEST_F(AccionOptimistaTest, FireAndForgetOnlyLogsAFailure) {
  // Nothing is returned to watch, so the request count shows it was sent at once, and the log line
  // is the sole trace of the failure.
  conectado_.sinEsperar(pedido());
  EXPECT_EQ(pedidos_, 1);
  respuesta_.reject(std::make_exception_ptr(std::runtime_error("caído")));
  EXPECT_EQ(deshechos_, 0);
  EXPECT_EQ(avisos_, 0);
  ASSERT_EQ(lineas_.size(), 1u);
  EXPECT_EQ(lineas_[0], "[prueba] falló renombrar g1: caído");
}

}  // namespace
}  // namespace zavilo::testing
