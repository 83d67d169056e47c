// The personal board's new-task button on screen, its frames from a manual
// clock: the phone's "+" opens its menu over the veil in 300 ms and closes it
// in 180 ms, a tap while closing opens it again, Esc closes it, a choice
// starts the task at once in the state in view, "Nace en …" tells that
// state, a user without groups starts a personal task with no menu, and a
// board that goes takes its open menu with it. On a tablet an extended
// "Nueva tarea" starts one with no destination.

#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <gtest/gtest.h>

#include "core/navegacion/navegador.h"
#include "features/resumen/presentation/widgets/boton_mas_con_opciones.h"
#include "features/resumen/presentation/widgets/mi_tablero_con_boton.h"
#include "support/cuadros_manuales.h"
#include "widget_support/arnes.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Follows the new-task button from tap to request while the tests hand out its animation frames
// one by one. The fixture puts the board in a window, collects what it asks for in pedidos_ and
// keeps the time in reloj_, which moves only when cuadro is called. A run begins with the first
// frame after its tap, so a frame of 0 ms comes before the ones that measure it. Taking the closed
// menu off the screen is left to the event loop and is therefore waited for.
struct Pedido {
  TaskWorkflow estado;
  // Empty when the user was never asked where the task goes, which is not the same as a personal
  // task.
  std::optional<DestinoDeNuevaTarea> destino;
};

class BotonMasTest : public ConGtk, public ::testing::Test {
 protected:
  BotonMasTest() { animaciones(true); }
  // The next tests find the setting as it was.
  ~BotonMasTest() override { animaciones(antes_); }
  static void animaciones(bool si) { Gtk::Settings::get_default()->property_gtk_enable_animations() = si; }

  // Initialised before the constructor's body runs, so it holds the setting from before the test
  // turned animations on.
  const bool antes_ = Gtk::Settings::get_default()->property_gtk_enable_animations();

  void montar(int ancho, bool grupos, bool porEstado = true) {
    ventana_ = std::make_unique<VentanaDePrueba>(ancho, 700);
    grupos_ = grupos;
    MiTableroConBoton::Opciones o;
    o.onNewTask = [this](TaskWorkflow e, std::optional<DestinoDeNuevaTarea> d) { pedidos_.push_back({e, d}); };
    o.hayGrupos = [this] { return grupos_; };
    o.porEstado = [porEstado] { return porEstado; };
    o.builder = [](ValueNotifier<TaskWorkflow>&) -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>("tablero"); };
    // The board owns the frame source it asks for here; the fixture keeps just a plain pointer to
    // drive it, good only as long as that owner lives.
    o.cuadros = [this] {
      auto cuadros = std::make_unique<CuadrosManuales>();
      cuadros_ = cuadros.get();
      return cuadros;
    };
    host_ = Gtk::make_managed<MiTableroConBoton>(std::move(o));
    navegador_.ponerRaiz(*host_);
    ventana_->mostrar(navegador_);
    ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "mi-tablero-nueva-tarea") != nullptr; }));
    ASSERT_TRUE(esperarVisible(*buscar(navegador_, "mi-tablero-nueva-tarea")));
    reloj_ = 10'000;
    // The pointer stays null if the board never asked for a frame source, and then there is no
    // entrance to run.
    if (cuadros_) cuadro(240);  // the phone button's entrance
  }

  // Looked up on each call. It serves the phone only: on a tablet a button of another type has the
  // same name.
  BotonMasConOpciones& boton() { return *buscarComo<BotonMasConOpciones>(navegador_, "mi-tablero-nueva-tarea"); }
  // Null once the menu's layer is gone, which the tests take as the sign that closing has ended.
  Gtk::Widget* menu() { return buscar(navegador_, "mi-tablero-menu-nueva-tarea"); }
  // A frame `ms` after the last one.
  void cuadro(std::int64_t ms) {
    reloj_ += ms;
    cuadros_->cuadro(reloj_);
  }
  // Taps a control of the board or of the menu's layer once it is on screen.
  void tocarEn(const std::string& nombre) {
    Gtk::Widget* widget = nullptr;
    // Being in the tree is not enough: the control must also be mapped, and then drawn once,
    // before a click can land on it.
    ASSERT_TRUE(esperarHasta([&] { return (widget = buscar(navegador_, nombre)) && widget->get_mapped(); })) << nombre;
    ASSERT_TRUE(esperarCuadro(*widget));
    clic(*widget);
  }
  // The zero-length frame leaves reloj_ as it is and only anchors the run, so a following
  // cuadro(300) is 300 ms of animation. A tap that starts no animation goes through tocarEn.
  void tocarYAnclar(const std::string& nombre) {
    tocarEn(nombre);
    cuadro(0);  // the run starts at the first frame after the tap
  }

  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  std::unique_ptr<VentanaDePrueba> ventana_;
  MiTableroConBoton* host_ = nullptr;
  CuadrosManuales* cuadros_ = nullptr;
  std::int64_t reloj_ = 0;
  bool grupos_ = true;
  std::vector<Pedido> pedidos_;
};

TEST_F(BotonMasTest, AbreEnTrescientosYCierraEnCientoOchenta) {
  montar(560, true);
  EXPECT_EQ(nombreAccesible(boton()), "Nueva tarea, abrir");
  tocarYAnclar("mi-tablero-nueva-tarea");
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::abriendo);
  EXPECT_EQ(nombreAccesible(boton()), "Nueva tarea, cerrar");
  EXPECT_NE(buscar(navegador_, "mi-tablero-crear-personal"), nullptr);
  EXPECT_NE(buscar(navegador_, "mi-tablero-crear-grupo"), nullptr);
  EXPECT_EQ(buscar(navegador_, "boton-mas-rotulo"), nullptr) << "Pendiente has no caption";
  cuadro(75);
  EXPECT_GT(boton().menu().opacidad(0), 0);
  // At 75 ms the first option has been rising for 75 ms and the second for 25, so the second must
  // be the fainter one.
  EXPECT_LT(boton().menu().opacidad(1), boton().menu().opacidad(0)) << "the second rises 50 ms later";
  // 75 + 225 = 300 ms, the full length of the opening.
  cuadro(225);
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::abierto);
  EXPECT_TRUE(buscar(navegador_, "mi-tablero-crear-personal")->is_focus()) << "the first option takes the focus";

  // While the menu is up, the button to tap goes by another name, the one ending in "-cerrar".
  tocarYAnclar("mi-tablero-nueva-tarea-cerrar");
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::cerrando);
  // One millisecond short of the 180, so the menu must still be there; the next frame of 1 ms ends
  // the run.
  cuadro(179);
  EXPECT_NE(menu(), nullptr);
  cuadro(1);
  EXPECT_TRUE(esperarHasta([&] { return menu() == nullptr; }));
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::cerrado);
  EXPECT_EQ(nombreAccesible(boton()), "Nueva tarea, abrir");
  EXPECT_TRUE(pedidos_.empty());
}

TEST_F(BotonMasTest, UnToqueMientrasCierraVuelveAAbrirYEscCierra) {
  montar(560, true);
  tocarYAnclar("mi-tablero-nueva-tarea");
  cuadro(300);
  tocarYAnclar("mi-tablero-nueva-tarea-cerrar");
  // Halfway through the 180 ms of closing. Opening again goes on from there, so it needs half of
  // the 300 ms, which is the 150 given below.
  cuadro(90);
  ASSERT_EQ(boton().menu().estado(), MenuDelBoton::Estado::cerrando);
  tocarYAnclar("mi-tablero-nueva-tarea-cerrar");
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::abriendo);
  cuadro(150);
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::abierto);

  tecla(*menu(), GDK_KEY_Escape);
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::cerrando);
  // The key was sent without an anchoring frame, so the run is anchored here before its 180 ms.
  cuadro(0);
  cuadro(180);
  EXPECT_TRUE(esperarHasta([&] { return menu() == nullptr; }));
}

TEST_F(BotonMasTest, ConActivaEnVistaNaceEnActivaYElegirNoEsperaAlCierre) {
  montar(560, true);
  host_->visible().setValue(TaskWorkflow::active);
  tocarYAnclar("mi-tablero-nueva-tarea");
  cuadro(300);
  EXPECT_EQ(textoDe(navegador_, "boton-mas-rotulo"), "Nace en Activa");
  retratar(navegador_, "boton-mas-abierto-560.png");
  tocarEn("mi-tablero-crear-grupo");
  // No frame has been given since the tap: the request is there while the menu has only begun to
  // close.
  ASSERT_EQ(pedidos_.size(), 1u);
  EXPECT_EQ(pedidos_[0].estado, TaskWorkflow::active);
  EXPECT_EQ(pedidos_[0].destino, DestinoDeNuevaTarea::grupo);
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::cerrando);

  // With Realizada in view the task starts as Pendiente, without a caption.
  cuadro(0);
  cuadro(180);
  ASSERT_TRUE(esperarHasta([&] { return menu() == nullptr; }));
  host_->visible().setValue(TaskWorkflow::completed);
  tocarYAnclar("mi-tablero-nueva-tarea");
  cuadro(300);
  EXPECT_EQ(buscar(navegador_, "boton-mas-rotulo"), nullptr);
  tocarEn("mi-tablero-crear-personal");
  ASSERT_EQ(pedidos_.size(), 2u);
  // The request says pending although completed is in view: a new task can't be born finished.
  EXPECT_EQ(pedidos_[1].estado, TaskWorkflow::pending);
  EXPECT_EQ(pedidos_[1].destino, DestinoDeNuevaTarea::personal);
}

TEST_F(BotonMasTest, SinGruposNoHayMenuYLaTareaEsPersonal) {
  montar(560, false);
  tocarEn("mi-tablero-nueva-tarea");
  // Gives a menu time to appear, so that finding none means it was never opened.
  dejarDibujar();
  EXPECT_EQ(menu(), nullptr);
  ASSERT_EQ(pedidos_.size(), 1u);
  EXPECT_EQ(pedidos_[0].estado, TaskWorkflow::pending);
  EXPECT_EQ(pedidos_[0].destino, DestinoDeNuevaTarea::personal);
}

TEST_F(BotonMasTest, SinAnimacionesAbreYCierraDeUnaVez) {
  montar(560, true);
  // Turned off only now, after the button's entrance. From here on no frame is given, so the menu
  // has to reach its final state by itself.
  animaciones(false);
  tocarEn("mi-tablero-nueva-tarea");
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(boton().menu().estado(), MenuDelBoton::Estado::abierto);
  tocarEn("mi-tablero-nueva-tarea-cerrar");
  EXPECT_TRUE(esperarHasta([&] { return menu() == nullptr; }));
}

TEST_F(BotonMasTest, ElTableroQueSeVaConElMenuAbiertoSeLoLleva) {
  montar(560, true);
  tocarYAnclar("mi-tablero-nueva-tarea");
  cuadro(300);
  ASSERT_NE(menu(), nullptr);
  navegador_.reemplazarTodo(*Gtk::make_managed<Gtk::Label>("otra pantalla"));
  // Searched from the navigator, which outlives the board, so a menu or a veil left behind on it
  // would be found.
  EXPECT_TRUE(esperarHasta([&] { return menu() == nullptr && buscar(navegador_, "boton-mas-velo") == nullptr; }));
  EXPECT_TRUE(pedidos_.empty());
}

TEST_F(BotonMasTest, EnUnaTabletaNuevaTareaEmpiezaPendienteSinDestino) {
  montar(800, true);
  // The name is there but the type is not: the tablet's button is a plain one without a menu, and
  // the tap on the same name below reaches it.
  EXPECT_EQ(buscarComo<BotonMasConOpciones>(navegador_, "mi-tablero-nueva-tarea"), nullptr);
  tocarEn("mi-tablero-nueva-tarea");
  ASSERT_EQ(pedidos_.size(), 1u);
  EXPECT_EQ(pedidos_[0].estado, TaskWorkflow::pending);
  EXPECT_EQ(pedidos_[0].destino, std::nullopt);
}

TEST(EntradaDelBotonMas, CadaCambioDeSuFuenteLaRepite) {
  // There is no fixture here, so GTK is started first, before the settings are touched, and the
  // test puts the animation setting back itself.
  ConGtk gtk;
  const bool antes = Gtk::Settings::get_default()->property_gtk_enable_animations();
  Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
  VentanaDePrueba ventana(200, 200);
  Notifier fuente;
  auto propios = std::make_unique<CuadrosManuales>();
  // The reference is taken before the ownership moves into the button; afterwards propios is
  // empty.
  CuadrosManuales& cuadros = *propios;
  BotonMasConOpciones::Opciones o;
  o.reaparecer = &fuente;
  auto& boton = *Gtk::make_managed<BotonMasConOpciones>(std::move(o), std::move(propios));
  ventana.mostrar(boton);
  // The first frame only sets the start, whatever its time: the scale is still 0.6 at 1000 and
  // reaches 1 at 1240, after 240 ms.
  cuadros.cuadro(1'000);
  EXPECT_DOUBLE_EQ(boton.entrada().escala(), 0.6);
  cuadros.cuadro(1'240);
  EXPECT_DOUBLE_EQ(boton.entrada().escala(), 1);
  fuente.notifyListeners();
  // The pause since 1240 does not count. The repeated entrance starts at this frame with opacity 0
  // and is complete at 2240.
  cuadros.cuadro(2'000);
  EXPECT_DOUBLE_EQ(boton.entrada().opacidad(), 0);
  cuadros.cuadro(2'240);
  EXPECT_DOUBLE_EQ(boton.entrada().opacidad(), 1);
  Gtk::Settings::get_default()->property_gtk_enable_animations() = antes;
}

}  // namespace
}  // namespace zavilo::testing
