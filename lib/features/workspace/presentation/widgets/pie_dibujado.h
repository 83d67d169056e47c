#pragma once
// A bubble's footer drawn as one surface: "editado", the flower of a starred
// message, the time and the status tick of an own message, side by side and
// centred on the tallest (`feed::disponerPie`). Every bubble has a footer,
// and a row of labels for it was a third of an own message's widgets. What
// must stay a widget (the task mark, the tappable tick that retries) stands
// beside it in the bubble's footer row. A screen reader hears the time as the
// surface's name and the rest as its description; the tick tells its meaning
// as a tooltip, as its label did.

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

class PieDibujado : public DibujoDeTextos {
 public:
  explicit PieDibujado(VistaDePie vista);
  ~PieDibujado() override;

  const VistaDePie& vista() const { return vista_; }
  // Shows `vista` in place of what it showed; false when it showed it already.
  bool ponerVista(VistaDePie vista);
  // The tick's characters as drawn ("✓✓" read), none without a tick.
  static std::optional<std::string> glifoDe(const VistaDePie& vista);
  // The texts it draws, in order: "editado", the time, the tick.
  static std::vector<std::string> textosDe(const VistaDePie& vista);
  // What a screen reader hears after the time: "editado", "Destacado" and
  // the tick's meaning, in the order they are drawn.
  static std::string lectura(const VistaDePie& vista);

 protected:
  std::pair<int, int> anchosPedidos() const override;
  double altoPara(int ancho) override;
  const Pango::FontDescription* fuenteDeLosTextos() const override;
  void soltarTextos() override;
  void alRestilarse() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  // Named when first asked for: most footers never meet a screen reader,
  // and making an accessible for each cost more than drawing it.
  Glib::RefPtr<Atk::Object> get_accessible_vfunc() override;

 private:
  struct Textos;
  Textos& textos();
  // The time as the name, the rest as the description, once made.
  void nombrarAccesible(AtkObject* objeto) const;

  VistaDePie vista_;
  std::unique_ptr<Textos> textos_;
  bool accesibleListo_ = false;
};

}  // namespace zavilo
