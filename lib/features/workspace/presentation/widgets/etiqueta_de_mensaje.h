#pragma once
// The label of a message's text, which measures its own text for the bubble.
// A wrapping label finds its own minimum width by laying the text out one
// character a line, which costs more than everything else a new feed row
// does. A message text wraps anywhere, so its minimum is two lines' height
// (its whole width when shorter) and its natural width is the unwrapped
// text's. GTK asks the same widths again and again (natural width, height
// for the row's width, the allocation) and shaping is the costly part, so
// the last few measures are kept until the style changes, and the unwrapped
// one answers for every width its widest line fits in. A row taken back
// for another message gives its label the new markup: the same markup again
// keeps the measures.

#include <array>
#include <optional>
#include <string>

#include <gtkmm/label.h>

#include "features/workspace/presentation/feed/disposicion_de_burbuja.h"

namespace zavilo {

class EtiquetaDeMensaje : public Gtk::Label {
 public:
  // The text laid out at most `anchoMaximo` wide (infinite: unwrapped), and
  // where its last line ends.
  feed::TextoMedido medir(double anchoMaximo) const;
  // Shows `markup` (escaped Pango markup); false when it showed it already.
  bool ponerMarkup(const std::string& markup);

 protected:
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void on_style_updated() override;

 private:
  struct MedidaGuardada {
    double ancho = 0;
    feed::TextoMedido medido;
    int renglones = 1;
  };
  const MedidaGuardada& medida(double anchoMaximo) const;

  std::string markup_;
  mutable std::array<std::optional<MedidaGuardada>, 4> medidas_;
  mutable std::size_t proxima_ = 0;
};

}  // namespace zavilo
