#pragma once
// The panel that tells who reacted to a message with which emoji: filter
// chips per emoji, a chip to add or change the user's own reaction, the
// people, and the user's own row to take theirs away. It follows a change
// signal while it is open and closes by itself when nothing is left.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>

#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/runtime/valor_en_vivo.h"
#include "features/workspace/domain/models/reacciones_de_mensaje.h"

namespace zavilo {

// One message's reactions summary, read again on every change notification.
using ReaccionesEnVivo = ValorEnVivo<ReaccionesDeMensaje>;

// The panel's view; `quitar` and `sumar` are absent where reacting is not allowed.
class PanelDeReacciones : public Gtk::Box {
 public:
  PanelDeReacciones(ReaccionesEnVivo& vivo, std::function<void(const std::string& emoji)> quitar,
                    std::function<void()> sumar, int altoMaximo);

 private:
  void reconstruir();
  void filtrar(std::optional<std::string> emoji);
  void cerrarSolo();

  ReaccionesEnVivo& vivo_;
  std::function<void(const std::string&)> quitar_;
  std::function<void()> sumar_;
  std::optional<std::string> filtro_;
  bool cerrado_ = false;
  Gtk::Box contenido_;
  ScopedConnection escucha_;
  Alive vida_;
};

// Opens the panel next to `ancla` on the desktop, as a bottom sheet
// elsewhere; completes when it has closed.
Task<> mostrarPanelDeReacciones(const Gtk::Widget& contexto, std::function<void()> sumar,
                                std::function<void(const std::string& emoji)> quitar, const Gtk::Widget& ancla,
                                const std::vector<Notifier*>& cambios, ReaccionesEnVivo::Lector lector);

}  // namespace zavilo
