#pragma once
// Links into the application: "zavilo:" links and web links of the
// workspace, turned into the application's routes ("/activar/<code>",
// "/chat/<id>", "/tablero", "/tarea/<id>?chat=<id>") and followed. On the
// desktop they arrive as arguments of the program's first start, or of a
// later start that hands its command line to the running instance.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/notifier.h"

namespace zavilo {

// A destination inside the workspace: a task (none for the board) and the
// chat it belongs to, when known.
struct DestinoDelWidget {
  std::optional<std::string> tareaId;
  std::optional<std::string> chat;
  bool operator==(const DestinoDelWidget&) const = default;
  // "DestinoDelWidget(<task id>, <chat>)"
  std::string toString() const;
};

// The destination the workspace view opens next; it sets it back to nothing.
ValueNotifier<std::optional<DestinoDelWidget>>& pendingWidgetDestino();

// The route of a link, none when it leads nowhere.
std::optional<std::string> rutaDeEnlace(std::string_view link);
// The chat of a route such as "/chat/abc" or "#/chat/abc".
std::optional<std::string> chatIdDeRuta(std::string_view route);
// The destination of "/tablero" and "/tarea/<id>[?chat=<id>]".
std::optional<DestinoDelWidget> destinoDelWidgetDeRuta(std::string_view route);

// Follows a route: a board or task destination goes to `pendingWidgetDestino`,
// a chat to the pending-open channel, anything else to `push` (the root
// navigator's push by name, which builds the activation screen).
void irA(const std::string& route, const std::function<void(const std::string&)>& push);

// The source of links of this process: the arguments it started with, and
// those later starts hand over.
class DeepLinkService {
 public:
  using Subscribe = std::function<ScopedConnection(std::function<void(const std::vector<std::string>&)>)>;

  // `subscribe` connects to the arguments later starts hand over (the
  // engine view's forwarded-arguments signal).
  DeepLinkService(std::vector<std::string> entryArguments, Subscribe subscribe);

  // The first argument that maps to a route, as the link it is.
  std::optional<std::string> initialLink() const;
  // Calls `callback` with the route of every later link that maps to one.
  void listen(std::function<void(const std::string& route)> callback);
  void dispose() { subscription_.disconnect(); }

 private:
  std::vector<std::string> entryArguments_;
  Subscribe subscribe_;
  ScopedConnection subscription_;
};

}  // namespace zavilo
