// "Mi tablero" by state on a phone against the fake server: the pager shows
// the personal board's states and columns, the page in view tells the
// new-task button its state, and a card swiped to the next state changes it
// for everyone ("Movida a Realizada", "Realizada para todos") until
// "Deshacer" puts it back, and a swipe to the card's own column is done
// without asking the server.

#include <gtkmm/settings.h>

#include "features/resumen/presentation/widgets/mi_tablero_por_estado.h"
#include "features/resumen/presentation/widgets/mi_tablero_por_estado_movil.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

constexpr const char* kUbicaciones = "/api/me/tablero/ubicaciones/";

class MiTableroMovilTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  MiTableroMovilTest() : ResumenEnPantalla(560, 800) {
    resumenCargado();
    vista_ = Gtk::make_managed<MiTableroPorEstadoMovil>(resumen(), [](const MobileTask&) {}, visible_, clock);
    navegador().reemplazarTodo(*vista_);
    EXPECT_TRUE(esperarVisible(*vista_));
  }

  NavegadorDeIds& pager() { return vista_->navegador(); }
  Gtk::Widget& en(const std::string& nombre) {
    Gtk::Widget* widget = nullptr;
    EXPECT_TRUE(esperarHasta([&] { return (widget = buscar(navegador_, nombre)) && widget->get_mapped(); })) << nombre;
    return *widget;
  }
  // A task of Activa the user may move, and its column.
  std::pair<MobileTask, ColumnaDeEstado> movible() {
    for (const ColumnaDeEstado& columna : resumen().tableroPorEstado()->de(TaskWorkflow::active))
      for (const MobileTask& tarea : resumen().tareasEnColumna(columna.id))
        if (resumen().canMove(tarea)) return {tarea, columna};
    ADD_FAILURE() << "no task to move";
    return {};
  }
  std::string ultimaUbicacion(const std::string& tarea) {
    const fake::FakeRequest* pedido = server.lastRequest("PUT", kUbicaciones + tarea);
    return pedido ? json::text(pedido->json, "columnaId") : "";
  }

  ConAnimaciones sinAnimaciones_{false};
  ValueNotifier<TaskWorkflow> visible_{TaskWorkflow::pending};
  MiTableroPorEstadoMovil* vista_ = nullptr;
};

TEST_F(MiTableroMovilTest, LaPaginaALaVistaDiceSuEstado) {
  en("mi-nav-estado-pending");
  std::vector<TaskWorkflow> estados;
  for (const PaginaNav& pagina : pager().paginas()) estados.push_back(pagina.estado);
  EXPECT_NE(std::find(estados.begin(), estados.end(), TaskWorkflow::completed), estados.end());
  pager().irAEstado(TaskWorkflow::completed);
  EXPECT_TRUE(esperarHasta([&] { return visible_.value() == TaskWorkflow::completed; }));
  tocar("mi-nav-estado-active");
  EXPECT_TRUE(esperarHasta([&] { return visible_.value() == TaskWorkflow::active; }));
}

TEST_F(MiTableroMovilTest, DeslizadaAOtroEstadoEsParaTodosYDeshacerLaDevuelve) {
  // From Activa's last column a swipe forward goes to Realizada.
  const MobileTask primera = movible().first;
  const ColumnaDeEstado columna = resumen().tableroPorEstado()->de(TaskWorkflow::active).back();
  auto antes = watch(resumen().moverTareaAColumna(primera, columna.id));
  ASSERT_TRUE(esperarHasta([&] { return antes->done; }));
  const MobileTask tarea = *resumen().currentTask(primera.id);
  pager().irA(PaginaNav{TaskWorkflow::active, columna.id});
  const std::string realizada = resumen().tableroPorEstado()->entrada(TaskWorkflow::completed).id;
  const std::optional<DestinoNav> destino = pager().destinoAlDeslizar(tarea.id, 1);
  ASSERT_TRUE(destino);
  EXPECT_EQ(destino->estado, TaskWorkflow::completed);
  EXPECT_EQ(pager().pagina().texto(), PaginaNav({TaskWorkflow::active, columna.id}).texto());
  Gtk::Widget& tarjeta = en("task-" + tarea.id);
  ASSERT_TRUE(esperarCuadro(tarjeta));
  arrastrarEn(tarjeta, 20, 20, tarjeta.get_allocated_width() * 0.6, 0, 8);
  const std::string hecho = resumen().tableroPorEstado()->entrada(TaskWorkflow::completed).nombre;
  ASSERT_TRUE(esperarToast("Movida a Realizada · " + hecho)) << toast();
  EXPECT_EQ(textoDe(navegador_, "toast-descripcion"), "Realizada para todos");
  EXPECT_TRUE(esperarHasta([&] { return ultimaUbicacion(tarea.id) == realizada; }));
  EXPECT_EQ(resumen().currentTask(tarea.id)->workflowState, TaskWorkflow::completed);
  tocar("toast-accion");
  EXPECT_TRUE(esperarHasta([&] { return ultimaUbicacion(tarea.id) == columna.id; }));
  EXPECT_TRUE(esperarHasta([&] { return resumen().currentTask(tarea.id)->workflowState == TaskWorkflow::active; }));
}

TEST_F(MiTableroMovilTest, UnDeslizamientoASuPropiaColumnaEstaHechoSinPedirNada) {
  const auto [tarea, columna] = movible();
  auto movida = watch(moverEnMiTableroAlDeslizar(std::nullopt, resumen(), tarea, columna.id));
  ASSERT_TRUE(esperarHasta([&] { return movida->done; }));
  EXPECT_EQ(movida->value, std::optional(true));
  EXPECT_EQ(server.lastRequest("PUT", kUbicaciones + tarea.id), nullptr);
  auto aNinguna = watch(moverEnMiTableroAlDeslizar(std::nullopt, resumen(), tarea, "no-esta"));
  ASSERT_TRUE(esperarHasta([&] { return aNinguna->done; }));
  EXPECT_EQ(aNinguna->value, std::optional(false)) << "no such column";
}

}  // namespace
}  // namespace zavilo::testing
