#pragma once
// A surface that lays out and draws its own texts and answers its height for
// a width from them: the drawn task card and chat row. A screen shows dozens
// of such items, and a tree of boxes and labels for each cost more to build,
// style and measure than everything else on it. The texts are kept until the
// surface's font or its screen changes; any other restyle (hover, a press,
// the backdrop) only paints it again.

#include <utility>

#include <cairomm/context.h>
#include <pangomm/context.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "core/utils/geometria.h"
#include "core/utils/zavilo_colors.h"

#include "core/widgets/lienzo.h"

namespace zavilo {

class DibujoDeTextos : public Lienzo {
 public:
  // The size `layout` takes on screen, in whole pixels as Pango rounds it.
  // Public: plain canvases with a text or two measure theirs the same way.
  static Tamano tamanoDe(const Glib::RefPtr<Pango::Layout>& layout);

 protected:
  DibujoDeTextos() = default;

  // The least and the natural width it asks for.
  virtual std::pair<int, int> anchosPedidos() const = 0;
  // Its height at `ancho`, with its texts laid out (and kept) at that width.
  virtual double altoPara(int ancho) = 0;
  // The font its kept texts were made with; none while none are kept.
  virtual const Pango::FontDescription* fuenteDeLosTextos() const = 0;
  // Drops the kept texts and whatever was laid out with them.
  virtual void soltarTextos() = 0;
  // A restyle that kept the font (new colours, say), before painting again.
  virtual void alRestilarse() {}

  // `base` at `tamano` px, of `peso` and `estilo`: how the style sheets'
  // "font-size: 11px" reach a text, for the surface's texts to match them.
  static Pango::FontDescription fuenteDe(Pango::FontDescription base, double tamano,
                                         Pango::Weight peso = Pango::WEIGHT_NORMAL,
                                         Pango::Style estilo = Pango::STYLE_NORMAL);
  // Paints `layout` in `color` with its top-left corner at (x, y).
  static void textoEn(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout, Argb color,
                      double x, double y);

  // Drops the kept texts and asks to be measured again.
  void olvidarMedidas();
  // One text context for all such surfaces of the screen: making one for
  // each cost more than laying out its texts, and every text sets its own
  // font. Made again when the screen's resolution or font options change.
  Glib::RefPtr<Pango::Context> contextoDeTextos();

  // Measuring lays out and keeps the texts: the size queries are const to
  // GTK only.
  Gtk::SizeRequestMode get_request_mode_vfunc() const final;
  void get_preferred_width_vfunc(int& minimo, int& natural) const final;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const final;
  void get_preferred_height_vfunc(int& minimo, int& natural) const final;
  void get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const final;
  void on_style_updated() override;
  void on_screen_changed(const Glib::RefPtr<Gdk::Screen>& anterior) override;
};

}  // namespace zavilo
