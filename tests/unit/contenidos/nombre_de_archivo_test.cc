/*
 * Exercises how a long file name is shortened in the middle so that its start and extension stay
 * readable. ajustarNombre asks an Entra predicate whether a candidate text fits; here hasta stands
 * in for font measuring, so every expected text can be counted by hand.
 */
#include "features/workspace/presentation/contenidos/nombre_de_archivo.h"

#include <gtest/gtest.h>

#include "core/utils/utf16.h"

namespace zavilo::contenidos {
namespace {

// One unit of width per UTF-16 unit.
Entra hasta(std::size_t ancho) {
  // Captured by value, since the predicate outlives this call. Counting UTF-16 units makes the
  // ellipsis one wide, though it takes three bytes in UTF-8.
  return [ancho](const std::string& t) { return utf16::aUtf16(t).size() <= ancho; };
}

struct CasoDeExtension {
  const char* nombre;
  const char* extension;
};

TEST(ExtensionParaRecorte, SoloExtensionesCortasYSinEspacios) {
  // The last dot decides, and a leading or final dot gives no extension. Four letters pass, while
  // eight letters or a space do not.
  const CasoDeExtension casos[] = {{"informe.pdf", ".pdf"},   {"sin_punto", ""},          {".bashrc", ""},
                                   {"final.", ""},            {"a.carpetas", ""},         {"a.mi doc", ""},
                                   {"a.b.tar", ".tar"},       {"foto.jpeg", ".jpeg"}};
  for (const auto& c : casos) EXPECT_EQ(extensionParaRecorte(c.nombre), c.extension) << c.nombre;
}

struct CasoDeAjuste {
  const char* nombre;
  std::size_t ancho;
  const char* mostrado;
};

class Ajuste : public ::testing::TestWithParam<CasoDeAjuste> {};

TEST_P(Ajuste, RecortaEnElMedioConservandoElFinal) {
  EXPECT_EQ(ajustarNombre(GetParam().nombre, hasta(GetParam().ancho)), GetParam().mostrado);
}

// At width 20 the split is 9 + 1 + 10. As room shrinks the start holds at four characters while
// the tail before ".xlsx" goes from 5 to 4 to 2, and only at 8 does the start drop to two. Width
// 12 appears twice, so the index keeps the test names unique.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Ajuste,
    ::testing::Values(CasoDeAjuste{"corto.pdf", 40, "corto.pdf"},
                      CasoDeAjuste{"presupuesto_anual_2026_final.xlsx", 20, "presupues\u2026final.xlsx"},
                      CasoDeAjuste{"presupuesto_anual_2026_final.xlsx", 14, "pres\u2026inal.xlsx"},
                      CasoDeAjuste{"presupuesto_anual_2026_final.xlsx", 12, "pres\u2026al.xlsx"},
                      CasoDeAjuste{"presupuesto_anual_2026_final.xlsx", 8, "pr\u2026.xlsx"},
                      CasoDeAjuste{"un nombre largo.mi extension", 12, "un nom\u2026nsion"}),
    [](const auto& info) { return "Ancho" + std::to_string(info.param.ancho) + "_" + std::to_string(info.index); });

TEST(RecortarNombre, SinCorteCuandoElInicioAlcanzaLaCola) {
  EXPECT_EQ(recortarNombre("abcdef.txt", 3, 5), "abcdef.txt");
  // The tail of 5 is counted before the extension, and a negative start counts as zero.
  EXPECT_EQ(recortarNombre("abcdefghij.txt", 2, 5), "ab\u2026fghij.txt");
  EXPECT_EQ(recortarNombre("abcdefghij.txt", -1, 5), "\u2026fghij.txt");
}

TEST(AjustarNombre, SinAnchoFinitoSeMuestraEntero) {
  EXPECT_EQ(ajustarNombre("muy_largo_de_verdad.doc", hasta(3), false), "muy_largo_de_verdad.doc");
}

}  // namespace
}  // namespace zavilo::contenidos
