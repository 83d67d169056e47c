#pragma once
// The workspace screen's small flows about people and chats, started by the
// left panel, the phone list, the chat headers and the starred messages:
// tapping a contact, the phone's "Nuevo chat" page, a new contact or group,
// my own chat, my profile photo, deleting or leaving the open chat, a new
// task for a group and opening a starred message. The pages and dialogs
// belong to their own widgets and the changes to the controller; these only
// chain them. Every step after a wait first checks that the screen is still
// there, and a direct or own chat is moved to only when it opened.

#include <memory>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class FlujosDeAgentes;
class WorkspaceController;
namespace pantalla {
class NavegacionDelWorkspace;
}

class FlujosDePersonas {
 public:
  FlujosDePersonas(Gtk::Widget& vista, WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                   FlujosDeAgentes& agentes);
  ~FlujosDePersonas();
  FlujosDePersonas(const FlujosDePersonas&) = delete;
  FlujosDePersonas& operator=(const FlujosDePersonas&) = delete;

  // The server's direct chat in a connected workspace; a chat found or made
  // by name in the demo one.
  void handleContactTap(const Json& contacto);
  // The direct chat with a person or an agent through the controller; an
  // error toast when it did not open.
  void abrirChatDirecto(const std::string& nombre, const std::string& id);
  void openNewChatScreen();
  void showCreateContactDialog();
  void addNewContact(const std::string& name, const std::string& phone, const std::string& info);
  void showCreateGroupDialog();
  void handleOpenSelfChat();
  void showProfilePhotoMenu();
  void confirmarEliminarChatActivo();
  void nuevaTareaParaUnGrupo();
  void abrirDestacado(const std::string& chatId, const std::string& messageId);

 private:
  void abrirChatLocal(const std::string& nombre);
  void volverALosChats();
  Task<> chatDirecto(std::string nombre, std::string id);
  Task<> chatPropio();
  Task<> grupoNuevo();
  Task<> fotoDePerfil();
  Task<> elegirFoto(bool camara);
  void showProfileResult(const std::optional<std::string>& error);
  Task<> eliminarChatActivo();
  Task<> destacado(std::string chatId, std::string messageId);
  void avisar(const std::string& texto, bool error);

  Gtk::Widget& vista_;
  WorkspaceController& controller_;
  pantalla::NavegacionDelWorkspace& navegacion_;
  FlujosDeAgentes& agentes_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace zavilo
