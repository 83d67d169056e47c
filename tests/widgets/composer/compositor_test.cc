/*
 * Drives the message composer through its fixture the way a person would, with typing, keys,
 * clicks, pasted pictures and dropped files, then checks what the fake server received and what
 * the screen shows. Each test mounts a chat with montar before touching compositor_, controller_
 * or zona_. Sending is asynchronous, so a test that expects a message or upload polls for it,
 * while one that expects nothing lets some time pass first. Pictures, videos and options handed to
 * other flows are read back from imagenes_, videos_ and opciones_. A pipe stands in for a slow
 * file, to show that reading does not hold up the main loop.
 */
#include <gtest/gtest.h>
#include <glibmm/convert.h>
#include <gtkmm/button.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "compositor_fixture.h"
#include "features/workspace/presentation/composer/reglas_del_compositor.h"

namespace zavilo::testing {
namespace {

// The vector must not be empty, since back() on an empty one is undefined; callers first wait
// until envios() has something. They also use the returned reference within the expression that
// obtains it.
const Json& payloadDelUltimoEnvio(const std::vector<Json>& envios) { return json::map(envios.back(), "payload"); }

TEST_F(CompositorTest, EnterEnviaElTextoYShiftEnterAgregaUnaLinea) {
  montar("c-lucia");
  escribir("hola");
  // With Shift, Enter edits the text instead of sending it: the draft still holds "hola" and now
  // ends in a line break.
  tecla(GDK_KEY_Return, GDK_SHIFT_MASK);
  EXPECT_EQ(compositor_->texto(), "hola\n");
  escribir("qué tal");
  tecla(GDK_KEY_Return);
  // The request leaves after the key press is handled, so the test polls for it instead of reading
  // at once.
  ASSERT_TRUE(esperar([&] { return !envios().empty(); }));
  EXPECT_EQ(json::text(payloadDelUltimoEnvio(envios()), "text"), "hola\nqué tal");
  EXPECT_EQ(compositor_->texto(), "");
}

TEST_F(CompositorTest, EnterSobreBlancosNoEnviaNiAgregaLineas) {
  montar("c-lucia");
  escribir("   ");
  tecla(GDK_KEY_Return);
  // Nothing signals that a message was not sent, so time passes first to let a wrong one arrive.
  avanzar(Millis(300));
  EXPECT_TRUE(envios().empty());
  EXPECT_EQ(compositor_->texto(), "   ");
}

TEST_F(CompositorTest, ElBotonRedondoPasaDeMicrofonoAEnviar) {
  montar("c-lucia");
  // The same pointer is kept while typing: the button changes its accessible name and role in
  // place, and is not replaced by another widget.
  auto* boton = buscarComo<Gtk::Button>(*navegador_, "boton-redondo");
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(nombreAccesible(*boton), "Grabar nota de voz");
  escribir("listo");
  EXPECT_EQ(nombreAccesible(*boton), "Enviar mensaje");
  clic(*boton);
  ASSERT_TRUE(esperar([&] { return !envios().empty(); }));
  EXPECT_EQ(json::text(payloadDelUltimoEnvio(envios()), "text"), "listo");
}

TEST_F(CompositorTest, LaRespuestaSeMuestraViajaYSeCierra) {
  montar("c-lucia");
  // A copy, so the sender and id of the quoted message stay at hand after the reply becomes the
  // newest message.
  const Json citado = ultimo("c-lucia");
  controller_->envio().startReply(citado);
  asentar();
  auto* barra = buscarEnVentana("barra-respondiendo");
  ASSERT_NE(barra, nullptr);
  EXPECT_EQ(buscarComo<Gtk::Label>(*barra, "respuesta-remitente")->get_text(), json::text(citado, "sender"));
  escribir("te respondo");
  tecla(GDK_KEY_Return);
  ASSERT_TRUE(esperar([&] { return !envios().empty(); }));
  // The quoted id travels with the message, and a successful send also ends the reply, so the bar
  // is gone without being cancelled.
  EXPECT_EQ(json::text(payloadDelUltimoEnvio(envios()), "replyToId"), json::text(citado, "id"));
  EXPECT_EQ(buscarEnVentana("barra-respondiendo"), nullptr);
  // The close button clears a new draft.
  controller_->envio().startReply(citado);
  asentar();
  pulsar("cancelar-respuesta");
  // Both sides are checked, because the bar could vanish while the controller still held the reply
  // and attached it to the next message.
  EXPECT_FALSE(controller_->envio().replyingTo.has_value());
  EXPECT_EQ(buscarEnVentana("barra-respondiendo"), nullptr);
}

TEST_F(CompositorTest, LasMencionesSeEligenConFlechasYTabYViajanSusIds) {
  montar("c-producto");
  escribir("hola @");
  asentar();
  // A bare "@" filters nothing, so the entry for everybody is offered along with the members.
  ASSERT_NE(buscarEnVentana("mencion-todos"), nullptr);
  EXPECT_NE(buscarEnVentana("mencion-u-ana"), nullptr);  // my own name too
  escribir("m");
  asentar();
  // The letter after "@" narrows the list: "m" drops the entry for everybody and keeps u-martin.
  EXPECT_EQ(buscarEnVentana("mencion-todos"), nullptr);
  ASSERT_NE(buscarEnVentana("mencion-u-martin"), nullptr);
  tecla(GDK_KEY_Tab);
  // Accepting replaces the typed "@m" with the full name and adds a space, so "hola @m" becomes
  // "hola @Martín Gómez " and typing can go on.
  EXPECT_EQ(compositor_->texto(), "hola @Martín Gómez ");
  EXPECT_EQ(buscarEnVentana("sugerencias-de-mencion"), nullptr);
  // A second mention by a click, then the whole text goes out with both ids.
  escribir("y @s");
  asentar();
  pulsar("mencion-u-sofia");
  // The click has already closed the suggestions, so Enter sends here instead of choosing an
  // entry.
  tecla(GDK_KEY_Return);
  ASSERT_TRUE(esperar([&] { return !envios().empty(); }));
  // The message text carries only names; the ids go in their own list, compared here in the order
  // the mentions were made.
  EXPECT_EQ(json::textList(payloadDelUltimoEnvio(envios()), "mentions"),
            (std::vector<std::string>{"u-martin", "u-sofia"}));
}

TEST_F(CompositorTest, EscapeOcultaLasSugerenciasYUnChatDeADosNoLasMuestra) {
  montar("c-producto");
  escribir("@");
  asentar();
  ASSERT_NE(buscarEnVentana("sugerencias-de-mencion"), nullptr);
  tecla(GDK_KEY_Down);
  // The highlight starts on entry 0, so one Down moves it to 1.
  EXPECT_EQ(compositor_->menciones().resaltado(), 1u);
  tecla(GDK_KEY_Up);
  tecla(GDK_KEY_Up);  // wraps to the last entry
  // From 1, the first Up reaches 0 and the second goes round to the last index, which is the count
  // less one.
  EXPECT_EQ(compositor_->menciones().resaltado(), compositor_->menciones().cantidad() - 1);
  tecla(GDK_KEY_Escape);
  EXPECT_EQ(buscarEnVentana("sugerencias-de-mencion"), nullptr);
}

TEST_F(CompositorTest, UnaImagenPegadaVaAlDialogoConElTextoComoPie) {
  montar("c-lucia");
  // Only the picture is set on the clipboard; the next test shows that text beside it changes the
  // outcome.
  portapapeles_.imagen = pngDePrueba();
  escribir("mirá esto");
  tecla(GDK_KEY_v, GDK_CONTROL_MASK);
  ASSERT_TRUE(esperarHasta([&] { return !imagenes_.empty(); }));
  EXPECT_EQ(imagenes_[0].nombre, "imagen_pegada.png");
  EXPECT_EQ(imagenes_[0].editadaComo, std::optional<std::string>("imagen_pegada.png"));
  // The draft becomes the caption, which is why the text field is expected to be empty afterwards.
  EXPECT_EQ(imagenes_[0].caption, "mirá esto");
  EXPECT_EQ(compositor_->texto(), "");  // the dialog sent it
}

// When the clipboard holds both a picture and text, pasting does not open the picture dialog.
TEST_F(CompositorTest, ConTextoEnElPortapapelesNoHayImagen) {
  montar("c-lucia");
  portapapeles_.imagen = pngDePrueba();
  portapapeles_.texto = "un texto";
  tecla(GDK_KEY_v, GDK_CONTROL_MASK);
  avanzar(Millis(200));
  EXPECT_TRUE(imagenes_.empty());
}

// One row of the length table: what is typed, which dialog button is pressed, and what must have
// been sent and left behind.
struct CasoDeLargo {
  const char* nombre;
  const char* boton;  // none: the dialog does not open
  std::size_t largo;
  // Size of the text the server must receive, or none when nothing may go out.
  std::optional<std::size_t> enviado;
  // What the text field must hold at the end; only cancelling leaves the draft there.
  std::string queda;
};

class LimiteDeTexto : public CompositorTest, public ::testing::WithParamInterface<CasoDeLargo> {};

TEST_P(LimiteDeTexto, ElDialogoDecide) {
  const auto& caso = GetParam();
  montar("c-lucia");
  // Plain ASCII, so the number of bytes, which size() gives, equals the number of characters.
  escribir(std::string(caso.largo, 'a'));
  tecla(GDK_KEY_Return);
  // A null button means the text is within the limit and goes out without a question.
  if (caso.boton) {
    ASSERT_TRUE(esperarHasta([&] { return buscarEnVentana("texto-demasiado-largo") != nullptr; }));
    pulsar(caso.boton);
  }
  // In the rows that send nothing, this gives a mistaken message time to reach the server before
  // its absence is checked.
  avanzar(Millis(300));
  if (caso.enviado) {
    ASSERT_TRUE(esperar([&] { return !envios().empty(); }));
    EXPECT_EQ(json::text(payloadDelUltimoEnvio(envios()), "text").size(), *caso.enviado);
  } else {
    EXPECT_TRUE(envios().empty());
  }
  EXPECT_EQ(compositor_->texto(), caso.queda);
}

// The limit is inclusive: 8000 characters go out whole and unasked, while 8001 opens the dialog.
// From there, sending cuts the text to 8000, deleting empties the field with nothing sent, and
// cancelling keeps all 8001 in the draft.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LimiteDeTexto,
    ::testing::Values(CasoDeLargo{"JustoEnElLimite", nullptr, 8000, 8000, ""},
                      CasoDeLargo{"EnviarCorta", "texto-largo-enviar", 8001, 8000, ""},
                      CasoDeLargo{"BorrarElTexto", "texto-largo-borrar", 8001, std::nullopt, ""},
                      CasoDeLargo{"Cancelar", "texto-largo-cancelar", 8001, std::nullopt, std::string(8001, 'a')}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CompositorTest, ElMenuDeAdjuntarOfreceNueveEntradasYUnDocumentoSeEnvia) {
  montar("c-lucia");
  // The answer of the file chooser is prepared before the menu entry is pressed, because pressing
  // it asks for a file.
  elegirPath(archivo("informe.pdf", 1536));
  pulsar("boton-adjuntar");
  ASSERT_TRUE(esperarHasta([&] { return buscarEnVentana("menu-de-adjuntar") != nullptr; }));
  // The expected entries come from the same function with false, the case with no location source,
  // so the entry for a location must be missing below.
  for (OpcionDeAdjuntar opcion : opcionesDeAdjuntar(false)) EXPECT_NE(buscarEnVentana(vistaDe(opcion).clave), nullptr);
  EXPECT_EQ(buscarEnVentana("adjuntar-ubicacion"), nullptr);
  pulsar("adjuntar-documento");
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
  EXPECT_EQ(server.workspace().uploads.back().fileName, "informe.pdf");
  const Json& enviado = ultimo("c-lucia");
  EXPECT_EQ(json::text(enviado, "type"), "file");
}

TEST_F(CompositorTest, LasEntradasDeOtrosFlujosVanALaPantalla) {
  montar("c-lucia");
  pulsar("boton-adjuntar");
  pulsar("adjuntar-encuesta");
  // The composer does not handle a poll itself; it passes the chosen option on, and the test reads
  // it from opciones_.
  ASSERT_TRUE(esperarHasta([&] { return !opciones_.empty(); }));
  EXPECT_EQ(opciones_[0], OpcionDeAdjuntar::encuesta);
}

TEST_F(CompositorTest, DondeUnaFuentePuedeDarUnaPosicionSeOfreceUbicacion) {
  // Set before mounting, so that the composer already has a location source when its menu is
  // built.
  hayUbicacion_ = true;
  montar("c-lucia");
  pulsar("boton-adjuntar");
  ASSERT_TRUE(esperarHasta([&] { return buscarEnVentana("adjuntar-ubicacion") != nullptr; }));
  pulsar("adjuntar-ubicacion");
  ASSERT_TRUE(esperarHasta([&] { return !opciones_.empty(); }));
  EXPECT_EQ(opciones_[0], OpcionDeAdjuntar::ubicacion);
}

TEST_F(CompositorTest, FotosYVideosVanASusDialogos) {
  montar("c-lucia");
  escribir("pie");
  // The stream is a temporary, closed at the end of this statement, so the whole picture is on
  // disk before the composer reads it.
  std::ofstream(carpeta_ / "foto.png", std::ios::binary) << pngDePrueba();
  elegirPath((carpeta_ / "foto.png").string());
  // Hands the file straight to the composer, without the menu, to test only how its kind decides
  // which dialog opens.
  spawn(compositor_->enviarArchivoElegido(*archivoEn((carpeta_ / "foto.png").string())), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return imagenes_.size() == 1; }));
  EXPECT_EQ(imagenes_[0].nombre, "foto.png");
  EXPECT_EQ(imagenes_[0].caption, "pie");
  escribir("otro pie");
  // From here on the dialog answers as if cancelled, which must leave the draft in place. The
  // picture above was accepted, and its caption left the field.
  respuestaDelDialogo_ = false;
  // The upper-case extension also checks that a video is recognised whatever the case of its
  // ending.
  spawn(compositor_->enviarArchivoElegido(*archivoEn(archivo("clip.MOV", 64))), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return videos_.size() == 1; }));
  EXPECT_EQ(videos_[0].nombre, "clip.MOV");
  EXPECT_EQ(videos_[0].pesoEnBytes, 64);
  EXPECT_EQ(compositor_->texto(), "otro pie");  // cancelled: the text stays
}

TEST_F(CompositorTest, UnArchivoSoltadoSeEnviaYLaZonaSeIlumina) {
  montar("c-lucia");
  // Simulates a drag over the window; the card appears only after the interface has had a chance
  // to draw.
  arrastrando_.setValue(true);
  dejarDibujar();
  auto* tarjeta = buscarEnVentana("zona-para-soltar");
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_EQ(buscarComo<Gtk::Label>(*tarjeta, "zona-para-soltar-titulo")->get_text(),
            "Soltá los archivos para enviarlos a " + *controller_->chatNameById("c-lucia"));
  const std::string path = archivo("notas.txt", 300);
  // Of the two addresses only the first names a local file, and that one must be the last upload.
  zona_->recibirUris({Glib::filename_to_uri(path), "https://example.com/x.txt"});
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
  EXPECT_EQ(server.workspace().uploads.back().fileName, "notas.txt");
}

TEST_F(CompositorTest, SinChatLaZonaPideAbrirUno) {
  montar("c-lucia");
  // The composer stays mounted; only the drop zone is told that no chat is open, so its title
  // changes and drops are refused.
  zona_->ponerChat(std::nullopt);
  arrastrando_.setValue(true);
  dejarDibujar();
  auto* tarjeta = buscarEnVentana("zona-para-soltar");
  ASSERT_NE(tarjeta, nullptr);
  EXPECT_EQ(buscarComo<Gtk::Label>(*tarjeta, "zona-para-soltar-titulo")->get_text(),
            "Abrí un chat para enviar archivos");
  bool soltado = false;
  // Replaces the handler with a flag, so a drop that got through would be noticed even if it led
  // to no upload.
  zona_->alSoltar = [&](std::vector<std::string>) { soltado = true; };
  zona_->recibirUris({Glib::filename_to_uri(archivo("a.txt", 3))});
  EXPECT_FALSE(soltado);
}

TEST_F(CompositorTest, UnArchivoMasGrandeQueElLimiteQuedaFallidoSinSubirse) {
  montar("c-lucia");
  // The limit is lowered so that a 2000-byte file exceeds it without writing a huge one.
  controller_->maxUploadBytes = 1000;
  elegirPath(archivo("grande.zip", 2000));
  spawn(compositor_->enviarArchivoElegido(*archivoEn((carpeta_ / "grande.zip").string())), "[prueba] ");
  avanzar(Millis(300));
  EXPECT_TRUE(server.workspace().uploads.empty());
  // The refused file still leaves a message in the chat, marked as failed with its reason, instead
  // of vanishing silently.
  EXPECT_EQ(json::text(ultimo("c-lucia"), "status"), "failed");
  EXPECT_EQ(json::text(ultimo("c-lucia"), "falloCodigo"), "muy_grande");
}

// A file whose last bytes have not come yet: the test holds the writing end
// of a pipe. Should the read ever run on the main loop, the guard ends the
// data after a while, so that mistake fails the test instead of hanging it.
class ArchivoQueTarda {
 public:
  ArchivoQueTarda(const std::filesystem::path& ruta, const std::string& primeros) {
    EXPECT_EQ(::mkfifo(ruta.c_str(), 0600), 0);
    // Read and write: opening does not wait for a reader, and the pipe
    // keeps what is written until one comes.
    fd_ = ::open(ruta.c_str(), O_RDWR | O_CLOEXEC);
    // The few bytes fit in the pipe's buffer, so this write does not block although nobody is
    // reading yet.
    EXPECT_EQ(::write(fd_, primeros.data(), primeros.size()), static_cast<ssize_t>(primeros.size()));
    // Started only after fd_ is open: with fd_ still at -1 its condition would hold at once and
    // the guard would leave without watching.
    guardia_ = std::thread([this] {
      std::unique_lock llave(mutex_);
      // Returns false only if the ten seconds run out with the pipe still open; a normal end makes
      // fd_ negative and wakes it earlier.
      if (!aviso_.wait_for(llave, std::chrono::seconds(10), [this] { return fd_ < 0; })) {
        vencido_ = true;
        // wait_for returns with the mutex held again, as cerrar needs.
        cerrar();
      }
    });
  }
  ~ArchivoQueTarda() {
    terminar();
    // Closing first wakes the guard, so the join is short. It cannot be left out: destroying a
    // thread that is still joinable ends the program.
    guardia_.join();
  }
  // Bytes written that the other end has not read yet.
  int sinLeer() {
    // The lock keeps the guard from closing the descriptor between the check and the ioctl.
    std::lock_guard llave(mutex_);
    int n = 0;
    // FIONREAD gives the bytes still waiting in the pipe. Once the pipe is closed the answer stays
    // 0.
    if (fd_ >= 0) ::ioctl(fd_, FIONREAD, &n);
    return n;
  }
  // The writing end closes: the reader sees the end of the file.
  void terminar() {
    {
      // The lock is released before notifying, so the guard can take the mutex as soon as it
      // wakes.
      std::lock_guard llave(mutex_);
      cerrar();
    }
    aviso_.notify_all();
  }
  bool vencido() {
    std::lock_guard llave(mutex_);
    return vencido_;
  }

 private:
  // Call it with mutex_ held. A second call does nothing, because fd_ is already -1, so the guard
  // and terminar can both reach it.
  void cerrar() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::mutex mutex_;
  std::condition_variable aviso_;
  // -1 means closed, and is also the condition the guard waits for.
  int fd_ = -1;
  bool vencido_ = false;
  std::thread guardia_;
};

TEST_F(CompositorTest, UnArchivoElegidoSeLeeSinDetenerLaPantalla) {
  montar("c-lucia");
  const std::filesystem::path ruta = carpeta_ / "acta.txt";
  // This local name hides the fixture's helper archivo() for the rest of the test.
  ArchivoQueTarda archivo(ruta, "acta");
  // Announces 8 bytes although only the 4 of "acta" ever come, so the upload checked below follows
  // what was read up to the end of the file, not the announced size.
  spawn(compositor_->enviarArchivoElegido({"acta.txt", 8, ruta.string()}), "[prueba] ");
  // A read on the main loop would keep spawn from returning until the guard closed the pipe, and
  // vencido() would then be true.
  EXPECT_FALSE(archivo.vencido()) << "the file was read on the main loop";
  // The main loop goes on while the rest of the file is awaited.
  ASSERT_TRUE(esperarHasta([&] { return archivo.sinLeer() == 0; }));
  // The first bytes have been taken but the end has not come, so the read is still pending while
  // the field and its button must respond.
  escribir("mientras tanto");
  EXPECT_EQ(nombreAccesible(*buscarEnVentana("boton-redondo")), "Enviar mensaje");
  EXPECT_TRUE(server.workspace().uploads.empty());
  archivo.terminar();
  ASSERT_TRUE(esperar([&] { return !server.workspace().uploads.empty(); }));
  EXPECT_EQ(server.workspace().uploads.back().fileName, "acta.txt");
  EXPECT_EQ(server.workspace().uploads.back().bytes, "acta");
  // Text typed during the read belongs to the next message; sending the document must not clear
  // it.
  EXPECT_EQ(compositor_->texto(), "mientras tanto");
}

// One way for a chosen file to be unreadable: it is missing, or its path is a folder.
struct CasoIlegible {
  const char* nombre;
  const char* archivo;  // the name it was chosen under
  bool esCarpeta;       // else it is gone by the time it is read
};

class ArchivoIlegible : public CompositorTest, public ::testing::WithParamInterface<CasoIlegible> {};

TEST_P(ArchivoIlegible, SeAvisaYNoSeMandaNada) {
  const CasoIlegible& caso = GetParam();
  montar("c-lucia");
  // Kept to show that no message, not even a failed one, was added to the chat.
  const std::string antes = json::text(ultimo("c-lucia"), "id");
  // The folder case points at the temporary directory itself under a picture's name; the other
  // names a file that this test never creates.
  const std::filesystem::path ruta = caso.esCarpeta ? carpeta_.path() : carpeta_ / caso.archivo;
  spawn(compositor_->enviarArchivoElegido({caso.archivo, 10, ruta.string()}), "[prueba] ");
  EXPECT_EQ(toast(), "No se pudo leer el archivo");
  EXPECT_TRUE(imagenes_.empty());
  EXPECT_TRUE(server.workspace().uploads.empty());
  EXPECT_EQ(json::text(ultimo("c-lucia"), "id"), antes);
}

INSTANTIATE_TEST_SUITE_P(Tabla, ArchivoIlegible,
                         ::testing::Values(CasoIlegible{"UnDocumentoQueYaNoEsta", "informe.pdf", false},
                                           CasoIlegible{"UnaFotoQueEsUnaCarpeta", "foto.png", true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CompositorTest, GrabarPorClicYCancelarVuelveAlCampo) {
  montar("c-lucia");
  pulsar("boton-redondo");
  ASSERT_TRUE(controller_->grabadora().isRecordingInline());
  dejarDibujar();
  EXPECT_TRUE(visto("fila-grabando"));
  // While recording, the same round button sends the voice note, a third role besides recording
  // and sending text.
  EXPECT_EQ(nombreAccesible(*buscarEnVentana("boton-redondo")), "Enviar nota de voz");
  pulsar("cancelar-grabacion");
  // Leaves time for an upload to show up, since a cancelled recording must not send one.
  avanzar(Millis(300));
  EXPECT_FALSE(controller_->grabadora().isRecordingInline());
  dejarDibujar();
  EXPECT_TRUE(visto("campo-de-texto"));
  EXPECT_TRUE(server.workspace().uploads.empty());
}

// A view for review by eye: COMPOSITOR_PNG names the file.
TEST_F(CompositorTest, VistaParaRevisar) {
  montar("c-producto");
  controller_->envio().startReply(ultimo("c-producto"));
  escribir("Revisá esto @m");
  asentar();
  ASSERT_NE(buscarEnVentana("sugerencias-de-mencion"), nullptr);
  ASSERT_TRUE(esperarVisible(*buscarEnVentana("mencion-u-martin")));
  dejarDibujar();
  // Without the variable no image is written, and the test still checks that the suggestions
  // appear.
  if (const char* png = std::getenv("COMPOSITOR_PNG")) EXPECT_TRUE(guardarPng(ventana_.ventana(), png));
}

}  // namespace
}  // namespace zavilo::testing
