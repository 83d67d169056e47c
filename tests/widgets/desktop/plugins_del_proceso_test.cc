// How the application reaches the runner's plugins: through the registry it
// is given, with fakes in place of the desktop. Links and files open through
// the URL launcher, recordings come from the audio recorder, the open and
// save dialogs are the file chooser's; without a plugin each path gives up
// with a log line instead of reaching the desktop some other way.

#include "core/desktop/plugins_del_proceso.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/runtime/debug_log.h"
#include "core/utils/links.h"
#include "engine/view.h"
#include "features/multimedia/services/audio_fuera_de_la_app.h"
#include "features/multimedia/services/audio_gstreamer.h"
#include "features/multimedia/services/guardar_medio.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"
#include "plugins/audio_recorder/audio_recorder.h"
#include "plugins/file_chooser/file_chooser.h"
#include "plugins/url_launcher/url_launcher.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"
#include "widgets/desktop/gtk_en_pantalla.h"

namespace zavilo {
namespace {

// Opens whatever it is given while refusal is empty. Otherwise it throws with that text, before
// recording the address, and the text is expected again at the end of the log line.
struct FakeUrlLauncher : plugins::UrlLauncher {
  void launch(const std::string& uri) override {
    if (!refusal.empty()) throw std::runtime_error(refusal);
    launched.push_back(uri);
  }
  std::string refusal;
  std::vector<std::string> launched;
};

// Gives the same answer to all three dialogs and keeps what each was asked for. An empty answer
// stands for a dialog closed without choosing, which openFiles reports as an empty list.
struct FakeFileChooser : plugins::FileChooser {
  Task<std::optional<std::string>> openFile(plugins::DialogoDeArchivo dialogo) override {
    dialogs.push_back(dialogo);
    co_return answer;
  }
  Task<std::vector<std::string>> openFiles(plugins::DialogoDeArchivo dialogo) override {
    dialogs.push_back(dialogo);
    co_return answer ? std::vector<std::string>{*answer} : std::vector<std::string>{};
  }
  Task<std::optional<std::string>> saveFile(plugins::DialogoDeArchivo dialogo) override {
    dialogs.push_back(dialogo);
    co_return answer;
  }
  std::optional<std::string> answer;
  std::vector<plugins::DialogoDeArchivo> dialogs;
};

// Does no recording. The fixed name from empezar lets a test recognise that the recorder it got
// came from the fake plugin.
struct Grabadora0 : Grabadora {
  bool grabando() const override { return false; }
  Task<std::string> empezar() override { co_return "voice_0.m4a"; }
  Task<std::optional<std::string>> parar() override { co_return std::nullopt; }
  void descartar() override {}
};

struct FakeAudioRecorder : plugins::AudioRecorder {
  std::unique_ptr<Grabadora> newRecorder(std::function<void(double)> alNivel) override {
    // Reports a level before the recorder even exists, so a test can see that its own callback
    // reached the plugin without recording anything.
    alNivel(-25);
    return std::make_unique<Grabadora0>();
  }
};

// Makes the registry of its own view the one the process uses, for the length of one test. No
// plugin is published at the start, so a test sees the "missing plugin" path until it calls
// publicar.
class PluginsDelProcesoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::iniciarGtk(); }
  PluginsDelProcesoTest() {
    usarPluginsDe(&view.registry());
    setDebugLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  ~PluginsDelProcesoTest() override {
    // The sink and the registry pointer both refer to members of this fixture. They are withdrawn
    // here because the destructor body runs before the members are destroyed.
    setDebugLogSink(nullptr);
    usarPluginsDe(nullptr);
  }

  // Publishes a fake under the given kind and hands back a shared pointer to the same object, so a
  // test can still change its answers and read its records afterwards.
  template <class Plugin>
  std::shared_ptr<Plugin> publicar(engine::PluginKind kind) {
    auto plugin = std::make_shared<Plugin>();
    view.registry().registrarFor(kind).publish(plugin);
    return plugin;
  }

  engine::View view{engine::Project(".", {})};
  std::vector<std::string> logs;
};

// A null log means that the row must log nothing at all.
struct LaunchCase {
  const char* name;
  bool plugin;
  const char* refusal;
  bool opened;
  const char* log;
};

TEST_F(PluginsDelProcesoTest, LinksAndFilesOpenThroughTheUrlLauncher) {
  const LaunchCase cases[] = {
      {"opened", true, "", true, nullptr},
      {"refused", true, "no hay aplicación", false, "[abrir] el escritorio no lo abrió: no hay aplicación"},
      {"no plugin", false, "", false, "[abrir] no hay con qué abrir: falta el plugin url_launcher"},
  };
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one view, so the launcher of the row before has to be withdrawn; otherwise
    // "no plugin" would still find one.
    view.registry().registrarFor(engine::PluginKind::UrlLauncher).publish(nullptr);
    std::shared_ptr<FakeUrlLauncher> launcher;
    if (c.plugin) {
      launcher = publicar<FakeUrlLauncher>(engine::PluginKind::UrlLauncher);
      launcher->refusal = c.refusal;
    }
    logs.clear();
    // This path returns whether the address was opened, while abrirUrl returns nothing to check.
    // Each logs one line on failure, hence 2 lines in the failing rows, of which the first is
    // compared in full.
    EXPECT_EQ(abrirConElSistema()("file:///tmp/nota.m4a"), c.opened);
    abrirUrl("https://zavilo.test/a");
    if (c.opened) {
      EXPECT_EQ(launcher->launched, (std::vector<std::string>{"file:///tmp/nota.m4a", "https://zavilo.test/a"}));
    }
    if (c.log) EXPECT_EQ(logs.front(), c.log);
    EXPECT_EQ(logs.size(), c.log ? 2u : 0u);
  }
}

TEST_F(PluginsDelProcesoTest, RecordersComeFromTheAudioRecorder) {
  // With no plugin published the factory gives a null recorder instead of throwing, so callers
  // have to check for null.
  EXPECT_EQ(grabadorasDelSistema()([](double) {}), nullptr);
  publicar<FakeAudioRecorder>(engine::PluginKind::AudioRecorder);
  std::vector<double> niveles;
  auto grabadora = grabadorasDelSistema()([&](double db) { niveles.push_back(db); });
  ASSERT_NE(grabadora, nullptr);
  EXPECT_EQ(testing::await(grabadora->empezar()), "voice_0.m4a");
  EXPECT_EQ(niveles, (std::vector<double>{-25}));
}

TEST_F(PluginsDelProcesoTest, TheSaveDialogIsTheFileChoosersAndWithoutItSavingFallsBack) {
  // Without the plugin the dialog throws rather than returning an empty path, which lets the
  // caller tell "no dialog" from "nothing chosen" and fall back.
  EXPECT_THROW(testing::await(GuardarMedio::actual().dialogoGuardarComo("informe.pdf")), std::runtime_error);
  auto dialogos = publicar<FakeFileChooser>(engine::PluginKind::FileChooser);
  dialogos->answer = "/tmp/informe.pdf";
  EXPECT_EQ(testing::await(GuardarMedio::actual().dialogoGuardarComo("informe.pdf")),
            std::filesystem::path("/tmp/informe.pdf"));
  // Only the second request is counted; the first had no chooser to reach.
  ASSERT_EQ(dialogos->dialogs.size(), 1u);
  EXPECT_EQ(dialogos->dialogs[0].titulo, "Guardar archivo");
  EXPECT_EQ(dialogos->dialogs[0].aceptar, "Guardar");
  EXPECT_EQ(dialogos->dialogs[0].nombrePropuesto, "informe.pdf");
}

// The types are compared one by one, the patterns only by number.
struct FilterCase {
  FiltroDeArchivos filtro;
  const char* nombre;
  std::vector<std::string> tipos;
  std::size_t patrones;
};

TEST_F(PluginsDelProcesoTest, TheComposersOpenDialogOffersTheFilesOfItsEntry) {
  testing::TempDir dir;
  // The unnamed stream is closed at the end of this statement, so the five characters are on disk
  // when the size of 5 is checked below.
  std::ofstream(dir / "nota.mp3") << "12345";
  auto dialogos = publicar<FakeFileChooser>(engine::PluginKind::FileChooser);
  dialogos->answer = (dir / "nota.mp3").string();
  // A filter works by MIME type or by name pattern: photos and videos use two types and no
  // pattern, audio no type and two patterns per extension, so three extensions would make six.
  const FilterCase cases[] = {
      {FiltroDeArchivos::cualquiera, "Todos los archivos", {}, 1},
      {FiltroDeArchivos::fotosYVideos, "Fotos y videos", {"image/*", "video/*"}, 0},
      {FiltroDeArchivos::audio, "Audio", {}, 2 * extensionesDeAudio().size()},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.nombre);
    const auto elegido = testing::await(elegirArchivo()(c.filtro));
    ASSERT_TRUE(elegido);
    EXPECT_EQ(elegido->nombre, "nota.mp3");
    EXPECT_EQ(elegido->tamano, 5);
    // The fake keeps the dialogs of every turn, so the last one is this row's.
    const plugins::DialogoDeArchivo& dialogo = dialogos->dialogs.back();
    EXPECT_EQ(dialogo.titulo, "Elegí un archivo");
    ASSERT_TRUE(dialogo.filtro);
    EXPECT_EQ(dialogo.filtro->nombre, c.nombre);
    EXPECT_EQ(dialogo.filtro->tipos, c.tipos);
    EXPECT_EQ(dialogo.filtro->patrones.size(), c.patrones);
  }
  // Unlike the save dialog, choosing a file without the plugin does not throw: it gives no file,
  // as if nothing was chosen, and leaves a log line.
  view.registry().registrarFor(engine::PluginKind::FileChooser).publish(nullptr);
  EXPECT_EQ(testing::await(elegirArchivo()(FiltroDeArchivos::cualquiera)), std::nullopt);
  EXPECT_EQ(logs.back(), "[adjuntar] no hay diálogo de archivos: falta el plugin file_chooser");
}

}  // namespace
}  // namespace zavilo
