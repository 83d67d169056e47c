// The personal board's list view on the fake server: a row swiped to the
// next state reaches the server, a refused one springs back with its notice,
// a task whose change is still running cannot be swiped again, and a limited
// section shows three rows and the way to the rest.

#include <gtest/gtest.h>

#include "features/resumen/presentation/widgets/tareas_del_resumen.h"
#include "widgets/resumen/resumen_en_pantalla.h"

namespace zavilo::testing {
namespace {

class ListaTest : public ResumenEnPantalla, public ::testing::Test {
 protected:
  ListaTest() {
    resumenCargado();
    TaskGroups::Opciones opciones;
    opciones.onOpen = [this](const MobileTask& tarea) { abierta_ = tarea.id; };
    lista_ = Gtk::make_managed<TaskGroups>(resumen(), std::move(opciones));
    (void)navegador().push(*lista_);
    EXPECT_TRUE(esperarVisible(*lista_));
  }

  // A task of a state section that can move forward; taken out of its own
  // column first when it sits in one.
  MobileTask movible() {
    for (const MobileTask& tarea : resumen().tasks()) {
      if (!resumen().canMove(tarea) || !estadoSiguiente(tarea.workflowState)) continue;
      if (resumen().columnaDe(tarea)) {
        auto fuera = watch(resumen().ubicarTarea(tarea, std::nullopt));
        EXPECT_TRUE(pumpUntil([&] { return fuera->done; }));
      }
      return *resumen().currentTask(tarea.id);
    }
    ADD_FAILURE() << "no task to move";
    return {};
  }
  int parches(const std::string& id) {
    int cuantos = 0;
    for (const auto& pedido : server.requests())
      if (pedido.method == "PATCH" && pedido.path == "/api/milestones/" + id) ++cuantos;
    return cuantos;
  }
  // Swipes the row of `id` to the right, as a pointer does, once the list
  // stopped rebuilding (a row found earlier may be gone).
  void deslizar(const std::string& id) {
    // A load that ends rebuilds the rows, the one under the pointer too; a
    // load asked for during another follows it at once.
    for (int vez = 0; vez < 3; ++vez) {
      ASSERT_TRUE(esperarHasta([&] { return !resumen().loading(); }));
      dejarDibujar();
    }
    auto fila = [&] { return buscar(*lista_, "task-swipe-" + id); };
    ASSERT_TRUE(esperarHasta([&] { return fila() != nullptr && fila()->get_allocated_height() > 1; })) << id;
    dejarDibujar();
    Gtk::Widget* ahora = fila();
    ASSERT_NE(ahora, nullptr);
    // Past the swipe's threshold, 0.3 of the card's width.
    arrastrarEn(*ahora, 20, ahora->get_allocated_height() / 2.0, ahora->get_allocated_width() * 0.6, 0, 12);
  }

  TaskGroups* lista_ = nullptr;
  std::string abierta_;
};

TEST_F(ListaTest, ARowSwipedRightReachesTheServerInTheNextState) {
  const MobileTask tarea = movible();
  const TaskWorkflow siguiente = *estadoSiguiente(tarea.workflowState);
  deslizar(tarea.id);
  ASSERT_TRUE(esperarHasta([&] { return resumen().currentTask(tarea.id)->workflowState == siguiente; }));
  ASSERT_TRUE(esperarHasta([&] { return parches(tarea.id) == 1; }));
  EXPECT_EQ(server.lastRequest("PATCH", "/api/milestones/" + tarea.id)->json.value("workflowState", ""),
            wireCode(siguiente));
  EXPECT_TRUE(esperarHasta([&] { return !resumen().isTaskBusy(tarea.id); }));
  EXPECT_TRUE(abierta_.empty()) << "a swipe is no tap";
}

TEST_F(ListaTest, ARefusedSwipeSpringsBackWithItsNotice) {
  const MobileTask tarea = movible();
  server.addFault("PATCH", "/api/milestones/" + tarea.id, fake::Fault::failWith(500, "caído"));
  deslizar(tarea.id);
  ASSERT_TRUE(esperarHasta([&] { return toast().starts_with("No se pudo mover la tarea."); })) << toast();
  EXPECT_TRUE(toastDeError());
  EXPECT_EQ(resumen().currentTask(tarea.id)->workflowState, tarea.workflowState);
}

TEST_F(ListaTest, ABusyTaskCannotBeSwipedAgain) {
  const MobileTask tarea = movible();
  server.addFault("PATCH", "/api/milestones/" + tarea.id, fake::Fault::late(Millis(2000)));
  deslizar(tarea.id);
  ASSERT_TRUE(esperarHasta([&] { return resumen().isTaskBusy(tarea.id); }));
  ASSERT_TRUE(esperarHasta([&] { return parches(tarea.id) == 1; }));
  // The busy row offers no swipe: a second one from where it stands sends nothing.
  EXPECT_EQ(buscar(*lista_, "task-swipe-" + tarea.id), nullptr);
  Gtk::Widget* fila = buscar(*lista_, "task-" + tarea.id);
  ASSERT_NE(fila, nullptr);
  arrastrarEn(*fila, 20, fila->get_allocated_height() / 2.0, fila->get_allocated_width() * 0.6, 0, 12);
  dejarDibujar();
  clock.advance(Millis(2000));
  ASSERT_TRUE(esperarHasta([&] { return !resumen().isTaskBusy(tarea.id); }));
  EXPECT_EQ(parches(tarea.id), 1);
}

class SeccionTest : public ResumenEnPantalla, public ::testing::TestWithParam<int> {};

TEST_P(SeccionTest, ALimitedSectionShowsThreeRowsAndTheWayToTheRest) {
  const int cuantas = GetParam();
  std::vector<MobileTask> tareas;
  for (int i = 0; i < cuantas; ++i)
    tareas.push_back(*MobileTask::fromJson(
        Json{{"id", "s-" + std::to_string(i)}, {"title", "Tarea " + std::to_string(i)}, {"chatId", "c-1"}}));
  TaskWorkflow abierto = TaskWorkflow::completed;
  OpcionesDeSeccion opciones;
  opciones.limited = true;
  opciones.onOpenState = [&](TaskWorkflow estado) { abierto = estado; };
  opciones.gesture = TaskGesture::swipe;
  auto& seccion = *Gtk::make_managed<TaskSection>(TaskWorkflow::active, tareas, std::move(opciones));
  (void)navegador().push(seccion);
  ASSERT_TRUE(esperarVisible(seccion));
  int filas = 0;
  for (int i = 0; i < cuantas; ++i) filas += buscar(seccion, "task-s-" + std::to_string(i)) != nullptr;
  EXPECT_EQ(filas, std::min(cuantas, 3));
  EXPECT_EQ(buscar(seccion, "ver-las-active") != nullptr, cuantas > 3);
  if (cuantas > 3) {
    EXPECT_TRUE(muestra(seccion, "Ver las " + std::to_string(cuantas) + " tareas"));
    tocar("ver-las-active");
    EXPECT_EQ(abierto, TaskWorkflow::active);
  }
  if (cuantas == 0) EXPECT_TRUE(muestra(seccion, "Nada en curso. Mové una tarea pendiente acá cuando la empieces."));
}

INSTANTIATE_TEST_SUITE_P(Cantidades, SeccionTest, ::testing::Values(0, 3, 4));

}  // namespace
}  // namespace zavilo::testing
