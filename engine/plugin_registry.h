#pragma once
// Native plugins by name: the runner's plugin libraries publish their
// implementations here, and the application looks them up by interface.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zavilo::engine {

class View;
class PluginRegistry;

// Base of every plugin interface; lookups cast to the interface asked for.
class Plugin {
 public:
  virtual ~Plugin();
};

// The kinds of native plugin the runner provides, in the order it registers them.
enum class PluginKind {
  EmojiPicker,
  FileChooser,
  TimeZoneName,
  ApplicationAccess,  // arguments and files that reach the running instance
  EngineContext,      // host access that the rich clipboard needs
  PasteboardImage,
  AudioRecorder,
  DisplayList,
  RichClipboard,      // clipboard and drag-and-drop
  SystemTray,
  UrlLauncher,
  WindowManager,
};

// One kind and the registrar name its plugin registers under.
struct PluginKindName {
  PluginKind kind;
  std::string_view registrarName;
};

// Every kind, in registration order.
inline constexpr std::array<PluginKindName, 12> kPluginKinds{{
    {PluginKind::EmojiPicker, "emoji_picker"},
    {PluginKind::FileChooser, "file_chooser"},
    {PluginKind::TimeZoneName, "time_zone_name"},
    {PluginKind::ApplicationAccess, "application_access"},
    {PluginKind::EngineContext, "engine_context"},
    {PluginKind::PasteboardImage, "pasteboard_image"},
    {PluginKind::AudioRecorder, "audio_recorder"},
    {PluginKind::DisplayList, "display_list"},
    {PluginKind::RichClipboard, "rich_clipboard"},
    {PluginKind::SystemTray, "system_tray"},
    {PluginKind::UrlLauncher, "url_launcher"},
    {PluginKind::WindowManager, "window_manager"},
}};

std::string_view registrarName(PluginKind kind);

// A plugin's handle while it registers: its name, the view it serves, and
// the place where it publishes its implementation. Short-lived by design.
class PluginRegistrar {
 public:
  const std::string& name() const { return name_; }
  View& view() const;
  // Publishes under this registrar's name; a later publication replaces an
  // earlier one, so a test can put a fake in place of a real plugin.
  void publish(std::shared_ptr<Plugin> implementation);

 private:
  friend class PluginRegistry;
  PluginRegistrar(PluginRegistry& registry, std::string name);

  PluginRegistry& registry_;
  std::string name_;
};

// A plugin library's registration function: it publishes the library's
// plugin through the registrar of its kind. Each plugin's header declares
// its function with this type and C linkage, so the runner finds it in the
// library by its plain name and calls it with the type it was defined with.
using PluginRegistration = void(PluginRegistrar&);

// The plugins published for one view.
class PluginRegistry {
 public:
  explicit PluginRegistry(View& view) : view_(view) {}
  PluginRegistry(const PluginRegistry&) = delete;
  PluginRegistry& operator=(const PluginRegistry&) = delete;

  PluginRegistrar registrarFor(std::string name);
  PluginRegistrar registrarFor(PluginKind kind);

  // The plugin published under `name` when it implements `Interface`, else null.
  template <class Interface>
  std::shared_ptr<Interface> lookup(std::string_view name) const {
    return std::dynamic_pointer_cast<Interface>(find(name));
  }
  template <class Interface>
  std::shared_ptr<Interface> lookup(PluginKind kind) const {
    return lookup<Interface>(registrarName(kind));
  }

  View& view() const { return view_; }

 private:
  friend class PluginRegistrar;
  std::shared_ptr<Plugin> find(std::string_view name) const;

  View& view_;
  std::map<std::string, std::shared_ptr<Plugin>, std::less<>> plugins_;
};

}  // namespace zavilo::engine
