#pragma once
// What reaches the workspace screen from outside it, apart from any widget:
// a tapped desktop notification or a chat link (open that chat, perhaps at
// one message), a board or task link (open "Mi tablero" or the task), and
// items shared from the system (choose a chat and send them there). Every
// entry waits for the next frame and does nothing once the screen is gone.
// The screen reaches what needs a widget (frames, toasts, pages) through
// `Vista`.

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/equipos.h"
#include "features/workspace/presentation/selectores/compartido.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zavilo {

class WorkspaceController;

namespace pantalla {

class NavegacionDelWorkspace;

// A toast as an entry asks for it.
struct AvisoDeEntrada {
  std::string texto;
  std::optional<std::string> descripcion;
  std::string icono = "dialog-information-symbolic";
  bool error = false;
  std::optional<std::string> accion;
  std::function<void()> onAccion;
  std::optional<Millis> duracion;  // the toast's default when absent
};

// The team whose group is `chatId`, when the user may enter it as a visitor:
// none for a team of the user's own, a reserved one, a team without a chat,
// or when the organisation allows no visits.
std::optional<Equipo> equipoParaVisitarDesdeLink(const EquiposEstado& equipos, const std::string& chatId);

// Whether the chat's "milestones" list holds a task with that id (false
// without a chat or a list).
bool tareaEnSuChat(const Json* chat, const std::string& tareaId);

// The failure text of entering a visit, by the server's status.
std::string textoDeVisitaFallida(std::optional<int> status);

class EntradasDeAfuera {
 public:
  struct Vista {
    // Asks for a frame and completes after it.
    std::function<Task<>()> despuesDelCuadro;
    // Closes the pages and dialogs above the screen.
    std::function<void()> volverALaPrimeraRuta;
    std::function<void(AvisoDeEntrada)> avisar;
    // Shows a task as inside its group's board.
    std::function<void(const std::string& chatId, const std::string& tareaId)> mostrarDetalleDeGrupo;
    // The share page: the chat chosen for the items, none when left.
    std::function<Task<std::optional<std::string>>(std::vector<SharedItem>)> elegirChatParaCompartir;
    // Files for the open chat, through the composer's attachment step.
    std::function<void(std::vector<std::filesystem::path>)> enviarArchivos;
  };

  // Starts listening to the pending chat at once.
  EntradasDeAfuera(WorkspaceController& controller, NavegacionDelWorkspace& navegacion, Vista vista);
  ~EntradasDeAfuera();
  EntradasDeAfuera(const EntradasDeAfuera&) = delete;
  EntradasDeAfuera& operator=(const EntradasDeAfuera&) = delete;

  // Takes the pending chat and message (both set back to nothing) and opens
  // the chat after the next frame; a chat the server does not list, even
  // after one reload, ends in the visit offer or "No sos parte de este grupo".
  void openPendingPushChat();
  // A board link (no task) or a task link, with the task's chat when known.
  void abrirDestinoDelWidget(std::optional<std::string> tareaId, std::optional<std::string> chatId);
  // The handler of items shared from the system.
  void onSharedFromSystem(std::vector<SharedItem> items);
  // Opens the chat and sends the items to it: texts as messages, files
  // through `Vista::enviarArchivos`.
  void deliverSharedItems(const std::string& chatId, std::vector<SharedItem> items);

  // The notice for a chat the user is not part of: the teams read again, then
  // the offer to visit its team, or "No sos parte de este grupo".
  Task<> avisarChatAjenoDeLink(std::string chatId);

 private:
  Task<> abrirChatPendiente(std::string chatId, std::optional<std::string> mensajeId);
  Task<> abrirDestino(std::optional<std::string> tareaId, std::optional<std::string> chatId);
  Task<> elegirChatParaCompartido(std::vector<SharedItem> items);
  Task<> entrarDeVisita(Equipo equipo);
  Task<> avisarSiLaTareaNoEsta(std::string tareaId);
  Task<EquiposEstado> cargarEquipos();
  Task<std::optional<std::vector<std::string>>> idsDeMisTareas();
  Task<bool> esperarCuadro();
  void avisar(AvisoDeEntrada aviso);
  void volverALaPrimeraRuta();

  WorkspaceController& controller_;
  NavegacionDelWorkspace& navegacion_;
  Vista vista_;
  // `chatEstaEnLaLista` reads the ids of the controller's chats from here.
  std::vector<Json> idsDeChats_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
  ScopedConnection escuchaDelChat_;
};

}  // namespace pantalla
}  // namespace zavilo
