#pragma once
// The hook through which every new message reaches the desktop: the agent
// relay first, then, when the notifier says the message may notify, a
// desktop notice with what the controller knows of its chat.

#include "core/utils/json.h"

#include <functional>
#include <optional>
#include <string>

namespace zavilo {

class WorkspaceController;

// What a desktop notice of a new message is made from.
struct AvisoDeMensaje {
  std::string chatId;
  std::string nombreDelChat;  // "Zavilo" when the chat has none
  std::string remitente;
  std::string texto;
  bool esMio = false;
  std::optional<std::string> messageId;
  bool silenciado = false;
  bool meMenciona = false;
};

// The desktop services a new message goes to. None is present until the
// desktop integration provides them.
class DestinosDeMensajes {
 public:
  virtual ~DestinosDeMensajes() = default;
  // The agent relay; started, not waited for.
  virtual void alAgente(const std::string& chatId, const Json& message) = 0;
  // Whether the message may notify at all.
  virtual bool avisaPorMensaje(const Json& message) = 0;
  // Shows the notice; not waited for.
  virtual void avisar(const AvisoDeMensaje& aviso) = 0;
};

AvisoDeMensaje avisoDeMensaje(const WorkspaceController& controller, const std::string& chatId, const Json& message);

// The controller's new-message hook over `destinos` (which must outlive it);
// without destinations it does nothing.
std::function<void(const std::string&, const Json&)> ganchoDeMensajeNuevo(const WorkspaceController& controller,
                                                                          DestinosDeMensajes* destinos);

}  // namespace zavilo
