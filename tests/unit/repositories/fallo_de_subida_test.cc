// What an upload's failure means for the message, rule by rule.

#include "features/workspace/data/fallo_de_subida.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "core/network/api_exception.h"

namespace zavilo {
namespace {

// The server's limit in one row, 20,000,000, differs from this one, so the expected value shows
// which limit was used. Both are below kFileSize.
constexpr std::int64_t kPolicyLimit = 50'000'000;
constexpr std::int64_t kFileSize = 80'000'000;

// Detail expected with sinAvance, the result for the send, receive and connection timeouts that
// come after some progress.
const char* const kStalled =
    "La conexión está muy lenta o se colgó: pasó un rato largo sin que subiera nada. Probá de nuevo con mejor señal.";
// Detail expected with seCorto, the result for a connection error or an unknown failure after some
// progress.
const char* const kCut = "La conexión se cayó mientras subía. Al reintentar empieza de nuevo desde el principio.";

// One failure with its circumstances and the complete result expected. An empty progreso means
// that the progress is not known, which differs from 0.0 as input although both rows expect
// sinConexion.
struct FalloCase {
  const char* name;
  std::exception_ptr error;
  bool porUsuario;
  std::optional<double> progreso;
  FalloDeEnvio expected;
};

// Found by argument-dependent lookup, so GoogleTest prints the name instead of the bytes of a
// struct it cannot print.
void PrintTo(const FalloCase& row, std::ostream* out) { *out << row.name; }

// Builds an error with no status, as when no answer arrived; the kind and the progress then decide
// the result.
std::exception_ptr sinRespuesta(HttpErrorKind kind) {
  return std::make_exception_ptr(ApiException(std::nullopt, "Error de red", kind));
}

// Builds an error for an answer that did arrive. The body matters for 413, where maxBytes may give
// the limit.
std::exception_ptr conEstado(int status, std::optional<Json> body = std::nullopt) {
  return std::make_exception_ptr(
      ApiException(status, "Archivo no aceptado", HttpErrorKind::badResponse, std::move(body)));
}

// Leaving detalle out means the result must carry none, because the comparison covers the whole
// value.
FalloDeEnvio fallo(CodigoDeFallo codigo, std::string texto, std::optional<std::string> detalle = std::nullopt) {
  return {codigo, std::move(texto), std::move(detalle)};
}

class FalloDeSubidaTest : public ::testing::TestWithParam<FalloCase> {};

// Order matters where several rules could match: a cancellation by the user is expected to win
// even over a 500, so that row sets porUsuario together with a server error.
TEST_P(FalloDeSubidaTest, FollowsTheFirstRuleThatApplies) {
  const FalloCase& row = GetParam();
  EXPECT_EQ(falloDeSubida(row.error, row.porUsuario, kPolicyLimit, kFileSize, row.progreso), row.expected);
}

// Percentages round down, so 0.999 gives 99, and values above one clamp, so 1.7 gives 100. The
// 0.29 row needs care: in doubles 0.29 * 100 is just under 29, and plain truncation would give 28.
// NaN, 0.0 and no value all count as nothing sent and expect sinConexion, even for a timeout. For
// 413, a numeric maxBytes of 20,000,000.7 is cut to 20,000,000, while the text 20MB is not a
// number and falls back to kPolicyLimit. A 404 has no rule of its own and lands in rechazado with
// its status in the detail.
INSTANTIATE_TEST_SUITE_P(
    Reglas, FalloDeSubidaTest,
    ::testing::Values(
        FalloCase{"theUserCancelledWhateverCame", conEstado(500), true, 0.5,
                  fallo(CodigoDeFallo::cancelado, "Envío cancelado")},
        FalloCase{"notAnApiError", std::make_exception_ptr(std::runtime_error("disco lleno")), false, 0.5,
                  fallo(CodigoDeFallo::desconocido, "No se pudo enviar", "disco lleno")},
        FalloCase{"cancelledWithoutAnswer", sinRespuesta(HttpErrorKind::cancel), false, 0.5,
                  fallo(CodigoDeFallo::cancelado, "Envío cancelado")},
        FalloCase{"stalledAt37", sinRespuesta(HttpErrorKind::sendTimeout), false, 0.37,
                  fallo(CodigoDeFallo::sinAvance, "La subida dejó de avanzar (37 %)", kStalled)},
        FalloCase{"stalledAt29NotAt28", sinRespuesta(HttpErrorKind::receiveTimeout), false, 0.29,
                  fallo(CodigoDeFallo::sinAvance, "La subida dejó de avanzar (29 %)", kStalled)},
        FalloCase{"connectTimeoutAfterSomeBytes", sinRespuesta(HttpErrorKind::connectionTimeout), false, 0.01,
                  fallo(CodigoDeFallo::sinAvance, "La subida dejó de avanzar (1 %)", kStalled)},
        FalloCase{"cutAt99RoundedDown", sinRespuesta(HttpErrorKind::connectionError), false, 0.999,
                  fallo(CodigoDeFallo::seCorto, "Se cortó la subida al 99 %", kCut)},
        FalloCase{"cutAboveOneClamps", sinRespuesta(HttpErrorKind::unknown), false, 1.7,
                  fallo(CodigoDeFallo::seCorto, "Se cortó la subida al 100 %", kCut)},
        FalloCase{"connectionErrorBeforeAnyByte", sinRespuesta(HttpErrorKind::connectionError), false, 0.0,
                  fallo(CodigoDeFallo::sinConexion, "Sin conexión. Revisá tu internet y reintentá")},
        FalloCase{"noProgressKnown", sinRespuesta(HttpErrorKind::badCertificate), false, std::nullopt,
                  fallo(CodigoDeFallo::sinConexion, "Sin conexión. Revisá tu internet y reintentá")},
        FalloCase{"progressNotANumber", sinRespuesta(HttpErrorKind::sendTimeout), false, std::nan(""),
                  fallo(CodigoDeFallo::sinConexion, "Sin conexión. Revisá tu internet y reintentá")},
        FalloCase{"tooLargeWithTheServersLimit", conEstado(413, Json{{"maxBytes", 20'000'000.7}}), false, 1.0,
                  FalloDeEnvio::muyGrande(20'000'000, kFileSize)},
        FalloCase{"tooLargeWithThePoliciesLimit", conEstado(413, Json{{"maxBytes", "20MB"}}), false, 1.0,
                  FalloDeEnvio::muyGrande(kPolicyLimit, kFileSize)},
        FalloCase{"sessionExpired", conEstado(401), false, 1.0,
                  fallo(CodigoDeFallo::sesionVencida, "Tu sesión venció. Volvé a entrar para enviarlo")},
        FalloCase{"forbidden", conEstado(403), false, 1.0,
                  fallo(CodigoDeFallo::sinPermiso, "No tenés permiso para enviar esto", "Archivo no aceptado")},
        FalloCase{"notFoundIsARefusal", conEstado(404), false, 1.0,
                  fallo(CodigoDeFallo::rechazado, "El servidor rechazó el archivo", "Error 404: Archivo no aceptado")},
        FalloCase{"serverError", conEstado(503), false, 1.0,
                  fallo(CodigoDeFallo::servidor, "El servidor tuvo un problema. Probá de nuevo en un rato",
                        "El servidor respondió con un error 503. No es un problema de tu archivo ni de tu "
                        "conexión.")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavilo
