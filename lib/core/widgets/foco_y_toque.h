#pragma once
// Accessibility aids: a focus ring drawn only while the user works with the
// keyboard (any key press turns keyboard mode on, any pointer press turns it
// off), tappable zones that take taps over all their parts and that the
// keyboard reaches too, and hit zones of at least
// 44 x 44 around small controls, served by the nearest touch canvas (a chat
// bubble) without changing any layout; and the pointing hand over a button.

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include "core/runtime/notifier.h"
#include "core/utils/posicion_menu.h"
#include "core/utils/zona_tactil.h"
#include "core/widgets/boton_accesible.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

// Process-wide keyboard mode; its global hooks live while anyone subscribes.
class FocoDeTeclado {
 public:
  static ValueNotifier<bool>& conTeclado();
  static void suscribir();
  static void desuscribir();
  static bool ganchosInstalados();
};

// Wraps a focusable control; draws a 2 px ring in the accent colour over it
// while the focus is inside it and keyboard mode is on.
class AnilloDeFoco : public Gtk::Overlay {
 public:
  AnilloDeFoco(Gtk::Widget& child, double radio);
  ~AnilloDeFoco() override;

  bool anilloVisible() const { return anillo_.get_visible(); }

 private:
  void actualizar();

  Lienzo anillo_;
  double radio_;
  bool tieneFoco_ = false;
  ScopedConnection modo_;
  sigc::connection foco_;
};

class LienzoTactil;

// A small control whose hit zone is at least `minimo` square (only taller
// with `soloAlto`), centred on it. A press in the zone activates the control
// (a button is clicked; anything else emits `signal_toque`). Without
// `desborda` the zone stops at the control's parent.
class AreaTactil : public Gtk::EventBox {
 public:
  AreaTactil(Gtk::Widget& child, double minimo = 44, bool soloAlto = false, bool desborda = false);
  ~AreaTactil() override;

  const ZonaTactil& zona() const { return zona_; }
  bool desborda() const { return desborda_; }
  void activar();
  sigc::signal<void()>& signal_toque() { return toque_; }

 private:
  friend class LienzoTactil;
  void anotarse();

  ZonaTactil zona_;
  bool desborda_;
  LienzoTactil* lienzo_ = nullptr;
  sigc::signal<void()> toque_;
};

// A subtree (a chat bubble) whose small controls are hit in their zones
// before anything else under the point; the first registered wins.
class LienzoTactil : public Gtk::EventBox {
 public:
  explicit LienzoTactil(Gtk::Widget& child);
  ~LienzoTactil() override;

  void registrar(AreaTactil& area);
  void quitar(AreaTactil& area);
  // The area that a press at (x, y) in the canvas's coordinates goes to.
  AreaTactil* areaEn(double x, double y);

 protected:
  bool on_button_press_event(GdkEventButton* evento) override;

 private:
  std::vector<AreaTactil*> areas_;
};

// Presses anywhere over `zona` pass through it on their way up, also over
// its parts that draw on windows of their own (pictures, an overlay's
// layers). The display hands a press to the window under it that asked for
// presses, else to the nearest parent window that did; a part whose window
// asked for none would hand it to the window behind the whole zone, past the
// zone. So each part present when the zone is realized asks for them, and
// GTK carries the press from the part up through the zone.
void tocablePorEntero(Gtk::Widget& zona);
// A tap (press and release of the primary button) anywhere over `zona`,
// parts included, runs `accion`, unless the press became a long press; the
// release is taken, the press left to whoever holds the zone.
void alTocar(Gtk::EventBox& zona, std::function<void()> accion);

// Lets the keyboard and assistive technologies reach a zone that otherwise
// takes only taps: `zona` takes the focus, Enter, the keypad's Enter and
// Space run `accion`, it reads as a button named `nombre` whose click runs
// `accion` too (`comoBoton`: its class derives from `ConAccesibleDeBoton`,
// as `ZonaActivable` does), and `anilloAlEnfocar` shows it. The taps stay
// the caller's.
void activableConTeclado(Gtk::Widget& zona, const std::string& nombre, std::function<void()> accion);
// The accent ring over a focusable control that draws no focus of its own,
// while the focus came there by the keyboard.
void anilloAlEnfocar(Gtk::Widget& control);

// A point of the screen in the coordinates of `widget`'s window (its
// toplevel's), where menus opened at the pointer are placed.
Punto enLaVentana(const Gtk::Widget& widget, double xPantalla, double yPantalla);

// The pointing hand over `boton` (on its own input window, so only there).
void manoSobre(Gtk::Button& boton);

}  // namespace zavilo
