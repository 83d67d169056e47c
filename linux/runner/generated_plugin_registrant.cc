#include "generated_plugin_registrant.h"

#include "plugins/application_access/application_access_plugin.h"
#include "plugins/audio_recorder/audio_recorder_plugin.h"
#include "plugins/display_list/display_list_plugin.h"
#include "plugins/emoji_picker/emoji_picker_plugin.h"
#include "plugins/engine_context/engine_context_plugin.h"
#include "plugins/file_chooser/file_chooser_plugin.h"
#include "plugins/pasteboard_image/pasteboard_image_plugin.h"
#include "plugins/rich_clipboard/rich_clipboard_plugin.h"
#include "plugins/system_tray/system_tray_plugin.h"
#include "plugins/time_zone_name/time_zone_name_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"

#include <array>

namespace {

using zavilo::engine::PluginKind;
using zavilo::engine::PluginRegistrar;

// One plugin library: its kind and its registration function.
struct PluginLibrary {
  PluginKind kind;
  void (*registerWith)(PluginRegistrar&);
};

// Kept by hand, one line per plugin library.
constexpr std::array<PluginLibrary, zavilo::engine::kPluginKinds.size()> kPluginLibraries{{
    {PluginKind::EmojiPicker, emoji_picker_plugin_register_with_registrar},
    {PluginKind::FileChooser, file_chooser_plugin_register_with_registrar},
    {PluginKind::TimeZoneName, time_zone_name_plugin_register_with_registrar},
    {PluginKind::ApplicationAccess, application_access_plugin_register_with_registrar},
    {PluginKind::EngineContext, engine_context_plugin_register_with_registrar},
    {PluginKind::PasteboardImage, pasteboard_image_plugin_register_with_registrar},
    {PluginKind::AudioRecorder, audio_recorder_plugin_register_with_registrar},
    {PluginKind::DisplayList, display_list_plugin_register_with_registrar},
    {PluginKind::RichClipboard, rich_clipboard_plugin_register_with_registrar},
    {PluginKind::SystemTray, system_tray_plugin_register_with_registrar},
    {PluginKind::UrlLauncher, url_launcher_plugin_register_with_registrar},
    {PluginKind::WindowManager, window_manager_plugin_register_with_registrar},
}};

// The clipboard plugins find the engine context registered before them, so
// the order is part of the contract.
constexpr bool inRegistrationOrder() {
  for (std::size_t i = 0; i < kPluginLibraries.size(); ++i) {
    if (kPluginLibraries[i].kind != zavilo::engine::kPluginKinds[i].kind) return false;
  }
  return true;
}
static_assert(inRegistrationOrder(), "plugin libraries out of the order of kPluginKinds");

}  // namespace

void fl_register_plugins(zavilo::engine::PluginRegistry& registry) {
  for (const PluginLibrary& library : kPluginLibraries) {
    // The registrar lives for this one registration.
    PluginRegistrar registrar = registry.registrarFor(library.kind);
    library.registerWith(registrar);
  }
}
