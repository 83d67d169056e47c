/*
 * Checks what the user sees while a message is being sent and after sending fails. One table maps
 * upload progress to the circle shown, the other maps an optional failure record to its texts and
 * a final flag. Both functions are called with plain values, so no upload takes place.
 */
#include "features/workspace/presentation/feed/estado_de_envio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zavilo::feed {
namespace {

struct CasoDeCirculo {
  const char* nombre;
  double progreso;
  CirculoDeSubidaVisto esperado;
};

class Circulo : public ::testing::TestWithParam<CasoDeCirculo> {};

TEST_P(Circulo, GiraEnLosExtremos) { EXPECT_EQ(circuloDeSubida(GetParam().progreso), GetParam().esperado); }

// Only progress strictly between 0 and 1 gives a percentage; the ends, values outside them and NaN
// give the default circle. The label is rounded, 0.336 to 34 %, while the stored progress keeps
// its exact value.
INSTANTIATE_TEST_SUITE_P(Envio, Circulo,
                         ::testing::Values(CasoDeCirculo{"cero", 0, {}}, CasoDeCirculo{"uno", 1, {}},
                                           CasoDeCirculo{"masDeUno", 1.5, {}},
                                           CasoDeCirculo{"negativo", -0.2, {}},
                                           CasoDeCirculo{"noEsNumero", std::nan(""), {}},
                                           CasoDeCirculo{"mitad", 0.5, {false, 0.5, "50 % subido"}},
                                           CasoDeCirculo{"redondea", 0.336, {false, 0.336, "34 % subido"}}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeDetalle {
  const char* nombre;
  std::optional<FalloDeEnvio> fallo;
  DetalleDeFallo esperado;
};

class Detalle : public ::testing::TestWithParam<CasoDeDetalle> {};

TEST_P(Detalle, DelFallo) { EXPECT_EQ(detalleDeFallo(GetParam().fallo), GetParam().esperado); }

// A record with an empty text gives the same result as no record at all. Cancelling changes the
// title but leaves the flag true; of these cases only the file that is too large sets it to false
// and carries the extra limit text.
INSTANTIATE_TEST_SUITE_P(
    Envio, Detalle,
    ::testing::Values(
        CasoDeDetalle{"sinRegistro", std::nullopt, {"No se pudo enviar", "No se pudo enviar", std::nullopt, true}},
        CasoDeDetalle{"sinTexto",
                      FalloDeEnvio{CodigoDeFallo::sinConexion, "", std::nullopt},
                      {"No se pudo enviar", "No se pudo enviar", std::nullopt, true}},
        CasoDeDetalle{"cancelado",
                      FalloDeEnvio{CodigoDeFallo::cancelado, "Cancelaste el envío", std::nullopt},
                      {"Envío cancelado", "Cancelaste el envío", std::nullopt, true}},
        CasoDeDetalle{"muyGrande",
                      FalloDeEnvio{CodigoDeFallo::muyGrande, "El archivo es muy grande", "Máximo 100 MB"},
                      {"No se pudo enviar", "El archivo es muy grande", "Máximo 100 MB", false}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::feed
