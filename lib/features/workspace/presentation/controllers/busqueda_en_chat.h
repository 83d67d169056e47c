#pragma once
// The search inside the open chat: whether its bar is shown, the query as
// typed, the positions of the messages that match it and which of them is
// in focus. A plain object the controller owns; it only searches the
// messages it is given and never recomputes on its own, so its positions
// are those of the last search.

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The in-chat search state and its two rules: what matches, and how the
// focus steps.
class BusquedaEnChat {
 public:
  bool abierta() const { return abierta_; }
  const std::string& consulta() const { return consulta_; }
  // Positions in the chat's message list, oldest first.
  const std::vector<int>& aciertos() const { return aciertos_; }
  // A position in `aciertos`, or -1.
  int foco() const { return foco_; }

  // Opens (or closes) the bar with an empty query and no hits.
  void abrir();
  void cerrar();
  // Keeps the query as typed and finds the messages of `messages` (a chat's
  // list, oldest first) whose "text" holds the trimmed query, ignoring case
  // only: accents and inner spacing count. The focus goes to the newest
  // hit. A blank query finds nothing.
  void buscar(std::string consulta, const Json& messages);
  // Moves the focus by `delta` hits, wrapping at both ends; false (and
  // nothing changes) when there are no hits.
  bool mover(int delta);
  // The message position of the focused hit, or none.
  std::optional<int> posicionEnfocada() const;

 private:
  void reiniciar(bool abierta);

  bool abierta_ = false;
  std::string consulta_;
  std::vector<int> aciertos_;
  int foco_ = -1;
};

}  // namespace zavilo
