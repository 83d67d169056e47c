#pragma once
// The workspace's small dialogs and menus, opened by static operations: help,
// theme, notification settings, the chat wallpaper, a new group, a new
// contact and the composer's emoji and sticker menu. Each completes when its
// dialog has closed and its effect is done; effects go through the
// controller, the theme controller, the desktop notifier or callbacks, and
// nothing comes back to the caller. Definitions live in one file per dialog.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/textbuffer.h>
#include <gtkmm/widget.h>

#include "core/runtime/task.h"

namespace zavilo {

class DesktopNotifier;
class ThemeController;
class WorkspaceController;

struct WorkspaceDialogs {
  WorkspaceDialogs() = delete;

  // "Ayuda de Zavilo": the shortcuts and two answers, in collapsed sections.
  static Task<> showHelp(Gtk::Widget& contexto);
  // "Tema": one row per choice; a tap applies it and the dialog stays.
  static Task<> showThemeSettings(Gtk::Widget& contexto, ThemeController& tema);
  // "Notificaciones"; `escritorio` tells a desktop program from a phone.
  static Task<> showNotificationsSettings(Gtk::Widget& contexto, bool escritorio, DesktopNotifier& notificador);
  // scope "global" for every chat, else one chat (`chatId`, else the active one).
  static Task<> showChatWallpaperSettings(Gtk::Widget& contexto, WorkspaceController& controller, std::string scope,
                                          std::optional<std::string> chatId = std::nullopt);
  static Task<> showCreateGroup(Gtk::Widget& contexto, WorkspaceController& controller);
  // `onAdd` gets the trimmed name, phone and status text.
  static Task<> showCreateContact(
      Gtk::Widget& contexto,
      std::function<void(const std::string& name, const std::string& phone, const std::string& bio)> onAdd);
  // The composer's menu at `ancla`: emojis go into `texto` at its cursor, a
  // sticker closes the menu and goes to `onSticker`; the keyboard button
  // closes it and gives `foco` the focus back.
  static Task<> showEmojiPicker(Gtk::Widget& ancla, Glib::RefPtr<Gtk::TextBuffer> texto,
                                WorkspaceController& controller, Gtk::Widget* foco,
                                std::function<void(const std::string& stickerUrl)> onSticker);
  // The emoji selector alone, loaded on first use: a picked emoji goes into
  // `texto` at its cursor when given, and to `onSelected` when given.
  static Gtk::Widget& selectorDeEmojis(Glib::RefPtr<Gtk::TextBuffer> texto,
                                       std::function<void(const std::string& emoji)> onSelected);
};

}  // namespace zavilo
