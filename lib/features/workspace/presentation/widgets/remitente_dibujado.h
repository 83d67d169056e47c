#pragma once
// The sender's name over a bubble drawn as one surface, in the author's
// colour (the accent when none), cut with an ellipsis when the bubble is
// narrower. A tap on it (press and release of the primary button, not the
// end of a long press) runs its action through an input window of its own,
// which costs less than a box with a window around a label; the press goes
// on to the bubble as before. Screen readers read it as a label of the name.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gdk/gdk.h>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/dibujo_de_textos.h"

namespace zavilo {

class RemitenteDibujado : public DibujoDeTextos {
 public:
  // `alTocar`: none leaves it a plain line the pointer passes through.
  RemitenteDibujado(std::string nombre, std::optional<Argb> color, std::function<void()> alTocar);
  ~RemitenteDibujado() override;

  const std::string& nombre() const { return nombre_; }
  // The author's colour; none: the accent.
  const std::optional<Argb>& color() const { return color_; }
  // Shows another sender (a row taken back for another message), its input
  // window made or dropped as `alTocar` comes or goes.
  void poner(std::string nombre, std::optional<Argb> color, std::function<void()> alTocar);

 protected:
  std::pair<int, int> anchosPedidos() const override;
  double altoPara(int ancho) override;
  const Pango::FontDescription* fuenteDeLosTextos() const override;
  void soltarTextos() override;
  void alRestilarse() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;
  void on_unrealize() override;
  void on_map() override;
  void on_unmap() override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;
  bool on_button_release_event(GdkEventButton* evento) override;

 private:
  struct Textos;
  Textos& textos();
  void crearEntrada();
  void quitarEntrada();

  std::string nombre_;
  std::optional<Argb> color_;
  std::function<void()> alTocar_;
  std::unique_ptr<Textos> textos_;
  GdkWindow* entrada_ = nullptr;  // where its taps land, while realized
};

}  // namespace zavilo
