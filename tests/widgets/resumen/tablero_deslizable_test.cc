// The phone's swipe board of "Mi tablero" on the fake server: three pages
// without a personal board, the own columns and the page that makes them
// with one; a chip's tap animates to its page on the test's frames and
// selects it, the state in view follows the page, and a column that goes
// away leaves the index where it was; a page shows its list, inside its pull
// to refresh.

#include <gtest/gtest.h>

#include <gtkmm/settings.h>

#include "features/resumen/presentation/widgets/tablero_deslizable.h"
#include "support/cuadros_manuales.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

class TableroDeslizableTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  TableroDeslizableTest() : ResumenEnPantalla(560, 800) { server.setColumnasPorEstado(false); }

  // The board over the overview once loaded.
  void montar() {
    resumenCargado();
    contexto_ = std::make_unique<ContextoDeMiTablero>(
        ContextoDeMiTablero{resumen(), entradas_, visible_, [this](const MobileTask& t) { abierta_ = t.id; }});
    tablero_ = Gtk::make_managed<TableroDeslizable>(*contexto_, [this] {
      auto cuadros = std::make_unique<CuadrosManuales>();
      cuadros_.push_back(cuadros.get());
      return cuadros;
    });
    (void)navegador().push(*tablero_);
    ASSERT_TRUE(esperarVisible(*tablero_));
    // The page slides in first.
    ASSERT_TRUE(esperarHasta([&] { return sinDeslizar(*tablero_); }));
    dejarDibujar();
  }
  // Frames 16 ms apart until the pager rests (bounded), then the idle work.
  void animar() {
    for (int i = 0; i < 100 && tablero_->paginador().animando(); ++i)
      for (CuadrosManuales* c : cuadros_) c->cuadro(ms_ += 16);
    for (int i = 0; i < 20; ++i)
      for (CuadrosManuales* c : cuadros_) c->cuadro(ms_ += 16);
    dejarDibujar();
  }
  bool elegido(const std::string& clave) {
    auto* chip = dynamic_cast<ChipDeColumna*>(buscar(*tablero_, "mi-tablero-chip-" + clave));
    return chip && chip->boton().get_active();
  }

  // The pages slide as on the desktop.
  ConAnimaciones animaciones_;
  EntradasDelResumen entradas_;
  ValueNotifier<TaskWorkflow> visible_{TaskWorkflow::active};
  std::unique_ptr<ContextoDeMiTablero> contexto_;
  TableroDeslizable* tablero_ = nullptr;
  std::vector<CuadrosManuales*> cuadros_;
  std::int64_t ms_ = 0;
  std::string abierta_;
};

TEST_F(TableroDeslizableTest, WithoutAPersonalBoardItHasTheThreeStatesOnly) {
  server.addFault("GET", "/api/me/tablero", fake::Fault::failWith(404, "No hay"), -1);
  montar();
  ASSERT_FALSE(resumen().columnas().has_value());
  EXPECT_EQ(tablero_->paginador().claves(),
            (std::vector<std::string>{"estado-pending", "estado-active", "estado-completed"}));
  EXPECT_EQ(buscar(*tablero_, "mi-tablero-pagina-nueva-columna"), nullptr);
  EXPECT_EQ(visible_.value(), TaskWorkflow::pending);
  EXPECT_TRUE(elegido("estado-pending"));
  EXPECT_NE(buscar(*tablero_, "mi-tablero-franja-estado-pending"), nullptr) << "a phone's page has the band";
}

TEST_F(TableroDeslizableTest, APageShowsItsListOnScreen) {
  montar();
  Gtk::Widget* vacio = buscar(*tablero_, "vacio-deslizable-estado-pending");
  ASSERT_NE(vacio, nullptr);
  EXPECT_TRUE(esperarHasta([&] { return vacio->get_mapped() && vacio->get_allocated_height() > 0; }))
      << "the list went nowhere: the page was blank";
}

TEST_F(TableroDeslizableTest, WithAPersonalBoardItEndsInThePageThatMakesColumns) {
  montar();
  const auto propias = resumen().columnas().value();
  std::vector<std::string> esperadas{"estado-pending", "estado-active", "estado-completed"};
  for (const ColumnaPropia& propia : propias) esperadas.push_back("propia-" + propia.id);
  esperadas.push_back(TableroDeslizable::kPaginaNuevaColumna);
  ASSERT_EQ(tablero_->paginador().claves(), esperadas);
  tablero_->paginador().irA(static_cast<int>(esperadas.size()) - 1);
  animar();
  EXPECT_TRUE(esperarHasta([&] { return buscar(*tablero_, "mi-tablero-pagina-nueva-columna") != nullptr; }));
  EXPECT_EQ(visible_.value(), TaskWorkflow::pending);
  EXPECT_NE(buscar(*tablero_, "mi-tablero-deslizable-nueva-columna"), nullptr);
  EXPECT_NE(buscar(*tablero_, "mi-tablero-deslizable-ordenar"), nullptr);
  EXPECT_EQ(buscar(*tablero_, "mi-tablero-chip-" + std::string(TableroDeslizable::kPaginaNuevaColumna)), nullptr);
}

TEST_F(TableroDeslizableTest, AChipsTapAnimatesToItsPageAndSelectsIt) {
  montar();
  ASSERT_TRUE(pulsarCuandoEste([&] {
    auto* chip = dynamic_cast<ChipDeColumna*>(buscar(*tablero_, "mi-tablero-chip-estado-completed"));
    return chip ? static_cast<Gtk::Widget*>(&chip->boton()) : nullptr;
  }));
  EXPECT_TRUE(tablero_->paginador().animando()) << "the tap animates";
  animar();
  EXPECT_EQ(tablero_->paginador().pagina(), 2);
  ASSERT_TRUE(esperarHasta([&] { return tablero_->indice() == 2 && elegido("estado-completed"); }));
  EXPECT_FALSE(elegido("estado-pending"));
  EXPECT_EQ(visible_.value(), TaskWorkflow::completed);
  EXPECT_NE(buscar(*tablero_, "mi-tablero-columna-estado-completed"), nullptr);
}

TEST_F(TableroDeslizableTest, APointerSwipeOverAPageTurnsToTheNextColumn) {
  montar();
  Gtk::Widget* pagina = tablero_->paginador().paginaViva("estado-pending");
  ASSERT_NE(pagina, nullptr);
  const int alto = pagina->get_allocated_height();
  arrastrarEn(*pagina, pagina->get_allocated_width() * 0.8, alto - 120, -pagina->get_allocated_width() * 0.6, 0, 10);
  animar();
  ASSERT_TRUE(esperarHasta([&] { return tablero_->indice() == 1 && elegido("estado-active"); }));
  EXPECT_EQ(visible_.value(), TaskWorkflow::active);
}

TEST_F(TableroDeslizableTest, AnOwnColumnThatGoesAwayLeavesTheIndexOnTheNextPage) {
  montar();
  const auto propias = resumen().columnas().value();
  ASSERT_GE(propias.size(), 2u);
  tablero_->paginador().irA(3);
  animar();
  ASSERT_TRUE(esperarHasta([&] { return tablero_->indice() == 3 && elegido("propia-" + propias[0].id); }));
  // On a phone the selected own column's chip carries its menu.
  EXPECT_NE(buscar(*tablero_, "mi-columna-menu-" + propias[0].id), nullptr);
  auto borrada = watch(resumen().borrarColumna(propias[0].id));
  ASSERT_TRUE(pumpUntil([&] { return borrada->done; }));
  ASSERT_TRUE(esperarHasta([&] { return elegido("propia-" + propias[1].id); }));
  EXPECT_EQ(tablero_->indice(), 3u);
  EXPECT_EQ(tablero_->paginador().pagina(), 3);
}

}  // namespace
}  // namespace zavilo::testing
