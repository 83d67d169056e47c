#include "generated_plugin_registrant.h"

#include "engine/project.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

namespace zavilo::runner {
namespace {

using engine::kPluginKinds;
using engine::PluginKind;

// One plugin library: its kind, its file in the library directory and the
// name of its registration function.
struct PluginLibrary {
  PluginKind kind;
  std::string_view file;
  std::string_view registration;
};

// Kept by hand, one line per plugin library.
constexpr std::array<PluginLibrary, kPluginKinds.size()> kPluginLibraries{{
    {PluginKind::EmojiPicker, "libzavilo_emoji_picker_plugin.so", "emoji_picker_plugin_register_with_registrar"},
    {PluginKind::FileChooser, "libzavilo_file_chooser_plugin.so", "file_chooser_plugin_register_with_registrar"},
    {PluginKind::TimeZoneName, "libzavilo_time_zone_name_plugin.so",
     "time_zone_name_plugin_register_with_registrar"},
    {PluginKind::ApplicationAccess, "libzavilo_application_access_plugin.so",
     "application_access_plugin_register_with_registrar"},
    {PluginKind::EngineContext, "libzavilo_engine_context_plugin.so",
     "engine_context_plugin_register_with_registrar"},
    {PluginKind::PasteboardImage, "libzavilo_pasteboard_image_plugin.so",
     "pasteboard_image_plugin_register_with_registrar"},
    {PluginKind::AudioRecorder, "libzavilo_audio_recorder_plugin.so",
     "audio_recorder_plugin_register_with_registrar"},
    {PluginKind::DisplayList, "libzavilo_display_list_plugin.so", "display_list_plugin_register_with_registrar"},
    {PluginKind::RichClipboard, "libzavilo_rich_clipboard_plugin.so",
     "rich_clipboard_plugin_register_with_registrar"},
    {PluginKind::SystemTray, "libzavilo_system_tray_plugin.so", "system_tray_plugin_register_with_registrar"},
    {PluginKind::UrlLauncher, "libzavilo_url_launcher_plugin.so", "url_launcher_plugin_register_with_registrar"},
    {PluginKind::WindowManager, "libzavilo_window_manager_plugin.so",
     "window_manager_plugin_register_with_registrar"},
}};

// Whether `text` is `prefix`, `name` and `suffix` put together.
constexpr bool madeOf(std::string_view text, std::string_view prefix, std::string_view name,
                      std::string_view suffix) {
  return text.size() == prefix.size() + name.size() + suffix.size() && text.starts_with(prefix) &&
         text.substr(prefix.size(), name.size()) == name && text.ends_with(suffix);
}

// The clipboard plugins find the engine context registered before them, so
// the order is part of the contract; the names are those the build gives the
// kind's library (plugins/CMakeLists.txt) and its header its function.
constexpr bool inRegistrationOrderAndNamedAfterTheKind() {
  for (std::size_t i = 0; i < kPluginLibraries.size(); ++i) {
    const PluginLibrary& library = kPluginLibraries[i];
    const std::string_view name = kPluginKinds[i].registrarName;
    if (library.kind != kPluginKinds[i].kind) return false;
    if (!madeOf(library.file, "libzavilo_", name, "_plugin.so")) return false;
    if (!madeOf(library.registration, "", name, "_plugin_register_with_registrar")) return false;
  }
  return true;
}
static_assert(inRegistrationOrderAndNamedAfterTheKind(),
              "plugin libraries out of the order of kPluginKinds or not named after their kind");

}  // namespace

PluginLibraries::PluginLibraries(const std::filesystem::path& directory) {
  openings_.reserve(kPluginLibraries.size());
  for (const PluginLibrary& library : kPluginLibraries) {
    openings_.push_back(std::make_shared<engine::LibraryOpening>(
        directory / library.file, "el plugin " + std::string(engine::registrarName(library.kind)),
        std::string(library.registration)));
  }
}

PluginLibraries& PluginLibraries::ofRunningProgram() {
  static PluginLibraries libraries(engine::Project::ofRunningProgram({}).libraryDirectory());
  return libraries;
}

void PluginLibraries::registerWith(engine::PluginRegistry& registry) const {
  for (std::size_t i = 0; i < openings_.size(); ++i) {
    const engine::LibraryOpening::Result& opened = openings_[i]->open();
    if (opened.function == nullptr) {
      // Each path that needs the plugin gives up with a line of its own.
      std::fprintf(stderr, "[plugins] %s\n", opened.error.c_str());
      continue;
    }
    // The registrar lives for this one registration.
    engine::PluginRegistrar registrar = registry.registrarFor(kPluginLibraries[i].kind);
    reinterpret_cast<engine::PluginRegistration*>(opened.function)(registrar);
  }
}

}  // namespace zavilo::runner

void fl_register_plugins(zavilo::engine::PluginRegistry& registry) {
  zavilo::runner::PluginLibraries::ofRunningProgram().registerWith(registry);
}
