/*
 * Drives the prompts, adaptive menus, unsaved-changes guard and failure notices that open over a
 * Navegador in a real test window. A test calls abrir with a width, which puts one button in as
 * the navigator's root; that button is then the widget the prompts are opened from, so abrir has
 * to come first. Each prompt is a coroutine handed to watch, whose result tells whether it is done
 * and with what value. The test then finds the prompt's widgets by name, clicks or presses Escape,
 * and compares that result.
 */
#include "core/widgets/adaptativo.h"
#include "core/widgets/avisos.h"
#include "core/widgets/proteger_cambios.h"
#include "core/widgets/toaster.h"

#include "support/task_outcome.h"
#include "widget_support/arnes.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace zavilo {
namespace {

namespace t = zavilo::testing;
using t::watch;

// Joins the labels of the row's buttons in child order, each in brackets, and skips other
// children. One string comparison thus checks both the wording and the order.
std::string textos(Gtk::Box& fila) {
  std::string todos;
  for (Gtk::Widget* hijo : fila.get_children()) {
    if (auto* b = dynamic_cast<Gtk::Button*>(hijo)) todos += "[" + std::string(b->get_label()) + "]";
  }
  return todos;
}

// ConGtk is a base, so it is constructed before the members; navegador_ creates a widget in its
// initializer and relies on that order.
class Adaptativo : public t::ConGtk, public ::testing::Test {
 protected:
  // The button sits at the bottom left, 40 from the side and 20 from the lower edge. That leaves
  // the top corners free for clicks outside a prompt and too little room under the button for an
  // anchored card.
  void abrir(int ancho) {
    ventana_ = std::make_unique<t::VentanaDePrueba>(ancho, 700);
    boton_ = Gtk::make_managed<Gtk::Button>("Abrir");
    boton_->set_name("abrir");
    boton_->set_halign(Gtk::ALIGN_START);
    boton_->set_valign(Gtk::ALIGN_END);
    boton_->set_margin_start(40);
    boton_->set_margin_bottom(20);
    navegador_.ponerRaiz(*boton_);
    ventana_->mostrar(navegador_);
  }
  // Gives null when the name isn't found; a widget that is found is waited on until visible, so
  // that a click can land on it.
  Gtk::Widget* hallar(const char* nombre) {
    Gtk::Widget* w = t::buscar(navegador_, nombre);
    if (w) t::esperarVisible(*w);
    return w;
  }

  // A managed widget held by reference: the window's container takes it over once abrir shows it.
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  std::unique_ptr<t::VentanaDePrueba> ventana_;
  Gtk::Button* boton_ = nullptr;
};

// Confirming gives true, while the cancel button and a press outside the dialog both give false.
// Comparing with optional(false) rather than testing for falsehood tells a "no" apart from a
// question still unanswered.
TEST_F(Adaptativo, ConfirmarContestaSoloAlConfirmar) {
  abrir(800);
  auto si = watch(confirmarAdaptativo(*boton_, "¿Salir?", "Se cierra la sesión.", "Salir"));
  t::clic(*hallar("confirmar"));
  EXPECT_EQ(si->value, std::optional<bool>(true));

  auto no = watch(confirmarAdaptativo(*boton_, "¿Salir?", "", "Salir"));
  t::clic(*hallar("cancelar"));
  EXPECT_EQ(no->value, std::optional<bool>(false));

  auto fuera = watch(confirmarAdaptativo(*boton_, "¿Salir?", "", "Salir"));
  // The dialog has to be up before the press at (3, 3), or there would be nothing to dismiss.
  ASSERT_NE(hallar("confirmar"), nullptr);
  t::clicEn(navegador_, 3, 3);
  EXPECT_EQ(fuera->value, std::optional<bool>(false));
}

// This variant names its button "confirmar-accion", not "confirmar", and gives it the destructive
// style. Escape counts as a refusal.
TEST_F(Adaptativo, ConfirmarAccionEsDestructivaYTieneSuClave) {
  abrir(800);
  auto respuesta = watch(confirmarAccion(*boton_, "¿Bloquear?", "No te va a poder escribir.", "Bloquear"));
  Gtk::Widget* confirmar = hallar("confirmar-accion");
  ASSERT_NE(confirmar, nullptr);
  EXPECT_TRUE(confirmar->get_style_context()->has_class("zavilo-destructivo"));
  t::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_EQ(respuesta->value, std::optional<bool>(false));
}

TEST_F(Adaptativo, ElegirAccionDevuelveSuValorONada) {
  abrir(800);
  std::vector<AccionAdaptativa<std::string>> acciones{{"ver", "Ver foto", "image-x-generic-symbolic"},
                                                      {"quitar", "Quitar foto", "user-trash-symbolic", true}};
  auto elegida = watch(elegirAccionAdaptativa<std::string>(*boton_, acciones, "Foto del grupo"));
  // Options are named by their position from zero, so "quitar", the second, is accion-1. The true
  // at the end of its entry gives it the destructive style.
  Gtk::Widget* quitar = hallar("accion-1");
  ASSERT_NE(quitar, nullptr);
  EXPECT_TRUE(quitar->get_style_context()->has_class("zavilo-destructivo"));
  EXPECT_EQ(t::nombreAccesible(*quitar), "Quitar foto");
  t::clic(*quitar);
  EXPECT_EQ(elegida->value, std::optional<std::optional<std::string>>("quitar"));

  auto nada = watch(elegirAccionAdaptativa<std::string>(*boton_, acciones));
  ASSERT_NE(hallar("accion-0"), nullptr);
  t::tecla(navegador_, GDK_KEY_Escape);
  // The outer optional says the task finished, the inner one whether something was chosen. Escape
  // must therefore give a filled outer optional with an empty one inside, not nullopt.
  EXPECT_EQ(nada->value, std::optional<std::optional<std::string>>(std::optional<std::string>()));
}

// esperado is the widget name of the form the menu must take at that window width.
struct CasoDeForma {
  int ancho;
  bool anclarSiempre;
  const char* esperado;
};

class FormaDelMenu : public Adaptativo, public ::testing::WithParamInterface<CasoDeForma> {};

// Whichever form the menu takes, going back in the navigator closes it and ends its task.
TEST_P(FormaDelMenu, DependeDelAnchoDeLaVentana) {
  abrir(GetParam().ancho);
  auto menu = watch(mostrarMenuAdaptativo(
      *boton_, [] () -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>("Opciones"); }, 240,
      {.ancla = boton_, .anclarSiempre = GetParam().anclarSiempre}));
  EXPECT_NE(hallar(GetParam().esperado), nullptr);
  navegador_.atras();
  EXPECT_TRUE(menu->done);
}

// 900 is the last width that gives a bottom sheet and 901 the first that gives an anchored card.
// At 599 the card appears only because anclarSiempre overrides the width. The generated names are
// "900", "901" and "599_siempre".
INSTANTIATE_TEST_SUITE_P(Tabla, FormaDelMenu,
                         ::testing::Values(CasoDeForma{900, false, "hoja-inferior"},
                                           CasoDeForma{901, false, "menu-anclado"},
                                           CasoDeForma{599, true, "menu-anclado"}),
                         [](const auto& info) {
                           return std::to_string(info.param.ancho) + (info.param.anclarSiempre ? "_siempre" : "");
                         });

// The button is 20 from the bottom, so a card asked to be 200 high can't fit below it. Both
// positions are taken relative to the navigator to be comparable: a 200-high card over an anchor
// whose top is at 640 would start at 436.
TEST_F(Adaptativo, LaTarjetaAncladaSubeSobreUnAnclaSinLugarDebajo) {
  abrir(1000);
  auto menu = watch(mostrarMenuAdaptativo(
      *boton_, [] () -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>("Opciones"); }, 240,
      {.alto = 200, .ancla = boton_}));
  Gtk::Widget* tarjeta = hallar("menu-anclado");
  ASSERT_NE(tarjeta, nullptr);
  int bx = 0, by = 0, tx = 0, ty = 0;
  boton_->translate_coordinates(navegador_, 0, 0, bx, by);
  tarjeta->translate_coordinates(navegador_, 0, 0, tx, ty);
  EXPECT_EQ(tx, bx) << "left edges aligned";
  EXPECT_EQ(ty + tarjeta->get_allocated_height() + 4, by) << "4 above the anchor";
  t::clicEn(*tarjeta, 5, 5);
  EXPECT_FALSE(menu->done) << "a press inside the card does not dismiss";
  // The card is 240 wide and starts at the button's left edge, so x = 990 is well clear of it.
  t::clicEn(navegador_, 990, 5);
  EXPECT_TRUE(menu->done);
}

TEST_F(Adaptativo, LaPreguntaDeDescartarTieneSusTextos) {
  abrir(800);
  auto creando = watch(preguntarSiDescartar(*boton_, false));
  auto* dialogo = t::buscarComo<Gtk::Box>(navegador_, "tarea-sin-guardar");
  ASSERT_NE(dialogo, nullptr);
  std::vector<std::string> etiquetas;
  for (Gtk::Widget* w : t::todos(*dialogo)) {
    // A button's text is itself a Label, so labels directly inside a button are skipped and only
    // the title and message remain.
    if (auto* l = dynamic_cast<Gtk::Label*>(w); l && !dynamic_cast<Gtk::Button*>(l->get_parent())) {
      etiquetas.push_back(l->get_text());
    }
  }
  EXPECT_EQ(etiquetas, (std::vector<std::string>{"¿Descartar la tarea?", "Lo que escribiste se va a perder."}));
  t::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_EQ(creando->value, std::optional<DecisionAlSalir>(DecisionAlSalir::seguir));

  auto editando = watch(preguntarSiDescartar(*boton_, true, true));
  Gtk::Widget* seguir = hallar("salir-seguir");
  ASSERT_NE(seguir, nullptr);
  // The cast relies on the answers sitting directly in a Gtk::Box.
  EXPECT_EQ(textos(*static_cast<Gtk::Box*>(seguir->get_parent())), "[Descartar][Guardar][Seguir editando]");
  // Focus starts on the answer that keeps the text, so pressing Enter straight away doesn't
  // discard anything.
  EXPECT_TRUE(seguir->is_focus());
  t::clic(*hallar("salir-guardar"));
  EXPECT_EQ(editando->value, std::optional<DecisionAlSalir>(DecisionAlSalir::guardar));
}

// The first Escape raises question one, and going back from it keeps the page. The second raises
// question two; descartar, called while that one is open, must not raise a third, hence a count of
// 2 with one dialog on screen. Only choosing to discard ends the page.
TEST_F(Adaptativo, LaGuardiaPreguntaUnaVezYCierraAlDescartar) {
  abrir(800);
  bool cambios = true;
  int preguntas = 0;
  auto* editor = Gtk::make_managed<Gtk::Label>("editor");
  auto& guardia = *Gtk::make_managed<ProtegerCambiosSinGuardar>(
      [&] { return cambios; },
      [&]() -> Task<bool> {
        ++preguntas;
        // co_await binds tighter than ==, so the decision itself is compared. Anything but
        // descartar gives false, which keeps the page open.
        co_return co_await preguntarSiDescartar(*boton_, false) == DecisionAlSalir::descartar;
      },
      *editor);
  auto pagina = watch(navegador_.push(guardia));
  t::tecla(navegador_, GDK_KEY_Escape);
  ASSERT_NE(hallar("salir-descartar"), nullptr);
  navegador_.atras();  // Esc on the question: stay
  EXPECT_FALSE(pagina->done);
  t::tecla(navegador_, GDK_KEY_Escape);
  navegador_.descartar(guardia);  // a second attempt while asking
  EXPECT_EQ(preguntas, 2);
  EXPECT_EQ(t::contar(navegador_, "tarea-sin-guardar"), 1);
  t::clic(*hallar("salir-descartar"));
  EXPECT_TRUE(pagina->done);

  cambios = false;
  auto otra = watch(navegador_.push(*Gtk::make_managed<ProtegerCambiosSinGuardar>(
      [&] { return cambios; }, [&]() -> Task<bool> { co_return true; }, *Gtk::make_managed<Gtk::Label>("x"))));
  t::tecla(navegador_, GDK_KEY_Escape);
  EXPECT_TRUE(otra->done) << "without changes it leaves at once";
}

// The operation reports failure as a text and success as nullopt, which avisarSiFalla turns into
// false and true. On failure the fixed phrase becomes the toast's title and the returned text its
// description.
TEST_F(Adaptativo, AvisarSiFallaMuestraElErrorSoloSiHay) {
  abrir(800);
  // The lambda is called on the spot and its closure dies with the statement; it captures nothing,
  // so the coroutine doesn't depend on it.
  auto bien = watch(avisarSiFalla(*boton_, []() -> Task<std::optional<std::string>> { co_return std::nullopt; }(),
                                  "No se creó la columna"));
  EXPECT_EQ(bien->value, std::optional<bool>(true));
  EXPECT_EQ(t::buscar(navegador_, "toast"), nullptr);

  auto mal = watch(avisarSiFalla(
      *boton_, []() -> Task<std::optional<std::string>> { co_return "Sin conexión"; }(), "No se creó la columna"));
  EXPECT_EQ(mal->value, std::optional<bool>(false));
  EXPECT_EQ(t::buscarComo<Gtk::Label>(navegador_, "toast-titulo")->get_text(), "No se creó la columna");
  EXPECT_EQ(t::buscarComo<Gtk::Label>(navegador_, "toast-descripcion")->get_text(), "Sin conexión");
  // Toaster is reached through a static call, not through the fixture, so the toast is taken down
  // here before the window goes.
  Toaster::ocultar();
}

}  // namespace
}  // namespace zavilo
