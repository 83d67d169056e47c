// The send-video dialog under Xvfb: the notice of this desktop, the upload
// limit, sending with Enter, and trimming against a fake preview player whose
// playback the test drives.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <optional>

#include "core/navegacion/navegador.h"
#include "core/utils/utf16.h"
#include "features/multimedia/presentation/widgets/enviar_video_dialog.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// A preview player that plays nothing: the test moves its position.
class ReproductorFalso : public ReproductorDePrevia {
 public:
  // Takes the length that duracion() reports. The position starts at 0 and playback starts paused.
  explicit ReproductorFalso(Millis duracion) : duracion_(duracion) {}
  Millis duracion() const override { return duracion_; }
  Millis posicion() const override { return posicion_; }
  bool reproduciendo() const override { return reproduciendo_; }
  double proporcion() const override { return 16.0 / 9.0; }
  // Finishes without suspending, so the player counts as ready as soon as the dialog awaits it.
  Task<> preparar() override { co_return; }
  // The state changes before the listeners run. The dialog may call back into the player from its
  // listener, and must then see the new state.
  Task<> reproducir() override {
    reproduciendo_ = true;
    notifyListeners();
    co_return;
  }
  Task<> pausar() override {
    reproduciendo_ = false;
    notifyListeners();
    co_return;
  }
  // Seeking, as the dialog asks for it. The listeners hear of it in the same call, so a seek made
  // from inside a listener re-enters them with the new position already set.
  void irA(Millis p) override {
    posicion_ = p;
    ++saltos;
    notifyListeners();
  }
  Gtk::Widget& vista() override { return vista_; }

  // Moves the position as playback would. It does not count as a seek, and the dialog learns of it
  // through the same notification.
  void avanzarA(Millis p) {
    posicion_ = p;
    notifyListeners();
  }
  int saltos = 0;

 private:
  Millis duracion_, posicion_{0};
  bool reproduciendo_ = false;
  Gtk::Label vista_{"video"};
};

// 60 × 1,048,576 bytes, which the dialog words as 60.0 MB.
constexpr std::int64_t kLimite = 62'914'560;

// EnviarVideoDialog::servicios() is shared by all the tests in the process, so the fixture keeps a
// copy and puts it back. A test that wants a player calls conReproductor before abrir, because the
// dialog asks the services for its player when it opens.
class EnviarVideoTest : public t::ConGtk, public ::testing::Test {
 protected:
  void SetUp() override {
    original_ = EnviarVideoDialog::servicios();
    auto* inicio = Gtk::make_managed<Gtk::Label>("inicio");
    navegador_.ponerRaiz(*inicio);
    ventana_.mostrar(navegador_);
  }
  void TearDown() override { EnviarVideoDialog::servicios() = original_; }

  void conReproductor(Millis duracion) {
    // The captures of a coroutine lambda live in the closure, not in the coroutine's frame, so
    // this function must stay in place in servicios() until the player has been handed over.
    EnviarVideoDialog::servicios().crearReproductor = [this, duracion](std::string) -> Task<std::unique_ptr<ReproductorDePrevia>> {
      auto r = std::make_unique<ReproductorFalso>(duracion);
      // The raw pointer is taken before ownership goes to the dialog; it is good only while the
      // dialog keeps its player.
      reproductor_ = r.get();
      co_return r;
    };
    // Delivers one frame before returning, whatever the count asked for, and gives back an empty
    // handle because no work is left running.
    EnviarVideoDialog::servicios().sacarCuadros = [this](std::string, int cantidad, Millis, auto alCuadro) {
      cuadrosPedidos_ = cantidad;
      alCuadro(std::vector<std::uint8_t>{1, 2, 3});  // a frame that does not decode stays empty
      return std::shared_ptr<void>();
    };
  }

  // Opens the dialog and returns the watched answer. The lookup does not wait, so the dialog must
  // be in the tree once watch returns. The check is an EXPECT because ASSERT needs a function that
  // returns void.
  auto abrir(std::optional<std::int64_t> peso = 1'048'576, std::string pie = "hola") {
    auto respuesta = t::watch(mostrarEnviarVideo(navegador_, "viaje.mp4", peso, "/tmp/viaje.mp4", pie, kLimite));
    dialogo_ = t::buscarComo<EnviarVideoDialog>(navegador_, "enviar-video");
    EXPECT_TRUE(dialogo_ && t::esperarVisible(*dialogo_));
    return respuesta;
  }

  std::string texto(const char* clave) { return t::buscarComo<Gtk::Label>(navegador_, clave)->get_text(); }
  // A widget that is not in the tree counts as not visible, so this can be polled while the dialog
  // is still being built. is_visible also takes hidden parents into account.
  bool visible(const char* clave) {
    auto* w = t::buscar(navegador_, clave);
    return w && w->is_visible();
  }

  void retratar(const char* archivo) { t::retratar(navegador_, archivo); }

  t::VentanaDePrueba ventana_;
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  EnviarVideoDialog::Servicios original_;
  EnviarVideoDialog* dialogo_ = nullptr;
  // Not owned; null until the dialog has asked for its player.
  ReproductorFalso* reproductor_ = nullptr;
  int cuadrosPedidos_ = 0;
};

// Leaves servicios() untouched, so what shows is what the real services give on this desktop.
TEST_F(EnviarVideoTest, ThisDesktopShowsTheNoticeAndSendsTheWholeVideo) {
  auto respuesta = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return visible("enviar-video-sin-vista"); }));
  EXPECT_EQ(texto("enviar-video-nombre"), "viaje.mp4");
  // 1,048,576 / 1024 = 1024.0: exactly one megabyte is still written in KB.
  EXPECT_EQ(texto("enviar-video-datos"), "1024.0 KB");
  EXPECT_FALSE(visible("enviar-video-recorte"));
  retratar("enviar_video_sin_vista.png");
  t::tecla(*t::buscar(navegador_, "enviar-video-pie"), GDK_KEY_Return);
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  ASSERT_TRUE(respuesta->value && *respuesta->value);
  EXPECT_EQ((*respuesta->value)->texto, "hola");
  // Both ends absent mean that no cut was asked for.
  EXPECT_FALSE((*respuesta->value)->recorteDesdeMs);
  EXPECT_FALSE((*respuesta->value)->recorteHastaMs);
}

TEST_F(EnviarVideoTest, ACaptionPastTheLimitAsksAndCanBeErased) {
  // Each round adds 8 UTF-16 units: 1,000 rounds reach exactly 8,000, which does not end the loop,
  // so the text stops at 8,008.
  std::string largo;
  while (utf16::length(largo) <= 8000) largo += "palabra ";
  auto respuesta = abrir(1'048'576, largo);
  t::clic(*t::buscar(navegador_, "enviar-video-enviar"));
  ASSERT_TRUE(t::esperarHasta([&] { return t::buscar(navegador_, "texto-largo-borrar") != nullptr; }));
  t::clic(*t::buscar(navegador_, "texto-largo-borrar"));
  ASSERT_TRUE(t::esperarHasta([&] { return t::buscar(navegador_, "texto-largo-borrar") == nullptr; }));
  // Erasing answers the question about the long text, not the dialog, which stays open with an
  // empty caption.
  EXPECT_FALSE(respuesta->done);
  EXPECT_EQ(t::buscarComo<CampoDeVariasLineas>(navegador_, "enviar-video-pie")->texto(), "");
}

TEST_F(EnviarVideoTest, ShiftEnterAddsALineAndTheCaptionIsTrimmed) {
  auto respuesta = abrir(std::nullopt, "  hola");
  auto* pie = t::buscarComo<CampoDeVariasLineas>(navegador_, "enviar-video-pie");
  ASSERT_TRUE(t::esperarHasta([&] { return pie->vista().is_focus(); })) << "the caption takes the focus";
  t::tecla(pie->vista(), GDK_KEY_Return, GDK_SHIFT_MASK);
  EXPECT_FALSE(respuesta->done);
  EXPECT_NE(pie->texto().find('\n'), std::string::npos) << "a line break, not a send";
  EXPECT_FALSE(visible("enviar-video-datos")) << "an absent size shows no data line";
  t::clic(*t::buscar(navegador_, "enviar-video-enviar"));
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  // The two leading spaces and the added line break are both gone from what is sent.
  EXPECT_EQ((*respuesta->value)->texto, "hola");
}

// The window is made wider than the cap before the dialog opens; in a narrow one the width would
// not show that the cap holds.
TEST_F(EnviarVideoTest, TheCaptionIsTheGrowingFieldWithItsHintUpTo640Wide) {
  ventana_.redimensionar(1200, 800);
  abrir(1'048'576, "");
  auto* pie = t::buscarComo<CampoDeVariasLineas>(navegador_, "enviar-video-pie");
  ASSERT_TRUE(pie);
  // Finds the hint by its text, and answers false as well when no label has it.
  auto hint = [&] {
    for (auto* w : t::todos(*pie))
      if (auto* l = dynamic_cast<Gtk::Label*>(w); l && l->get_text() == "Agregá un comentario") return l->is_visible();
    return false;
  };
  EXPECT_TRUE(hint());
  // GTK reports a width of 1 until the first layout, and the resize arrives later, so both must
  // settle before measuring.
  ASSERT_TRUE(t::esperarHasta([&] { return pie->get_allocated_width() > 1 && navegador_.get_allocated_width() == 1200; }));
  t::dejarDibujar();
  EXPECT_EQ(pie->get_allocated_width(), EnviarVideoDialog::kAnchoMaximoDelPie);
  const int unaLinea = pie->get_allocated_height();
  pie->ponerTexto("uno\ndos\ntres");
  EXPECT_FALSE(hint());
  EXPECT_TRUE(t::esperarHasta([&] { return pie->get_allocated_height() > unaLinea; })) << "it grows with its lines";
}

TEST_F(EnviarVideoTest, TooHeavyRefusesEvenEnter) {
  // One byte over is the smallest refused size. It still rounds to 60.0, which is why the notice
  // shows the same figure twice.
  auto respuesta = abrir(kLimite + 1);
  EXPECT_TRUE(visible("enviar-video-pesa-demasiado"));
  EXPECT_EQ(texto("enviar-video-pesa-demasiado"), "Este video pesa 60.0 MB y el máximo es 60.0 MB: no se puede enviar.");
  EXPECT_FALSE(t::buscar(navegador_, "enviar-video-enviar")->is_sensitive());
  // Enter in the caption reaches the send without the button, so a disabled button alone would not
  // stop it.
  t::tecla(*t::buscar(navegador_, "enviar-video-pie"), GDK_KEY_Return);
  t::dejarDibujar();
  EXPECT_FALSE(respuesta->done);
  t::clic(*t::buscar(navegador_, "enviar-video-cerrar"));
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  // The outer optional is the task's outcome, the inner one the dialog's answer; closing must
  // leave no answer.
  EXPECT_FALSE(respuesta->value && *respuesta->value);
}

TEST_F(EnviarVideoTest, TrimmingWithAPreviewPlayer) {
  conReproductor(Millis(30'000));
  auto respuesta = abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return visible("enviar-video-recorte"); }));
  EXPECT_EQ(texto("enviar-video-datos"), "1024.0 KB · 0:30");
  EXPECT_GE(cuadrosPedidos_, 4);
  EXPECT_EQ(texto("enviar-video-tramo"), "Se envía completo (0:30). Arrastrá las barras para acortarlo.");

  // The end handle moved to 0:20 by keys: ten steps back.
  auto* fin = t::buscar(navegador_, "recorte-barra-fin");
  fin->grab_focus();
  // Ten presses take the end from 30,000 to 20,000 ms, so one press is worth one second.
  for (int i = 0; i < 10; ++i) t::tecla(*fin, GDK_KEY_Left);
  EXPECT_EQ(dialogo_->tramo(), (TramoDeVideo{0, 20'000}));
  EXPECT_EQ(reproductor_->posicion(), Millis(20'000)) << "the frame at the moved handle shows";
  EXPECT_EQ(texto("enviar-video-tramo"), "De 0:00 a 0:20 · se envían 0:20 de 0:30");

  // A tap on the preview plays and pauses; the play sign shows only while paused.
  t::clicEn(*t::buscar(navegador_, "enviar-video-vista"), 20, 20);
  EXPECT_TRUE(reproductor_->reproduciendo());
  EXPECT_DOUBLE_EQ(t::buscar(navegador_, "enviar-video-signo")->get_opacity(), 0.0);
  t::clicEn(*t::buscar(navegador_, "enviar-video-vista"), 20, 20);
  EXPECT_FALSE(reproductor_->reproduciendo());
  EXPECT_DOUBLE_EQ(t::buscar(navegador_, "enviar-video-signo")->get_opacity(), 1.0);

  // Playing past the end pauses and rewinds to the start.
  t::buscarComo<Gtk::Button>(navegador_, "enviar-video-reproducir")->clicked();
  EXPECT_TRUE(reproductor_->reproduciendo());
  EXPECT_EQ(reproductor_->posicion(), Millis(0)) << "play from the end starts over";
  // The listener runs inside this call, so the pause and the rewind can be checked at once. The
  // end that counts is the trimmed 20,000, not the full 30,000.
  reproductor_->avanzarA(Millis(20'000));
  EXPECT_FALSE(reproductor_->reproduciendo());
  EXPECT_EQ(reproductor_->posicion(), Millis(0));

  // The start handle dragged near the end stops one second before it.
  dialogo_->alMoverManijas(19'800, 20'000);
  // A start at 19,800 would leave 200 ms. It is pushed back to 20,000 - 1,000 = 19,000, and the
  // end stays where it was.
  EXPECT_EQ(dialogo_->tramo(), (TramoDeVideo{19'000, 20'000}));
  retratar("enviar_video_recorte.png");

  t::clic(*t::buscar(navegador_, "enviar-video-enviar"));
  ASSERT_TRUE(t::esperarHasta([&] { return respuesta->done; }));
  EXPECT_EQ((*respuesta->value)->recorteDesdeMs, 19'000);
  EXPECT_EQ((*respuesta->value)->recorteHastaMs, 20'000);
}

TEST_F(EnviarVideoTest, AShortVideoIsNeverTrimmable) {
  // 1,900 ms is under the length at which trimming is offered: the preview shows, the trim bar
  // does not.
  conReproductor(Millis(1'900));
  abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return visible("enviar-video-vista"); }));
  EXPECT_FALSE(visible("enviar-video-recorte"));
  EXPECT_FALSE(dialogo_->sePuedeRecortar());
}

TEST_F(EnviarVideoTest, APlayerThatFailsLeavesTheNotice) {
  EnviarVideoDialog::servicios().crearReproductor = [](std::string) -> Task<std::unique_ptr<ReproductorDePrevia>> {
    throw std::runtime_error("sin códec");
    // Never reached, but it makes the lambda a coroutine, so the exception travels through the
    // Task instead of leaving at the call.
    co_return nullptr;
  };
  abrir();
  ASSERT_TRUE(t::esperarHasta([&] { return visible("enviar-video-sin-vista"); }));
  // Losing the preview does not stop the video from being sent.
  EXPECT_TRUE(t::buscar(navegador_, "enviar-video-enviar")->is_sensitive());
}

}  // namespace
}  // namespace zavilo
