#pragma once
// The bar of the open chat's pinned message, above the feed: the pinned text
// on one line; a tap asks the screen to bring the message into view, and its
// menu goes there too or, for who may pin in the chat, unpins. It follows the
// controller and takes no space without a pin in force; a timer on the
// injected clock hides it when the pin runs out, even if nothing else
// changes. The screen makes one per open chat, so a chat switch starts a
// fresh bar (and drops the old one's timer).

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "features/workspace/presentation/barras_del_chat/reglas_de_barras.h"

namespace zavilo {

class WorkspaceController;

class BarraDeMensajeFijado : public Gtk::Box {
 public:
  using IrAlMensaje = std::function<void(const std::string& messageId)>;
  BarraDeMensajeFijado(WorkspaceController& controller, std::string chatId, IrAlMensaje irAlMensaje,
                       Clock& reloj = Clock::system());
  ~BarraDeMensajeFijado() override;

  // Whether the expiry timer runs (for the tests of its schedule).
  bool esperandoVencimiento() const { return vencimiento_.isActive(); }

 private:
  void reconstruir();
  void programarVencimiento(const std::optional<MensajeFijado>& fijado);
  Task<> abrirMenu();
  Task<> desfijar();

  WorkspaceController& controller_;
  std::string chatId_;
  IrAlMensaje irAlMensaje_;
  Clock& reloj_;
  std::optional<std::string> messageId_;
  Gtk::Label texto_;
  Gtk::Button* menu_ = nullptr;
  barras::VencimientoProgramado programado_;
  Timer vencimiento_;
  ScopedConnection escucha_;
  Alive alive_;
};

// The pin's duration, asked in a dialog when a message is pinned; none when
// the dialog is closed without a choice.
Task<std::optional<PlazoDeFijado>> elegirPlazoDeFijado(const Gtk::Widget& contexto);

}  // namespace zavilo
