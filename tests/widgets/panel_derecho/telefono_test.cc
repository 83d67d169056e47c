// The forms at a phone's width: every dialog fits inside 599 px, its
// confirming button is reachable, every control has a name for the screen
// reader, and the member profile comes up as a bottom sheet.

#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// One form to try: the name used for the test and its picture, how to open it, and the widget
// names of the form itself and of the button that must be reachable.
struct FormaDeTelefono {
  const char* nombre;
  std::function<Task<>(Gtk::Widget&, WorkspaceController&)> abrir;
  std::string vista;
  std::string boton;
};

// Each form runs as a test of its own over the loaded workspace, so one that does not fit does not
// hide the result of the others.
class Telefono : public EspacioCargado, public ::testing::WithParamInterface<FormaDeTelefono> {
 protected:
  // The window already exists, as the base class is built first, and it is narrowed before the
  // test body opens the form.
  Telefono() { ventana_.redimensionar(599, 800); }
};

TEST_P(Telefono, TheFormFitsAndItsButtonIsReachable) {
  auto flujo = watch(GetParam().abrir(raiz_, *controller_));
  Gtk::Widget* vista = nullptr;
  // Finding the widget is not enough: it has to be mapped as well, since its size and position are
  // read below.
  ASSERT_TRUE(esperarHasta([&] { return (vista = buscar(navegador_, GetParam().vista)) && vista->get_mapped(); }));
  esperarVisible(*vista);
  dejarDibujar();
  EXPECT_LE(vista->get_allocated_width(), 599);
  // Compared with an empty list instead of checking its size, so that a failure prints the
  // controls that have no name.
  EXPECT_EQ(interactivosSinNombre(*vista), std::vector<std::string>{});
  Gtk::Widget* boton = buscar(navegador_, GetParam().boton);
  ASSERT_NE(boton, nullptr);
  int x = 0, y = 0;
  // Turns the button's own origin into the navigator's coordinates. It returns false when the two
  // widgets are not in the same window.
  ASSERT_TRUE(boton->translate_coordinates(navegador_, 0, 0, x, y));
  EXPECT_GE(x, 0);
  // The far edge counts, not the origin: a button 180 wide at x 400 ends at 580 and fits, while at
  // x 450 it would end at 630 and be cut off.
  EXPECT_LE(x + boton->get_allocated_width(), 599);
  EXPECT_LE(y + boton->get_allocated_height(), 800);
  foto(std::string("telefono-") + GetParam().nombre, GetParam().vista);
  // Going back must find something to close, and closing the form this way must finish its flow.
  EXPECT_TRUE(navegador_.atras());
  EXPECT_TRUE(pumpUntil([&] { return flujo->done; }));
}

// A message made by hand with just a few fields, so that the report form can be opened without
// loading a chat.
Json mensajeDeLucia() {
  return {{"id", "m-lucia"}, {"sender", "Lucía Fernández"}, {"senderId", "u-lucia"}, {"text", "hola"}};
}

// The last argument names each test after its form. GoogleTest wants these names unique and made
// of letters, digits or underscores, so a new form's name has to follow that too.
INSTANTIATE_TEST_SUITE_P(
    Formas, Telefono,
    ::testing::Values(
        FormaDeTelefono{"nuevoGrupo", [](Gtk::Widget& w, WorkspaceController& c) {
                          return WorkspaceDialogs::showCreateGroup(w, c);
                        }, "dialogo-nuevo-grupo", "grupo-crear"},
        FormaDeTelefono{"nuevoContacto", [](Gtk::Widget& w, WorkspaceController&) {
                          // This form needs no controller, so the parameter has no name, and no
                          // callback is passed because nothing gets added here.
                          return WorkspaceDialogs::showCreateContact(w, nullptr);
                        }, "dialogo-nuevo-contacto", "contacto-agregar"},
        FormaDeTelefono{"denuncia", [](Gtk::Widget& w, WorkspaceController& c) {
                          return mostrarDenunciarMensaje(w, c, mensajeDeLucia());
                        }, "dialogo-denunciar", "enviar-denuncia"},
        FormaDeTelefono{"fondo", [](Gtk::Widget& w, WorkspaceController& c) {
                          return WorkspaceDialogs::showChatWallpaperSettings(w, c, "global");
                        }, "dialogo-fondo", "fondo-quitar"},
        FormaDeTelefono{"perfil", [](Gtk::Widget& w, WorkspaceController& c) {
                          return showMemberProfile(w, std::nullopt, c, "Lucía Fernández", nullptr, "u-lucia");
                        }, "perfil-de-miembro", "perfil-mandar-mensaje"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
