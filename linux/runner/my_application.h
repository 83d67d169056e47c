#pragma once
// The program's GTK application object.

#include "engine/app_loader.h"
#include "font_config_warmup.h"

#include <gtkmm/application.h>

#include <memory>
#include <string>
#include <vector>

namespace zavilo::runner {

// One instance per session under the id "com.zavilo.zavilo": the first start
// opens the window that hosts the engine's view, registers the plugins and
// loads zavilo_app; a later start activates that window and hands over its
// command line (the application-access plugin receives it).
class MyApplication : public Gtk::Application {
 public:
  static constexpr const char* kApplicationId = "com.zavilo.zavilo";

  // Names the program after the application id first, so that the window's
  // class follows the id. The plugin libraries and then zavilo_app start
  // opening on a thread of their own before GTK starts, and fontconfig's caches start loading on another once
  // GTK has opened the display: GTK's start needs neither.
  static Glib::RefPtr<MyApplication> create();

 protected:
  explicit MyApplication(std::unique_ptr<engine::AppLoader> loader);

  bool local_command_line_vfunc(char**& arguments, int& exitStatus) override;
  void on_activate() override;

 private:
  void openWindow();

  // The entry arguments: the command line of this start less the program name.
  std::vector<std::string> entryArguments_;
  // zavilo_app, opening since the start after the plugin libraries; the
  // window's view runs its entry.
  std::unique_ptr<engine::AppLoader> loader_;
  // Fontconfig's caches, loading once GTK has opened the display.
  std::unique_ptr<FontConfigWarmup> fontConfig_;
  // zavilo_app could not be loaded: the run ends at once with status 1.
  bool loadFailed_ = false;
};

}  // namespace zavilo::runner
