// The pieces of a task's page on their own: the header's breadcrumb, tooltips
// and edit pill by width, the section label's count, the photo strip's
// read-only and compact forms, and the activity summary's "Ver N más".

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/desktop/marco_de_ventana.h"
#include "core/navegacion/navegador.h"
#include "core/utils/marco_de_ventana.h"
#include "features/tareas/presentation/widgets/detalle/actividad_resumida.h"
#include "features/tareas/presentation/widgets/detalle/menu_de_acciones_de_tarea.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/tareas/presentation/widgets/detalle/tarea_fotos.h"
#include <gtest/gtest.h>

#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

class Piezas : public ConGtk, public ::testing::Test {
 protected:
  // A missing label gives an empty string, so a comparison fails with a readable value instead of
  // a null dereference.
  std::string texto(const char* nombre) {
    auto* label = buscarComo<Gtk::Label>(ventana_.ventana(), nombre);
    return label ? label->get_text().raw() : "";
  }
  VentanaDePrueba ventana_{800, 400};
};

TEST_F(Piezas, LaCabeceraSinTableroYLaPildoraPorAncho) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // A board name made of spaces counts as no name, so the breadcrumb falls back to the generic
  // text. The header starts in edit mode, which is why the pencil's tooltip offers to leave it.
  caja.pack_start(*Gtk::make_managed<CabeceraDeTicket>(CabeceraDeTicket::Opciones{.editando = true,
                                                                                 .nombreDelTablero = "   "}),
                  Gtk::PACK_SHRINK);
  ventana_.mostrar(caja);
  EXPECT_EQ(texto("ticket-miga"), "Detalle de la tarea");
  EXPECT_EQ(buscar(caja, "ticket-volver")->get_tooltip_text(), "Volver");
  EXPECT_EQ(buscar(caja, "ticket-lapiz")->get_tooltip_text(), "Salir de edición");
  EXPECT_TRUE(esperarHasta([&] { return buscar(caja, "ticket-editando") != nullptr; }));
  // From 800 to 470 wide the edit pill no longer fits the header and is taken out; the wait covers
  // the new layout.
  ventana_.redimensionar(470, 400);
  EXPECT_TRUE(esperarHasta([&] { return buscar(caja, "ticket-editando") == nullptr; }));
  EXPECT_EQ(interactivosSinNombre(caja), std::vector<std::string>());
}

// In the window's frame, whose buttons lie over every page's top right
// corner, the header's controls rest clear of them at any width.
TEST_F(Piezas, LaCabeceraDejaLibresLosBotonesDeLaVentana) {
  // Lives on the stack, so it is destroyed before the fixture's window, which was created earlier
  // and still shows the frame around it.
  Navegador navegador;
  auto& menu = *Gtk::make_managed<Gtk::Button>();
  // The header receives this button from outside, and the name is what lets the loop below find it
  // with the header's own controls.
  menu.set_name("ticket-menu");
  auto& pagina = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  pagina.pack_start(*Gtk::make_managed<CabeceraDeTicket>(
                        CabeceraDeTicket::Opciones{.nombreDelTablero = "Equipo de producto", .menu = &menu}),
                    Gtk::PACK_SHRINK);
  pagina.show_all();
  navegador.ponerRaiz(pagina);
  auto& marco = *Gtk::make_managed<MarcoDeVentana>(navegador);
  marco.show_all();
  ventana_.mostrar(marco);
  for (const int ancho : {1280, 560}) {
    ventana_.redimensionar(ancho, 400);
    // The area taken by the window's buttons depends on the width, so it is worked out again for
    // each one.
    const Rect botones = rectDeControles(false, ancho);
    for (const char* nombre : {"ticket-lapiz", "ticket-menu", "ticket-cerrar"}) {
      Gtk::Widget* control = buscar(pagina, nombre);
      ASSERT_NE(control, nullptr) << nombre;
      const auto libre = [&] {
        int x = 0, y = 0;
        control->translate_coordinates(ventana_.ventana(), 0, 0, x, y);
        // Clear means ending to the left of the buttons or starting below them. If they began at x
        // 1180, a control at 1100 that is 36 wide would end at 1136 and pass whatever its height.
        return x + control->get_allocated_width() <= botones.left || y >= botones.bottom;
      };
      // The gap is measured again after the frame that laid it out.
      EXPECT_TRUE(esperarHasta(libre)) << nombre << " at " << ancho;
    }
  }
  // Takes the content out before the navigator goes out of scope.
  navegador.remove();
}

TEST_F(Piezas, ElRotuloLlevaSuCantidadSoloDesdeUno) {
  struct Caso {
    std::optional<int> cantidad;
    const char* texto;
  } casos[] = {{std::nullopt, "FOTOS DE LA TAREA"}, {0, "FOTOS DE LA TAREA"}, {1, "FOTOS DE LA TAREA  1"}};
  // No count and a count of 0 give the bare label; 1 is added after two spaces. The label also
  // puts the text in capitals.
  for (const Caso& c : casos) EXPECT_EQ(rotuloDeTicket("Fotos de la tarea", c.cantidad).get_text(), c.texto);
}

TEST_F(Piezas, LaTiraDeFotosDeSoloLectura) {
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // Two null callbacks, one for adding and one for removing, are what make the strip read-only;
  // the last argument picks the compact form.
  caja.pack_start(*Gtk::make_managed<TareaFotos>(std::vector<Json>{}, nullptr, nullptr, false), Gtk::PACK_SHRINK);
  auto& compacta = *Gtk::make_managed<TareaFotos>(std::vector<Json>{}, nullptr, nullptr, true);
  caja.pack_start(compacta, Gtk::PACK_SHRINK);
  ventana_.mostrar(caja);
  EXPECT_EQ(texto("tarea-fotos-vacio"), "Sin fotos.");
  EXPECT_EQ(buscar(caja, "tarea-foto-elegir"), nullptr);
  // The compact form says nothing of an empty strip.
  EXPECT_TRUE(compacta.get_children().empty());
}

TEST_F(Piezas, LaTiraQuePuedeAgregarOfreceSusFuentesYMuestraSusFotos) {
  // The photo's id becomes part of its widget's name, "tarea-foto-f1", which is looked for below.
  const Json foto = {{"type", "foto"}, {"id", "f1"}, {"name", "plano.png"}};
  auto& tira = *Gtk::make_managed<TareaFotos>(
      std::vector<Json>{foto}, [](std::vector<std::uint8_t>, std::string, std::string) -> Task<bool> { co_return true; },
      [](Json) -> Task<bool> { co_return true; }, false);
  ventana_.mostrar(tira);
  // With both callbacks given, the strip offers its four sources as well as the photo and its
  // remove button.
  for (const char* clave : {"tarea-foto-elegir", "tarea-foto-pegar", "tarea-foto-camara", "tarea-foto-captura",
                            "tarea-foto-f1", "tarea-foto-quitar"})
    EXPECT_NE(buscar(tira, clave), nullptr) << clave;
  EXPECT_EQ(interactivosSinNombre(tira), std::vector<std::string>());
}

TEST_F(Piezas, LaActividadMuestraTresYUnBotonParaElResto) {
  std::vector<Json> entradas;
  for (const char* detalle : {"creó la tarea", "asignó a Ana", "quitó a Ana", "cambió la fecha límite a Hoy"})
    entradas.push_back({{"user", "Bea"}, {"details", detalle}});
  auto& vista = *Gtk::make_managed<ActividadResumida>(entradas, [](const Json& e) -> Gtk::Widget& {
    // The view leaves the drawing of each entry to this function; giving all rows one name makes
    // them countable.
    auto& fila = *Gtk::make_managed<Gtk::Label>(json::text(e, "details"));
    fila.set_name("fila-actividad");
    return fila;
  });
  ventana_.mostrar(vista);
  EXPECT_EQ(contar(vista, "fila-actividad"), 3);
  auto* boton = buscarComo<Gtk::Button>(vista, "actividad-ver-mas");
  ASSERT_NE(boton, nullptr);
  // Four entries less the three shown leave 1 for the button.
  EXPECT_EQ(boton->get_label(), "Ver 1 más");
  boton->clicked();
  EXPECT_TRUE(esperarHasta([&] { return contar(vista, "fila-actividad") == 4; }));
  // The button is looked up again and not reused, since opening the list may have rebuilt it.
  EXPECT_EQ(buscarComo<Gtk::Button>(vista, "actividad-ver-mas")->get_label(), "Ver menos");
}

// The menu receives no callback for copying or for going to the chat, and it leaves those items
// out instead of showing them disabled.
TEST_F(Piezas, ElMenuSinCopiarNiChatSoloResuelveYCompletarPreguntaPrimero) {
  std::vector<std::string> elegidas;
  int preguntas = 0;
  auto& navegador = *Gtk::make_managed<Navegador>();
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  Gtk::Button& menu = milestoneActionsMenu(
      {.onSelect = [&](const std::string& resolucion) { elegidas.push_back(resolucion); },
       .confirmarSalida = [&]() -> Task<bool> {
         // Counts the questions and agrees to leave, so the choice can go on to onSelect.
         ++preguntas;
         co_return true;
       }});
  caja.pack_start(menu, Gtk::PACK_SHRINK);
  // The menu's items open inside the navigator rather than in the box, so the searches below start
  // from it.
  navegador.ponerRaiz(caja);
  ventana_.mostrar(navegador);
  menu.clicked();
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador, "tarea-completar") != nullptr; }));
  EXPECT_EQ(buscar(navegador, "tarea-copiar"), nullptr);
  EXPECT_EQ(buscar(navegador, "tarea-ir-al-chat"), nullptr);
  EXPECT_NE(buscar(navegador, "tarea-eliminar"), nullptr);
  // Takes a lookup instead of a widget, so the item is found at the moment it is pressed.
  ASSERT_TRUE(pulsarCuandoEste([&] { return buscar(navegador, "tarea-completar"); }));
  // The choice arrives after the confirmation's task has finished, hence the wait.
  EXPECT_TRUE(esperarHasta([&] { return elegidas == std::vector<std::string>{"completed"}; }));
  // Exactly one question for one choice.
  EXPECT_EQ(preguntas, 1);
}

}  // namespace
}  // namespace zavilo::testing
