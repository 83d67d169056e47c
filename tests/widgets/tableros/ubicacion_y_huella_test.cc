// A task's place and the trail of requested tasks on screen: what each form
// of the place shows and reads aloud, the line of states as a button, and a
// trail chip per task that hands its task to the caller.

#include <gtkmm/label.h>

#include "features/tableros/presentation/widgets/huella_de_tareas.h"
#include "features/tableros/presentation/widgets/ubicacion_de_tarea.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Shared by the parameterised suite below and by the plain tests, which build a view in place and
// hand it to mostrar.
class Vistas : public EspacioEnPantalla, public ::testing::Test {
 protected:
  Vistas() : EspacioEnPantalla(600, 400) {}

  // Makes the view the navigator's whole content, so a second call in one test takes the first
  // view off screen: finish checking one before showing the next. It waits until the view is
  // visible because later checks read allocated heights and send clicks. The same reference comes
  // back, so a managed widget can be built inside the call.
  Gtk::Widget& mostrar(Gtk::Widget& vista) {
    auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    caja.pack_start(vista, Gtk::PACK_SHRINK);
    navegador_.reemplazarTodo(caja);
    caja.show_all();
    EXPECT_TRUE(esperarVisible(vista));
    return vista;
  }

  // A label that is absent and one that is hidden both give "", so an empty expectation accepts
  // either way of leaving the text out.
  static std::string visible(Gtk::Widget& raiz, std::string_view nombre) {
    auto* etiqueta = buscarComo<Gtk::Label>(raiz, nombre);
    return etiqueta && etiqueta->get_visible() ? etiqueta->get_text().raw() : "";
  }
};

// The column takes the same state as the task. The board name lives inside the column, so it is
// dropped when no column is given.
UbicacionDeTarea ubicacion(TaskWorkflow estado, std::optional<std::string> columna, bool eliminada = false,
                           std::optional<std::string> tablero = std::nullopt) {
  UbicacionDeTarea u;
  u.estado = estado;
  if (columna) u.columna = ColumnaDeTarea{"c1", *columna, estado, false, std::move(tablero)};
  u.eliminada = eliminada;
  return u;
}

// One place and what both widgets must make of it: estado, columna and leida belong to
// EstadoYColumna, columnaDeLaLinea to LineaDeEstados. leida has no "Estado: " prefix, since the
// test adds it for the line.
struct CasoDeVista {
  const char* nombre;
  UbicacionDeTarea ubicacion;
  bool compacta;
  std::string estado, columna, leida;
  std::string columnaDeLaLinea;
};

class FormasDeLaUbicacion : public Vistas, public ::testing::WithParamInterface<CasoDeVista> {};

TEST_P(FormasDeLaUbicacion, EstadoColumnaYLineaDeEstados) {
  const CasoDeVista& caso = GetParam();
  Gtk::Widget& vista = mostrar(*Gtk::make_managed<EstadoYColumna>(
      caso.ubicacion, EstadoYColumna::Opciones{.mostrarTablero = true, .compacta = caso.compacta}));
  EXPECT_EQ(visible(vista, "ubicacion-estado"), caso.estado);
  EXPECT_EQ(visible(vista, "ubicacion-columna"), caso.columna);
  EXPECT_EQ(nombreAccesible(vista), caso.leida);

  // This replaces the view checked above. With a null callback the accessible name has no ".
  // Cambiar" ending.
  Gtk::Widget& linea = mostrar(*Gtk::make_managed<LineaDeEstados>(caso.ubicacion, nullptr));
  // The three states are looked up in each case, even for a deleted task.
  for (const char* estado : {"pending", "active", "completed"})
    EXPECT_NE(buscar(linea, std::string("linea-estado-") + estado), nullptr) << estado;
  EXPECT_EQ(visible(linea, "linea-columna"), caso.columnaDeLaLinea);
  EXPECT_EQ(nombreAccesible(linea), "Estado: " + caso.leida);
}

// With a board, the view shows "Diseño · Marketing" while the line keeps just "Diseño"; the
// compact form puts "· " before the column. "realizada " differs from the label "Realizada" only
// in case and a trailing space, so it counts as the same word and no column is shown or read. A
// deleted task hides both column and board, though its place still has them. The last argument
// turns nombre into the test's suffix, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Formas, FormasDeLaUbicacion,
    ::testing::Values(
        CasoDeVista{"dosLineas", ubicacion(TaskWorkflow::active, "Diseño", false, "Marketing"), false, "Activa",
                    "Diseño · Marketing", "Activa, columna Diseño, Marketing", "Diseño"},
        CasoDeVista{"unaLinea", ubicacion(TaskWorkflow::pending, "Ideas"), true, "Pendiente", "· Ideas",
                    "Pendiente, columna Ideas", "Ideas"},
        CasoDeVista{"columnaComoSuEstado", ubicacion(TaskWorkflow::completed, "realizada "), false, "Realizada", "",
                    "Realizada", ""},
        CasoDeVista{"eliminada", ubicacion(TaskWorkflow::active, "Diseño", true, "Marketing"), false, "Eliminada",
                    "", "Eliminada", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Given a callback, the line holds a button whose name ends in ". Cambiar", and a click on it must
// run the callback once.
TEST_F(Vistas, LaLineaDeEstadosConToqueEsUnBotonQueCambia) {
  int toques = 0;
  Gtk::Widget& linea =
      mostrar(*Gtk::make_managed<LineaDeEstados>(ubicacion(TaskWorkflow::active, "Diseño"), [&] { ++toques; }));
  Gtk::Widget* boton = buscar(linea, "linea-de-estados-boton");
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(nombreAccesible(*boton), "Estado: Activa, columna Diseño. Cambiar");
  EXPECT_GE(boton->get_allocated_height(), 44);
  clic(*boton);
  EXPECT_TRUE(esperarHasta([&] { return toques == 1; }));
}

TareaCreada creada(std::string id, std::string titulo, std::optional<std::string> equipo) {
  TareaCreada t;
  t.id = std::move(id);
  t.titulo = std::move(titulo);
  // Built from t.id because the parameter id has already been moved from; "t1" gives "c-t1".
  t.chatId = "c-" + t.id;
  t.equipoNombre = std::move(equipo);
  t.equipoColor = "#00897B";
  t.estado = "active";
  return t;
}

// A task without a team name is read as being for "otro grupo". The second chip is the one
// clicked, so handing over the first task regardless would fail.
TEST_F(Vistas, LaHuellaTieneUnaFichaPorTareaYEntregaLaTocada) {
  std::vector<std::string> tocadas;
  Gtk::Widget& huella = mostrar(*Gtk::make_managed<HuellaDeTareas>(
      std::vector<TareaCreada>{creada("t1", "Revisar el acceso", "Soporte"), creada("t2", "Otra cosa", std::nullopt)},
      [&](const TareaCreada& t) { tocadas.push_back(t.id); }));
  EXPECT_EQ(huella.get_name(), "huella-de-tareas");
  Gtk::Widget* primera = buscar(huella, "huella-t1");
  Gtk::Widget* segunda = buscar(huella, "huella-t2");
  ASSERT_NE(primera, nullptr);
  ASSERT_NE(segunda, nullptr);
  EXPECT_EQ(nombreAccesible(*primera), "Tarea para Soporte · Activa: Revisar el acceso");
  EXPECT_EQ(nombreAccesible(*segunda), "Tarea para otro grupo · Activa: Otra cosa");
  EXPECT_EQ(interactivosSinNombre(huella), std::vector<std::string>());
  clic(*segunda);
  ASSERT_TRUE(esperarHasta([&] { return tocadas.size() == 1; }));
  EXPECT_EQ(tocadas.front(), "t2");
}

}  // namespace
}  // namespace zavilo::testing
