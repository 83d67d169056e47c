#pragma once
// The body of a task card drawn as one surface: title and badges,
// description, requesting team, origin and due date, progress, the creator's
// and the assignees' letter avatars and, on boards that show it, the state
// chip. A board shows dozens of cards at once, and a tree of boxes and labels
// per card cost more to build, style and measure than everything else on
// screen. Texts are Pango layouts made once and laid out again only for a
// new width; the places of the parts come from `DisposicionDeTarjeta`. What
// must stay a widget (the cover photo, avatars with a photo) is placed over
// the surface by `CuerpoDeTarjeta`.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/overlay.h>

#include "core/widgets/dibujo_de_textos.h"
#include "features/tableros/domain/disposicion_de_tarjeta.h"
#include "features/tableros/domain/estado_de_tablero.h"

namespace zavilo {

class DibujoDeTarjeta : public DibujoDeTextos {
 public:
  // `estado`: the chip of the task's state drawn under the card.
  explicit DibujoDeTarjeta(TaskCardData datos, std::optional<MilestoneState> estado = std::nullopt);
  ~DibujoDeTarjeta() override;

  const TaskCardData& datos() const { return datos_; }
  // The layout at `ancho` (the allocated width when none), kept until
  // another width or style is asked for.
  const DisposicionDeTarjeta& disposicion(std::optional<int> ancho = std::nullopt);
  // The tooltip of the part at (x, y), if it has one.
  std::optional<std::string> ayudaEn(double x, double y);
  // What a screen reader reads of the card beyond its title.
  static std::string lectura(const TaskCardData& datos);

 protected:
  std::pair<int, int> anchosPedidos() const override;
  double altoPara(int ancho) override { return disposicion(ancho).alto(); }
  const Pango::FontDescription* fuenteDeLosTextos() const override;
  void soltarTextos() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  struct Textos;
  Textos& textos();
  Tamano medir(ParteDeTarjeta parte, double ancho);

  TaskCardData datos_;
  std::optional<MilestoneState> estado_;
  std::unique_ptr<Textos> textos_;
  std::optional<int> anchoDispuesto_;
  DisposicionDeTarjeta disposicion_;
};

// The drawn body with the widgets that sit over it where its layout puts
// them: the cover photo (key "tarjeta-portada") with its photo count, and
// the avatars that have a photo. A card with neither is its drawing alone.
class CuerpoDeTarjeta : public Gtk::Overlay {
 public:
  explicit CuerpoDeTarjeta(DibujoDeTarjeta& dibujo);
  // Whether `datos` needs widgets over its drawing.
  static bool haceFalta(const TaskCardData& datos);

 private:
  // Puts `widget` over `parte`, `dx` to the right of the part's start.
  void encima(Gtk::Widget& widget, ParteDeTarjeta parte, double dx = 0);
  DibujoDeTarjeta& dibujo_;
  std::map<Gtk::Widget*, std::pair<ParteDeTarjeta, double>> sitios_;
};

}  // namespace zavilo
