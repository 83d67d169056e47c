// Saving and opening media files against the fake server on loopback: the
// save dialog or the Downloads folder, the reason of every failure, the
// download state icons follow, the toasts, and openings from the saved file,
// a private copy or a fresh download; programs are never launched.

#include <filesystem>
#include <fstream>

#include "core/media/nombres_de_archivo.h"
#include "features/multimedia/services/apertura.h"
#include "features/multimedia/services/guardar_medio.h"
#include "unit/media_stores/medios_fixture.h"

namespace zavilo::testing {
namespace {

namespace fs = std::filesystem;

// Takes the place of the toasts on screen. It records those shown and the ids hidden, so a test
// can read their texts and press a button by calling alActuar itself.
class AvisosGrabados : public Avisador {
 public:
  int mostrar(Aviso aviso) override {
    vistos.push_back(std::move(aviso));
    // Ids count from 1 in the order shown, so id n is vistos[n - 1].
    return static_cast<int>(vistos.size());
  }
  void ocultar(int id) override { ocultos.push_back(id); }
  std::vector<Aviso> vistos;
  std::vector<int> ocultos;
};

// Runs a save with fake steps. GuardarMedio::actual() and clienteDeDescargas() are shared by the
// whole process, and the lambdas put there capture this fixture, so the destructor must put the
// earlier values back; otherwise the next test would call into a destroyed object.
class GuardarTest : public MediosTest {
 protected:
  // Both values are copied in the initialiser list, before the body overwrites them.
  GuardarTest() : antes_(GuardarMedio::actual()), clienteAntes_(clienteDeDescargas()) {
    clienteDeDescargas() = &cliente_;
    fs::create_directories(carpeta_ / "Descargas");
    GuardarMedio& pasos = GuardarMedio::actual();
    pasos.dialogoGuardarComo = [this](std::string nombre) -> Task<std::optional<fs::path>> {
      pedidoAlDialogo_ = nombre;
      // Three answers are possible: dialogo_ unset throws, as when no dialog can be shown; set but
      // empty is a cancelled dialog; set with a path is the user's choice.
      if (!dialogo_) throw std::runtime_error("sin portal");
      co_return *dialogo_;
    };
    pasos.carpetaDeDescargas = [this]() -> std::optional<fs::path> { return descargas_; };
    pasos.abrirConElSistema = [this](const std::string& uri) {
      abiertos_.push_back(uri);
      return abreElSistema_;
    };
    server_.media().put("/media/a/foto.jpg", std::string(200 * 1024, 'f'), "image/jpeg");
  }
  ~GuardarTest() override {
    GuardarMedio::actual() = antes_;
    clienteDeDescargas() = clienteAntes_;
  }

  std::string url(const std::string& path) { return MediosTest::url(path); }
  EstadoDeDescarga estado(const std::string& path) { return Descargas::de(url(path)).value(); }

  GuardarMedio antes_;
  ClienteDeMedia* clienteAntes_;
  AvisosGrabados avisos_;
  std::optional<std::optional<fs::path>> dialogo_;  // none: no dialog at all
  // The tests can reset this to act as a system without a Downloads folder.
  std::optional<fs::path> descargas_ = carpeta_ / "Descargas";
  std::optional<std::string> pedidoAlDialogo_;
  std::vector<std::string> abiertos_;
  bool abreElSistema_ = true;
};

// Read in binary mode, so the comparison covers the exact bytes.
std::string contenido(const fs::path& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(GuardarTest, SavesWhereTheDialogSaysAndOffersToOpenIt) {
  dialogo_ = std::optional(carpeta_ / "elegida" / "mi foto.jpg");
  std::vector<EstadoDeDescarga> estados;
  auto escucha = Descargas::de(url("/media/a/foto.jpg")).addListener([&] { estados.push_back(estado("/media/a/foto.jpg")); });
  auto guardado = await(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg"), true));
  ASSERT_TRUE(guardado);
  EXPECT_EQ(guardado->ruta, carpeta_ / "elegida" / "mi foto.jpg");
  EXPECT_EQ(contenido(guardado->ruta), std::string(200 * 1024, 'f'));
  EXPECT_EQ(pedidoAlDialogo_, "foto.jpg");
  EXPECT_EQ(estado("/media/a/foto.jpg"), (EstadoDeDescarga{FaseDeDescarga::lista, std::nullopt, guardado->ruta.string()}));
  EXPECT_EQ(Descargas::rutaDe("/media/a/foto.jpg"), guardado->ruta.string());  // relative path, same state
  // At least the start without a known progress, one progress report and the end.
  ASSERT_GE(estados.size(), 3u);
  EXPECT_EQ(estados.front(), (EstadoDeDescarga{FaseDeDescarga::bajando, std::nullopt, std::nullopt}));
  // The state just before the last is a complete download still marked as such, so icons reach 1.0
  // before they change to saved.
  EXPECT_EQ(estados[estados.size() - 2].progreso, 1.0);
  ASSERT_EQ(avisos_.vistos.size(), 2u);
  EXPECT_EQ(avisos_.vistos[0].titulo, "Descargando…");
  // The "Descargando…" toast was the first shown, so its id is 1; it is hidden and not left beside
  // the final one.
  EXPECT_EQ(avisos_.ocultos, std::vector<int>{1});
  // The title takes the name of the folder chosen and the description the name of the file, not
  // the one first offered.
  EXPECT_EQ(avisos_.vistos[1].titulo, "Guardado en elegida");
  EXPECT_EQ(avisos_.vistos[1].descripcion, "mi foto.jpg");
  EXPECT_EQ(avisos_.vistos[1].accion, "Abrir");
  avisos_.vistos[1].alActuar();
  ASSERT_EQ(abiertos_.size(), 1u);
  // The path travels as a file URI, so its space is written as %20.
  EXPECT_TRUE(abiertos_[0].starts_with("file://") && abiertos_[0].ends_with("mi%20foto.jpg"));
}

// A name from the server never chooses a path: the dialog is offered the
// name made safe, and without a dialog the file stays in Downloads.
TEST_F(GuardarTest, AServerNameNeverLeavesTheFolder) {
  // Covers steps to a parent, a subfolder, Windows separators and an absolute path. The bytes come
  // from the same address each time; what varies is the name offered.
  for (const char* nombre : {"../../informe.pdf", "sub/informe.pdf", "..\\informe.pdf", "/etc/informe.pdf"}) {
    SCOPED_TRACE(nombre);
    dialogo_ = std::optional(carpeta_ / "elegida.pdf");
    ASSERT_TRUE(await(guardarMedio(avisos_, nombre, url("/media/a/foto.jpg"))));
    ASSERT_TRUE(pedidoAlDialogo_);
    EXPECT_EQ(*pedidoAlDialogo_, nombreSeguro(nombre));
    EXPECT_EQ(pedidoAlDialogo_->find('/'), std::string::npos);

    dialogo_.reset();
    auto guardado = await(guardarMedio(avisos_, nombre, url("/media/a/foto.jpg")));
    ASSERT_TRUE(guardado);
    // The parent has to be Downloads itself, which rules out a folder above it as well as a
    // subfolder made from the name.
    EXPECT_EQ(guardado->ruta.parent_path(), carpeta_ / "Descargas");
    // Later rounds can find their name taken and get a numbered one, so the toast is compared with
    // the path really used.
    EXPECT_EQ(avisos_.vistos.back().descripcion, guardado->ruta.filename().string());
  }
}

TEST_F(GuardarTest, WithoutADialogItGoesToAFreeNameInDownloads) {
  // Both the plain name and the first numbered one are taken, so the search has to go on to (2),
  // which goes before the extension.
  std::ofstream(carpeta_ / "Descargas" / "foto.jpg") << "vieja";
  std::ofstream(carpeta_ / "Descargas" / "foto (1).jpg") << "vieja";
  auto guardado = await(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg")));
  ASSERT_TRUE(guardado);
  EXPECT_EQ(guardado->ruta, carpeta_ / "Descargas" / "foto (2).jpg");
  EXPECT_EQ(avisos_.vistos.back().titulo, "Guardado en Descargas");
  EXPECT_TRUE(logged("sin diálogo de guardar (sin portal): va a Descargas"));
}

TEST_F(GuardarTest, CancellingKeepsWhatWasThereAndASecondSaveWaits) {
  dialogo_ = std::optional(carpeta_ / "a.jpg");
  ASSERT_TRUE(await(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg"))));
  const EstadoDeDescarga lista = estado("/media/a/foto.jpg");
  dialogo_ = std::optional<fs::path>();
  EXPECT_FALSE(await(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg"))));
  // Cancelling a new save brings back the earlier state with its path to a.jpg; the file saved
  // before still counts as saved.
  EXPECT_EQ(estado("/media/a/foto.jpg"), lista);

  dialogo_ = std::optional(carpeta_ / "b.jpg");
  // The body stops after 10 bytes, which keeps the first save under way while the second is asked
  // for.
  server_.media().fault("/media/a/foto.jpg", {.stallAfter = 10});
  auto primero = watch(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg")));
  auto segundo = watch(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg")));
  // The second ends without any pumping, and with an empty result instead of an error.
  EXPECT_TRUE(segundo->done && segundo->value && !*segundo->value);
  // The stalled download fails 30 s after its last byte, on the manual clock.
  ASSERT_TRUE(pumpUntil([&] { return server_.media().hits("/media/a/foto.jpg") == 2 && clock_.pendingTimers() > 0; }));
  // Lets the 10 bytes arrive before time moves. The wait counts from the last byte, so one
  // arriving after the jump would start the 30 seconds over.
  pumpUntil([] { return false; }, std::chrono::milliseconds(50));
  clock_.advance(Millis{30'000});
  ASSERT_TRUE(pumpUntil([&] { return primero->done; }));
  EXPECT_FALSE(*primero->value);
  // A failed download also falls back to the state before it, here the finished save to a.jpg.
  EXPECT_EQ(estado("/media/a/foto.jpg"), lista);
  EXPECT_EQ(avisos_.vistos.back().descripcion, "No hay conexión con el servidor");
  // The chosen path must not be left holding the 10 bytes that did arrive.
  EXPECT_FALSE(fs::exists(carpeta_ / "b.jpg"));
}

// One failure and the text the user gets for it. An empty falla means that the path or address
// itself is what goes wrong.
struct CasoDeMotivo {
  const char* nombre;
  std::string path;
  fake::MediaFault falla;
  const char* motivo;
};

class MotivosDeFallo : public GuardarTest, public ::testing::WithParamInterface<CasoDeMotivo> {};

TEST_P(MotivosDeFallo, AreShownWithAWayToRetry) {
  // A fault is set only for rows that have one; "missing" relies on the server having no such
  // file.
  if (GetParam().falla.status || GetParam().falla.cutAfter) server_.media().fault(GetParam().path, GetParam().falla);
  // Server paths become full addresses. The rest, the empty one and the one on another host, go to
  // guardarMedio as written, because they must be refused as addresses.
  const std::string direccion = GetParam().path.starts_with("/media/") ? url(GetParam().path) : GetParam().path;
  EXPECT_FALSE(await(guardarMedio(avisos_, "foto.jpg", direccion)));
  ASSERT_FALSE(avisos_.vistos.empty());
  const Aviso& aviso = avisos_.vistos.back();
  EXPECT_EQ(aviso.titulo, "No se pudo descargar");
  EXPECT_EQ(aviso.descripcion, GetParam().motivo);
  EXPECT_TRUE(aviso.esError);
  EXPECT_EQ(aviso.accion, "Reintentar");
  EXPECT_EQ(aviso.duracion, std::chrono::milliseconds(7000));
  EXPECT_EQ(estado(direccion).fase, FaseDeDescarga::sinBajar);
  // No dialog is set in these tests, so the destination is Downloads; a partial file left by
  // "short_body" would show here.
  EXPECT_TRUE(fs::is_empty(carpeta_ / "Descargas"));
}

INSTANTIATE_TEST_SUITE_P(
    Medios, MotivosDeFallo,
    ::testing::Values(
        CasoDeMotivo{"forbidden", "/media/a/foto.jpg", {.status = 403}, "No tenés acceso a este archivo"},
        CasoDeMotivo{"missing", "/media/no-esta.jpg", {}, "El archivo ya no está en el servidor"},
        CasoDeMotivo{"gone", "/media/a/foto.jpg", {.status = 410}, "El archivo ya no está en el servidor"},
        CasoDeMotivo{"server_error", "/media/a/foto.jpg", {.status = 503}, "El servidor respondió con un error (503)"},
        CasoDeMotivo{"short_body", "/media/a/foto.jpg", {.cutAfter = 100}, "No hay conexión con el servidor"},
        CasoDeMotivo{"no_address", "", {}, "La dirección del archivo no es válida"},
        CasoDeMotivo{"another_host", "//otro.example/x.jpg", {}, "La dirección del archivo no es válida"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(GuardarTest, RetryRunsTheWholeSaveAgain) {
  server_.media().fault("/media/a/foto.jpg", {.status = 503});
  EXPECT_FALSE(await(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg"))));
  server_.media().clearFaults();
  // Pressing the button starts a save that nobody here awaits, so the test follows it through the
  // download state.
  avisos_.vistos.back().alActuar();
  ASSERT_TRUE(pumpUntil([&] { return estado("/media/a/foto.jpg").fase == FaseDeDescarga::lista; }));
  EXPECT_EQ(avisos_.vistos.back().titulo, "Guardado en Descargas");
}

TEST_F(GuardarTest, NoDialogAndNoDownloadsFolder) {
  descargas_.reset();
  EXPECT_FALSE(await(guardarMedio(avisos_, "foto.jpg", url("/media/a/foto.jpg"))));
  EXPECT_EQ(avisos_.vistos.back().descripcion, "No se pudo abrir el diálogo para elegir dónde guardarlo");
  // With nowhere to put the file, the save stops before it asks the server for anything.
  EXPECT_EQ(server_.media().hits("/media/a/foto.jpg"), 0);
}

TEST_F(GuardarTest, AFileNobodyCanOpenSaysWhereItIs) {
  abreElSistema_ = false;
  // The file need not exist: the fake system step refuses every address, and the toast then gives
  // the full path so the user can find it.
  abrirGuardado(avisos_, carpeta_ / "x.pdf");
  EXPECT_EQ(avisos_.vistos.back().titulo, "No hay una app para abrir esto");
  EXPECT_EQ(avisos_.vistos.back().descripcion, "Está en " + (carpeta_ / "x.pdf").string());
}

// Adds the opening steps to the save fixture. AbrirArchivo::actual() is shared by the process too,
// so it is copied before a test runs and put back after it.
class AbrirTest : public GuardarTest {
 protected:
  AbrirTest() : pasosAntes_(AbrirArchivo::actual()) {
    g_setenv("XDG_CACHE_HOME", (carpeta_ / "cache").c_str(), TRUE);
    server_.media().put("/media/d/informe.pdf", "%PDF-1.4 informe", "application/pdf");
    server_.media().put("/media/d/instalar.sh", "#!/bin/sh\necho hola\n", "text/plain");
  }
  ~AbrirTest() override { AbrirArchivo::actual() = pasosAntes_; }

  AbrirArchivo pasosAntes_;
};

TEST_F(AbrirTest, DownloadsOncePrivatelyThenReusesTheCopy) {
  const std::string direccion = url("/media/d/informe.pdf");
  std::vector<std::optional<double>> progreso;
  auto escucha = Aperturas::de(direccion).addListener([&] { progreso.push_back(Aperturas::de(direccion).value()); });
  EXPECT_EQ(await(abrirConAppDelSistema(avisos_, "informe.pdf", direccion)), ResultadoDeApertura::abierto);
  ASSERT_FALSE(progreso.empty());
  // -1.0 marks an opening under way whose progress is not known yet; with no opening running the
  // value is empty, as at the end.
  EXPECT_EQ(progreso.front(), -1.0);
  EXPECT_EQ(progreso.back(), std::nullopt);
  const fs::path copia = carpetaDeCopia(direccion) / "informe.pdf";
  EXPECT_EQ(contenido(copia), "%PDF-1.4 informe");
  // Mode 600 for the copy and 700 for its folder below: what a contact sent can be read by this
  // user alone.
  EXPECT_EQ(fs::status(copia).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(copia.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(await(abrirConAppDelSistema(avisos_, "informe.pdf", direccion)), ResultadoDeApertura::abierto);
  // The second opening used the copy, so there is still one request, yet the system was asked to
  // open it both times.
  EXPECT_EQ(server_.media().hits("/media/d/informe.pdf"), 1);
  EXPECT_EQ(abiertos_.size(), 2u);
  EXPECT_TRUE(avisos_.vistos.empty());

  // A copy cut to nothing is fetched again.
  std::ofstream(copia, std::ios::trunc).close();
  EXPECT_EQ(await(abrirConAppDelSistema(avisos_, "informe.pdf", direccion)), ResultadoDeApertura::abierto);
  EXPECT_EQ(server_.media().hits("/media/d/informe.pdf"), 2);
}

TEST_F(AbrirTest, ASavedFileOpensFromWhereItWasSaved) {
  dialogo_ = std::optional(carpeta_ / "mio.pdf");
  ASSERT_TRUE(await(guardarMedio(avisos_, "informe.pdf", url("/media/d/informe.pdf"))));
  // Forgets addresses opened up to now, so the count below belongs to this opening alone.
  abiertos_.clear();
  EXPECT_EQ(await(abrirConAppDelSistema(avisos_, "informe.pdf", url("/media/d/informe.pdf"))),
            ResultadoDeApertura::abierto);
  ASSERT_EQ(abiertos_.size(), 1u);
  EXPECT_TRUE(abiertos_[0].ends_with("/mio.pdf"));
  // The one request is the save's own; opening the saved file adds none.
  EXPECT_EQ(server_.media().hits("/media/d/informe.pdf"), 1);
}

TEST_F(AbrirTest, ASecondOpeningWhileDownloadingDoesNothing) {
  server_.media().fault("/media/d/informe.pdf", {.stallAfter = 3});
  auto primera = watch(abrirConAppDelSistema(avisos_, "informe.pdf", url("/media/d/informe.pdf")));
  auto segunda = watch(abrirConAppDelSistema(avisos_, "informe.pdf", url("/media/d/informe.pdf")));
  ASSERT_TRUE(segunda->done);
  // An empty result tells a repeated ask apart from fallo, which would come with a toast.
  EXPECT_EQ(*segunda->value, std::nullopt);
  EXPECT_TRUE(avisos_.vistos.empty());
  // The request must have reached the server, and its first bytes the client, before the clock
  // jumps 30 seconds; otherwise the timeout might not be running yet.
  ASSERT_TRUE(pumpUntil([&] { return server_.media().hits("/media/d/informe.pdf") == 1; }));
  pumpUntil([] { return false; }, std::chrono::milliseconds(50));
  clock_.advance(Millis{30'000});
  ASSERT_TRUE(pumpUntil([&] { return primera->done; }));
  EXPECT_EQ(*primera->value, ResultadoDeApertura::fallo);
  EXPECT_EQ(avisos_.vistos.back().titulo, "No se pudo abrir");
  EXPECT_EQ(avisos_.vistos.back().descripcion, "No hay conexión con el servidor");
  // A failed opening must clear its progress as well, or the address would stay busy and later
  // openings would do nothing.
  EXPECT_EQ(Aperturas::de(url("/media/d/informe.pdf")).value(), std::nullopt);
}

TEST_F(AbrirTest, ProgramsReceivedAreNeverLaunched) {
  EXPECT_EQ(await(abrirConAppDelSistema(avisos_, "instalar.sh", url("/media/d/instalar.sh"))),
            ResultadoDeApertura::sinApp);
  EXPECT_EQ(await(abrirConAppDelSistema(avisos_, "notas.txt", url("/media/d/instalar.sh"))),
            ResultadoDeApertura::sinApp);  // a script by its content, whatever its name
  EXPECT_TRUE(abiertos_.empty());
  EXPECT_EQ(avisos_.vistos.back().titulo, "No hay una app para abrir esto");
  // The literal is split because a hex escape takes every hex digit after it: written together,
  // the E of ELF would become part of the \x7f. With the 60 zeros it is 64 bytes long.
  const std::string elf = std::string("\x7f" "ELF") + std::string(60, '\0');
  // Bytes already in memory pass the same check by content, so the name foto.jpg does not get a
  // program through.
  EXPECT_EQ(abrirBytesConAppDelSistema(avisos_, BytesDeArchivo(elf.begin(), elf.end()), "k", "foto.jpg"),
            ResultadoDeApertura::sinApp);
  EXPECT_TRUE(abiertos_.empty());
}

}  // namespace
}  // namespace zavilo::testing
