/*
 * Checks how a requested path, or its absence, becomes a start route, an activation route or no
 * route. Each table row goes through analizarRuta, and describir folds the result into one string,
 * so a single comparison covers the three outcomes.
 */
#include "app/rutas.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

struct CasoDeRuta {
  const char* nombre;
  std::optional<std::string> ruta;
  // "inicio", "ninguna" or the activation code.
  std::string esperado;
};

// The final get relies on RutaDeActivacion being what is left once RutaDeInicio is ruled out.
std::string describir(const std::optional<RutaPedida>& ruta) {
  if (!ruta) return "ninguna";
  if (std::holds_alternative<RutaDeInicio>(*ruta)) return "inicio";
  return std::get<RutaDeActivacion>(*ruta).codigo;
}

class AnalizarRuta : public ::testing::TestWithParam<CasoDeRuta> {};

TEST_P(AnalizarRuta, DaLaRutaPedida) {
  // The view points into the string held by the test parameter, which outlives the call.
  const std::optional<std::string_view> nombre =
      GetParam().ruta ? std::optional<std::string_view>(*GetParam().ruta) : std::nullopt;
  EXPECT_EQ(describir(analizarRuta(nombre)), GetParam().esperado);
}

// A query is cut off and percent escapes are decoded, while a missing or extra segment gives no
// route.
INSTANTIATE_TEST_SUITE_P(Nombres, AnalizarRuta,
                         ::testing::Values(CasoDeRuta{"sin_nombre", std::nullopt, "inicio"},
                                           CasoDeRuta{"vacio", "", "inicio"}, CasoDeRuta{"barra", "/", "inicio"},
                                           CasoDeRuta{"activar_codigo", "/activar/BIENVENIDA", "BIENVENIDA"},
                                           CasoDeRuta{"activar_con_consulta", "/activar/K9?x=1", "K9"},
                                           CasoDeRuta{"codigo_codificado", "/activar/A%20B", "A B"},
                                           CasoDeRuta{"activar_solo", "/activar", "ninguna"},
                                           CasoDeRuta{"tres_segmentos", "/activar/K9/mas", "ninguna"},
                                           CasoDeRuta{"otro_primer_segmento", "/chat/K9", "ninguna"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
