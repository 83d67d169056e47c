// The runner's real plugins under Xvfb: every kind registered, in the view's
// application window, behind its interface; a library that is of no use
// leaving its kind alone unregistered; the window plugin holding the close
// button back; and the platform's answers of the plugins that have one to
// give without a desktop around (time zone, emoji table, launcher refusal).

#include "generated_plugin_registrant.h"

#include <gtest/gtest.h>
#include <gtkmm/application.h>
#include <gtkmm/applicationwindow.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/project.h"
#include "engine/view.h"
#include "plugins/application_access/application_access.h"
#include "plugins/audio_recorder/audio_recorder.h"
#include "plugins/display_list/display_list.h"
#include "plugins/emoji_picker/emoji_picker.h"
#include "plugins/engine_context/engine_context.h"
#include "plugins/file_chooser/file_chooser.h"
#include "plugins/pasteboard_image/pasteboard_image.h"
#include "plugins/rich_clipboard/rich_clipboard.h"
#include "plugins/system_tray/system_tray.h"
#include "plugins/time_zone_name/time_zone_name.h"
#include "plugins/url_launcher/url_launcher.h"
#include "plugins/window_manager/window_manager.h"
#include "plugins/window_manager/window_manager_plugin.h"
#include "support/temp_dir.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

using engine::PluginKind;
using engine::PluginRegistry;

// The runner's window: a view realized in an application window.
class PluginsDelRunnerTest : public ConGtk, public ::testing::Test {
 protected:
  // The order matters: a widget can be realized only inside a toplevel window, so the view joins
  // the window first. Realizing gives it its GDK window and display without showing anything.
  PluginsDelRunnerTest() {
    application()->add_window(window_);
    window_.add(view_);
    view_.show();
    gtk_widget_realize(GTK_WIDGET(view_.gobj()));
  }
  // The application outlives the fixture, so the window is taken off its list here, while both
  // members still exist.
  ~PluginsDelRunnerTest() override { application()->remove_window(window_); }

  // One registered application for the program: its object path stays
  // exported on the session bus.
  static Glib::RefPtr<Gtk::Application> application() {
    static const Glib::RefPtr<Gtk::Application> application = [] {
      auto created = Gtk::Application::create("com.zavilo.pruebas.plugins", Gio::APPLICATION_NON_UNIQUE);
      // The application is never run, so registering it by hand is what starts it up; GTK takes
      // windows only after that startup.
      created->register_application();
      return created;
    }();
    return application;
  }

  // Belongs to the view, so each test starts with a registry of its own, with nothing left from
  // the test before.
  PluginRegistry& registry() { return view_.registry(); }

  // Declared before the view on purpose: members are destroyed in reverse order, so the view goes
  // while its window still exists.
  Gtk::ApplicationWindow window_;
  engine::View view_{engine::Project(".", {})};
};

// Whether the registry holds a plugin of the kind behind its own interface.
template <class Interface>
bool publica(const PluginRegistry& registry, PluginKind kind) {
  return registry.lookup<Interface>(kind) != nullptr;
}

// Each publica<...> is a different function with the same signature, which lets the interfaces,
// different types, share one table and one loop.
struct KindCase {
  PluginKind kind;
  std::function<bool(const PluginRegistry&, PluginKind)> behindItsInterface;
};

TEST_F(PluginsDelRunnerTest, EveryKindIsRegisteredBehindItsInterface) {
  fl_register_plugins(registry());
  const KindCase cases[] = {
      {PluginKind::EmojiPicker, publica<plugins::EmojiPicker>},
      {PluginKind::FileChooser, publica<plugins::FileChooser>},
      {PluginKind::TimeZoneName, publica<plugins::TimeZoneName>},
      {PluginKind::ApplicationAccess, publica<plugins::ApplicationAccess>},
      {PluginKind::EngineContext, publica<plugins::EngineContext>},
      {PluginKind::PasteboardImage, publica<plugins::PasteboardImage>},
      {PluginKind::AudioRecorder, publica<plugins::AudioRecorder>},
      {PluginKind::DisplayList, publica<plugins::DisplayList>},
      {PluginKind::RichClipboard, publica<plugins::RichClipboard>},
      {PluginKind::SystemTray, publica<plugins::SystemTray>},
      {PluginKind::UrlLauncher, publica<plugins::UrlLauncher>},
      {PluginKind::WindowManager, publica<plugins::WindowManager>},
  };
  // A kind added to kPluginKinds without a row in the table fails here, so no new kind goes
  // unchecked in silence.
  ASSERT_EQ(std::size(cases), engine::kPluginKinds.size());
  for (const KindCase& each : cases) {
    EXPECT_TRUE(each.behindItsInterface(registry(), each.kind)) << engine::registrarName(each.kind);
  }
  const auto context = registry().lookup<plugins::EngineContext>(PluginKind::EngineContext);
  // Compares addresses: the plugin must hand out this very view and not another one.
  EXPECT_EQ(&context->view(), &view_);
  EXPECT_EQ(context->display(), window_.get_display());
}

// One plugin library made of no use in a directory that otherwise holds the
// runner's libraries.
struct UselessLibraryCase {
  // Becomes part of the test's name, where googletest takes only letters, digits and underscores,
  // and must differ from case to case.
  std::string name;
  PluginKind kind;
  // Puts something other than the kind's library at `file`, or nothing.
  std::function<void(const std::filesystem::path& file)> putInPlace;
  std::string reason;  // part of the log line, which also names the file
};
// Found by googletest through the type's namespace, so it has to stay in this one. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const UselessLibraryCase& each, std::ostream* out) { *out << each.name; }

class UselessPluginLibraryTest : public PluginsDelRunnerTest,
                                 public ::testing::WithParamInterface<UselessLibraryCase> {};

std::string libraryFile(PluginKind kind) {
  // A registrar name of time_zone_name gives libzavilo_time_zone_name_plugin.so. The loader must
  // look for the same name, or the links made below would not be found.
  return "libzavilo_" + std::string(engine::registrarName(kind)) + "_plugin.so";
}

TEST_P(UselessPluginLibraryTest, LeavesItsKindUnregisteredWithALineAndRegistersTheOthers) {
  zavilo::testing::TempDir directory;
  // The real libraries next to the running program; the temporary directory gets links to them and
  // no copies.
  const std::filesystem::path built = engine::Project::ofRunningProgram({}).libraryDirectory();
  for (const engine::PluginKindName& each : engine::kPluginKinds) {
    // The kind under test gets no link, which leaves its path free for putInPlace.
    if (each.kind == GetParam().kind) continue;
    std::filesystem::create_symlink(built / libraryFile(each.kind), directory / libraryFile(each.kind));
  }
  const std::filesystem::path useless = directory / libraryFile(GetParam().kind);
  GetParam().putInPlace(useless);

  ::testing::internal::CaptureStderr();
  // The loader is a temporary, gone at the end of this statement, so the lookups below also show
  // that the plugins stay registered without it. The capture surrounds just this call, to keep
  // other output out of the log.
  runner::PluginLibraries(directory.path()).registerWith(registry());
  const std::string log = ::testing::internal::GetCapturedStderr();

  for (const engine::PluginKindName& each : engine::kPluginKinds) {
    // Compares two truths: a plugin is present exactly when its kind is not the one under test.
    // This catches a loader that stops at the bad library as well as one that registers it.
    EXPECT_EQ(registry().lookup<engine::Plugin>(each.kind) != nullptr, each.kind != GetParam().kind)
        << each.registrarName;
  }
  std::istringstream lines(log);
  bool named = false;
  for (std::string line; std::getline(lines, line);) {
    // One and the same line must have the prefix, the reason and the path; finding them spread
    // over several lines is not enough.
    named = named || (line.starts_with("[plugins] ") && line.find(GetParam().reason) != std::string::npos &&
                      line.find(useless.string()) != std::string::npos);
  }
  EXPECT_TRUE(named) << log;
}

// Three stages of failure: no file at all, a file that is no library, and a library that loads but
// lacks the function asked for. The first two end in the same kind of message, the third in its
// own.
INSTANTIATE_TEST_SUITE_P(
    Libraries, UselessPluginLibraryTest,
    ::testing::Values(
        UselessLibraryCase{"missing", PluginKind::TimeZoneName, [](const std::filesystem::path&) {},
                           "No se pudo cargar el plugin time_zone_name"},
        UselessLibraryCase{"not_a_library", PluginKind::UrlLauncher,
                           [](const std::filesystem::path& file) { std::ofstream(file) << "no soy una biblioteca\n"; },
                           "No se pudo cargar el plugin url_launcher"},
        UselessLibraryCase{"without_its_function", PluginKind::EmojiPicker,
                           [](const std::filesystem::path& file) {
                             // The engine's own library is a real one, so loading succeeds and the
                             // failure comes from the search for the entry function.
                             std::filesystem::create_symlink(
                                 engine::Project::ofRunningProgram({}).libraryDirectory() / "libzavilo_engine.so",
                                 file);
                           },
                           "no tiene la entrada emoji_picker_plugin_register_with_registrar"}),
    [](const auto& info) { return info.param.name; });

// Told of the window's close requests.
struct Cierres : plugins::OyenteDeVentana {
  void onWindowClose() override { ++veces; }
  int veces = 0;
};

TEST_F(PluginsDelRunnerTest, WhileCloseIsHeldBackTheCloseButtonOnlyTellsTheListeners) {
  engine::PluginRegistrar registrar = registry().registrarFor(PluginKind::WindowManager);
  // Calls the entry function directly, so this test registers the window plugin alone and needs no
  // library directory.
  window_manager_plugin_register_with_registrar(registrar);
  const auto ventana = registry().lookup<plugins::WindowManager>(PluginKind::WindowManager);
  ventana->ensureInitialized();
  Cierres cierres;
  // The plugin calls this very object, as the count below shows, so it must be removed before the
  // local goes out of scope.
  ventana->addListener(cierres);
  ventana->show();
  ventana->setPreventClose(true);
  EXPECT_TRUE(ventana->isPreventClose());
  // GTK ignores a close request on a window that is not realized yet, so the test first waits
  // until the window is on screen.
  ASSERT_TRUE(esperarHasta([&] { return window_.get_mapped(); }));
  window_.close();
  // close() only queues the delete event, so the listener hears of it once the event loop has run.
  ASSERT_TRUE(esperarHasta([&] { return cierres.veces == 1; }));
  EXPECT_TRUE(ventana->isVisible());

  ventana->setPreventClose(false);
  window_.close();
  ASSERT_TRUE(esperarHasta([&] { return !ventana->isVisible(); }));
  // Still 1: the second close went through and hid the window without telling the listener, who is
  // told only while closing is held back.
  EXPECT_EQ(cierres.veces, 1);
  ventana->removeListener(cierres);
}

TEST_F(PluginsDelRunnerTest, ThePlatformAnswersOfTheSimplePlugins) {
  fl_register_plugins(registry());
  // Set after the plugins are registered, so the zone has to be read when it is asked for. TRUE
  // replaces a TZ that the environment already has.
  g_setenv("TZ", "America/Argentina/Cordoba", TRUE);
  EXPECT_EQ(registry().lookup<plugins::TimeZoneName>(PluginKind::TimeZoneName)->localTimeZone(),
            "America/Argentina/Cordoba");
  EXPECT_FALSE(registry().lookup<plugins::EmojiPicker>(PluginKind::EmojiPicker)->emojiTable().empty());
  // A scheme made up for the test, which no application is expected to handle, so the launch must
  // end in an exception and not in silence.
  EXPECT_THROW(registry().lookup<plugins::UrlLauncher>(PluginKind::UrlLauncher)->launch("zavilo-sin-app:nada"),
               std::runtime_error);
}

}  // namespace
}  // namespace zavilo::testing
