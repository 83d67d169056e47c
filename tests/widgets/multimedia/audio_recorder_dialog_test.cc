// The demo workspace's recording panel under Xvfb: its count on a manual
// clock, what it answers when stopped or dismissed, and its two layouts.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <optional>

#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/audio_recorder_dialog.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

using zavilo::testing::watch;

class GrabadoraDeAudioTest : public zavilo::testing::ConGtk, public ::testing::Test {
 protected:
  // The navigator needs a root page and a shown window before abrir can put the panel over them.
  void SetUp() override {
    auto* inicio = Gtk::make_managed<Gtk::Label>("inicio");
    navegador_.ponerRaiz(*inicio);
    ventana_.mostrar(navegador_);
  }

  auto abrir() {
    // The returned watcher records when the panel's task ends and with what value, so a test can
    // go on driving the panel while the answer is pending.
    auto respuesta = watch(mostrarGrabadoraDeAudio(navegador_, clock_));
    panel_ = zavilo::testing::buscarComo<AudioRecorderDialog>(navegador_, "grabadora-de-audio");
    EXPECT_NE(panel_, nullptr);
    EXPECT_TRUE(panel_ && zavilo::testing::esperarVisible(*panel_));
    return respuesta;
  }

  std::string tiempo() {
    return zavilo::testing::buscarComo<Gtk::Label>(navegador_, "grabadora-tiempo")->get_text();
  }

  // The clock moves in one-second steps instead of one jump, so each tick of the count falls due
  // and is handled in turn.
  void pasanSegundos(int n) {
    for (int i = 0; i < n; ++i) clock_.advance(Millis(1000));
  }

  zavilo::testing::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  zavilo::testing::ManualClock clock_;
  AudioRecorderDialog* panel_ = nullptr;
};

TEST_F(GrabadoraDeAudioTest, StopAnswersTheSecondsCounted) {
  auto respuesta = abrir();
  EXPECT_EQ(tiempo(), "00:00");
  pasanSegundos(75);
  // 75 seconds split into 1 minute and 15 seconds, both padded to two digits.
  EXPECT_EQ(tiempo(), "01:15");
  auto* parar = zavilo::testing::buscarComo<Gtk::Button>(navegador_, "grabadora-parar");
  ASSERT_NE(parar, nullptr);
  EXPECT_EQ(parar->get_tooltip_text(), "Detener y enviar");
  zavilo::testing::clic(*parar);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return respuesta->done; }));
  // The outer optional says the task gave a result; the inner one is the panel's answer, here 75
  // seconds. A dismissal has a result too, but with the inner one empty.
  EXPECT_EQ(respuesta->value, std::optional<std::optional<int>>(std::optional<int>(75)));
  clock_.advance(Millis(3000));
  // A repeating count that outlived the panel would still have a timer queued after these three
  // seconds.
  EXPECT_EQ(clock_.pendingTimers(), 0u) << "the count ended with the panel";
}

TEST_F(GrabadoraDeAudioTest, StopWithinTheFirstSecondAnswersZero) {
  auto respuesta = abrir();
  // One millisecond short of the first tick, so the count is still 0. Zero is a real answer and
  // must stay distinct from the empty one of a dismissal.
  clock_.advance(Millis(999));
  zavilo::testing::clic(*zavilo::testing::buscar(navegador_, "grabadora-parar"));
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return respuesta->done; }));
  EXPECT_EQ(respuesta->value, std::optional<std::optional<int>>(std::optional<int>(0)));
}

TEST_F(GrabadoraDeAudioTest, ATapOutsideAnswersNothingAndStopsTheCount) {
  auto respuesta = abrir();
  pasanSegundos(3);
  // The point (5, 5) lies in the window's corner, outside the panel's card.
  zavilo::testing::clicEn(navegador_, 5, 5);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return respuesta->done; }));
  EXPECT_EQ(respuesta->value, std::optional<std::optional<int>>(std::optional<int>()));
  clock_.advance(Millis(3000));
  EXPECT_EQ(clock_.pendingTimers(), 0u) << "the count ended with the panel";
}

TEST_F(GrabadoraDeAudioTest, TheMicrophoneBlinksWithTheSeconds) {
  abrir();
  auto* microfono = zavilo::testing::buscar(navegador_, "grabadora-microfono");
  for (int s = 0; s < 4; ++s) {
    // Lit on even seconds and dark on odd ones: s = 0 and 2 have the class, 1 and 3 do not.
    EXPECT_EQ(microfono->get_style_context()->has_class("zavilo-encendido"), s % 2 == 0) << s;
    clock_.advance(Millis(1000));
  }
  EXPECT_TRUE(zavilo::testing::interactivosSinNombre(navegador_).empty());
}

struct CasoDeAncho {
  const char* nombre;
  int anchoDeVentana;
  int anchoDelPanel;  // 0: the window's width less 10 on each side
  bool abajo;
};

class DisposicionDeLaGrabadoraTest : public GrabadoraDeAudioTest, public ::testing::WithParamInterface<CasoDeAncho> {};

TEST_P(DisposicionDeLaGrabadoraTest, CompactBelow600WideCentredAbove) {
  // The window is sized before the panel opens, so the layout is the one chosen on opening.
  ventana_.redimensionar(GetParam().anchoDeVentana, 600);
  abrir();
  zavilo::testing::dejarDibujar();
  auto& tarjeta = panel_->tarjeta();
  // At 420 the expected width is 420 - 20 = 400, starting at x = 10. At 1000 it is the fixed 340,
  // starting at x = (1000 - 340) / 2 = 330.
  const int esperado = GetParam().anchoDelPanel ? GetParam().anchoDelPanel : GetParam().anchoDeVentana - 20;
  EXPECT_EQ(tarjeta.get_allocated_width(), esperado);
  int x = 0, y = 0;
  ASSERT_TRUE(tarjeta.translate_coordinates(navegador_, 0, 0, x, y));
  EXPECT_EQ(x, (GetParam().anchoDeVentana - esperado) / 2);
  // The compact card's lower edge sits 20 above the bottom of the 600-high window, at 580. The
  // wide one is centred on 300, with one pixel allowed for rounding.
  if (GetParam().abajo) EXPECT_EQ(y + tarjeta.get_allocated_height(), 600 - 20);
  else EXPECT_NEAR(y + tarjeta.get_allocated_height() / 2, 300, 1);
}

INSTANTIATE_TEST_SUITE_P(Anchos, DisposicionDeLaGrabadoraTest,
                         ::testing::Values(CasoDeAncho{"Phone", 420, 0, true}, CasoDeAncho{"Desktop", 1000, 340, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
