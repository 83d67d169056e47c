#pragma once
// The left pane until the full sidebar arrives: the chat search field and
// the visible chats by name (a click opens the chat); in another panel mode,
// its title and a way back to the list, and in the settings the logout. It takes the same callbacks the
// screen gives the full sidebar.

#include "core/runtime/notifier.h"
#include "core/utils/json.h"
#include "core/widgets/lista_bajo_demanda.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zavilo {

class WorkspaceController;

// The screen's side of the left pane: what its rows and menus call.
struct AccionesDelPanelIzquierdo {
  std::function<void(const std::string& chatId)> onChatSelected;
  std::function<void(const Json& contacto)> onContactTap;
  std::function<void()> onOpenSelfChat;
  std::function<void(const std::string& chatId)> onOpenGroupBoard;
  std::function<void(const std::string& chatId, const std::string& messageId)> onOpenStarred;
  std::function<void()> onLinkDevice;
  std::function<void()> onLogout;
  std::function<void()> onVolverALaLista;
};

// The title of a left panel mode, none for the chat list.
std::optional<std::string> tituloDelPanel(const std::string& modo);

class PanelIzquierdoProvisional : public Gtk::Box {
 public:
  PanelIzquierdoProvisional(WorkspaceController& controller, AccionesDelPanelIzquierdo acciones);

  // The search field the "Ctrl + F" shortcut focuses.
  Gtk::Entry& busqueda() { return busqueda_; }
  // Lays the rows out again from the controller.
  void actualizar();

 private:
  WorkspaceController& controller_;
  AccionesDelPanelIzquierdo acciones_;
  Gtk::Box cabecera_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label titulo_;
  Gtk::Entry busqueda_;
  Gtk::Button* salir_ = nullptr;
  Gtk::Widget& fila(const std::string& clave);

  // Only the rows in view exist; a row's key carries what it shows.
  ListaBajoDemanda& filas_;
  std::vector<std::string> claves_;
  ScopedConnection escucha_;
};

}  // namespace zavilo
