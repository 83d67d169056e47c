/*
 * Exercises the theme choice from stored key to palette, using a real preferences file in a
 * temporary directory. The controller reads its key on load, writes it and notifies listeners on a
 * change, and combines the chosen theme with the system's dark flag to select colours.
 */
#include "core/apariencia/theme_controller.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

class Tema : public ::testing::Test {
 protected:
  // Must stay declared before archivo_, whose initializer calls dir_.path(); members are
  // initialized in declaration order.
  zavilo::testing::TempDir dir_;
  std::filesystem::path archivo_ = dir_.path() / "preferences.json";
};

struct CasoDeCarga {
  const char* guardado;
  TemaZavilo esperado;
};

// Keys match by exact case, so Dark falls back to the system theme just as the unknown sepia does.
// Loading does not notify, even when the theme changes.
TEST_F(Tema, CargaLaClaveExactaOSistema) {
  for (const CasoDeCarga& c : {CasoDeCarga{"dark", TemaZavilo::oscuro}, CasoDeCarga{"high_contrast", TemaZavilo::altoContraste},
                               CasoDeCarga{"light", TemaZavilo::claro}, CasoDeCarga{"Dark", TemaZavilo::sistema},
                               CasoDeCarga{"sepia", TemaZavilo::sistema}, CasoDeCarga{"", TemaZavilo::sistema}}) {
    Preferences preferencias(archivo_);
    preferencias.setString("zavilo_theme_mode", c.guardado);
    ThemeController controlador(preferencias);
    int avisos = 0;
    auto escucha = controlador.addListener([&] { ++avisos; });
    controlador.load();
    EXPECT_EQ(controlador.tema(), c.esperado) << c.guardado;
    EXPECT_EQ(avisos, 0);
  }
}

// A new controller already holds sistema, so setting it again is no change and the file is never
// created.
TEST_F(Tema, ElMismoTemaNoAvisaNiEscribe) {
  Preferences preferencias(archivo_);
  ThemeController controlador(preferencias);
  int avisos = 0;
  auto escucha = controlador.addListener([&] { ++avisos; });
  controlador.setTema(TemaZavilo::sistema);
  EXPECT_EQ(avisos, 0);
  EXPECT_FALSE(std::filesystem::exists(archivo_));

  controlador.setTema(TemaZavilo::oscuro);
  EXPECT_EQ(avisos, 1);
  // A second Preferences reads the file afresh, proving that the value reached disk and not just
  // memory.
  EXPECT_EQ(Preferences(archivo_).getString("zavilo_theme_mode"), "dark");
}

// Both themes report the same mode, so code that picks colours from mode() alone would lose high
// contrast. Addresses are compared because the palettes are shared objects.
TEST_F(Tema, AltoContrasteSoloCambiaElTemaOscuro) {
  Preferences preferencias(archivo_);
  ThemeController controlador(preferencias);
  controlador.setTema(TemaZavilo::oscuro);
  EXPECT_EQ(controlador.mode(), ModoDeTema::oscuro);
  EXPECT_EQ(&controlador.colores(false), &ZaviloColors::dark());
  controlador.setTema(TemaZavilo::altoContraste);
  EXPECT_EQ(controlador.mode(), ModoDeTema::oscuro);
  EXPECT_EQ(&controlador.colores(false), &ZaviloColors::altoContraste());
}

TEST_F(Tema, SistemaOscuroUsaElOscuroComun) {
  Preferences preferencias(archivo_);
  ThemeController controlador(preferencias);
  EXPECT_EQ(controlador.mode(), ModoDeTema::sistema);
  EXPECT_EQ(&controlador.colores(true), &ZaviloColors::dark());
  EXPECT_EQ(&controlador.colores(false), &ZaviloColors::light());
}

TEST(TemaZavilo, ClavesEtiquetasYOrden) {
  EXPECT_EQ(clave(TemaZavilo::altoContraste), "high_contrast");
  EXPECT_EQ(etiqueta(TemaZavilo::sistema), "Según el sistema");
  EXPECT_EQ(deClave(std::nullopt), std::nullopt);
  EXPECT_EQ(deClave("system"), TemaZavilo::sistema);
}

}  // namespace
}  // namespace zavilo
