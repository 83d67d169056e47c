#pragma once
// Text that people read and select with the mouse: web addresses drawn as
// links (opened on a click when asked to), selection without the toolkit's
// own popup, and a view's own context menu on a right click.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>

namespace zavilo {

// A label whose web addresses are links in the theme's accent colour.
class TextoConLinks : public Gtk::Label {
 public:
  TextoConLinks(std::string texto, bool tocables, std::optional<int> maxLineas = std::nullopt,
                Pango::EllipsizeMode desborde = Pango::ELLIPSIZE_END);

  void ponerTexto(std::string texto);
  const std::string& texto() const { return texto_; }

 protected:
  void on_style_updated() override;

 private:
  void construir();

  std::string texto_;
  bool tocables_;
};

// Makes every label below `raiz` selectable with the mouse, without the
// label's own right-click menu; Ctrl+C (or Meta+C) copies the selection and,
// with nothing selected, passes the key on.
void seleccionableConMouse(Gtk::Widget& raiz);

// True when the secondary button was pressed.
bool esClicSecundario(const GdkEventButton& evento);

// Wraps `child` so that each secondary press anywhere over it (its pictures
// and selectable texts included) calls `alAbrir` with the pointer's position
// in its window; the press still reaches the child.
Gtk::EventBox& abrirMenuConClicDerecho(Gtk::Widget& child, std::function<void(double x, double y)> alAbrir);
// The same on an event box that already holds what it covers.
void abrirMenuConClicDerechoEn(Gtk::EventBox& caja, std::function<void(double x, double y)> alAbrir);

}  // namespace zavilo
