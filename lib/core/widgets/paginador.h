#pragma once
// The one pager of narrow boards: pages side by side, each a fraction of the
// viewport wide (below 1 the next page peeks in at the right; pages start at
// the left edge), placed by offset and moved by dragging them (mouse or
// touch), a fling, the horizontal wheel and the Left/Right keys. Settling
// and `irA` animate on the frame clock (`Cuadros`), so tests step them with
// manual frames. Only the page in view, its neighbours and any other page
// that shows exist as widgets: a factory builds a page by key when it comes
// near (a neighbour out of view on an idle turn after the frame) and the
// pager destroys it when it leaves. Each page sits on a window of its own,
// so a move lays none out again, and while the pages move each is painted
// from a picture of itself, taken again when something in it changes. The
// arithmetic lives in core/utils/paginacion.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>

#include "core/theme/cuadros.h"
#include "core/utils/curvas.h"
#include "core/utils/paginacion.h"

namespace zavilo {

class Paginador : public Gtk::EventBox {
 public:
  // Builds the page of a key as a managed widget; the pager owns it after.
  using Fabrica = std::function<Gtk::Widget&(const std::string& clave)>;
  // How long a wheel notch's or an arrow key's page turn animates.
  static constexpr int kDuracionDePaso = 260;
  // Pixels a press moves sideways before it drags the pages.
  static constexpr double kUmbral = 8;

  // `cuadros` steps the animations; none uses this widget's frame clock.
  explicit Paginador(Fabrica fabrica, std::unique_ptr<Cuadros> cuadros = nullptr);
  ~Paginador() override;

  // The pages by key, in order. Pages whose keys stay keep their widgets;
  // the page in view stays in view where its key stays, else the nearest
  // index does. A move in progress stops where it is.
  void ponerPaginas(std::vector<std::string> claves);
  const std::vector<std::string>& claves() const { return claves_; }
  int cantidad() const { return static_cast<int>(claves_.size()); }
  // The live page of a key is built again now (not from its own handlers).
  void renovar(const std::string& clave);

  // The fraction of the viewport's width a page takes, within (0, 1];
  // changes of at most 0.001 are ignored, so a fraction recomputed from a
  // width on every layout does not lay the pages out again.
  void ponerFraccion(double fraccion);
  double fraccion() const { return fraccion_; }

  // The position in pages (fractional while moving) and the nearest page.
  double posicion() const { return posicion_; }
  int pagina() const { return paginacion::paginaMasCercana(posicion_, cantidad()); }
  // Whether it has pages and a width to show them in.
  bool mostrandoPaginas() const;

  // Goes to page `indice` (clamped): animated over `duracionMs` along
  // `curva`, or at once for 0, while frames are drawn and the desktop lets
  // widgets animate. A drag in progress is let go first.
  void irA(int indice, int duracionMs = 0, paginacion::Animacion::Curva curva = curvaEstandar);
  bool animando() const { return animacion_.has_value(); }
  // The page an animation in progress ends on, else the nearest page.
  int destino() const;

  // Keeps the page of a key alive wherever the pages go (a piece lifted
  // from it is in the air); none lets it go.
  void retener(std::optional<std::string> clave);

  Gtk::Widget* paginaViva(const std::string& clave) const;
  std::size_t paginasVivas() const { return vivas_.size(); }

  // Every change of the position, each frame of a move included.
  sigc::signal<void()>& signal_movido() { return movido_; }
  // The page a move came to rest on: a drag let go and settled, an
  // animation's end, a jump. An animation cut short by a drag tells nothing.
  sigc::signal<void(int)>& signal_asentado() { return asentado_; }

  // A drag of the pages begun outside them (a header over them), driven
  // as one on the pages: `dx` since its start, `tiempoMs` the event's time.
  void empezarArrastre();
  void moverArrastre(double dx, std::uint32_t tiempoMs);
  void terminarArrastre();
  void cancelarArrastre();
  bool arrastrando() const { return arrastre_.has_value(); }

 protected:
  bool on_scroll_event(GdkEventScroll* evento) override;
  bool on_key_press_event(GdkEventKey* evento) override;

 private:
  class Hoja;
  friend class Hoja;

  // Moves to `posicion` (clamped), builds and drops pages for it.
  void moverA(double posicion);
  void poblar();
  void construir(int indice);
  void quitar(Gtk::Widget& pagina);
  void pararAnimacion();
  void alCuadro(std::int64_t ms);
  void paginar(int delta);
  double anchoDePagina() const;
  bool sinAnimaciones() const;
  bool moviendo() const { return animacion_ || arrastre_; }

  void alEmpezarGesto(double x, double y);
  void alMoverGesto(double dx, double dy);
  void alTerminarGesto();

  Fabrica fabrica_;
  std::unique_ptr<Cuadros> cuadros_;
  Hoja* hoja_;
  std::vector<std::string> claves_;
  std::unordered_map<std::string, Gtk::Widget*> vivas_;
  std::unordered_map<const Gtk::Widget*, int> indices_;
  std::optional<std::string> retenida_;
  double posicion_ = 0;
  double fraccion_ = 1;
  std::optional<paginacion::Animacion> animacion_;
  Timer cuadro_;
  sigc::signal<void()> movido_;
  sigc::signal<void(int)> asentado_;

  struct Arrastre {
    double inicio;  // the position when it began
    double ultimoDx = 0;
    std::uint32_t ultimoTiempo = 0;
    double velocidad = 0;  // px per second, rightwards positive
  };
  std::optional<Arrastre> arrastre_;
  Glib::RefPtr<Gtk::GestureDrag> gesto_;
  bool gestoDecidido_ = false;

  bool diferirVecinas_ = true;
  bool vecinasEnEspera_ = false;
  std::shared_ptr<const bool> vida_ = std::make_shared<const bool>(true);  // expires with the pager

  double ruedaAcumulada_ = 0;
  bool ruedaPaso_ = false;  // a touchpad swipe turned its page already
};

}  // namespace zavilo
