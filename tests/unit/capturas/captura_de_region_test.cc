// Region captures against fake desktop programs on PATH, one per branch of the
// tool choice: argument vectors, our own window's id, the window restored and
// the temporary files gone in every outcome.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "core/runtime/debug_log.h"
#include "features/multimedia/services/captura_de_region.h"
#include "support/manual_clock.h"
#include "support/programas_falsos.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// Runs the real screenshot service against fake programs that record their command lines. The
// capturar helper builds a service, drives it to its end and returns the picture, if there is one;
// the tests then look at the recorded runs, the log lines and the private folder. Environment
// variables make the fakes fail or answer oddly, so they must be set before capturar and are
// removed in TearDown.
class CapturaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    imagen_ = datos_ / "fixture.png";
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before a fake program needs it.
    std::ofstream(imagen_, std::ios::binary) << "\x89PNG\r\n\x1a\nfixture";
    setDebugLogSink([this](std::string_view linea) { log_.emplace_back(linea); });
  }
  void TearDown() override {
    // The sink captures this, so it has to go before the fixture does. The variables belong to the
    // process and would otherwise change the next test.
    setDebugLogSink(nullptr);
    for (const char* v : {"ZAVILO_FALSO_CODIGO", "ZAVILO_FALSO_SIN_ARCHIVO", "ZAVILO_FALSO_BUSCTL"}) g_unsetenv(v);
  }

  std::optional<std::vector<std::uint8_t>> capturar(std::optional<std::string> id = "4242") {
    ScreenshotService servicio({&reloj_, carpeta_.path() / "privada", [id] { return id; }, nullptr});
    // The loop below pumps until the capture is done or a timer is waiting, and moves the manual
    // clock only in the second case. If neither happens, pumpUntil gives up, the loop ends and the
    // check on done fails.
    auto resultado = t::watch(servicio.captureSystemRegion());
    // The programs run for real; the wait after minimising is on the manual clock.
    while (t::pumpUntil([&] { return resultado->done || reloj_.pendingTimers() > 0; }) && !resultado->done)
      reloj_.advance(ScreenshotService::kEsperaTrasMinimizar);
    EXPECT_TRUE(resultado->done);
    EXPECT_FALSE(resultado->error);
    // There are two levels of optional: the outer one says whether the task gave a result, the
    // inner one whether that result holds a picture. A caller sees both absences as nullopt.
    return resultado->value ? *resultado->value : std::nullopt;
  }

  std::vector<std::string> de(const std::string& programa) {
    std::vector<std::string> r;
    // The space after the name keeps a program from matching another whose name merely starts the
    // same way, and rfind with position 0 looks only at the beginning of the line.
    for (const auto& c : programas_.corridas())
      if (c.rfind(programa + " ", 0) == 0) r.push_back(c);
    return r;
  }

  bool hayLog(const std::string& inicio) {
    for (const auto& l : log_)
      if (l.find(inicio) != std::string::npos) return true;
    return false;
  }

  std::size_t archivosPrivados() {
    std::size_t n = 0;
    // The iterator throws if the folder doesn't exist, so this is to be called after a capture has
    // created it.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(carpeta_.path() / "privada")) ++n;
    return n;
  }

  t::TempDir datos_, carpeta_;
  std::filesystem::path imagen_;
  t::ProgramasFalsos programas_;
  t::ManualClock reloj_;
  std::vector<std::string> log_;
};

struct CasoDeHerramienta {
  const char* nombre;
  std::vector<std::string> instalados;
  std::string programa;
  std::vector<std::string> argumentos;  // before the target
};

// Joins the fixture with gtest's parameter interface, so that the table's rows can use the same
// helpers as the plain TEST_F cases.
class EleccionDeHerramientaTest : public CapturaTest, public ::testing::WithParamInterface<CasoDeHerramienta> {};

TEST_P(EleccionDeHerramientaTest, RunsTheFirstInstalledToolAndGivesItsPicture) {
  programas_.agregarHerramientasDeCaptura(GetParam().instalados, imagen_);
  auto png = capturar();
  ASSERT_TRUE(png);
  EXPECT_EQ(std::string(png->begin(), png->end()), "\x89PNG\r\n\x1a\nfixture");
  auto corridas = de(GetParam().programa);
  ASSERT_EQ(corridas.size(), 1u);
  std::string esperado = GetParam().programa;
  // Builds the start of the command line, such as spectacle -r -b -o, and the check then adds the
  // path up to zavilo_crop_. Only this prefix is compared, because the rest of the file name
  // differs from run to run.
  for (const auto& a : GetParam().argumentos) esperado += " " + a;
  EXPECT_EQ(corridas[0].rfind(esperado + " " + (carpeta_.path() / "privada" / "zavilo_crop_").string(), 0), 0u)
      << corridas[0];
  EXPECT_EQ(archivosPrivados(), 0u) << "the capture and the scripts are gone";
}

// The first two rows install two tools each to show which one wins: spectacle over maim,
// gnome-screenshot over scrot. With an empty list spectacle is still the one tried. The name
// becomes part of the test's name, so it may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Herramientas, EleccionDeHerramientaTest,
    ::testing::Values(
        CasoDeHerramienta{"Spectacle", {"spectacle", "maim"}, "spectacle", {"-r", "-b", "-o"}},
        CasoDeHerramienta{"GnomeScreenshot", {"gnome-screenshot", "scrot"}, "gnome-screenshot", {"-a", "-f"}},
        CasoDeHerramienta{"SoloMaim", {"maim"}, "maim", {"-s"}},
        CasoDeHerramienta{"SoloScrot", {"scrot"}, "scrot", {"-s"}},
        CasoDeHerramienta{"NingunaPruebaSpectacle", {}, "spectacle", {"-r", "-b", "-o"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CapturaTest, TheWindowGoesAndComesBackByOurIdAndKWinScripts) {
  programas_.agregarHerramientasDeCaptura({"maim"}, imagen_);
  ASSERT_TRUE(capturar("4242"));
  EXPECT_EQ(de("xdotool"), (std::vector<std::string>{"xdotool windowminimize 4242", "xdotool windowactivate 4242"}));
  auto bus = de("busctl");
  // Three calls hide the window and three bring it back, so bus[0] to bus[2] belong to the first
  // script and bus[3] starts the second. ASSERT guards the indexes used below.
  ASSERT_EQ(bus.size(), 6u) << "load, run and unload, to minimise and to restore";
  EXPECT_NE(bus[0].find("org.kde.kwin.Scripting loadScript ss " + (carpeta_.path() / "privada").string() +
                        "/zavilo_min_"),
            std::string::npos);
  EXPECT_EQ(bus[1], "busctl --user call org.kde.KWin /Scripting/Script7 org.kde.kwin.Script run");
  EXPECT_NE(bus[2].find("unloadScript s zavilo_min_"), std::string::npos);
  EXPECT_NE(bus[3].find("zavilo_rest_"), std::string::npos);
}

TEST_F(CapturaTest, WithoutAWindowIdXdotoolIsNeverAskedToGuess) {
  programas_.agregarHerramientasDeCaptura({"maim"}, imagen_);
  ASSERT_TRUE(capturar(std::nullopt));
  EXPECT_TRUE(de("xdotool").empty());
}

TEST_F(CapturaTest, AOneWordReplyRunsNoScript) {
  programas_.agregarHerramientasDeCaptura({"maim"}, imagen_);
  // busctl answers with a type and a value, as in i 7. With the type alone there is no script
  // number, so run and unload can't be addressed and just the load of each script remains.
  g_setenv("ZAVILO_FALSO_BUSCTL", "i", TRUE);
  ASSERT_TRUE(capturar());
  EXPECT_EQ(de("busctl").size(), 2u) << "only the two loads";
}

TEST_F(CapturaTest, ACancelledSelectionStillRestoresTheWindow) {
  programas_.agregarHerramientasDeCaptura({"maim"}, imagen_);
  g_setenv("ZAVILO_FALSO_CODIGO", "1", TRUE);
  EXPECT_FALSE(capturar());
  EXPECT_TRUE(hayLog("Screenshot tool exited with code 1"));
  // Looks at the last xdotool call because the window must come back even when the tool fails and
  // there is no picture to return.
  EXPECT_EQ(de("xdotool").back(), "xdotool windowactivate 4242");
  EXPECT_EQ(archivosPrivados(), 0u);
}

TEST_F(CapturaTest, NoFileWrittenIsNoPicture) {
  programas_.agregarHerramientasDeCaptura({"scrot"}, imagen_);
  // Unlike a cancelled selection, the tool here leaves no file behind, so the service must notice
  // the absence by itself and still restore the window.
  g_setenv("ZAVILO_FALSO_SIN_ARCHIVO", "1", TRUE);
  EXPECT_FALSE(capturar());
  EXPECT_TRUE(hayLog("Captured image file was not found"));
  EXPECT_EQ(de("xdotool").back(), "xdotool windowactivate 4242");
}

TEST_F(CapturaTest, WithoutBusctlOnlyXdotoolActs) {
  programas_.agregarHerramientasDeCaptura({"maim"}, imagen_);
  std::filesystem::remove(programas_.carpeta() / "busctl");
  g_setenv("PATH", programas_.carpeta().c_str(), TRUE);  // not even the system's busctl
  ASSERT_TRUE(capturar());
  EXPECT_TRUE(hayLog("DBus window minimization failed or was skipped"));
  EXPECT_EQ(de("xdotool").size(), 2u);
}

TEST_F(CapturaTest, TheScriptMatchesOurWindowByItsClassOnly) {
  const auto s = ScreenshotService::scriptDeVentana(true);
  // The class identifies the program, whereas a title can also turn up on another program's
  // window, so the script must not mention caption at all.
  EXPECT_NE(s.find("resourceClass !== 'com.zavilo.zavilo'"), std::string::npos);
  EXPECT_EQ(s.find("caption"), std::string::npos);
  EXPECT_NE(s.find("activeWindow"), std::string::npos);
  EXPECT_EQ(ScreenshotService::scriptDeVentana(false).find("activeWindow"), std::string::npos);
}

TEST_F(CapturaTest, ThePrivateFolderIsTheOwnersOnly) {
  programas_.agregarHerramientasDeCaptura({"maim"}, imagen_);
  capturar();
  // The word struct is needed because a function named stat exists too and hides the type's name.
  struct stat info {};
  ASSERT_EQ(::stat((carpeta_.path() / "privada").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: 0700 lets the owner read, write
  // and enter, and nobody else.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
}  // namespace zavilo
