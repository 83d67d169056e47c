#pragma once
// One row of the chat list as it is drawn: avatar, name with its markers,
// time, preview or typing line, unread count and the task badge; hover shows
// the chevron that opens the menu; taps, right clicks, long presses and keys
// are handed to the row's callbacks.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>

#include "core/runtime/alive.h"
#include "core/utils/posicion_menu.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/boton_accesible.h"
#include "features/workspace/domain/models/chat.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"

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
  // Shows the count alone, with the full label in the tooltip, when the
  // name line does not fit its width.
  void ajustarIndicador(int disponible);
  double anchoDe(const std::string& texto, int tamano) const;
  // The widths of the name line's texts, measured once per font.
  const panel::AnchosDeLinea& anchos();
  // Where `widget` lies in the row, while it is on screen.
  std::optional<Rectangulo> rectanguloDe(const Gtk::Widget& widget) const;
  Gtk::Widget& lineaSuperior();
  Gtk::Widget& lineaInferior();
  void construirChevron();

  DatosDeFilaDeChat datos_;
  Gtk::Box caja_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Label* hora_ = nullptr;
  Gtk::Box* lineas_ = nullptr;         // the name line over the preview line
  Gtk::Box* lineaSuperior_ = nullptr;  // the name line
  Gtk::Widget* lineaInferior_ = nullptr;  // the preview line
  Gtk::Widget* chevron_ = nullptr;
  Gtk::Label* indicador_ = nullptr;
  std::optional<bool> compacto_;
  std::optional<panel::AnchosDeLinea> anchos_;
  std::string fuenteMedida_;  // the font `anchos_` were measured in
  int anchoVisto_ = -1;       // the width the name line was last fitted to
  Glib::RefPtr<Gtk::GestureLongPress> pulsacionLarga_;
  bool hovered_ = false;
  bool menuPorPulsacion_ = false;
  Alive vida_;
};

}  // namespace zavilo
