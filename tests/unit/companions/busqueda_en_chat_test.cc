// The in-chat search: what matches (case only is ignored) and how the focus
// steps and wraps.

#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/busqueda_en_chat.h"

namespace zavilo::testing {
namespace {

// A null entry becomes a message without text instead of being left out, so each position in the
// input stays the position in the list.
Json mensajes(std::initializer_list<Json> textos) {
  Json lista = Json::array();
  for (const Json& texto : textos) lista.push_back(texto.is_null() ? Json{{"type", "image"}} : Json{{"text", texto}});
  return lista;
}

struct CasoDeBusqueda {
  const char* nombre;
  const char* consulta;
  // Positions in the message list in ascending order, so the last one is the newest and gets the
  // focus.
  std::vector<int> aciertos;
};

class BusquedaTest : public ::testing::TestWithParam<CasoDeBusqueda> {};

TEST_P(BusquedaTest, FindsThePositionsAndFocusesTheNewest) {
  const Json lista = mensajes({"Reunión mañana", "la reunion de ayer", nullptr, 42, "ÁRBOL grande", "  "});
  BusquedaEnChat busqueda;
  busqueda.abrir();
  busqueda.buscar(GetParam().consulta, lista);
  // The query is kept as typed, blanks included; trimming affects only the matching.
  EXPECT_EQ(busqueda.consulta(), GetParam().consulta);
  EXPECT_EQ(busqueda.aciertos(), GetParam().aciertos);
  if (GetParam().aciertos.empty()) {
    EXPECT_EQ(busqueda.foco(), -1);
    EXPECT_FALSE(busqueda.posicionEnfocada());
  } else {
    EXPECT_EQ(busqueda.posicionEnfocada(), GetParam().aciertos.back());
  }
}

// "  REUNION " is trimmed and matched without case, so it finds position 1, but not "Reunión" at
// 0, because accents count. A blank query matches nothing, not even the blank message at 5.
INSTANTIATE_TEST_SUITE_P(
    Casos, BusquedaTest,
    ::testing::Values(CasoDeBusqueda{"mayusculas_y_blancos_alrededor", "  REUNION ", {1}},
                      CasoDeBusqueda{"con_acento_solo_con_acento", "reunión", {0}},
                      CasoDeBusqueda{"mayuscula_acentuada", "árbol", {4}},
                      CasoDeBusqueda{"numeros_como_texto", "42", {3}},
                      CasoDeBusqueda{"solo_blancos", "   ", {}},
                      CasoDeBusqueda{"nada", "zzz", {}}),
    [](const ::testing::TestParamInfo<CasoDeBusqueda>& info) { return std::string(info.param.nombre); });

TEST(Busqueda, StepsWrapAtBothEnds) {
  Json lista = Json::array();
  for (int i = 0; i < 16; ++i) lista.push_back({{"text", i == 3 || i == 8 || i == 15 ? "hola" : "chau"}});
  BusquedaEnChat busqueda;
  busqueda.buscar("hola", lista);
  EXPECT_EQ(busqueda.posicionEnfocada(), 15);
  EXPECT_TRUE(busqueda.mover(+1));
  EXPECT_EQ(busqueda.posicionEnfocada(), 3);
  EXPECT_TRUE(busqueda.mover(-1));
  EXPECT_EQ(busqueda.posicionEnfocada(), 15);
  // The hits are 3, 8 and 15, with the focus on index 2. Moving by -4 gives -2, which wraps modulo
  // 3 to index 1, position 8. The % operator keeps the minus sign, so a negative result has to be
  // brought back into range.
  EXPECT_TRUE(busqueda.mover(-4));
  EXPECT_EQ(busqueda.posicionEnfocada(), 8);
  // Without hits there is nothing to step through, so mover answers false.
  busqueda.buscar("nada", lista);
  EXPECT_FALSE(busqueda.mover(1));
  busqueda.cerrar();
  EXPECT_FALSE(busqueda.abierta());
  EXPECT_TRUE(busqueda.consulta().empty());
}

}  // namespace
}  // namespace zavilo::testing
