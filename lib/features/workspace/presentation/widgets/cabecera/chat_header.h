#pragma once
// The header above the open chat's feed: on the desktop a 60 px bar with the
// chat's avatar, name and live subtitle and its actions as buttons; on
// phones and tablets a 56 px bar with a back arrow and a menu of the chat's
// actions. They keep no state of their own: the avatar and subtitle follow
// presence and typing alone, and another open chat is shown in place.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

class WorkspaceController;
class TituloDeCabecera;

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

  // Shows the controller's open chat now, in place: its title read again,
  // the first button built again only when the chat offers another.
  void mostrarChat();

 private:
  void ponerBotones();
  Gtk::Button& botonDeTablero();

  WorkspaceController& controller_;
  AccionesDeCabeceraDeComputadora acciones_;
  TituloDeCabecera* titulo_ = nullptr;
  Gtk::Box* fila_ = nullptr;
  // The group's board or a new task, whichever the chat offers.
  Gtk::Box primerBoton_;
  // None beside the right panel.
  Gtk::Button* info_ = nullptr;
  std::string firmaDeBotones_;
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

  // Shows the controller's open chat now, in place, as the desktop's does.
  void mostrarChat();

 private:
  Task<> abrirMenu();
  void ponerBoton();

  WorkspaceController& controller_;
  AccionesDeCabeceraMovil acciones_;
  TituloDeCabecera* titulo_ = nullptr;
  // The group's board or a new task, whichever the chat offers.
  Gtk::Box ranuraDelBoton_;
  std::string firmaDelBoton_;
  // The header may go while its menu is open.
  Alive vida_;
};

// Copies the chat's link and tells so in a toast; nothing for an empty id.
Task<> copiarLinkDelChat(const Gtk::Widget& contexto, std::string chatId);

}  // namespace zavilo
