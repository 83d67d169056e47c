/*
 * Shows one group's task board inside a box, or a spinner in its place while the group's chat is
 * not the open one. Each controller notification runs seguir(), which compares the open chat with
 * chatId_. On a mismatch it drops the board, starts the spinner and queues the opening of the
 * chat; once a notification finds the chat open, the board is built and kept.
 */
#include "features/workspace/presentation/views/tablero_en_mi_tablero.h"

#include <glibmm/main.h>

#include "core/widgets/pintura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

TableroDeGrupoEnMiTablero::TableroDeGrupoEnMiTablero(WorkspaceController& controller, std::string chatId,
                                                     Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      chatId_(std::move(chatId)),
      opciones_(std::move(opciones)) {
  espera_.set_name("tablero-embebido-esperando");
  espera_.set_size_request(32, 32);
  espera_.set_halign(Gtk::ALIGN_CENTER);
  espera_.set_valign(Gtk::ALIGN_CENTER);
  espera_.get_accessible()->set_name("Abriendo el tablero");
  // seguir() alone decides when the spinner is seen; without this, a show_all() from above would
  // reveal it beside the board.
  espera_.set_no_show_all(true);
  pack_start(espera_, Gtk::PACK_EXPAND_WIDGET);
  lugar_.set_vexpand(true);
  pack_start(lugar_, Gtk::PACK_EXPAND_WIDGET);
  lugar_.show();
  escucha_ = controller_.addListener([this] { seguir(); });
  if (opciones_.panoramico) escuchaPanoramica_ = opciones_.panoramico->addListener([this] { queue_draw(); });
  // The listener only hears later changes, so the starting state is worked out here.
  seguir();
}

bool TableroDeGrupoEnMiTablero::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (opciones_.panoramico && opciones_.panoramico->value()) return Gtk::Box::on_draw(cr);
  // The board's own views draw square: everything is clipped to the card.
  cr->save();
  trazarRectanguloRedondeado(cr, 0, 0, get_allocated_width(), get_allocated_height(), 16);
  cr->clip();
  Gtk::Box::on_draw(cr);
  cr->restore();
  return true;
}

TableroDeGrupoEnMiTablero::~TableroDeGrupoEnMiTablero() { *vivo_ = false; }

bool TableroDeGrupoEnMiTablero::abierto() const {
  return controller_.activeChatId == chatId_ && !controller_.chatCerrado;
}

void TableroDeGrupoEnMiTablero::seguir() {
  if (!abierto()) {
    // The board would show another chat's tasks under this group's title.
    if (std::exchange(tablero_, nullptr) != nullptr) vaciar(lugar_);
    espera_.show();
    espera_.start();
    abrirDespuesDelCuadro();
    return;
  }
  // Later notifications with the chat still open keep the same board widget.
  if (tablero_ != nullptr) return;
  espera_.stop();
  espera_.hide();
  MilestoneBoardView::Opciones o;
  o.panoramico = opciones_.panoramico;
  o.onRefresh = [c = &controller_] { spawn(c->refreshChats(), "[tablero] "); };
  o.titulo = opciones_.titulo;
  tablero_ = Gtk::make_managed<MilestoneBoardView>(controller_, std::move(o));
  tablero_->set_name("tablero-de-" + chatId_);
  lugar_.pack_start(*tablero_, Gtk::PACK_EXPAND_WIDGET);
  tablero_->show();
}

// Not during the overview's build: the chat opens once the frame is drawn.
void TableroDeGrupoEnMiTablero::abrirDespuesDelCuadro() {
  // One opening waits at a time. The flag falls before abrirChat runs, so a later change of chat
  // can queue another.
  if (aperturaPedida_) return;
  aperturaPedida_ = true;
  queue_draw();
  std::weak_ptr<bool> vivo = vivo_;
  // Low priority comes after GTK's own resize and redraw, so the spinner is painted before the
  // chat opens.
  Glib::signal_idle().connect_once(
      [this, vivo] {
        if (vivo.expired()) return;
        aperturaPedida_ = false;
        // Asked again, since the chat may have been opened while this waited.
        if (!abierto() && opciones_.abrirChat) opciones_.abrirChat(chatId_);
      },
      Glib::PRIORITY_LOW);
}

}  // namespace zavilo
