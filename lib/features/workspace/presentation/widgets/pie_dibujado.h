#pragma once
// A bubble's footer drawn, not built of widgets: "editado", the flower of a
// starred message, the time and the status tick of an own message, side by
// side and centred on the tallest (`feed::disponerPie`). Every bubble has a
// footer, and a row of labels for it was a third of an own message's
// widgets. `PinturaDePie` lays its texts out and paints them on whatever
// holds it: the text bubble paints its own footer (`TextoConHora`), other
// bodies show `PieDibujado`, the footer as one surface. What must stay a
// widget (the task mark, the tappable tick that retries) stands beside the
// surface in the bubble's footer row. A screen reader hears the time as the
// holder's name and the rest as its description; the tick tells its meaning
// as a tooltip over it, as its label did.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/dibujo_de_textos.h"
#include "features/workspace/presentation/feed/disposicion_de_burbuja.h"
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"

namespace zavilo {

// What the footer shows, as texts already written.
struct VistaDePie {
  bool editado = false;
  bool destacado = false;
  std::string hora;
  std::optional<feed::TickDeEstado> tick;  // drawn, never the one a tap retries
  bool operator==(const VistaDePie&) const = default;
};

// The tick's characters as drawn ("✓✓" read), none without a tick.
std::optional<std::string> glifoDelPie(const VistaDePie& vista);
// The texts it draws, in order: "editado", the time, the tick.
std::vector<std::string> textosDelPie(const VistaDePie& vista);
// What a screen reader hears after the time: "editado", "Destacado" and the
// tick's meaning, in the order they are drawn.
std::string lecturaDelPie(const VistaDePie& vista);
// Names `accesible` with the footer's time and describes it with the rest.
void nombrarConElPie(AtkObject* accesible, const VistaDePie& vista);

// The footer's layouts and colours, made when first measured and kept until
// the holder's font or screen changes.
class PinturaDePie {
 public:
  explicit PinturaDePie(VistaDePie vista);
  ~PinturaDePie();

  const VistaDePie& vista() const { return vista_; }
  // Lays the texts out in `base` on `contexto`, unless they already are.
  void preparar(const Glib::RefPtr<Pango::Context>& contexto, const Pango::FontDescription& base,
                const ZaviloColors& colores);
  bool preparada() const { return textos_ != nullptr; }
  // The font the kept texts were made in; none while none are kept.
  const Pango::FontDescription* fuente() const;
  void soltar();
  void ponerColores(const ZaviloColors& colores);
  // Its size; prepared first.
  feed::Tamano tamano() const;
  // Whether `x`, from its left edge, falls on the tick.
  bool sobreElTick(double x) const;
  // Paints it prepared, its left edge at `x`, centred in the band from `y`, `alto` high.
  void pintar(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double alto) const;

 private:
  struct Textos;
  VistaDePie vista_;
  std::unique_ptr<Textos> textos_;
};

// The footer as one surface, for the bodies that place it themselves.
class PieDibujado : public DibujoDeTextos {
 public:
  explicit PieDibujado(VistaDePie vista);
  ~PieDibujado() override;

  const VistaDePie& vista() const { return pintura_.vista(); }

 protected:
  std::pair<int, int> anchosPedidos() const override;
  double altoPara(int ancho) override;
  const Pango::FontDescription* fuenteDeLosTextos() const override { return pintura_.fuente(); }
  void soltarTextos() override { pintura_.soltar(); }
  void alRestilarse() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  // Named when first asked for: most footers never meet a screen reader,
  // and making an accessible for each cost more than drawing it.
  Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;

 private:
  PinturaDePie& preparada();

  PinturaDePie pintura_;
  bool accesibleListo_ = false;
};

}  // namespace zavilo
