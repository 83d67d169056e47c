// The emoji picker under Xvfb over GTK's own emoji data (through the
// runner's emoji-picker plugin), with recents in memory and a manual clock: recents, categories and their indicator, picks
// at the cursor, deleting a whole emoji, search, skin tones, the reaction
// form and what the screen reader hears.

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>
#include <gtkmm/stack.h>

#include "core/widgets/presion_larga.h"
#include "features/workspace/presentation/widgets/emojis/emojis_dibujables.h"
#include "features/workspace/presentation/widgets/emojis/selector_de_emojis.h"
#include "support/manual_clock.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

// Holds what the picker works on outside itself: the text buffer, the recents, the clock and the
// list of picks. Tests act on the widgets and then read these, so an effect is checked where the
// application would see it.
class SelectorDeEmojisTest : public ConGtk, public ::testing::Test {
 protected:
  // An empty pointer is accepted for the text; the picker then has no buffer to write to and a
  // pick reaches only the callback.
  SelectorDeEmojis& abrir(Glib::RefPtr<Gtk::TextBuffer> texto) {
    auto& selector = *Gtk::make_managed<SelectorDeEmojis>(
        FuentesDelSelector{catalogoDeGtk(), recientes_, reloj_, EmojisDibujables::compartidos()}, texto,
        [this](const std::string& emoji) { elegidos_.push_back(emoji); });
    ventana_.mostrar(selector);
    return selector;
  }

  // Returns a reference, so a missing widget cannot be handed back as null: the failure is
  // recorded by name and the exception ends the test there.
  Gtk::Widget& widget(Gtk::Widget& raiz, const std::string& nombre) {
    Gtk::Widget* w = buscar(raiz, nombre);
    EXPECT_NE(w, nullptr) << nombre;
    if (!w) throw std::runtime_error("falta " + nombre);
    return *w;
  }

  // Clicks a tab and lets its page be drawn.
  void pestana(Gtk::Widget& selector, const std::string& nombre) {
    clic(widget(selector, nombre));
    dejarDibujar();
  }

  // The name of the stack page on show, which tells the category apart from the highlighted tab.
  std::string paginaVisible(Gtk::Widget& selector) {
    return buscarComo<Gtk::Stack>(selector, "emojis-paginas")->get_visible_child_name();
  }

  // Searched from the window rather than from the picker, and null while no tone popover exists,
  // so callers check the pointer before asking whether it is mapped.
  Gtk::Popover* tonos() { return buscarComo<Gtk::Popover>(ventana_.ventana(), "emojis-tonos"); }

  Glib::RefPtr<Gtk::TextBuffer> texto_ = Gtk::TextBuffer::create();
  RecientesEnMemoria recientes_;
  ManualClock reloj_;
  std::vector<std::string> elegidos_;
  // Declared last and so destroyed first: the picker inside it goes while the recents, the clock
  // and the pick list it refers to still exist.
  VentanaDePrueba ventana_{360, SelectorDeEmojis::kAlto};
};

TEST_F(SelectorDeEmojisTest, LosDatosDeGtkSeLeen) {
  // The harness keeps settings in memory: the desktop's recents are not the user's.
  EXPECT_STREQ(g_getenv("GSETTINGS_BACKEND"), "memory");
  EXPECT_GT(catalogoDeGtk().emojis().size(), 1500u);
  // U+1F600 is the grinning face that several tests below pick by name.
  EXPECT_NE(catalogoDeGtk().buscarPorPuntos({0x1F600}), nullptr);
}

TEST_F(SelectorDeEmojisTest, AbreEnRecientesVaciosYUnaEleccionApareceAhi) {
  auto& selector = abrir(texto_);
  EXPECT_EQ(paginaVisible(selector), "recientes");
  auto* vacio = buscarComo<Gtk::Label>(selector, "emojis-vacio");
  ASSERT_NE(vacio, nullptr);
  EXPECT_EQ(vacio->get_text(), "Sin emojis recientes");
  EXPECT_TRUE(vacio->get_style_context()->has_class("zavilo-apagado"));
  retratar(selector, "selector_de_emojis_recientes.png");

  pestana(selector, "emojis-grupo-0");
  EXPECT_EQ(paginaVisible(selector), "grupo-0");
  clic(widget(selector, "emoji-grinning face"));
  pestana(selector, "emojis-recientes");
  EXPECT_EQ(paginaVisible(selector), "recientes");
  EXPECT_EQ(buscar(selector, "emojis-vacio"), nullptr);
  EXPECT_NE(buscar(selector, "emoji-grinning face"), nullptr);
  // The pick is stored through the recents source as well as shown, so a later picker can read it.
  ASSERT_EQ(recientes_.leer().size(), 1u);
  EXPECT_EQ(recientes_.leer()[0].texto(), "😀");
}

TEST_F(SelectorDeEmojisTest, ElIndicadorVaALaPestanaEn300ms) {
  auto& selector = abrir(texto_);
  EXPECT_TRUE(widget(selector, "emojis-recientes").get_style_context()->has_class("zavilo-elegida"));
  pestana(selector, "emojis-grupo-4");
  EXPECT_EQ(paginaVisible(selector), "grupo-4");
  EXPECT_TRUE(widget(selector, "emojis-grupo-4").get_style_context()->has_class("zavilo-elegida"));
  EXPECT_FALSE(widget(selector, "emojis-recientes").get_style_context()->has_class("zavilo-elegida"));
  // The page and the highlighted tab change at once, but the indicator follows the clock, which
  // has not moved since the click.
  EXPECT_DOUBLE_EQ(selector.posicionDelIndicador(), 0);
  // Half of the 300 ms: the indicator must be strictly between the recents tab at 0 and this one
  // at 4, without pinning the easing curve.
  reloj_.advance(Millis(150));
  EXPECT_GT(selector.posicionDelIndicador(), 0);
  EXPECT_LT(selector.posicionDelIndicador(), 4);
  reloj_.advance(Millis(150));
  EXPECT_DOUBLE_EQ(selector.posicionDelIndicador(), 4);
  // A finished animation leaves no timer behind; otherwise the picker would keep waking up for
  // nothing.
  EXPECT_EQ(reloj_.pendingTimers(), 0u);
  retratar(selector, "selector_de_emojis_comida.png");
}

TEST_F(SelectorDeEmojisTest, UnaEleccionSeEscribeEnElCursor) {
  texto_->set_text("ab");
  // Setting the text leaves the cursor at its end, so it is placed between the two letters by
  // hand. Offsets count characters, not bytes.
  texto_->place_cursor(texto_->get_iter_at_offset(1));
  auto& selector = abrir(texto_);
  pestana(selector, "emojis-grupo-0");
  clic(widget(selector, "emoji-grinning face"));
  clic(widget(selector, "emoji-grinning face"));
  // The second emoji lands after the first, so the cursor moves past what was written.
  EXPECT_EQ(texto_->get_text().raw(), "a😀😀b");
  EXPECT_EQ(elegidos_, (std::vector<std::string>{"😀", "😀"}));
  // Both picks reach the callback, but the same emoji takes a single place in the recents.
  EXPECT_EQ(recientes_.leer().size(), 1u);
}

TEST_F(SelectorDeEmojisTest, BorrarQuitaUnEmojiEntero) {
  // After the x come a family of five code points (three people and two joiners) and a thumb of
  // two (the hand and its skin tone). Deleting by code point would leave a bare hand or a broken
  // family.
  texto_->set_text("x👨‍👩‍👧👍🏽");
  auto& selector = abrir(texto_);
  auto& borrar = widget(selector, "emojis-borrar");
  clic(borrar);
  EXPECT_EQ(texto_->get_text().raw(), "x👨‍👩‍👧");
  clic(borrar);
  EXPECT_EQ(texto_->get_text().raw(), "x");
  clic(borrar);
  // The third click removed the x; this one finds the buffer empty and must change nothing.
  clic(borrar);
  EXPECT_EQ(texto_->get_text().raw(), "");
  // Deleting is not a pick, so the callback stays silent.
  EXPECT_TRUE(elegidos_.empty());
}

TEST_F(SelectorDeEmojisTest, LaBusquedaHallaPorPalabraClave) {
  auto& selector = abrir(texto_);
  clic(widget(selector, "emojis-abrir-busqueda"));
  auto* consulta = buscarComo<Gtk::Entry>(selector, "emojis-consulta");
  ASSERT_NE(consulta, nullptr);
  EXPECT_EQ(consulta->get_placeholder_text(), "Buscar emoji");
  // The word is not part of the emoji's name, black cat, so only a match on its keywords can find
  // it.
  consulta->set_text("unlucky");
  auto& gato = widget(selector, "emoji-black cat");
  // The result is waited for before the click, which needs a widget that is already laid out and
  // shown.
  ASSERT_TRUE(esperarVisible(gato));
  retratar(selector, "selector_de_emojis_busqueda.png");
  clic(gato);
  EXPECT_EQ(texto_->get_text().raw(), "🐈‍⬛");
  clic(widget(selector, "emojis-cerrar-busqueda"));
  // Closing the search brings the outer stack back to the category view; the stack of category
  // pages is a separate one.
  EXPECT_EQ(buscarComo<Gtk::Stack>(selector, "emojis-vistas")->get_visible_child_name(), "selector");
}

TEST_F(SelectorDeEmojisTest, UnTonoDePielSeEligeConElClicSecundario) {
  auto& selector = abrir(texto_);
  pestana(selector, "emojis-grupo-1");
  // Button 3 is the secondary button; a primary click would pick the plain thumb.
  clic(widget(selector, "emoji-thumbs up"), 3);
  ASSERT_TRUE(esperarHasta([&] { return tonos() && tonos()->get_mapped(); }));
  retratar(ventana_.ventana(), "selector_de_emojis_tonos.png");
  // Opening the tones writes nothing by itself; only the choice inside the popover does.
  EXPECT_TRUE(texto_->get_text().empty());
  Gtk::Widget& tono = widget(*tonos(), "emoji-tono-3");
  ASSERT_TRUE(esperarVisible(tono));
  clic(tono);
  EXPECT_TRUE(esperarHasta([&] { return texto_->get_text().raw() == "👍🏽"; })) << texto_->get_text().raw();
  ASSERT_EQ(recientes_.leer().size(), 1u);
  // The recents keep the tone apart from the base emoji. Tones run from U+1F3FB to U+1F3FF, so the
  // third is U+1F3FD.
  EXPECT_EQ(recientes_.leer()[0].tono, U'\U0001F3FD');

  // The keyboard's menu key opens them too.
  ASSERT_TRUE(esperarHasta([&] { return !tonos() || !tonos()->get_mapped(); }));
  gboolean atendido = FALSE;
  // GTK emits this signal for the menu key, and its boolean result says whether the widget handled
  // it. The popover had to be gone first, or the last check could pass on the old one.
  g_signal_emit_by_name(widget(selector, "emoji-thumbs up").gobj(), "popup-menu", &atendido);
  EXPECT_TRUE(atendido);
  EXPECT_TRUE(esperarHasta([&] { return tonos() && tonos()->get_mapped(); }));
}

TEST_F(SelectorDeEmojisTest, UnaPresionLargaAbreLosTonosSinElegir) {
  auto& selector = abrir(texto_);
  pestana(selector, "emojis-grupo-1");
  auto& pulgar = widget(selector, "emoji-thumbs up");
  // The middle of the button in its own coordinates, used for both press and release so that the
  // pointer does not travel.
  const double x = pulgar.get_allocated_width() / 2.0, y = pulgar.get_allocated_height() / 2.0;
  apretarEn(pulgar, x, y);
  dejarDibujar();
  // The hold is timed by the manual clock, so it completes at once and without a real wait.
  reloj_.advance(PresionLarga::kEspera);
  ASSERT_TRUE(esperarHasta([&] { return tonos() && tonos()->get_mapped(); }));
  // The release comes after the popover has opened and would normally finish a click; it must not
  // turn into a pick of the plain emoji.
  soltarEn(pulgar, x, y);
  dejarDibujar();
  EXPECT_TRUE(texto_->get_text().empty());
  EXPECT_TRUE(elegidos_.empty());
}

TEST_F(SelectorDeEmojisTest, ParaUnaReaccionSoloLlamaALaAccion) {
  auto& selector = abrir({});
  // Without a text there is nothing to delete from, so the button is disabled rather than left to
  // do nothing.
  EXPECT_FALSE(widget(selector, "emojis-borrar").get_sensitive());
  pestana(selector, "emojis-grupo-0");
  clic(widget(selector, "emoji-grinning face"));
  EXPECT_EQ(elegidos_, (std::vector<std::string>{"😀"}));
}

// The reaction sheet closes on the pick, taking the picker with it.
TEST_F(SelectorDeEmojisTest, LaAccionPuedeCerrarElSelector) {
  auto& caja = *Gtk::make_managed<Gtk::Box>();
  // Declared before the picker is built because the callback captures it by reference and reads it
  // only when a pick happens, once it has been assigned.
  SelectorDeEmojis* selector = nullptr;
  selector = Gtk::make_managed<SelectorDeEmojis>(
      FuentesDelSelector{catalogoDeGtk(), recientes_, reloj_, EmojisDibujables::compartidos()},
      Glib::RefPtr<Gtk::TextBuffer>(), [&](const std::string& emoji) {
        elegidos_.push_back(emoji);
        // Destroys the picker while its own click is still being handled, so nothing after this
        // call may touch its members.
        delete selector;
      });
  caja.pack_start(*selector);
  ventana_.mostrar(caja);
  pestana(*selector, "emojis-grupo-0");
  clic(widget(*selector, "emoji-grinning face"));
  // Lets work queued by the click run, so that anything still aimed at the deleted picker would
  // come out here.
  dejarDibujar();
  EXPECT_EQ(elegidos_, (std::vector<std::string>{"😀"}));
  EXPECT_TRUE(caja.get_children().empty());
  // The pick is remembered even though the picker did not survive its callback.
  EXPECT_EQ(recientes_.leer().size(), 1u);
}

TEST_F(SelectorDeEmojisTest, CadaEmojiYCadaPestanaTienenNombre) {
  auto& selector = abrir(texto_);
  pestana(selector, "emojis-grupo-0");
  EXPECT_EQ(nombreAccesible(widget(selector, "emoji-grinning face")), "grinning face");
  EXPECT_EQ(nombreAccesible(widget(selector, "emojis-recientes")), "Recientes");
  EXPECT_EQ(nombreAccesible(widget(selector, "emojis-grupo-9")), "Banderas");
  // Covers the controls not named above: the helper returns those without an accessible name, so a
  // failure prints which ones they are.
  EXPECT_EQ(interactivosSinNombre(selector), std::vector<std::string>{});
}

// GTK's own recents, on the harness's in-memory settings.
TEST_F(SelectorDeEmojisTest, LosRecientesDeGtkSeGuardanEnSuAjuste) {
  auto gtk = RecientesDeGtk::abrir();
  // The settings schema comes with the GTK installation, and without it there is nothing to read
  // or write.
  if (!gtk) GTEST_SKIP() << "org.gtk.Settings.EmojiChooser is not installed";
  // One entry with a skin tone and one without, where the tone is 0, so both forms go through the
  // round trip.
  const std::vector<Reciente> lista = {{{0x1F44D, 0}, "thumbs up", 0x1F3FD}, {{0x1F600}, "grinning face", 0}};
  gtk->guardar(lista);
  EXPECT_EQ(gtk->leer(), lista);
  EXPECT_EQ(RecientesDeGtk::abrir()->leer(), lista) << "another picker reads the same list";
  // Emptied again because the in-memory settings last as long as the process and other tests could
  // find the list.
  gtk->guardar({});
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct CasoDibujable {
  const char* nombre;
  const char* texto;
  bool dibujable;
};

class Dibujables : public ConGtk, public ::testing::TestWithParam<CasoDibujable> {};

TEST_P(Dibujables, SoloUnDibujoQueLaFuenteConoce) {
  EXPECT_EQ(EmojisDibujables::compartidos().sePuedeDibujar(GetParam().texto), GetParam().dibujable);
}

// The pizza and the rocket can each be drawn alone, but no font glyph exists for the two joined; a
// check made code point by code point would accept them. The last case is a code point with no
// character assigned.
INSTANTIATE_TEST_SUITE_P(Casos, Dibujables,
                         ::testing::Values(CasoDibujable{"cara", "😀", true}, CasoDibujable{"con_tono", "👍🏽", true},
                                           CasoDibujable{"bandera", "🇦🇷", true},
                                           CasoDibujable{"familia", "👨‍👩‍👧", true},
                                           CasoDibujable{"union_inventada", "🍕‍🚀", false},
                                           CasoDibujable{"sin_asignar", "\U000E0FFF", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
