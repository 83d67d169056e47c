#pragma once
// What the workspace screen mounts around the open chat: the right panel
// (beside the chat on the desktop, the phone's level 2, or a dialog when
// there is no room), the pinned message bar and the in-chat search bar over
// the feed, the wallpaper behind the chat column and the drop zone over it.
// It also answers the chat headers' info actions and brings the pinned
// message or the focused search hit into view through the screen's feed
// navigator.

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/views/paneles_del_workspace.h"
#include "features/workspace/presentation/widgets/barras_del_chat/barra_de_busqueda.h"
#include "features/workspace/presentation/widgets/barras_del_chat/fondo_del_chat.h"
#include "features/workspace/presentation/widgets/composer/zona_para_soltar.h"
#include "features/workspace/presentation/widgets/panel_derecho/right_sidebar.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zavilo {

namespace feed {
class FeedNavigator;
}
namespace pantalla {
class NavegacionDelWorkspace;
}

// What only the screen can do for the mounted pieces.
struct AccionesDelMontaje {
  // The right panel's close: off beside the chat, back from the phone's level.
  std::function<void()> cerrarPanel;
  std::function<void(const std::string& chatId)> abrirTablero;
  // A task of the chat on its own page.
  std::function<void(const std::string& taskId)> abrirTarea;
  std::function<void()> alAbrirChatDirecto;
  std::function<void(std::vector<std::filesystem::path> rutas)> alSoltarArchivos;
};

class MontajeDelChat {
 public:
  MontajeDelChat(WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
                 PanelesDelWorkspace& paneles, ChatFeed& feed, feed::FeedNavigator& navegador,
                 AccionesDelMontaje acciones);
  ~MontajeDelChat();
  MontajeDelChat(const MontajeDelChat&) = delete;
  MontajeDelChat& operator=(const MontajeDelChat&) = delete;

  // After every build of the screen: a fresh pinned bar for another chat,
  // the drop zone's chat name, the panel's header for the layout.
  void mostrar(const Escena& escena);

  // The desktop header: its title toggles the information when there is
  // room for the panel (else opens the dialog); its info button shows the
  // panel, or the dialog when there is no room.
  void abrirInfoEnComputadora();
  void botonDeInfo();
  // The phone header's information: the group's info, then level 2.
  void abrirInfoEnTelefono();
  // A task chosen in the panel; without the sidebar flag the phone goes to level 2.
  void elegirTarea(const Json& tarea, int indice, bool mostrarBarra);

  // Pages in older messages until the pinned one is loaded, then brings it
  // into view and highlights it; a toast when it cannot be found.
  Task<> irAlMensajeFijado(std::string messageId);
  // The focused search hit's message, for the feed to tint while search is open.
  std::optional<std::size_t> focoDeBusqueda() const;

  // True while files are dragged over the chat column.
  ValueNotifier<bool>& arrastrando() { return arrastrando_; }
  ZonaParaSoltar& zonaParaSoltar() { return zona_; }

 private:
  AccionesDelPanelDerecho accionesDelPanel();
  // The group information panel's hook, with the panel's board and
  // direct-chat actions.
  void ponerInfoDelGrupo(AccionesDelPanelDerecho& acciones);
  void mostrarPanel(bool aLaVista, bool escritorio);
  Task<> abrirInfoEnComputadoraAsync();
  Task<> mostrarDialogoDeInfo();
  Task<bool> puedeSalirDeTarea();
  void irAlAcierto(const std::string& messageId);
  std::vector<std::string> idsDelChatActivo() const;

  WorkspaceController& controller_;
  pantalla::NavegacionDelWorkspace& navegacion_;
  PanelesDelWorkspace& paneles_;
  ChatFeed& feed_;
  feed::FeedNavigator& navegador_;
  AccionesDelMontaje acciones_;
  Escena escena_;
  ValueNotifier<bool> arrastrando_{false};
  FondoDelChat fondo_;
  ZonaParaSoltar zona_;
  Gtk::Box ranuraDelFijado_{Gtk::ORIENTATION_VERTICAL, 0};
  std::optional<std::string> chatDelFijado_;
  BarraDeBusquedaEnChat busqueda_;
  // Made while in view only: it rebuilds on every change of the controller.
  RightSidebar* panel_ = nullptr;
  bool panelEnEscritorio_ = false;
  Alive vivo_;
};

}  // namespace zavilo
