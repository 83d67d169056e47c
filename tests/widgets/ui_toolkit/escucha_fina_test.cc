/*
 * Counts builds to pin down what makes a view rebuild. EscuchaFina watches channels, each paired
 * with a function that gives the key it cares about, and can also follow a base value through a
 * selector; SoloSiCambia is handed a value and compares it with the one shown. Both call etiqueta
 * for their content, and construcciones() tells how often, counting EscuchaFina's first build on
 * construction.
 */
#include "core/widgets/escucha_fina.h"

#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>

namespace zavilo {
namespace {

Gtk::Widget& etiqueta() { return *Gtk::make_managed<Gtk::Label>("x"); }

class Escucha : public zavilo::testing::ConGtk, public ::testing::Test {
 protected:
  AvisoFino mensajes_;
  AvisoFino escritura_;
};

TEST_F(Escucha, SoloReconstruyeCuandoElAvisoEsDeSuClave) {
  std::string chat = "c1";
  // The lambda captures chat by reference, so the assignment further down changes the key without
  // touching the entries.
  EscuchaFina<> vista({{&mensajes_, [&] { return std::optional<std::string>(chat); }}}, etiqueta);
  EXPECT_EQ(vista.construcciones(), 1);
  mensajes_.avisar("c2");
  EXPECT_EQ(vista.construcciones(), 1);
  mensajes_.avisar("c1");
  EXPECT_EQ(vista.construcciones(), 2);
  mensajes_.avisar();
  EXPECT_EQ(vista.construcciones(), 3) << "a change for everyone concerns every key";
  escritura_.avisar("c1");
  EXPECT_EQ(vista.construcciones(), 3) << "a channel it does not watch";
  chat = "c2";
  mensajes_.avisar("c2");
  EXPECT_EQ(vista.construcciones(), 4) << "the key is read at each notice";
}

TEST_F(Escucha, SinClaveSoloLosAvisosParaTodos) {
  // An empty optional matches no keyed notice, so "c1" leaves the count at 1 and only the notice
  // without a key raises it.
  EscuchaFina<> vista({{&escritura_, [] { return std::optional<std::string>(); }}}, etiqueta);
  escritura_.avisar("c1");
  EXPECT_EQ(vista.construcciones(), 1);
  escritura_.avisar();
  EXPECT_EQ(vista.construcciones(), 2);
}

TEST_F(Escucha, LaBaseSoloReconstruyeSiCambiaLoSeleccionado) {
  ValueNotifier<int> base(1);
  // The selector reduces the base to its parity: 1 and 3 both give 1, so nothing is rebuilt, while
  // 4 gives 0 and is.
  EscuchaFina<int> conSelector({}, etiqueta, &base, [&] { return base.value() % 2; });
  EscuchaFina<> sinSelector({}, etiqueta, &base);
  base.setValue(3);
  EXPECT_EQ(conSelector.construcciones(), 1) << "still odd";
  base.setValue(4);
  EXPECT_EQ(conSelector.construcciones(), 2);
  EXPECT_EQ(sinSelector.construcciones(), 1) << "without a selector the base never rebuilds";
}

TEST_F(Escucha, NuevasEntradasConLosMismosCanalesConservanLaSuscripcion) {
  EscuchaFina<> vista({{&mensajes_, [] { return std::optional<std::string>("c1"); }}}, etiqueta);
  // Same channel, new key function: "c9" now matches, and the count of 2 after it shows that
  // ponerEntradas() did not rebuild by itself.
  vista.ponerEntradas({{&mensajes_, [] { return std::optional<std::string>("c9"); }}}, nullptr, nullptr);
  mensajes_.avisar("c9");
  EXPECT_EQ(vista.construcciones(), 2);
  vista.ponerEntradas({{&escritura_, [] { return std::optional<std::string>("c9"); }}}, nullptr, nullptr);
  mensajes_.avisar("c9");
  EXPECT_EQ(vista.construcciones(), 2) << "the old channel was dropped";
  EXPECT_FALSE(mensajes_.hasListeners());
  escritura_.avisar("c9");
  EXPECT_EQ(vista.construcciones(), 3);
}

TEST_F(Escucha, SoloSiCambiaIgnoraUnaListaIgualPeroNoUnCambioDeTema) {
  zavilo::testing::VentanaDePrueba ventana;
  auto& vista = *Gtk::make_managed<SoloSiCambia<std::string>>(etiqueta);
  ventana.mostrar(vista);
  zavilo::testing::dejarDibujar();
  vista.mostrar({"a", "b"});
  // Equal in content though a separate vector, so the count stays at 1.
  vista.mostrar(std::vector<std::string>{"a", "b"});
  EXPECT_EQ(vista.construcciones(), 1);
  vista.mostrar({"a", "c"});
  EXPECT_EQ(vista.construcciones(), 2);
  auto tema = Gtk::CssProvider::create();
  tema->load_from_data("box { color: red; }");
  bool restilado = false;
  vista.signal_style_updated().connect([&] { restilado = true; });
  vista.get_style_context()->add_provider(tema, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  vista.queue_draw();
  // GTK restyles the widget later, not inside add_provider(), so the test must wait for the signal
  // before showing the list again.
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return restilado; }));
  // The list equals the one shown, yet the style change since then makes it build again, from 2 to
  // 3.
  vista.mostrar({"a", "c"});
  EXPECT_EQ(vista.construcciones(), 3);
}

}  // namespace
}  // namespace zavilo
