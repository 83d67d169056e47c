// The two ways to move a task without dragging it: the move sheet with its
// current place checked, and the swipe under a real pointer, short of and
// past 0.3 of the card, with its keyboard and accessible moves.

#include <atk/atk.h>
#include <gtkmm/label.h>

#include "features/tableros/presentation/widgets/mover_tarea.h"
#include "features/workspace/domain/models/task_workflow.h"
#include "support/task_outcome.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Each test builds its widgets in a 1200 by 800 window and drives them with simulated input. The
// sheet hands back its answer through the watched result, while the swipe reports each move by
// calling back into a local of the test. Checks on the sheet and on the card's return wait for a
// condition, because those results may come some frames after the input.
class MoverTarea : public EspacioEnPantalla, public ::testing::Test {
 protected:
  MoverTarea() : EspacioEnPantalla(1200, 800) {}

  // The swipe alone on the page, at its own size.
  void mostrar(Gtk::Widget& deslizar) {
    auto& caja = *Gtk::make_managed<Gtk::Box>();
    caja.set_halign(Gtk::ALIGN_START);
    // A horizontal box gives its child the box's whole height, so aligning the box to the start
    // keeps the card from being stretched past its 80 px.
    caja.set_valign(Gtk::ALIGN_START);
    caja.pack_start(deslizar, Gtk::PACK_SHRINK);
    caja.show_all();
    navegador_.reemplazarTodo(caja);
  }
};

TEST_F(MoverTarea, LaHojaDeMoverMarcaElLugarActual) {
  const std::vector<TaskMoveTarget<TaskWorkflow>> lugares{
      {TaskWorkflow::pending, "Pendiente", "media-playback-pause-symbolic", 0xFFF79045},
      {TaskWorkflow::active, "Activa", "media-playback-start-symbolic", 0xFF45ACF7},
      {TaskWorkflow::completed, "Realizada", "object-select-symbolic", 0xFF53F745}};
  auto elegida = watch(showTaskMoveSheet(raiz_, TaskWorkflow::active, lugares, std::string("Revisar")));
  // Rows are named by their position in `lugares`, not by state: 1 is Activa, the current place,
  // and 2 is Realizada.
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "mover-a-1") != nullptr; }));
  EXPECT_FALSE(buscar(navegador_, "mover-a-1")->get_sensitive());
  tocar("mover-a-2");
  ASSERT_TRUE(esperarHasta([&] { return elegida->done; }));
  EXPECT_EQ(elegida->value, std::optional(TaskWorkflow::completed));
  // Dismissed, it answers none.
  auto nada = watch(showTaskMoveSheet(raiz_, TaskWorkflow::active, lugares, std::string("Revisar")));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "mover-a-0") != nullptr; }));
  navegador_.atras();
  ASSERT_TRUE(esperarHasta([&] { return nada->done; }));
  // Two layers: the outer value says the sheet answered, the inner one is empty because nothing
  // was chosen. The outer one is asserted first since the next line dereferences it.
  ASSERT_TRUE(nada->value);
  EXPECT_FALSE(*nada->value);
}

TEST_F(MoverTarea, ElDeslizamientoMueveSoloPasadoElUmbral) {
  std::vector<std::string> movidas;
  auto& tarjeta = *Gtk::make_managed<Gtk::Label>("Una tarea");
  tarjeta.set_size_request(400, 80);
  auto& deslizar = *Gtk::make_managed<TaskSwipeToMove<std::string>>(
      "t-9", tarjeta, [&](std::string valor) { movidas.push_back(valor); },
      TaskMoveTarget<std::string>{"estado:completed", "Realizada", "object-select-symbolic", 0xFF53F745},
      TaskMoveTarget<std::string>{"estado:pending", "Pendiente", "go-previous-symbolic", 0xFFF79045}, true, 12,
      "Avanzar a", "Volver a");
  mostrar(deslizar);
  ASSERT_TRUE(esperarVisible(deslizar));
  ASSERT_TRUE(esperarCuadro(deslizar));
  EXPECT_EQ(deslizar.get_name(), "task-swipe-t-9");
  struct Caso {
    double dx;
    // The whole history expected after this drag, not just its own move, since the list is never
    // cleared: -110 falls short and still finds the one move left by 140.
    std::vector<std::string> movidas;
  };
  // 400 px wide: 120 px is the threshold.
  for (const Caso& caso : std::vector<Caso>{{100, {}},
                                            {140, {"estado:completed"}},
                                            {-110, {"estado:completed"}},
                                            {-150, {"estado:completed", "estado:pending"}}}) {
    // Pressed at the centre of the 400 by 80 card. 100 px is 0.25 of its width and moves nothing;
    // 140 px is 0.35 and moves it.
    arrastrarEn(deslizar, 200, 40, caso.dx, 0, 8);
    EXPECT_EQ(movidas, caso.movidas) << caso.dx;
    // The card always springs back.
    EXPECT_TRUE(esperarHasta([&] { return deslizar.desplazamiento() == 0; })) << caso.dx;
  }
  // The keyboard and assistive tools reach both moves.
  deslizar.grab_focus();
  // The last drag left "estado:pending" at the end, so finding "estado:completed" there proves
  // that the key added a move.
  tecla(deslizar, GDK_KEY_Right, GDK_MOD1_MASK);
  EXPECT_EQ(movidas.back(), "estado:completed");
  AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(deslizar.gobj()));
  ASSERT_TRUE(ATK_IS_ACTION(accesible));
  ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(accesible)), 2);
  // An action's name is the verb given for its direction followed by the target's label.
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(accesible), 0), "Avanzar a Realizada");
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(accesible), 1), "Volver a Pendiente");
  atk_action_do_action(ATK_ACTION(accesible), 1);
  EXPECT_TRUE(esperarHasta([&] { return movidas.back() == "estado:pending"; }));
}

TEST_F(MoverTarea, UnaTarjetaDeshabilitadaNoSeDesliza) {
  int movidas = 0;
  auto& tarjeta = *Gtk::make_managed<Gtk::Label>("Moviéndose");
  tarjeta.set_size_request(400, 80);
  auto& deslizar = *Gtk::make_managed<TaskSwipeToMove<TaskWorkflow>>(
      "t-10", tarjeta, [&](TaskWorkflow) { ++movidas; },
      TaskMoveTarget<TaskWorkflow>{TaskWorkflow::completed, "Realizada", "object-select-symbolic", 0xFF53F745},
      std::nullopt, false, 12, "Mover a", "Mover a");
  mostrar(deslizar);
  ASSERT_TRUE(esperarCuadro(deslizar));
  // 300 px is 0.75 of the width, towards the side that has a target, so distance cannot be why
  // nothing moves.
  arrastrarEn(deslizar, 200, 40, 300, 0, 8);
  EXPECT_EQ(movidas, 0);
  AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(deslizar.gobj()));
  // A widget without the action interface counts as having zero actions, so either form passes.
  EXPECT_EQ(ATK_IS_ACTION(accesible) ? atk_action_get_n_actions(ATK_ACTION(accesible)) : 0, 0);
}

}  // namespace
}  // namespace zavilo::testing
