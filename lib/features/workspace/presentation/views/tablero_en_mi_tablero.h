#pragma once
// A group's board inside section 1 ("Mi tablero"), whichever chat was open:
// the board view reads the open chat, so while the group is not the open
// chat a centred spinner shows and the group's chat is opened after the
// frame; then the group's board (keyed "tablero-de-<chat id>") shows, with
// the title the overview makes, no close control, and the chat list's
// reload as its refresh. Its corners are round (16), but in panoramic mode.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/spinner.h>

#include "core/runtime/notifier.h"

namespace zavilo {

class MilestoneBoardView;
class WorkspaceController;

class TableroDeGrupoEnMiTablero : public Gtk::Box {
 public:
  struct Opciones {
    // The board's title, made again whenever the board's header is.
    std::function<Gtk::Widget&()> titulo;
    ValueNotifier<bool>* panoramico = nullptr;
    // Opens a chat as the chat list does.
    std::function<void(const std::string& chatId)> abrirChat;
  };
  TableroDeGrupoEnMiTablero(WorkspaceController& controller, std::string chatId, Opciones opciones);
  ~TableroDeGrupoEnMiTablero() override;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  bool abierto() const;
  void seguir();
  void abrirDespuesDelCuadro();

  WorkspaceController& controller_;
  std::string chatId_;
  Opciones opciones_;
  Gtk::Spinner espera_;
  Gtk::Box lugar_{Gtk::ORIENTATION_VERTICAL, 0};  // holds the board
  MilestoneBoardView* tablero_ = nullptr;
  bool aperturaPedida_ = false;
  ScopedConnection escucha_;
  ScopedConnection escuchaPanoramica_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace zavilo
