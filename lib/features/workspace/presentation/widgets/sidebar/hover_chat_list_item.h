#pragma once
// One row of the chat list: its drawing (avatar, name with its markers,
// time, preview or typing line, unread count) with the widgets that must be
// widgets over it (a photo avatar, the task badge, the chevron that hover
// shows to open the menu); taps, right clicks, long presses and keys are
// handed to the row's callbacks.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/utils/posicion_menu.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/boton_accesible.h"
#include "features/workspace/domain/models/chat.h"
#include "features/workspace/presentation/sidebar/disposicion_de_fila.h"
#include "features/workspace/presentation/widgets/sidebar/dibujo_de_fila_de_chat.h"

namespace zavilo {

// What a row shows and where its actions go; positions are the row's own.
struct DatosDeFilaDeChat {
  Chat chat;
  bool isSelected = false;
  int openTasks = 0;
  std::optional<Argb> statusColor;
  std::optional<std::string> typingLabel;
  std::optional<std::string> imageUrl;  // absolute
  std::optional<std::int64_t> ahoraMs;  // "now" for the time shown; none reads the system's
  std::function<void()> onTap;
  std::function<void()> onTasksTap;
  std::function<void(double x, double y)> onMenu;
};

class HoverChatListItem : public ConAccesibleDeBoton, public Gtk::EventBox {
 public:
  explicit HoverChatListItem(DatosDeFilaDeChat datos);
  ~HoverChatListItem() override { vida_.dispose(); }

  bool hovered() const { return hovered_; }
  // The task badge's touch zone (row coordinates) holds the point.
  bool tocoElIndicador(double x, double y) const;
  // Opens the menu as the Menu key does: 24 left of the right edge, mid-height.
  void abrirMenuConTeclado();
  // The row's drawn parts.
  DibujoDeFilaDeChat& dibujo() { return dibujo_; }
  const DibujoDeFilaDeChat& dibujo() const { return dibujo_; }

  // What the drawing shows of `datos`.
  static VistaDeFila vistaDe(const DatosDeFilaDeChat& datos);

 protected:
  bool on_enter_notify_event(GdkEventCrossing* evento) override;
  bool on_leave_notify_event(GdkEventCrossing* evento) override;
  bool on_button_press_event(GdkEventButton* evento) override;
  bool on_button_release_event(GdkEventButton* evento) override;
  bool on_key_press_event(GdkEventKey* evento) override;

 private:
  void ponerEncima(bool encima);
  // Whether the pointer, at (x, y) of `desde`, is still over the row: the
  // chevron's window lies over the row, so the pointer moving onto it or
  // back is no leaving.
  bool punteroDentro(Gtk::Widget& desde, double x, double y);
  // The layer over the drawing, made when the first widget goes over it.
  Gtk::Overlay& capas();
  // Puts `widget` over the drawing where `lugar` says, in the row's layout.
  void ponerEncimaDelDibujo(Gtk::Widget& widget, std::function<std::optional<Rectangulo>()> lugar, bool dejaPasar);
  void construirAvatar();
  void construirIndicador();
  // Shows the count alone, with the full label in the tooltip, when the
  // name line does not fit the whole badge.
  void ajustarIndicador(bool compacto);
  void construirChevron();

  DatosDeFilaDeChat datos_;
  DibujoDeFilaDeChat dibujo_;
  Gtk::Overlay* capas_ = nullptr;
  std::map<const Gtk::Widget*, std::function<std::optional<Rectangulo>()>> sitios_;
  Gtk::Widget* chevron_ = nullptr;
  Gtk::Label* indicador_ = nullptr;
  Glib::RefPtr<Gtk::GestureLongPress> pulsacionLarga_;
  bool hovered_ = false;
  bool menuPorPulsacion_ = false;
  Alive vida_;
};

}  // namespace zavilo
