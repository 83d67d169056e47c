/*
 * Checks the arithmetic of a long list: where each row lies, which rows a range touches, and how
 * the scroll offset is corrected when rows come or go. Rows are known by key and start at an
 * estimated height until medir gives the real one. An anchor has to be taken before the keys
 * change and turned back into an offset afterwards.
 */
#include "core/utils/disposicion_de_lista.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

// The upper bound is left out: claves(10, 12) gives k10 and k11.
std::vector<std::string> claves(int desde, int hasta) {
  std::vector<std::string> lista;
  for (int i = desde; i < hasta; ++i) lista.push_back("k" + std::to_string(i));
  return lista;
}

std::vector<std::string> unir(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(DisposicionDeLista, SoloLasFilasDelRango) {
  DisposicionDeLista lista(60);
  lista.ponerClaves(claves(0, 10000));
  EXPECT_DOUBLE_EQ(lista.total(), 600000);
  // At 60 each, row 2 covers 120 to 180 and row 4 covers 240 to 300, so the range from 130 to 250
  // touches rows 2, 3 and 4.
  EXPECT_EQ(lista.enRango(130, 250), (std::vector<std::size_t>{2, 3, 4}));
  EXPECT_EQ(lista.enRango(-100, 1), (std::vector<std::size_t>{0}));
  EXPECT_TRUE(lista.enRango(600000, 600100).empty());
}

// Row 0 lies at 240 to 300 of a total of 300. The range from 200 also cuts row 1, at 180 to 240,
// and the indices still come in ascending order.
TEST(DisposicionDeLista, InvertidaPoneLaFilaCeroAbajo) {
  DisposicionDeLista lista(60, true);
  lista.ponerClaves(claves(0, 5));
  EXPECT_DOUBLE_EQ(lista.arriba(0), 240);
  EXPECT_DOUBLE_EQ(lista.arriba(4), 0);
  EXPECT_EQ(lista.enRango(200, 300), (std::vector<std::size_t>{0, 1}));
}

TEST(DisposicionDeLista, LasMedidasSeQuedanConSuClave) {
  DisposicionDeLista lista(60);
  lista.ponerClaves(claves(0, 3));
  // The result tells whether the layout moved, so repeating a height gives false.
  EXPECT_TRUE(lista.medir("k1", 100));
  EXPECT_FALSE(lista.medir("k1", 100));
  EXPECT_FALSE(lista.medir("k2", 60)) << "as estimated: nothing moves";
  // Two rows in front push k1 from index 1 to 3, and its height of 100 must go with it. The top of
  // row 4 is then 120 for the new rows, 60 for k0 and 100 for k1.
  lista.ponerClaves(unir(claves(10, 12), claves(0, 3)));
  EXPECT_DOUBLE_EQ(lista.alto(3), 100);
  EXPECT_DOUBLE_EQ(lista.arriba(4), 120 + 60 + 100);
  lista.olvidarMedidas();
  EXPECT_DOUBLE_EQ(lista.alto(3), 60);
}

struct CasoDeAncla {
  const char* nombre;
  bool invertida;
  std::vector<std::string> antes, despues;
  double desplazamiento;
};

class Ancla : public ::testing::TestWithParam<CasoDeAncla> {};

// The row under the eye keeps its place on screen through the change.
TEST_P(Ancla, LaFilaBajoLaVistaNoSeMueve) {
  const CasoDeAncla& c = GetParam();
  constexpr double kVista = 400;
  DisposicionDeLista lista(60, c.invertida);
  lista.ponerClaves(c.antes);
  // One height differs from the estimate, so that counting rows times 60 would give a wrong place.
  lista.medir(c.antes[3], 130);
  const auto ancla = lista.ancla(c.desplazamiento, kVista);
  ASSERT_TRUE(ancla.has_value());
  const double enPantalla = lista.arriba(*lista.indiceDe(ancla->clave)) - c.desplazamiento;
  lista.ponerClaves(c.despues);
  // The new row is measured only after the anchor was taken. The three additions take 200 + 60 +
  // 60 = 320, so with antepone the offset has to go from 500 to 820, while with agrega it stays at
  // 500. Inverted, it is the older rows that shift the content, from 900 to 1220.
  lista.medir("n0", 200);
  const auto nuevo = lista.desplazamientoPara(*ancla, kVista);
  ASSERT_TRUE(nuevo.has_value());
  EXPECT_DOUBLE_EQ(lista.arriba(*lista.indiceDe(ancla->clave)) - *nuevo, enPantalla);
}

std::vector<std::string> nuevas() { return {"n0", "n1", "n2"}; }

INSTANTIATE_TEST_SUITE_P(
    Tabla, Ancla,
    ::testing::Values(CasoDeAncla{"antepone", false, claves(0, 40), unir(nuevas(), claves(0, 40)), 500},
                      CasoDeAncla{"agrega", false, claves(0, 40), unir(claves(0, 40), nuevas()), 500},
                      CasoDeAncla{"invertida_antepone_mas_nuevas", true, claves(0, 40), unir(nuevas(), claves(0, 40)), 900},
                      CasoDeAncla{"invertida_agrega_mas_viejas", true, claves(0, 40), unir(claves(0, 40), nuevas()), 900}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(DisposicionDeLista, UnaAnclaQueSeFueNoDaDesplazamiento) {
  DisposicionDeLista lista(60);
  lista.ponerClaves(claves(0, 10));
  const auto ancla = lista.ancla(130, 300);
  ASSERT_TRUE(ancla.has_value());
  EXPECT_EQ(ancla->clave, "k2");
  // The top of k2 is at 120 and the offset is 130, so the row starts 10 above the edge of the
  // view.
  EXPECT_DOUBLE_EQ(ancla->distancia, -10);
  // With k2 gone there is nothing to hold on to, and the caller must cope with an empty result.
  lista.ponerClaves(claves(5, 10));
  EXPECT_EQ(lista.desplazamientoPara(*ancla, 300), std::nullopt);
}

}  // namespace
}  // namespace zavilo
