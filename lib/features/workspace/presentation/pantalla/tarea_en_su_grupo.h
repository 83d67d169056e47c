#pragma once
// A task of the overview opened as if it had been opened inside its group:
// its chat becomes the active one for the while, the task is lent to that
// chat when the chat does not hold it, and the group's task page shows. Once
// the page closes (also when it fails) everything goes back: the chat that
// was active before, a lent task taken out again. Then the overview reloads,
// and "Ir al chat" on the page leads to the task's message in its chat.
// Without GTK: the page and the way into the chat come from the screen.

#include <functional>
#include <memory>
#include <string>

#include "core/runtime/task.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

class MobileWorkspaceController;
class WorkspaceController;

namespace pantalla {

class TareaEnSuGrupo {
 public:
  struct Vista {
    // Shows the group's page of a task of the active chat; ends when it
    // closes. `alIrAlChat` runs when its "Ir al chat" is chosen.
    std::function<Task<>(std::string taskId, std::function<void()> alIrAlChat)> abrirPagina;
    // Opens a chat in the chats section at the message the overview keeps
    // for the next opened chat (`tomarMensajeAlAbrirChat`).
    std::function<void(const std::string& chatId)> abrirChat;
  };

  TareaEnSuGrupo(WorkspaceController& controller, MobileWorkspaceController& resumen, Vista vista);
  ~TareaEnSuGrupo();
  TareaEnSuGrupo(const TareaEnSuGrupo&) = delete;
  TareaEnSuGrupo& operator=(const TareaEnSuGrupo&) = delete;

  // The overview's `onOpenTaskInGroup`: true once the page was shown and
  // closed; false, with no page, when the task cannot be lent to its chat
  // (no such chat among the user's, or no ids).
  Task<bool> abrir(MobileTask tarea);

 private:
  Task<> mostrar(MobileTask tarea, bool prestada);

  WorkspaceController& controller_;
  MobileWorkspaceController& resumen_;
  Vista vista_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace pantalla
}  // namespace zavilo
