// The attach menu's screen flows over the fake server on loopback: a webcam
// photo (a fake ffmpeg on PATH) to the send-image step, contacts sent one
// message each, a picture to the sticker editor, a region capture (fake
// capture tools) sent at once or its failure toast, and every dismissal
// sending nothing.
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/switch.h>

#include "compositor_fixture.h"
#include "core/utils/utf16.h"
#include "features/multimedia/presentation/widgets/camera_live_viewer_dialog.h"
#include "features/multimedia/services/temporales_privados.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/presentation/views/adjuntos_de_la_pantalla.h"
#include "support/fake_elector_de_imagenes.h"
#include "support/programas_falsos.h"

namespace zavilo::testing {
namespace {

// Each option of the attach menu is driven through a real AdjuntosDeLaPantalla built over the
// composer that the base fixture mounts in chat c-lucia. atender() launches the flow as a detached
// coroutine, the test then acts on widgets it finds by name, and termino() waits for the flow to
// end before results are checked. Those are read from envios() for messages,
// server.workspace().uploads for uploaded files and imagenes_ for pictures handed to the
// send-image step. Where nothing should be sent, several cases let extra time pass first, so that
// a late send would still be caught.
class AdjuntosTest : public CompositorTest {
 protected:
  AdjuntosTest() {
    elector_ = electorFalso_;
    montar("c-lucia");
    // This has to follow montar(), which is what sets compositor_; until then the pointer is null.
    adjuntos_ = std::make_unique<AdjuntosDeLaPantalla>(*compositor_, *controller_, *compositor_);
  }

  // Starts the option's flow; `hecho` turns true when it ends.
  void atender(OpcionDeAdjuntar opcion) {
    // The lambda captures nothing and takes what it needs as parameters, because those are kept in
    // the coroutine frame, while captures would die with the temporary closure at the end of this
    // statement. adjuntos is only a reference, so adjuntos_ has to outlive the flow; the flag is
    // shared by value.
    spawn(
        [](AdjuntosDeLaPantalla& adjuntos, OpcionDeAdjuntar opcion, std::shared_ptr<bool> hecho) -> Task<> {
          co_await adjuntos.atender(opcion);
          *hecho = true;
        }(*adjuntos_, opcion, hecho_),
        "[prueba] ");
  }
  bool termino() {
    return esperar([&] { return *hecho_; });
  }

  // The types of the messages the server was sent, in order.
  std::vector<std::string> tiposEnviados() {
    std::vector<std::string> out;
    for (const Json& sobre : envios()) out.push_back(json::text(json::map(sobre, "payload"), "type"));
    return out;
  }

  // The payload of the last message the server was sent.
  Json ultimoEnviado() { return json::map(envios().back(), "payload"); }
  // The form appears some time after atender() returns, hence the wait. A failed ASSERT leaves
  // only this helper, not the calling test. set_text replaces the whole content, unlike the
  // fixture's escribir(), which inserts at the composer's caret.
  void escribirEn(const std::string& nombre, const std::string& texto) {
    ASSERT_TRUE(esperarHasta([&] { return buscar(*navegador_, nombre) != nullptr; })) << nombre;
    buscarComo<Gtk::Entry>(*navegador_, nombre)->set_text(texto);
  }
  // The widget is dereferenced without a wait, so call this only once it is known to exist.
  // get_sensitive() reads the widget's own flag and ignores a disabled parent.
  bool sensible(const std::string& nombre) { return buscar(*navegador_, nombre)->get_sensitive(); }

  // A file holding a small PNG.
  std::filesystem::path png(const std::string& nombre) {
    const auto ruta = carpeta_.path() / nombre;
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before its path is returned.
    std::ofstream(ruta, std::ios::binary) << pngDePrueba();
    return ruta;
  }

  // elector_ shares this same object; the concrete type is kept here so that tests can set
  // respuesta and read imagenesPedidas.
  std::shared_ptr<FakeElectorDeImagenes> electorFalso_ = std::make_shared<FakeElectorDeImagenes>();
  std::unique_ptr<AdjuntosDeLaPantalla> adjuntos_;
  // Nothing sets it back to false, so a second atender() in one test would make termino() return
  // at once.
  std::shared_ptr<bool> hecho_ = std::make_shared<bool>(false);
  ProgramasFalsos programas_;
};

// ---------------------------------------------------------------------------
// Camera

class CamaraDeAdjuntos : public AdjuntosTest {
 protected:
  // A fake encoder writing one frame, then waiting to be killed; the dialog open and live.
  CameraLiveViewerDialog& abrirCamara() {
    const auto cuadro = carpeta_.path() / "cuadro.jpg";
    Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 64, 36)->save(cuadro.string(), "jpeg");
    // The sleep keeps the stream open after its single frame. With exec it takes over the shell's
    // own process, so killing that process leaves no child behind.
    programas_.agregar("ffmpeg", "/bin/cat '" + cuadro.string() + "'\nexec /bin/sleep 60");
    atender(OpcionDeAdjuntar::camara);
    // EXPECT is used because gtest's ASSERT macros cannot appear in a function that returns a
    // value.
    EXPECT_TRUE(esperarHasta([&] { return buscar(*navegador_, "camara") != nullptr; }));
    auto* dialogo = buscarComo<CameraLiveViewerDialog>(*navegador_, "camara");
    EXPECT_TRUE(esperarHasta([&] { return dialogo->enVivo(); }));
    return *dialogo;
  }
};

TEST_F(CamaraDeAdjuntos, TheShutterTakesThePhotoToTheSendImageStepWithTheComposerText) {
  escribir("mirá esto");
  abrirCamara();
  buscarComo<Gtk::Button>(*navegador_, "camara-disparador")->clicked();
  ASSERT_TRUE(termino());
  // montar() stands in for the send-image dialog: it records the picture here and answers
  // respuestaDelDialogo_, true by default, which counts as sent.
  ASSERT_EQ(imagenes_.size(), 1u);
  // rfind with position 0 can only match at the start, so a result of 0 means the name begins with
  // this prefix.
  EXPECT_EQ(imagenes_[0].nombre.rfind("zavilo_camera_", 0), 0u) << imagenes_[0].nombre;
  EXPECT_FALSE(imagenes_[0].bytes.empty());
  EXPECT_EQ(imagenes_[0].caption, "mirá esto");
  // Sent from the dialog: the composer is emptied.
  EXPECT_EQ(compositor_->texto(), "");
  // Its file in the private folder is gone once read.
  EXPECT_FALSE(std::filesystem::exists(carpetaTemporalPrivada() / imagenes_[0].nombre));
}

TEST_F(CamaraDeAdjuntos, ClosingTheCameraSendsNothing) {
  abrirCamara();
  buscarComo<Gtk::Button>(*navegador_, "camara-cerrar")->clicked();
  ASSERT_TRUE(termino());
  EXPECT_TRUE(imagenes_.empty());
}

// ---------------------------------------------------------------------------
// Contacts

TEST_F(AdjuntosTest, TheContactsChosenAreSentOneMessageEach) {
  atender(OpcionDeAdjuntar::contacto);
  pulsar("contacto-u-martin");
  pulsar("contacto-u-sofia");
  pulsar("contactos-enviar");
  ASSERT_TRUE(termino());
  // The flow can end before the server has seen both messages, so their arrival is waited for
  // separately.
  ASSERT_TRUE(esperar([&] { return tiposEnviados().size() == 2; }));
  EXPECT_EQ(tiposEnviados(), (std::vector<std::string>{"contact", "contact"}));
}

TEST_F(AdjuntosTest, DismissingTheContactPickerSendsNothing) {
  atender(OpcionDeAdjuntar::contacto);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*navegador_, "contacto-u-martin") != nullptr; }));
  navegador_->atras();
  ASSERT_TRUE(termino());
  // An absence gives nothing to wait for; this leaves time for a mistaken message to reach the
  // server before the check.
  avanzar(Millis(500));
  EXPECT_TRUE(tiposEnviados().empty());
}

// ---------------------------------------------------------------------------
// Poll and event forms

TEST_F(AdjuntosTest, AWrittenPollIsSentWithItsOptionsAndSwitches) {
  atender(OpcionDeAdjuntar::encuesta);
  escribirEn("encuesta-pregunta", "  ¿Dónde comemos? ");
  // A question alone is not enough, nor is one option beside it: the button turns on only after
  // the second option is written.
  EXPECT_FALSE(sensible("encuesta-enviar"));
  escribirEn("encuesta-campo-0", "Acá");
  EXPECT_FALSE(sensible("encuesta-enviar"));
  escribirEn("encuesta-campo-1", "Allá");
  // Writing the last option offers another, left empty and dropped.
  ASSERT_NE(buscar(*navegador_, "encuesta-campo-2"), nullptr);
  EXPECT_TRUE(sensible("encuesta-enviar"));
  buscarComo<Gtk::Switch>(*navegador_, "encuesta-varias")->set_active(false);
  pulsar("encuesta-enviar");
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return tiposEnviados() == std::vector<std::string>{"poll"}; }));
  const Json encuesta = json::map(ultimoEnviado(), "poll");
  // The spaces typed around the question are trimmed before sending.
  EXPECT_EQ(json::text(encuesta, "question"), "¿Dónde comemos?");
  // Three rows were on screen, two written and one empty, and only the written ones travel.
  EXPECT_EQ(encuesta["options"].size(), 2u);
  EXPECT_FALSE(json::flag(encuesta, "multiple"));
}

// The option rows' texts, from the first row down.
std::vector<std::string> textosDeOpciones(Gtk::Widget& raiz) {
  std::vector<std::string> textos;
  // Rows are named by consecutive positions from 0, so the first missing index ends the list: with
  // rows 0 to 2 present, the lookup of 3 finds nothing and three texts are returned.
  for (int i = 0;; ++i) {
    auto* campo = buscarComo<Gtk::Entry>(raiz, "encuesta-campo-" + std::to_string(i));
    if (!campo) return textos;
    textos.push_back(campo->get_text());
  }
}

TEST_F(AdjuntosTest, PollOptionsGrowShrinkAndMoveByTheirHandles) {
  atender(OpcionDeAdjuntar::encuesta);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*navegador_, "encuesta-campo-1") != nullptr; }));
  // Two empty fields: the first one has a handle, the last one nothing.
  EXPECT_NE(buscar(*navegador_, "encuesta-mover-0"), nullptr);
  EXPECT_EQ(buscar(*navegador_, "encuesta-mover-1"), nullptr);
  EXPECT_FALSE(sensible("encuesta-enviar"));
  escribirEn("encuesta-campo-0", "a");
  escribirEn("encuesta-campo-1", "b");
  escribirEn("encuesta-campo-2", "c");
  // Filling row 1 added row 2 and filling row 2 added row 3, which accounts for the empty text at
  // the end.
  EXPECT_EQ(textosDeOpciones(*navegador_), (std::vector<std::string>{"a", "b", "c", ""}));
  // The handle moves its row down with the keyboard.
  Gtk::Widget* asa = buscar(*navegador_, "encuesta-mover-0");
  ASSERT_NE(asa, nullptr);
  EXPECT_EQ(nombreAccesible(*asa), "Mover opción");
  asa->grab_focus();
  // The qualifier is needed: the fixture's own tecla() hides this function and would send the key
  // to the composer's field instead of the handle.
  testing::tecla(*asa, GDK_KEY_Down);
  EXPECT_EQ(textosDeOpciones(*navegador_), (std::vector<std::string>{"b", "a", "c", ""}));
  // Handles are named by position, so the moved row's handle is now number 1. It keeps the focus,
  // which lets a further key press go on moving the same row.
  EXPECT_TRUE(buscar(*navegador_, "encuesta-mover-1")->is_focus());
  // An emptied field goes once it is left, while more than two are there.
  escribirEn("encuesta-campo-0", "");
  ASSERT_NE(buscar(*navegador_, "encuesta-quitar-0"), nullptr);
  // set_text does not move the focus, so the emptied field must first gain it and then lose it to
  // another row. The rows go from "", "a", "c", "" to "a", "c", "".
  buscar(*navegador_, "encuesta-campo-0")->grab_focus();
  buscar(*navegador_, "encuesta-campo-2")->grab_focus();
  ASSERT_TRUE(esperarHasta([&] { return textosDeOpciones(*navegador_).size() == 3; }));
  EXPECT_EQ(textosDeOpciones(*navegador_), (std::vector<std::string>{"a", "c", ""}));
}

TEST_F(AdjuntosTest, AQuestionOfEmojiIsCutWhereItStillSends) {
  atender(OpcionDeAdjuntar::encuesta);
  std::string emoji;
  // Each of these emoji takes two UTF-16 units, so the 200 add up to 400. Since the cut keeps
  // whole emoji, it stops below the odd limit instead of splitting a surrogate pair.
  for (int i = 0; i < 200; ++i) emoji += "😀";
  escribirEn("encuesta-pregunta", emoji);
  escribirEn("encuesta-campo-0", "Sí");
  escribirEn("encuesta-campo-1", "No");
  // 127 emoji: 254 UTF-16 units, the most that fits 255.
  EXPECT_EQ(utf16::length(buscarComo<Gtk::Entry>(*navegador_, "encuesta-pregunta")->get_text().raw()), 254u);
  EXPECT_TRUE(sensible("encuesta-enviar"));
  pulsar("encuesta-enviar");
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return tiposEnviados() == std::vector<std::string>{"poll"}; }));
}

TEST_F(AdjuntosTest, AClosingTimeIsChosenWithBothPickersAndSent) {
  atender(OpcionDeAdjuntar::encuesta);
  escribirEn("encuesta-pregunta", "¿Vamos?");
  escribirEn("encuesta-campo-0", "Sí");
  escribirEn("encuesta-campo-1", "No");
  auto* cierre = buscarComo<Gtk::Switch>(*navegador_, "encuesta-cierre");
  // Cancelling the date leaves the switch off.
  cierre->set_active(true);
  // Turning the switch on opens the date picker first; the switch goes back off if that is
  // cancelled.
  ASSERT_TRUE(esperarHasta([&] { return hay("calendario-ayuda"); }));
  EXPECT_EQ(buscarComo<Gtk::Label>(*navegador_, "calendario-ayuda")->get_text(), "Fecha de cierre");
  EXPECT_EQ(buscarComo<Gtk::Button>(*navegador_, "calendario-aceptar")->get_label(), "Listo");
  elegir("calendario-cancelar");
  ASSERT_TRUE(esperarHasta([&] { return !cierre->get_active(); }));
  // A date button that does not exist and one that is merely hidden both count as not visible.
  auto fechaVisible = [&] {
    Gtk::Widget* fecha = buscar(*navegador_, "encuesta-cierre-fecha");
    return fecha && fecha->get_visible();
  };
  EXPECT_FALSE(fechaVisible());
  // The proposal (now plus a day) with its own time.
  cierre->set_active(true);
  ASSERT_TRUE(esperarHasta([&] { return hay("calendario-aceptar"); }));
  elegir("calendario-aceptar");
  // The time picker comes up only after the date is accepted, so the two have to be answered in
  // this order.
  ASSERT_TRUE(esperarHasta([&] { return hay("hora-aceptar"); }));
  EXPECT_EQ(buscarComo<Gtk::Label>(*navegador_, "hora-titulo")->get_text(), "Hora de cierre");
  elegir("hora-aceptar");
  ASSERT_TRUE(esperarHasta([&] { return cierre->get_active() && fechaVisible(); }));
  // On failure the two printed flags tell whether the time or the date picker is still open.
  EXPECT_TRUE(sensible("encuesta-enviar")) << hay("hora-aceptar") << hay("calendario-aceptar");
  const std::string subtitulo = buscarComo<Gtk::Button>(*navegador_, "encuesta-cierre-fecha")->get_label();
  EXPECT_EQ(subtitulo.rfind("Cierra el ", 0), 0u) << subtitulo;
  pulsar("encuesta-enviar");
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return tiposEnviados() == std::vector<std::string>{"poll"}; }));
  // The proposed time depends on the current clock, so only the presence of a number is checked,
  // not its value.
  EXPECT_TRUE(json::map(ultimoEnviado(), "poll")["closesAtMs"].is_number()) << ultimoEnviado().dump();
}

// A location source whose answer the test gives.
class FuenteFija : public FuenteDeUbicacion {
 public:
  explicit FuenteFija(ResultadoDeUbicacion resultado) : resultado_(std::move(resultado)) {}
  Task<ResultadoDeUbicacion> obtener() override { co_return resultado_; }
  // The coordinates are ignored: every lookup gives this address, which the test can then
  // recognise on screen and in the message.
  Task<std::optional<std::string>> direccionDe(const Ubicacion&) override { co_return std::string("Puerta del Sol"); }
  Task<> resolver(ProblemaDeUbicacion problema) override {
    // The request is only noted down; resultado_ stays as it was, so obtener() would report the
    // same problem again.
    resueltos.push_back(problema);
    co_return;
  }
  std::vector<ProblemaDeUbicacion> resueltos;

 private:
  ResultadoDeUbicacion resultado_;
};

TEST_F(AdjuntosTest, TheLocationShownIsSentWithItsAddress) {
  FuenteFija fuente(ResultadoDeUbicacion::de(Ubicacion(40.4168, -3.7038, 20.0)));
  // The flow gets a plain pointer to a local, so it has to finish, which termino() confirms,
  // before fuente goes out of scope.
  adjuntos_->fuenteDeUbicacion = &fuente;
  atender(OpcionDeAdjuntar::ubicacion);
  ASSERT_TRUE(esperarHasta([&] { return hay("mapa-de-ubicacion"); }));
  // The address is looked up apart from the position and may show later than the map; sending
  // before it is there could leave it out of the message.
  ASSERT_TRUE(esperarHasta([&] {
    auto* linea = buscarComo<Gtk::Label>(*navegador_, "ubicacion-direccion");
    return linea && linea->get_text() == "Puerta del Sol";
  }));
  pulsar("ubicacion-enviar");
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return tiposEnviados() == std::vector<std::string>{"location"}; }));
  const Json lugar = json::map(ultimoEnviado(), "location");
  EXPECT_EQ(json::text(lugar, "address"), "Puerta del Sol");
  EXPECT_EQ(lugar["accuracy"], 20);
}

TEST_F(AdjuntosTest, ALocationProblemOffersItsWayOutAndSendsNothing) {
  FuenteFija fuente(ResultadoDeUbicacion::fallo(ProblemaDeUbicacion::gpsApagado));
  adjuntos_->fuenteDeUbicacion = &fuente;
  atender(OpcionDeAdjuntar::ubicacion);
  ASSERT_TRUE(esperarHasta([&] { return hay("ubicacion-problema-gpsApagado"); }));
  EXPECT_EQ(buscarComo<Gtk::Button>(*navegador_, "ubicacion-resolver")->get_label(), "Activar ubicación");
  pulsar("ubicacion-resolver");
  // The button hands the very problem on screen back to the source, once.
  EXPECT_EQ(fuente.resueltos, std::vector<ProblemaDeUbicacion>{ProblemaDeUbicacion::gpsApagado});
  // This is the fixture's tecla(), which sends Escape through the composer's field; that is enough
  // to close the location view and end the flow.
  tecla(GDK_KEY_Escape);
  ASSERT_TRUE(termino());
  avanzar(Millis(500));
  EXPECT_TRUE(tiposEnviados().empty());
}

TEST_F(AdjuntosTest, AnEventOnTheChosenDayIsSent) {
  atender(OpcionDeAdjuntar::evento);
  escribirEn("evento-titulo", "Asado");
  pulsar("evento-dia");
  // Day 20 exists in every month, so the case works whatever the current date is.
  pulsar("calendario-dia-20");
  pulsar("calendario-aceptar");
  // The spaces in the searched text make 20 match as a whole day number and not as the tail of a
  // longer one.
  ASSERT_TRUE(esperarHasta([&] {
    return buscarComo<Gtk::Label>(*navegador_, "evento-dia-valor")->get_text().raw().find(" 20 de ") !=
           std::string::npos;
  }));
  buscarComo<Gtk::Switch>(*navegador_, "evento-todo-el-dia")->set_active(true);
  Gtk::Widget* hora = buscar(*navegador_, "evento-hora");
  // An all-day event has no time to choose; the row may be removed or just hidden.
  EXPECT_TRUE(hora == nullptr || !hora->get_visible());
  escribirEn("evento-lugar", "  ");
  pulsar("evento-enviar");
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return tiposEnviados() == std::vector<std::string>{"event"}; }));
  // The payload is parsed with the application's own model, so the checks also cover that a sent
  // event can be read back. A blank place comes back as no place at all.
  const auto evento = Evento::fromMap(json::map(ultimoEnviado(), "event"));
  ASSERT_TRUE(evento);
  EXPECT_EQ(evento->title, "Asado");
  EXPECT_TRUE(evento->allDay);
  EXPECT_EQ(evento->place, std::nullopt);
  EXPECT_NE(evento->fechaLarga().find(" 20 de "), std::string::npos) << evento->fechaLarga();
}

struct CasoDeFormulario {
  const char* nombre;
  OpcionDeAdjuntar opcion;
  const char* campo;
};

// WithParamInterface adds the parameter to a fixture that already descends from testing::Test.
class FormularioAbandonado : public AdjuntosTest, public ::testing::WithParamInterface<CasoDeFormulario> {};

TEST_P(FormularioAbandonado, LeavingTheFormSendsNothing) {
  atender(GetParam().opcion);
  escribirEn(GetParam().campo, "a medias");
  pulsar("atras");
  ASSERT_TRUE(termino());
  avanzar(Millis(500));
  EXPECT_TRUE(tiposEnviados().empty());
}

// nombre becomes the last part of the test's name, as in
// Formularios/FormularioAbandonado.LeavingTheFormSendsNothing/Encuesta, so it must be unique and
// free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(
    Formularios, FormularioAbandonado,
    ::testing::Values(CasoDeFormulario{"Encuesta", OpcionDeAdjuntar::encuesta, "encuesta-pregunta"},
                      CasoDeFormulario{"Evento", OpcionDeAdjuntar::evento, "evento-titulo"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ---------------------------------------------------------------------------
// New sticker

TEST_F(AdjuntosTest, TheChosenPictureOpensTheStickerEditor) {
  // respuesta has to hold a value before its fields can be set through the arrow.
  electorFalso_->respuesta = ArchivoElegido{};
  electorFalso_->respuesta->nombre = "gato.png";
  electorFalso_->respuesta->ruta = png("gato.png").string();
  atender(OpcionDeAdjuntar::nuevoSticker);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*navegador_, "editor-de-sticker") != nullptr; }));
  EXPECT_EQ(electorFalso_->imagenesPedidas.size(), 1u);
  // Closing the editor makes no sticker.
  pulsar("sticker-cerrar");
  ASSERT_TRUE(termino());
  EXPECT_TRUE(server.workspace().uploads.empty());
}

TEST_F(AdjuntosTest, CancellingThePictureOpensNoEditor) {
  // respuesta is left unset, which the fake chooser treats as a cancelled choice.
  atender(OpcionDeAdjuntar::nuevoSticker);
  ASSERT_TRUE(termino());
  EXPECT_EQ(electorFalso_->imagenesPedidas.size(), 1u);
  EXPECT_EQ(buscar(*navegador_, "editor-de-sticker"), nullptr);
}

// ---------------------------------------------------------------------------
// Region capture

TEST_F(AdjuntosTest, TheCapturedRegionIsSentAtOnceAsAnImage) {
  programas_.agregarHerramientasDeCaptura({"scrot"}, png("region.png"));
  atender(OpcionDeAdjuntar::capturaDePantalla);
  ASSERT_TRUE(termino());
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
  // The upload is called captura.png although the fake tool was given region.png, so the name
  // comes from the application and not from the tool's file.
  EXPECT_EQ(server.workspace().uploads.back().fileName, "captura.png");
  // No send-image dialog on the way.
  EXPECT_TRUE(imagenes_.empty());
}

TEST_F(AdjuntosTest, AFailedCaptureShowsTheErrorToastAndSendsNothing) {
  // The user cancels the selection: the tool exits with 1.
  programas_.agregarHerramientasDeCaptura({"scrot"}, png("region.png"));
  // Set before the flow starts, so that the tool launched by it inherits the variable.
  g_setenv("ZAVILO_FALSO_CODIGO", "1", TRUE);
  atender(OpcionDeAdjuntar::capturaDePantalla);
  // The result is stored so that the variable is removed before an ASSERT can leave the test;
  // otherwise later captures in this process would fail too. The local hides the method of the
  // same name, hence this->.
  const bool termino = this->termino();
  g_unsetenv("ZAVILO_FALSO_CODIGO");
  ASSERT_TRUE(termino);
  EXPECT_EQ(toast(), "No se pudo realizar la captura de la pantalla.");
  avanzar(Millis(500));
  EXPECT_TRUE(server.workspace().uploads.empty());
}

}  // namespace
}  // namespace zavilo::testing
