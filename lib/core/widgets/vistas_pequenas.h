#pragma once
// Small views many screens share: the block shown where a list has nothing
// (`EmptyState`), the starred-message flower (`FlorDestacado`) and the unread
// badge over a navigation icon (`InsigniaDeNoLeidos`), and the full text of
// a label that its room cuts.

#include <functional>
#include <optional>
#include <string>

#include <cairomm/context.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "core/widgets/lienzo.h"

namespace zavilo {

struct OpcionesDeEstadoVacio {
  std::optional<std::string> icono;      // an icon name
  Gtk::Widget* iconoPropio = nullptr;    // drawn in place of the icon (managed)
  std::string titulo;
  std::optional<std::string> mensaje;
  std::optional<std::string> accion;
  std::optional<std::string> iconoDeAccion;
  std::function<void()> alAccionar;
  std::optional<std::string> accionSecundaria;
  std::function<void()> alAccionSecundaria;
  bool compacto = false;
};

// What shows where a list or panel is empty; the main action exists only with
// its label and callback, the second only in the full form.
class EmptyState : public Gtk::Box {
 public:
  explicit EmptyState(OpcionesDeEstadoVacio opciones);

  // Another title and message in place, with the block's look and place
  // kept; the message only where the block was built with one.
  void ponerTextos(const std::string& titulo, const std::string& mensaje);

 private:
  OpcionesDeEstadoVacio opciones_;
  Gtk::Label* titulo_ = nullptr;
  Gtk::Label* mensaje_ = nullptr;
};

// Draws the flower on a surface of `ancho` x `alto`, filled or outlined.
void pintarFlor(const Cairo::RefPtr<Cairo::Context>& cr, double ancho, double alto, bool rellena);

// The glyph of a starred message: 24 px unless sized, in the text colour
// unless coloured; with a label it is one accessible image.
class FlorDestacado : public Lienzo {
 public:
  FlorDestacado(bool rellena, std::optional<int> tamano = std::nullopt,
                std::optional<std::string> color = std::nullopt, std::optional<std::string> etiqueta = std::nullopt);

  void ponerRellena(bool rellena);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  bool rellena_;
  std::optional<Gdk::RGBA> color_;
};

// An icon with the unread count over its top-right corner ("99+" from 100).
class InsigniaDeNoLeidos : public Gtk::Overlay {
 public:
  InsigniaDeNoLeidos(Gtk::Widget& icono, std::string colorDeBorde);
  void ponerCantidad(int cantidad);

 private:
  static constexpr int kDesdeElBorde = 15;  // the badge's left edge, from the icon's
  Gtk::Label insignia_;
};

// Sets `label`'s text unless it already reads so: GTK lays a label out and
// measures it again whenever its text is set, to the same text too.
void ponerTextoSiCambia(Gtk::Label& label, const std::string& texto);

// While `label` is laid out too narrow for its text (Pango ellipsizes it),
// `completo` is its tooltip; with room for all of it, it has none.
void textoCompletoSiSeCorta(Gtk::Label& label, std::string completo);

}  // namespace zavilo
