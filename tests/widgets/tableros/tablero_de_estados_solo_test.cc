// The board by state alone, with a board and tasks the test hands in: where
// a dropped card goes (before the card whose gap took it, or the end of the
// column, its own place included) and what is left out when columns may not
// be arranged (a visitor's board).

#include "features/tableros/presentation/widgets/tablero_de_estados.h"
#include "widget_support/espacio_en_pantalla.h"
#include "widgets/tableros/arrastre_de_prueba.h"

namespace zavilo::testing {
namespace {

struct Movida {
  std::string tarea;
  std::string columna;
  int indice;
  bool operator==(const Movida&) const = default;
};

class TableroSolo : public EspacioEnPantalla, public ::testing::Test {
 protected:
  TableroSolo() : EspacioEnPantalla(1400, 700) {}

  void mostrar(bool puedoArmar) {
    vista_ = Gtk::make_managed<TableroDeEstados>();
    TableroDeEstados::Parametros p;
    p.tablero = TableroPorEstado(ColumnasPorEstado{
        {TaskWorkflow::active,
         {ColumnaDeEstado{.id = "L1", .nombre = "Diseño", .estado = TaskWorkflow::active},
          ColumnaDeEstado{.id = "base:active", .nombre = "Activa", .estado = TaskWorkflow::active, .base = true}}}});
    p.tasksOf = [this](const ColumnaDeEstado& c) { return tareas_[c.id]; };
    p.cardBuilder = [](const std::string& id, const ColumnaDeEstado&) -> Gtk::EventBox& {
      auto& tarjeta = *Gtk::make_managed<Gtk::EventBox>();
      tarjeta.set_name("tarjeta-" + id);
      tarjeta.set_size_request(-1, 60);
      tarjeta.add(*Gtk::make_managed<Gtk::Label>(id));
      return tarjeta;
    };
    p.onMove = [this](const std::string& id, const ColumnaDeEstado& c, int indice) {
      movidas_.push_back({id, c.id, indice});
    };
    p.puedoArmarColumnas = puedoArmar;
    vista_->mostrar(std::move(p));
    navegador_.reemplazarTodo(*vista_);
    vista_->show_all();
    ASSERT_TRUE(esperarVisible(*vista_));
    ASSERT_TRUE(esperarCuadro(*vista_));
  }

  void soltar(const std::string& tarjeta, const std::string& sobre) {
    arrastrarAlCentro(*buscar(*vista_, tarjeta), *buscar(*vista_, sobre), 20, 20);
    ASSERT_TRUE(esperarHasta([&] { return !movidas_.empty(); })) << tarjeta << " sobre " << sobre;
  }

  std::map<std::string, std::vector<std::string>> tareas_{{"L1", {"a", "b", "c"}}, {"base:active", {"x"}}};
  std::vector<Movida> movidas_;
  TableroDeEstados* vista_ = nullptr;
};

struct CasoDeSoltar {
  const char* nombre;
  const char* tarjeta;
  const char* sobre;
  Movida movida;
};

class DondeCae : public TableroSolo, public ::testing::WithParamInterface<CasoDeSoltar> {};

TEST_P(DondeCae, LaTarjetaSoltada) {
  mostrar(true);
  soltar(GetParam().tarjeta, GetParam().sobre);
  EXPECT_EQ(movidas_, std::vector<Movida>{GetParam().movida});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DondeCae,
    ::testing::Values(
        // On the gap above a card: right before it.
        CasoDeSoltar{"antesDeOtra", "tarjeta-a", "board-ranura-c", {"a", "L1", 1}},
        CasoDeSoltar{"deOtraColumna", "tarjeta-x", "board-ranura-b", {"x", "L1", 1}},
        // On the free area, or its own place: the end of the column.
        CasoDeSoltar{"alFinal", "tarjeta-x", "board-cuerpo-L1", {"x", "L1", 3}},
        CasoDeSoltar{"suPropioLugar", "tarjeta-b", "board-ranura-b", {"b", "L1", 2}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(TableroSolo, SinArmarColumnasNoHayAsasMenusNiMas) {
  mostrar(false);
  EXPECT_NE(buscar(*vista_, "board-cabecera-L1"), nullptr);
  for (const char* nombre : {"board-asa-L1", "board-menu-columna-L1", "board-mas-active", "board-mas-pending",
                             "board-menu-columna-base:pending", "board-nueva-tarea-L1"})
    EXPECT_EQ(buscar(*vista_, nombre), nullptr) << nombre;
  // The entry of a state with two columns shows as such.
  EXPECT_NE(buscar(*vista_, "board-entrada-L1"), nullptr);
  EXPECT_EQ(buscar(*vista_, "board-entrada-base:active"), nullptr);
}

}  // namespace
}  // namespace zavilo::testing
