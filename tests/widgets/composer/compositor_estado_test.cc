// The composer following the controller: typing announced, a voice note
// recorded by clicks, the notice of a blocked person and the compact order.
#include <gtest/gtest.h>

#include <ostream>

#include "compositor_fixture.h"

namespace zavilo::testing {
namespace {

// The tests change the composer's state by typing, server events, controller calls or press
// gestures, then check that its widgets and the server follow. Most use CompositorTest directly;
// PartesDelCompositor runs one redraw check over two parts, and ModoTactil repeats the recording
// flows with desktop mode off. Typing notices are read from the frames the fake server received,
// in order, and a voice note counts as sent once uploads is not empty. avanzar() lets recording
// time pass, while asentar() and dejarDibujar() let pending work and layout finish before widgets
// are read.
std::vector<bool> escrituras(fake::FakeWorkspaceServer& server) {
  std::vector<bool> out;
  for (const Json& frame : server.sockets().receivedFrames())
    if (json::text(frame, "type") == "typing") out.push_back(json::flag(json::map(frame, "payload"), "isTyping"));
  return out;
}

TEST_F(CompositorTest, EscribirAvisaYBorrarDejaDeAvisar) {
  montar("c-lucia");
  escribir("h");
  ASSERT_TRUE(esperar([&] { return !escrituras(server).empty(); }));
  EXPECT_TRUE(escrituras(server).front());
  compositor_->ponerTexto("");
  // At least two frames are awaited, not exactly two, because typing may be announced more than
  // once; only the last has to say that it stopped.
  ASSERT_TRUE(esperar([&] { return escrituras(server).size() >= 2; }));
  EXPECT_FALSE(escrituras(server).back());
}

// Notices about other things (the chat muted on another device) leave the
// round button alone; a change of what it shows redraws it in place.
TEST_F(CompositorTest, ElBotonRedondoCambiaSoloCuandoCambiaLoQueMuestra) {
  montar("c-lucia");
  auto* boton = buscarComo<Gtk::Button>(*navegador_, "boton-redondo");
  ASSERT_NE(boton, nullptr);
  Gtk::Widget* icono = boton->get_image();
  ASSERT_NE(icono, nullptr);
  int redibujos = 0;
  // The unary plus turns the captureless lambda into a plain function pointer, as the C signal API
  // needs; the counter travels in as user data.
  g_signal_connect(icono->gobj(), "notify::icon-name", G_CALLBACK(+[](GObject*, GParamSpec*, gpointer contador) {
                     ++*static_cast<int*>(contador);
                   }),
                   &redibujos);
  int avisos = 0;
  ScopedConnection escucha = controller_->addListener([&] { ++avisos; });
  fake::FakeEvents eventos(server);
  eventos.actualizarChat("c-lucia", Json{{"muted", true}});
  // Waiting until the notice has reached a listener makes the zero below meaningful: the button
  // had its chance to redraw and did not.
  ASSERT_TRUE(esperar([&] { return avisos > 0; }));
  EXPECT_EQ(redibujos, 0);
  EXPECT_EQ(boton->get_image(), icono);
  escribir("ya");
  // The first letter turns the voice button into a send button, which is a single icon change on
  // the same image widget.
  EXPECT_EQ(redibujos, 1);
  EXPECT_EQ(nombreAccesible(*boton), "Enviar mensaje");
  escribir(" va");  // still a text: the same look
  EXPECT_EQ(redibujos, 1);
  EXPECT_EQ(boton->get_image(), icono);
}

// The reply bar and the recording row follow the round button: a notice
// that changes nothing they show leaves their labels as written (a mark the
// test puts in one stays there), a change of what they show writes them.
class PartesDelCompositor;
// PartesDelCompositor is declared ahead of this struct so that it can hold pointers to that
// fixture's methods.
struct ParteDelCompositor {
  const char* nombre;
  const char* etiqueta;  // a label the part writes
  void (PartesDelCompositor::*mostrar)();
  void (PartesDelCompositor::*cambiar)();  // changes what the label shows
  const char* despues;                     // to this
};
// gtest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ParteDelCompositor& parte, std::ostream* os) { *os << parte.nombre; }

class PartesDelCompositor : public CompositorTest, public ::testing::WithParamInterface<ParteDelCompositor> {
 public:
  void responder() { controller_->envio().startReply(ultimo("c-lucia")); }
  // The same message is copied with only its text changed, so the reply bar has something new to
  // show.
  void responderAOtro() {
    Json otro = ultimo("c-lucia");
    otro["text"] = "Otra cosa";
    controller_->envio().startReply(otro);
  }
  void grabar() {
    audio_->carpeta = carpeta_.path();
    pulsar("boton-redondo");
  }
  // The extra 100 ms puts the clock clearly past the first second, so the label reads "00:01" and
  // does not sit on the boundary.
  void pasarUnSegundo() { avanzar(Millis(1'100)); }
};

TEST_P(PartesDelCompositor, SoloSeReescribenCuandoCambiaLoQueMuestran) {
  const ParteDelCompositor& parte = GetParam();
  montar("c-lucia");
  (this->*parte.mostrar)();
  asentar();
  auto* etiqueta = buscarComo<Gtk::Label>(*navegador_, parte.etiqueta);
  ASSERT_NE(etiqueta, nullptr);
  // The mark is a text the part would not write itself, so any rewrite of the label, even with an
  // unchanged value, would erase it.
  etiqueta->set_text("marca");
  int avisos = 0;
  ScopedConnection escucha = controller_->addListener([&] { ++avisos; });
  // This notifies listeners with nothing changed, and the wait after it makes sure the round of
  // notices has run.
  controller_->notifyListeners();
  ASSERT_TRUE(esperarHasta([&] { return avisos > 0; }));
  EXPECT_EQ(etiqueta->get_text().raw(), "marca");
  (this->*parte.cambiar)();
  asentar();
  // The label must be the same object as before: the part is updated in place, not rebuilt.
  EXPECT_EQ(buscarComo<Gtk::Label>(*navegador_, parte.etiqueta), etiqueta);
  EXPECT_EQ(etiqueta->get_text().raw(), parte.despues);
}

INSTANTIATE_TEST_SUITE_P(
    Partes, PartesDelCompositor,
    ::testing::Values(ParteDelCompositor{"BarraDeRespuesta", "respuesta-resumen", &PartesDelCompositor::responder,
                                         &PartesDelCompositor::responderAOtro, "Otra cosa"},
                      ParteDelCompositor{"FilaDeGrabacion", "tiempo-grabando", &PartesDelCompositor::grabar,
                                         &PartesDelCompositor::pasarUnSegundo, "00:01"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CompositorTest, UnaNotaGrabadaPorClicsSeEnviaAlSegundoClic) {
  montar("c-lucia");
  audio_->carpeta = carpeta_.path();
  pulsar("boton-redondo");
  ASSERT_TRUE(controller_->grabadora().isRecordingInline());
  // 2.1 seconds show as "00:02", since the label counts whole seconds.
  avanzar(Millis(2'100));
  auto* tiempo = buscarComo<Gtk::Label>(*navegador_, "tiempo-grabando");
  ASSERT_NE(tiempo, nullptr);
  EXPECT_EQ(tiempo->get_text(), "00:02");
  pulsar("boton-redondo");
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
  EXPECT_FALSE(controller_->grabadora().isRecordingInline());
  EXPECT_EQ(json::text(ultimo("c-lucia"), "type"), "audio");
}

TEST_F(CompositorTest, UnaNotaDeMenosDeUnSegundoNoSeEnvia) {
  montar("c-lucia");
  audio_->carpeta = carpeta_.path();
  pulsar("boton-redondo");
  avanzar(Millis(400));
  pulsar("boton-redondo");
  // The second click came at 400 ms, so this wait does not lengthen the note; it only gives a
  // mistaken upload time to show up.
  avanzar(Millis(500));
  EXPECT_FALSE(controller_->grabadora().isRecordingInline());
  EXPECT_TRUE(server.workspace().uploads.empty());
}

TEST_F(CompositorTest, ConLaPersonaBloqueadaHayUnAvisoQueDesbloquea) {
  montar("c-lucia");
  ASSERT_EQ(await(controller_->bloquear("u-lucia")), std::nullopt);
  asentar();
  dejarDibujar();
  ASSERT_TRUE(visto("aviso-bloqueado"));
  EXPECT_FALSE(visto("campo-de-texto"));
  pulsar("desbloquear");
  // visto() asks whether the widget is mapped, which depends on layout, so each try lets the
  // window draw first.
  ASSERT_TRUE(esperar([&] {
    dejarDibujar();
    return visto("campo-de-texto");
  }));
  EXPECT_FALSE(visto("aviso-bloqueado"));
}

TEST_F(CompositorTest, EnUnGrupoConAlguienBloqueadoSigueElCompositor) {
  montar("c-producto");
  // Blocking one person in a group leaves the composer usable, whereas in the direct chat above it
  // is replaced by the notice.
  ASSERT_EQ(await(controller_->bloquear("u-martin")), std::nullopt);
  asentar();
  dejarDibujar();
  EXPECT_FALSE(visto("aviso-bloqueado"));
  EXPECT_TRUE(visto("campo-de-texto"));
}

TEST_F(CompositorTest, ElOrdenCompactoPoneAdjuntarAlFinal) {
  montar("c-lucia");
  // Lists the children of the attach button's row in order; any child that is neither of the two
  // buttons is reported as "campo".
  auto orden = [&] {
    auto hijos = compositor_->botonAdjuntar().get_parent()->get_children();
    std::vector<std::string> nombres;
    for (Gtk::Widget* w : hijos)
      if (w == &compositor_->botonAdjuntar() || w == &compositor_->botonEmojis()) nombres.push_back(w->get_name());
      else nombres.emplace_back("campo");
    return nombres;
  };
  EXPECT_EQ(orden(), (std::vector<std::string>{"boton-adjuntar", "boton-emojis", "campo"}));
  EXPECT_EQ(compositor_->botonEmojis().get_tooltip_text(), "Emojis");
  compositor_->ponerCompacto(true);
  EXPECT_EQ(orden(), (std::vector<std::string>{"boton-emojis", "campo", "boton-adjuntar"}));
  EXPECT_EQ(compositor_->botonEmojis().get_tooltip_text(), "Emojis y stickers");
}

TEST_F(CompositorTest, LosControlesTienenNombreAccesible) {
  montar("c-lucia");
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the names
  // of the offending controls.
  EXPECT_EQ(interactivosSinNombre(*compositor_), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavilo::testing

namespace zavilo::testing {
namespace {

class ModoTactil : public CompositorTest {
 protected:
  void SetUp() override {
    montar("c-lucia");
    audio_->carpeta = carpeta_.path();
    // This needs montar() to have run, as compositor_ is null before it. With desktop mode off,
    // the round button records while held instead of by clicks.
    compositor_->ponerModoEscritorio(false);
  }
};

TEST_F(ModoTactil, MantenerGrabaYSoltarEnvia) {
  compositor_->empezarPresion();
  asentar();
  ASSERT_TRUE(controller_->grabadora().isRecordingInline());
  dejarDibujar();
  EXPECT_TRUE(visto("pista-candado"));
  EXPECT_TRUE(visto("pista-cancelar"));
  EXPECT_FALSE(visto("cancelar-grabacion"));
  // Long enough to pass the one-second minimum, so that releasing sends the note.
  avanzar(Millis(1'100));
  compositor_->soltarPresion();
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
}

TEST_F(ModoTactil, DeslizarALaIzquierdaCancela) {
  compositor_->empezarPresion();
  avanzar(Millis(1'100));
  // Negative x is to the left. The slide only marks the recording as cancelled; it ends on
  // release, and nothing is uploaded although it lasted over a second.
  compositor_->moverPresion(-90, 0);
  asentar();
  EXPECT_TRUE(controller_->grabadora().inlineRecordingCancel());
  EXPECT_TRUE(buscarEnVentana("boton-redondo")->get_style_context()->has_class("zavilo-cancelando"));
  compositor_->soltarPresion();
  avanzar(Millis(500));
  EXPECT_FALSE(controller_->grabadora().isRecordingInline());
  EXPECT_TRUE(server.workspace().uploads.empty());
}

TEST_F(ModoTactil, DeslizarArribaBloqueaYElBotonDetieneEnLaVistaPrevia) {
  compositor_->empezarPresion();
  avanzar(Millis(1'100));
  // Negative y is upwards. At -70 the padlock already looks closed but the recording is not locked
  // yet; after the -90 move and the release it is.
  compositor_->moverPresion(0, -70);
  asentar();
  EXPECT_TRUE(buscarEnVentana("pista-candado")->get_style_context()->has_class("zavilo-cerrado"));
  EXPECT_FALSE(controller_->grabadora().isRecordingLocked());
  compositor_->moverPresion(0, -90);
  // Releasing a locked recording does not send it: it runs on until the stop button leads to the
  // preview, and is uploaded from there.
  compositor_->soltarPresion();
  asentar();
  ASSERT_TRUE(controller_->grabadora().isRecordingLocked());
  dejarDibujar();
  ASSERT_TRUE(visto("barra-bloqueada"));
  pulsar("detener-grabacion");
  ASSERT_TRUE(esperar([&] { return controller_->grabadora().isRecordingPreview(); }));
  dejarDibujar();
  ASSERT_TRUE(visto("barra-de-previa"));
  pulsar("enviar-previa");
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
}

TEST_F(ModoTactil, UnToqueConectadoExplicaComoGrabar) {
  // A plain click without holding starts no recording in this mode and brings up a toast instead.
  pulsar("boton-redondo");
  EXPECT_FALSE(controller_->grabadora().isRecordingInline());
  ASSERT_TRUE(esperarHasta([&] { return buscarEnVentana("toast") != nullptr; }));
  // Enter is a line break in hold mode.
  compositor_->enfocar();
  escribir("a");
  tecla(GDK_KEY_Return);
  EXPECT_EQ(compositor_->texto(), "a\n");
}

}  // namespace
}  // namespace zavilo::testing

namespace zavilo::testing {
namespace {

TEST_F(CompositorTest, ElBotonDeEmojisAbreElMenuDeEmojisYStickersYLoElegidoVaAlCursor) {
  montar("c-lucia");
  escribir("hola ");
  pulsar("boton-emojis");
  ASSERT_TRUE(esperarHasta([&] { return hay("menu-de-emojis"); }));
  EXPECT_TRUE(hay("emojis-pestanas"));
  // The emoji group is opened first so that the emoji's own button can be found and clicked.
  pulsar("emojis-grupo-0");
  pulsar("emoji-grinning face");
  // The caret was left after the typed space, so the emoji lands at the end of the text.
  EXPECT_EQ(compositor_->texto(), "hola 😀");
}

}  // namespace
}  // namespace zavilo::testing
