#pragma once
// What the left panel is given by the workspace screen (the controller, the
// two search texts and one callback per action), shared by its sub-panels,
// and the base of a sub-panel that reads the controller again on `actualizar`.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entrybuffer.h>

#include "core/utils/json.h"

namespace zavilo {

class ThemeController;
class WorkspaceController;

// One callback per action the workspace screen carries out; the optional
// ones may be left empty.
struct CallbacksDelPanel {
  std::function<void(const std::string& chatId)> onChatSelected;
  std::function<void(const Json& contacto)> onContactTap;
  std::function<void()> onOpenSelfChat;
  std::function<void()> onCreateGroup;
  std::function<void()> onCreateContact;
  std::function<void()> onCreateAccessLink;
  std::function<void()> onChangePhoto;
  std::function<void()> onNotificationSettings;
  std::function<void()> onThemeSettings;
  std::function<void()> onWallpaperSettings;
  std::function<void()> onHelp;
  std::function<void()> onLinkDevice;  // optional: absent in this build
  std::function<void()> onLogout;      // optional
  std::function<void(const std::string& chatId)> onOpenGroupBoard;
  std::function<void(const std::string& chatId, const std::string& messageId)> onOpenStarred;
  // The agents sheet of the main menu; optional.
  std::function<void(Gtk::Widget& contexto)> onAgentes;
  // Builds the starred messages panel with its open callback and, at
  // desktop width, the header to show; none shows an empty panel.
  std::function<Gtk::Widget&(std::function<void(const std::string&, const std::string&)> abrir,
                             Gtk::Widget* encabezado)>
      construirDestacados;
};

// Shared by the sub-panels for as long as the panel lives.
struct ContextoDelPanel {
  WorkspaceController& controller;
  Glib::RefPtr<Gtk::EntryBuffer> chatSearchController;
  Glib::RefPtr<Gtk::EntryBuffer> contactSearchController;
  CallbacksDelPanel callbacks;
  ThemeController* tema = nullptr;  // for the theme tile's subtitle
  // The application's version and build number, once known.
  std::optional<std::pair<std::string, std::string>> version;

  bool escritorio() const;
};

// A sub-panel: shows the controller's values again on `actualizar`.
class SubPanelDelPanel : public Gtk::Box {
 public:
  explicit SubPanelDelPanel(ContextoDelPanel& contexto, const std::string& clave);
  virtual void actualizar() = 0;

 protected:
  ContextoDelPanel& contexto_;
};

}  // namespace zavilo
