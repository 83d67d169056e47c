/*
 * Checks how the navigator brings a message into view in a list that builds only the rows on
 * screen. ListaFalsa plays the scroll position: a jump changes the offset, and the next frame
 * registers and removes row anchors on the navigator, which then sees whether its target has been
 * built. Frames finish at once and the clock is moved by hand, so each request completes within
 * the call and highlight times are exact. The list must be connected to the navigator before any
 * frame runs.
 */
#include "features/workspace/presentation/feed/feed_navigator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/manual_clock.h"
#include "support/task_outcome.h"

namespace zavilo::feed {
namespace {

using std::chrono::milliseconds;
using testing::ManualClock;

struct CasoDePaso {
  const char* nombre;
  std::size_t objetivo;
  std::vector<std::size_t> construidos;
  double desplazamiento;
  std::optional<double> esperado;
};

class Pasos : public ::testing::TestWithParam<CasoDePaso> {};

TEST_P(Pasos, CreceConLaDistanciaYNuncaBajaDeOchoDecimos) {
  const auto& caso = GetParam();
  // A viewport of 500 over a list that scrolls from 0 to 100,000.
  const auto paso = pasoHacia(caso.objetivo, caso.construidos, 500, caso.desplazamiento, 0, 100'000);
  ASSERT_EQ(paso.has_value(), caso.esperado.has_value());
  if (paso) EXPECT_NEAR(*paso, *caso.esperado, 1e-6);
}

std::vector<std::size_t> desde(std::size_t primero, std::size_t cantidad) {
  std::vector<std::size_t> v;
  for (std::size_t i = 0; i < cantidad; ++i) v.push_back(primero + i);
  return v;
}

// Index 0 is the oldest row and lies at the highest offset. The step is distance x 0.8 / built
// rows, in screens of 500: from 200 to 100 that is 8 screens, 4000. A distance of 3 would give
// 0.24, so the floor of 0.8 applies and adds 400. Towards newer rows the distance runs from the
// last built one: 250 - 209 = 41, so 5000 - 1640 = 3360. A step that cannot move after limiting
// gives no value.
INSTANTIATE_TEST_SUITE_P(
    Saltos, Pasos,
    ::testing::Values(CasoDePaso{"cien_filas_mas_arriba_con_diez_construidas", 100, desde(200, 10), 0, 4000.0},
                      CasoDePaso{"tres_filas_mas_alla", 197, desde(200, 10), 1000, 1400.0},
                      CasoDePaso{"hacia_los_nuevos", 250, desde(200, 10), 5000, 3360.0},
                      CasoDePaso{"no_pasa_del_minimo", 250, desde(200, 10), 300, 0.0},
                      CasoDePaso{"en_el_maximo_no_se_mueve", 0, desde(200, 10), 100'000, std::nullopt},
                      CasoDePaso{"nada_construido", 5, {}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// A reversed list of equal rows whose built rows are exactly those in view:
// each frame registers the rows that entered and removes those that left.
class ListaFalsa : public PosicionDeDesplazamiento {
 public:
  ListaFalsa(std::size_t filas, double alto, double vista) : ids_(filas), alto_(alto), vista_(vista) {
    for (std::size_t i = 0; i < filas; ++i) ids_[i] = "m" + std::to_string(i);
    // Sized once and not resized afterwards: the addresses of these elements are the row contexts
    // the navigator holds, and a reallocation would leave them dangling.
    contextos_.resize(filas);
  }

  void conectar(FeedNavigator& navegador) {
    navegador_ = &navegador;
    construir();
  }

  bool adjunta() const override { return adjunta_; }
  double desplazamiento() const override { return desplazamiento_; }
  double altoDeVista() const override { return vista_; }
  double minimo() const override { return 0; }
  double maximo() const override { return ids_.size() * alto_ - vista_; }
  // Rows are not rebuilt here, so the anchors still describe the old offset until despuesDelCuadro
  // runs, as with a real list between a jump and its next frame.
  void saltarA(double valor) override {
    desplazamiento_ = valor;
    saltos.push_back(valor);
  }
  Task<> despuesDelCuadro() override {
    construir();
    Completion<void> hecho;
    hecho.resolve();
    return hecho.task();
  }
  bool vive(ContextoDeFila fila) const override { return construidas_.count(indiceDe(fila)) > 0; }
  // The two offsets put the row's top at the top of the view and its bottom at the bottom. For a
  // row shorter than the view, any offset between them shows it whole.
  std::optional<std::pair<double, double>> bordesPara(ContextoDeFila fila) const override {
    const double abajo = baseDe(indiceDe(fila));
    return std::make_pair(abajo + alto_ - vista_, abajo);
  }
  // Not limited to the scroll range: row 995 has its base at 200, so the result is 200 + 25 - 250
  // = -25, below minimo().
  std::optional<double> centroPara(ContextoDeFila fila) const override {
    return baseDe(indiceDe(fila)) + alto_ / 2 - vista_ / 2;
  }
  // Arrives at once and is recorded apart from saltos, so the tests can tell an animated move from
  // a jump.
  Task<> animarA(double valor, milliseconds duracion) override {
    desplazamiento_ = valor;
    animaciones.emplace_back(valor, duracion);
    return despuesDelCuadro();
  }

  const std::vector<std::string>& ids() const { return ids_; }
  void desenganchar() { adjunta_ = false; }

  std::vector<double> saltos;
  std::vector<std::pair<double, milliseconds>> animaciones;

 private:
  // The content offset of a row's bottom edge: the newest message at 0.
  double baseDe(std::size_t indice) const { return (ids_.size() - 1 - indice) * alto_; }
  // A row is known by the address of its context, not by the value stored there, so only pointers
  // into contextos_ may be passed.
  std::size_t indiceDe(ContextoDeFila fila) const { return static_cast<const std::size_t*>(fila) - contextos_.data(); }
  void construir() {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
      contextos_[i] = i;
      const double abajo = baseDe(i);
      // Strict comparisons leave out rows that merely touch an edge: at offset 0 a view of 500
      // builds exactly ten rows of 50.
      const bool enVista = abajo + alto_ > desplazamiento_ && abajo < desplazamiento_ + vista_;
      if (enVista && !construidas_.count(i)) {
        construidas_.insert(i);
        navegador_->registrar(ids_[i], &contextos_[i]);
      } else if (!enVista && construidas_.count(i)) {
        construidas_.erase(i);
        navegador_->quitar(ids_[i], &contextos_[i]);
      }
    }
  }

  std::vector<std::string> ids_;
  std::vector<std::size_t> contextos_;
  std::set<std::size_t> construidas_;
  FeedNavigator* navegador_ = nullptr;
  double alto_, vista_, desplazamiento_ = 0;
  bool adjunta_ = true;
};

class Navegador : public ::testing::Test {
 protected:
  // 1,000 rows of 50 in a viewport of 500: ten rows are built at a time.
  Navegador() { lista.conectar(navegador); }

  // Relies on ListaFalsa finishing its frames at once: a request still pending on return fails the
  // test and counts as false.
  bool ir(const std::string& id, bool animar = true, bool resaltar = true) {
    auto resultado = testing::watch(navegador.irA(id, lista.ids(), animar, milliseconds(1600), resaltar));
    EXPECT_TRUE(resultado->done);
    return resultado->done && resultado->value.value_or(false);
  }

  // The order matters: the navigator is built from the clock and the list, so it is declared last
  // and destroyed first.
  ManualClock clock;
  ListaFalsa lista{1000, 50, 500};
  FeedNavigator navegador{lista, clock};
};

TEST_F(Navegador, UnaFilaYaConstruidaSeCentraYSeResaltaSinSaltos) {
  ASSERT_TRUE(ir("m995"));
  EXPECT_TRUE(lista.saltos.empty());
  ASSERT_EQ(lista.animaciones.size(), 1u);
  EXPECT_EQ(lista.animaciones[0].second, milliseconds(250));
  EXPECT_EQ(navegador.resaltado(), "m995");
  clock.advance(milliseconds(1599));
  EXPECT_EQ(navegador.resaltado(), "m995");
  clock.advance(milliseconds(1));
  EXPECT_FALSE(navegador.resaltado());
}

TEST_F(Navegador, UnaFilaLejanaSeAlcanzaPorPasos) {
  ASSERT_TRUE(ir("m100", false));
  // Built rows 990..999, target 100: the first step is 890 x 0.8 / 10 screens.
  ASSERT_FALSE(lista.saltos.empty());
  EXPECT_NEAR(lista.saltos[0], 35600, 1e-6);
  EXPECT_LE(lista.saltos.size(), 81u);
  EXPECT_TRUE(navegador.tieneAncla("m100"));
  EXPECT_TRUE(lista.animaciones.empty());
  // Centred without animation: 899 rows x 50 + 25 - 250 = 44725.
  EXPECT_DOUBLE_EQ(lista.desplazamiento(), (999 - 100) * 50 + 25 - 250);
}

TEST_F(Navegador, FallaSinSalirDeLoQuePuede) {
  EXPECT_FALSE(ir("no-esta"));
  std::vector<std::string> conFantasma = lista.ids();
  // The id is in the list given to the navigator, but no such row is ever built. The steps
  // therefore run up to the maximum offset, where no further step exists and the search gives up.
  conFantasma.insert(conFantasma.begin(), "fantasma");
  auto resultado = testing::watch(navegador.irA("fantasma", conFantasma));
  ASSERT_TRUE(resultado->done);
  EXPECT_FALSE(*resultado->value);
  EXPECT_DOUBLE_EQ(lista.desplazamiento(), lista.maximo());
  EXPECT_FALSE(navegador.resaltado());
  lista.desenganchar();
  EXPECT_FALSE(ir("m999"));
}

TEST_F(Navegador, UnResaltadoNuevoReemplazaAlAnterior) {
  ASSERT_TRUE(ir("m999"));
  clock.advance(milliseconds(1000));
  ASSERT_TRUE(ir("m998"));
  EXPECT_EQ(navegador.resaltado(), "m998");
  // Only 600 ms of the first highlight were left, so lasting 1599 more shows that its timer cannot
  // end the second one.
  clock.advance(milliseconds(1599));
  EXPECT_EQ(navegador.resaltado(), "m998");
  clock.advance(milliseconds(1));
  EXPECT_FALSE(navegador.resaltado());
}

TEST_F(Navegador, SinResaltarNoCambiaElResaltado) {
  int avisos = 0;
  auto escucha = navegador.addListener([&] { ++avisos; });
  ASSERT_TRUE(ir("m995", true, false));
  EXPECT_EQ(avisos, 0);
  EXPECT_FALSE(navegador.resaltado());
}

TEST_F(Navegador, MostrarMueveLoJustoONada) {
  // Scroll so the newest row is half hidden below the viewport's bottom.
  lista.saltarA(25);
  // Drops the test's own jump, so that only the navigator's moves are counted; the frame below
  // then builds the rows for offset 25.
  lista.saltos.clear();
  (void)lista.despuesDelCuadro();
  auto media = testing::watch(navegador.mostrar("m999", lista.ids(), false));
  ASSERT_TRUE(media->done && *media->value);
  // Row 999 is whole from offset -450 to 0, so the nearest move from 25 is to 0. Row 995 is whole
  // from -250 to 200, which already includes 0, so it causes no move.
  EXPECT_EQ(lista.saltos, std::vector<double>{0});
  auto entera = testing::watch(navegador.mostrar("m995", lista.ids(), true));
  ASSERT_TRUE(entera->done && *entera->value);
  EXPECT_TRUE(lista.animaciones.empty());
  EXPECT_EQ(lista.saltos.size(), 1u);
}

// When a row is reused, the new id can be registered before the old one is removed. A removal must
// match both id and context, or the late one would take away the new anchor.
TEST_F(Navegador, UnAnclaReconstruidaConOtroIdNoRespondeAlViejo) {
  int fila = 0;
  navegador.registrar("viejo", &fila);
  navegador.registrar("nuevo", &fila);
  navegador.quitar("viejo", &fila);
  EXPECT_FALSE(navegador.tieneAncla("viejo"));
  int otra = 0;
  navegador.quitar("nuevo", &otra);
  EXPECT_TRUE(navegador.tieneAncla("nuevo"));
}

TEST(NavegadorLiberado, CancelaElTemporizador) {
  ManualClock clock;
  ListaFalsa lista(20, 50, 500);
  {
    // The inner block destroys the navigator while its highlight timer is pending. The list still
    // holds a raw pointer to it, so no frame that changes the built rows may run after the block.
    FeedNavigator navegador(lista, clock);
    lista.conectar(navegador);
    auto r = testing::watch(navegador.irA("m19", lista.ids()));
    ASSERT_TRUE(r->done);
    EXPECT_EQ(navegador.resaltado(), "m19");
  }
  // The highlight's end must not reach the navigator that is gone (the
  // sanitized run reports any touch of its memory).
  clock.advance(milliseconds(2000));
}

}  // namespace
}  // namespace zavilo::feed
