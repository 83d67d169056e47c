#include "my_application.h"

#include "engine/app_loader.h"
#include "engine/project.h"
#include "engine/view.h"
#include "generated_plugin_registrant.h"

#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/applicationwindow.h>
#include <gtkmm/headerbar.h>

#include <array>
#include <filesystem>
#include <utility>

namespace zavilo::runner {
namespace {

// Gives the window the first icon file that exists; a file that does not load
// leaves the default icon, as does having none.
void setWindowIcon(Gtk::Window& window, const engine::Project& project) {
  const std::array<std::filesystem::path, 3> candidates{
      project.dataDirectory() / "assets/logo/zavilo_logo.png",
      project.bundleDirectory() / "../linux/runner/zavilo_icon.png",
      project.bundleDirectory() / "zavilo_icon.png",
  };
  for (const std::filesystem::path& candidate : candidates) {
    if (!Glib::file_test(candidate.string(), Glib::FILE_TEST_EXISTS)) continue;
    try {
      window.set_icon_from_file(candidate.string());
    } catch (const Glib::Error&) {
    }
    return;
  }
}

}  // namespace

Glib::RefPtr<MyApplication> MyApplication::create() {
  Glib::set_prgname(kApplicationId);
  // Nothing here draws with OpenGL (cairo paints every widget), yet GDK loads
  // the GL driver when it opens the display, to choose its visuals: with a
  // software driver that was a sixth of the work before the first frame. GDK
  // reads GDK_GL only as GTK starts (below), so it is set for that moment
  // alone (the programs opened from here do not inherit it), and not at all
  // when the user chose a value.
  const bool sinGl = g_getenv("GDK_GL") == nullptr;
  if (sinGl) g_setenv("GDK_GL", "disable", TRUE);
  // Mapping the plugins, zavilo_app and the core with its libraries and
  // binding their symbols depend on nothing of GTK, so they run on a thread
  // of their own while GTK starts (the program links none of them), with
  // the plugins first, as they are registered first, one library at a time.
  // The thread starts before GTK opens the display: a thread made while
  // symbols are being bound waits until they are (the C library holds its
  // thread-storage lock), and GTK's registration makes several. GTK's first
  // step, which reads its settings, opens a library through GModule, and so
  // waits for an opening under way (the first brings the core with its
  // libraries): it goes first, and the constructor then only opens the
  // display (about 30 ms sooner to the entry).
  gtk_parse_args(nullptr, nullptr);
  auto loader =
      std::make_unique<engine::AppLoader>(engine::AppLoader::defaultLibrary(engine::Project::ofRunningProgram({})));
  loader->openAhead(PluginLibraries::ofRunningProgram().openings());
  Glib::RefPtr<MyApplication> application(new MyApplication(std::move(loader)));
  if (sinGl) g_unsetenv("GDK_GL");
  // Fontconfig reads the environment and the locale, which GTK sets and
  // trims while it opens the display: its caches start loading once it has.
  application->fontConfig_ = std::make_unique<FontConfigWarmup>();
  return application;
}

MyApplication::MyApplication(std::unique_ptr<engine::AppLoader> loader)
    : Glib::ObjectBase("MyApplication"),
      Gtk::Application(kApplicationId, Gio::APPLICATION_HANDLES_OPEN | Gio::APPLICATION_HANDLES_COMMAND_LINE),
      loader_(std::move(loader)) {}

// Runs in the process the user started, before any instance is chosen.
bool MyApplication::local_command_line_vfunc(char**& arguments, int& exitStatus) {
  entryArguments_.clear();
  if (arguments[0] != nullptr) {
    for (char** argument = arguments + 1; *argument != nullptr; ++argument) entryArguments_.emplace_back(*argument);
  }
  try {
    register_application();
  } catch (const Glib::Error& error) {
    g_warning("Failed to register: %s", error.what().c_str());
    exitStatus = 1;
    return true;
  }
  // Only the instance that opens the window prepares zavilo_app's start (the
  // device token's look-up among it); a later start leaves it alone.
  if (!is_remote()) loader_->prepareAhead();
  // In the primary instance this opens the window; in a later start it
  // activates the primary's window over the session bus.
  activate();
  if (loadFailed_) {
    // Without the application there is nothing to show: the run ends at once
    // (quit lets it pass the window that would otherwise hold it).
    quit();
    exitStatus = 1;
    return true;
  }
  exitStatus = 0;
  // Not handled here: GLib then hands the command line to the primary, where
  // the application-access plugin takes it.
  return false;
}

void MyApplication::on_activate() {
  if (const std::vector<Gtk::Window*> windows = get_windows(); !windows.empty()) {
    // A later start, or a window hidden to the tray: bring it back.
    windows.front()->present();
    return;
  }
  openWindow();
}

void MyApplication::openWindow() {
  // Made by GTK rather than as a C++ object so that GTK's own rules apply: a
  // hidden window stays in the application (and is found again above), a
  // closed one is destroyed and the run ends with the last of them.
  Gtk::Window* window = Glib::wrap(GTK_WINDOW(gtk_application_window_new(gobj())));
  auto* titleBar = Gtk::make_managed<Gtk::HeaderBar>();
  window->set_titlebar(*titleBar);
  // No system decorations: the application draws its own frame.
  titleBar->hide();
  window->set_title("Zavilo");
  window->set_default_size(1280, 720);

  engine::Project project = engine::Project::ofRunningProgram(entryArguments_);
  setWindowIcon(*window, project);

  auto* view = Gtk::make_managed<engine::View>(std::move(project));
  view->setBackgroundColor(Gdk::RGBA("#000000"));
  view->show();
  window->add(*view);
  // The window appears only with content in it: the application's root,
  // built with what the application already knows (it may hold the showing
  // until that is in), is laid out and drawn in the window's first frame.
  // The keyboard focus goes into the view, to its first control (the view
  // itself takes none: a focusable view would keep Tab from ever leaving it).
  view->signal_root_ready().connect([view, window] {
    window->show();
    if (window->get_focus() == nullptr) view->child_focus(Gtk::DIR_TAB_FORWARD);
  });
  gtk_widget_realize(GTK_WIDGET(view->gobj()));  // gtkmm keeps realize() protected
  fl_register_plugins(view->registry());

  loadFailed_ = !loader_->run(*view).loaded;
}

}  // namespace zavilo::runner
