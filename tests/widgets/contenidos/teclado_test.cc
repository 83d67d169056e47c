// A bubble's controls that the pointer taps, reached with Tab, found by
// their accessible names and worked with Enter or Space: the reactions pill,
// a long text's "Leer más" and a failed upload's reason line; and the voice
// note's waveform as a slider of the seconds played.

#include <atk/atk.h>
#include <gtkmm/dialog.h>

#include <cmath>
#include <iterator>

#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "widgets/contenidos/contenidos_fixture.h"

namespace zavilo::testing {
namespace {

// A fixed time for createdAtMs, so the bubbles built here don't depend on the clock of the machine
// that runs the tests.
constexpr std::int64_t kHora = 1'741'600'000'000;

// Two emojis with different counts give the pill a name made of several parts. nombreDeLaPastilla
// builds the expected name from this same list, so a change here needs no change in the table of
// cases.
Json conReacciones() {
  return {{"id", "tecla-reacciones"}, {"type", "user"},  {"text", "¿Vamos el jueves?"}, {"sender", "Ana"},
          {"isMe", false},            {"status", "sent"}, {"createdAtMs", kHora},
          {"reactions", {{{"emoji", "👍"}, {"count", 2}}, {{"emoji", "🎉"}, {"count", 1}}}}};
}

// A new message each time: a text once opened stays open for the process.
Json largo() {
  // The counter gives tecla-largo-1, tecla-largo-2 and so on within one process. Both
  // parameterized tests show this message, and with a fixed id the second would find the text
  // already open, with no "Leer más" to press.
  static int hechos = 0;
  std::string renglones;
  for (int i = 0; i < 25; ++i) renglones += "renglón " + std::to_string(i) + "\n";
  return {{"id", "tecla-largo-" + std::to_string(++hechos)}, {"type", "user"},  {"text", renglones}, {"sender", "Ana"},
          {"isMe", false},       {"status", "sent"}, {"createdAtMs", kHora}};
}

// falloTexto reaches the accessible name: the table of cases looks for "No se envió: Sin
// conexión", so both strings must change together.
Json fallido() {
  return {{"id", "tecla-fallido"}, {"type", "file"},     {"text", "informe.pdf"},
          {"isMe", true},          {"status", "failed"}, {"falloCodigo", "sin_conexion"},
          {"falloTexto", "Sin conexión"}, {"createdAtMs", kHora}};
}

// The expected name comes from the model and not from a literal. The tests thus check that the
// pill carries that description, and leave its wording free to change.
std::string nombreDeLaPastilla(const Json& m) {
  return ReaccionesDeMensaje::desde(m.at("reactions"), std::nullopt).descripcion();
}

// The message is held as a function and not as a value, so it is built while the test runs and not
// when the suite is registered. `accesible` gets the same map that was shown. Plain function
// pointers accept the captureless lambdas of the table.
struct CasoDeTeclado {
  const char* nombre;
  Json (*mensaje)();
  std::string (*accesible)(const Json&);
  unsigned tecla;
  const char* hecho;  // what the control did
};

class ControlesPorTeclado : public Contenidos, public ::testing::WithParamInterface<CasoDeTeclado> {
 protected:
  // The detail dialog is a toplevel of its own. Left visible, it would be found by detalle() in
  // the next test and counted as something that test's control did.
  ~ControlesPorTeclado() override {
    if (auto* d = detalle()) d->response(0);
  }

  Gtk::Widget& mostrarBurbuja(const Json& mapa) {
    EntradasDeBurbuja e;
    e.message = Message::fromMap(mapa);
    e.zona = ZonaHoraria::de("Europe/Madrid");
    // This assignment replaces the whole content actions, so it has to come before onReacciones is
    // set on the next line, or that callback would be lost.
    e.acciones.contenido = acciones();
    e.acciones.contenido.onReacciones = [this](Gtk::Widget&) { hechos_.push_back("reacciones"); };
    e.acciones.onLeerMas = [this] { hechos_.push_back("leer más"); };
    e.acciones.onRetry = [this] { hechos_.push_back("reintentar"); };
    auto* burbuja = Gtk::make_managed<ChatMessageBubble>(std::move(e));
    burbuja->show_all();
    ventana_.mostrar(*burbuja);
    return *burbuja;
  }

  // The failure detail dialog while it is shown.
  static Gtk::Dialog* detalle() {
    // Searches the toplevels of the whole process by widget name, skipping hidden ones. Returns
    // null when none is shown, and also when the one found is not a Gtk::Dialog.
    for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
      if (w->get_name() == "detalle-del-fallo" && w->get_visible()) return dynamic_cast<Gtk::Dialog*>(w);
    }
    return nullptr;
  }

  // Tab from wherever the focus is until `control` has it (a bubble holds a
  // handful of controls).
  static bool tabularHasta(Gtk::Widget& control) {
    activarVentana(control);
    // The limit of 20 ends the loop when the control can't take the focus; the caller then gets
    // false and not a hang. A control that already has the focus needs no Tab at all.
    for (int i = 0; i < 20 && !control.is_focus(); ++i) tecla(control, GDK_KEY_Tab);
    return control.is_focus();
  }
};

// The control is found by name, reached with Tab and worked with the key of its case. The failure
// line has no callback to record, so its effect is read from the visible dialog instead.
TEST_P(ControlesPorTeclado, ConTabSeLlegaYLaTeclaLoHace) {
  const Json mapa = GetParam().mensaje();
  Gtk::Widget& burbuja = mostrarBurbuja(mapa);
  Gtk::Widget* control = controlLlamado(burbuja, GetParam().accesible(mapa));
  ASSERT_NE(control, nullptr) << GetParam().accesible(mapa);
  EXPECT_EQ(atk_object_get_role(gtk_widget_get_accessible(control->gobj())), ATK_ROLE_PUSH_BUTTON);
  ASSERT_TRUE(tabularHasta(*control));
  tecla(*control, GetParam().tecla);
  // The whole list is compared, so a key that acts twice fails as well: the pill must give exactly
  // {"reacciones"}, while the failure line starts from an empty list and gains "detalle del
  // fallo".
  std::vector<std::string> hechos = hechos_;
  if (detalle()) hechos.push_back("detalle del fallo");
  EXPECT_EQ(hechos, std::vector<std::string>{GetParam().hecho});
}

// The same cases without keyboard or focus: the control is worked through its accessible action,
// so `tecla` goes unused here.
TEST_P(ControlesPorTeclado, UnLectorDePantallaLoPulsaConSuAccion) {
  const Json mapa = GetParam().mensaje();
  Gtk::Widget& burbuja = mostrarBurbuja(mapa);
  Gtk::Widget* control = controlLlamado(burbuja, GetParam().accesible(mapa));
  ASSERT_NE(control, nullptr) << GetParam().accesible(mapa);
  // Covers the whole bubble and not just the control under test. Comparing with an empty list
  // makes a failure print the entries found.
  EXPECT_EQ(botonesSinAccion(burbuja), std::vector<std::string>{});
  ASSERT_TRUE(pulsarComoLectorDePantalla(*control));
  std::vector<std::string> hechos = hechos_;
  if (detalle()) hechos.push_back("detalle del fallo");
  EXPECT_EQ(hechos, std::vector<std::string>{GetParam().hecho});
}

// Each case brings a different key, so Return, space and the keypad's Enter are each tried on one
// control. `nombre` becomes part of the test's name, where googletest takes only ASCII letters,
// digits and underscores, and it must not repeat.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ControlesPorTeclado,
    ::testing::Values(CasoDeTeclado{"pastillaDeReacciones", conReacciones, nombreDeLaPastilla, GDK_KEY_Return,
                                    "reacciones"},
                      CasoDeTeclado{"leerMas", largo, [](const Json&) { return std::string("Leer más"); },
                                    GDK_KEY_space, "leer más"},
                      CasoDeTeclado{"lineaDelFallo", fallido,
                                    [](const Json&) { return std::string("No se envió: Sin conexión"); },
                                    GDK_KEY_KP_Enter, "detalle del fallo"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Contenidos, LaOndaDeLaNotaEsUnDeslizadorQueLasFlechasMueven) {
  const Json nota{{"id", "tecla-nota"}, {"type", "audio"},  {"sender", "Ana"},
                  {"isMe", false},      {"status", "sent"}, {"duration", 42},
                  {"mediaUrl", "/media/tecla-nota.m4a"}};
  auto& vista = mostrar({nota}, acciones());
  Gtk::Widget* onda = controlLlamado(vista, "Posición del audio");
  ASSERT_NE(onda, nullptr);
  EXPECT_EQ(onda->get_name(), "onda-de-voz");
  AtkObject* accesible = gtk_widget_get_accessible(onda->gobj());
  EXPECT_EQ(atk_object_get_role(accesible), ATK_ROLE_SLIDER);
  ASSERT_TRUE(ATK_IS_VALUE(accesible));
  // Joins the rounded value and its spoken text, such as "5 00:05 de 00:42", to check both at
  // once. The start values -1 and null would show up as "-1 " if the slider filled in neither. ATK
  // hands over the text, so it is copied and then freed.
  auto leido = [&] {
    gdouble valor = -1;
    gchar* texto = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(accesible), &valor, &texto);
    std::string dicho = texto ? texto : "";
    g_free(texto);
    return std::to_string(std::lround(valor)) + " " + dicho;
  };
  EXPECT_EQ(leido(), "0 00:00 de 00:42");
  AtkRange* rango = atk_value_get_range(ATK_VALUE(accesible));
  ASSERT_NE(rango, nullptr);
  EXPECT_DOUBLE_EQ(atk_range_get_upper_limit(rango), 42);
  atk_range_free(rango);
  // The step in seconds that the arrows use in the table below: 0, 5, 10 and back to 5.
  EXPECT_DOUBLE_EQ(atk_value_get_increment(ATK_VALUE(accesible)), 5);
  int avisos = 0;
  g_signal_connect(accesible, "value-changed",
                   G_CALLBACK(+[](AtkObject*, gdouble, gchar*, gpointer n) { ++*static_cast<int*>(n); }), &avisos);

  struct Paso {
    unsigned tecla;
    double fraccion;  // the seek asked for
    const char* leido;
  };
  // Each step starts where the previous one ended, so the order matters. The seek is a fraction of
  // the 42 seconds: Right from 0 asks for 5/42, Up for 10/42, End for 1. Every key here changes
  // the value, which the final count of notices relies on.
  const Paso pasos[] = {{GDK_KEY_Right, 5.0 / 42, "5 00:05 de 00:42"},
                        {GDK_KEY_Up, 10.0 / 42, "10 00:10 de 00:42"},
                        {GDK_KEY_Left, 5.0 / 42, "5 00:05 de 00:42"},
                        {GDK_KEY_End, 1, "42 00:42 de 00:42"},
                        {GDK_KEY_Home, 0, "0 00:00 de 00:42"}};
  activarVentana(*onda);
  for (int i = 0; i < 20 && !onda->is_focus(); ++i) tecla(*onda, GDK_KEY_Tab);
  ASSERT_TRUE(onda->is_focus());
  for (const Paso& paso : pasos) {
    tecla(*onda, paso.tecla);
    // An assert and not an expectation, since back() on an empty list is undefined.
    ASSERT_FALSE(busquedas_.empty());
    EXPECT_NEAR(busquedas_.back(), paso.fraccion, 1e-9) << paso.leido;
    EXPECT_EQ(leido(), paso.leido);
  }
  // One seek and one notice per key, so a key handled twice fails here even when it lands on the
  // right second.
  EXPECT_EQ(busquedas_.size(), std::size(pasos));
  EXPECT_EQ(avisos, static_cast<int>(std::size(pasos)));
}

}  // namespace
}  // namespace zavilo::testing
