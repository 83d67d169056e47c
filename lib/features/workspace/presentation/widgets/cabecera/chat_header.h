#pragma once
// The header above the open chat's feed: on the desktop a 60 px bar with the
// chat's avatar, name and live subtitle and its actions as buttons; on
// phones and tablets a 56 px bar with a back arrow and a menu of the chat's
// actions. They keep no state: the screen builds them again with the
// controller, and the avatar and subtitle follow presence and typing alone.

#include <functional>
#include <string>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

class WorkspaceController;

struct AccionesDeCabeceraDeComputadora {
  std::function<void()> onInfo;       // the info or tasks button
  std::function<void()> onBoard;      // the group's board
  std::function<void()> onNewTask;    // a new task from this chat
  std::function<void()> onTitleTap;   // the avatar and title
};

class ChatHeaderDesktop : public Gtk::Box {
 public:
  static constexpr int kAlto = 60;
  // `panelVisible`: the right panel is on screen, so no info button here.
  ChatHeaderDesktop(WorkspaceController& controller, bool panelVisible, AccionesDeCabeceraDeComputadora acciones);

 private:
  Gtk::Widget& titulo();
  Gtk::Widget& acciones(bool panelVisible);

  WorkspaceController& controller_;
  AccionesDeCabeceraDeComputadora acciones_;
};

struct AccionesDeCabeceraMovil {
  std::function<void()> onBack;
  std::function<void()> onInfo;
  std::function<void()> onBoard;
  std::function<void()> onNewTask;
  std::function<void()> onSelect;  // offered while the chat has a selectable message
  std::function<void()> onDelete;
};

class ChatHeaderMobile : public Gtk::Box {
 public:
  static constexpr int kAlto = 56;
  ChatHeaderMobile(WorkspaceController& controller, AccionesDeCabeceraMovil acciones);

 private:
  Task<> abrirMenu();

  WorkspaceController& controller_;
  AccionesDeCabeceraMovil acciones_;
  // The screen rebuilds its header while the menu may be open.
  Alive vida_;
};

// Copies the chat's link and tells so in a toast; nothing for an empty id.
Task<> copiarLinkDelChat(const Gtk::Widget& contexto, std::string chatId);

}  // namespace zavilo
