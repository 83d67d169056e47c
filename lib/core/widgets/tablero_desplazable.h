#pragma once
// The one container every board scrolls sideways in (the group boards and
// "Mi tablero"). On top of plain scrolling it gives:
// - smooth scrolling for the mouse wheel and the Left/Right keys, direct
//   scrolling for touchpads;
// - wheel routing: a vertical wheel over a column that can scroll scrolls
//   that column (`ScrollDeColumna`), anywhere else it scrolls the board;
// - a grip: dragging the empty background with the mouse pans the board and
//   flings on when let go;
// - fades at the edges while there is more board that way;
// - auto-scroll while a card or a column is dragged near an edge, the board
//   sideways and the column under the pointer up and down;
// - columns built when they first come near its view, a place of their
//   width until then, and column bodies built on demand (`ListaDeColumna`)
//   that sleep while they lie outside it, so a board of many columns costs
//   what it shows.
// Its steps run on the frame clock (`Cuadros`), so a test steps them with
// manual frames.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtkmm/adjustment.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/functors/slot.h>

#include "core/theme/cuadros.h"
#include "core/utils/autodesplazamiento.h"
#include "core/widgets/lista_ligera.h"

namespace zavilo {

class TableroDesplazable;

// A column body that scrolls vertically and tells its board so: the wheel
// over it scrolls it while it can scroll at all (Shift sends the wheel to
// the board), and a drag near its ends scrolls it.
class ScrollDeColumna : public Gtk::ScrolledWindow {
 public:
  ScrollDeColumna();
  ~ScrollDeColumna() override;
  // Whether its content is taller than it.
  bool puedeDesplazarse() const;

 protected:
  bool on_scroll_event(GdkEventScroll* evento) override;
  void on_hierarchy_changed(Gtk::Widget* anterior) override;

 private:
  friend class TableroDesplazable;
  TableroDesplazable* tablero_ = nullptr;
};

// A column body built on demand (the rows of its cards by key), with the
// wheel and drag behaviour of `ScrollDeColumna`, on the light host of many
// columns. Its board puts it to sleep while it lies outside the board's view
// and a margin.
class ListaDeColumna : public ListaLigera {
 public:
  explicit ListaDeColumna(Fabrica fabrica, double alturaEstimada = 90);
  ~ListaDeColumna() override;

 protected:
  bool on_scroll_event(GdkEventScroll* evento) override;
  void on_hierarchy_changed(Gtk::Widget* anterior) override;

 private:
  friend class TableroDesplazable;
  TableroDesplazable* tablero_ = nullptr;
};

class TableroDesplazable : public Gtk::Overlay {
 public:
  // Pixels a wheel notch, and an arrow key, move the board.
  static constexpr double kPasoDeRueda = 100;
  static constexpr double kPasoDeTecla = 240;

  // `cuadros` steps the smooth scroll and the auto-scroll; none uses this
  // widget's frame clock.
  explicit TableroDesplazable(std::unique_ptr<Cuadros> cuadros = nullptr);
  ~TableroDesplazable() override;

  // The board content, with `margen` around it inside the scrolled area.
  void ponerContenido(Gtk::Widget& contenido, int margen);
  Glib::RefPtr<Gtk::Adjustment> horizontal() { return scroll_.get_hadjustment(); }
  // The grip's area: presses on it (and on what lets them through) pan.
  Gtk::EventBox& fondo() { return fondo_; }

  // A drag in progress is at (x, y) in the window's coordinates; the
  // auto-scroll runs on every frame until `soltado`. A column drag scrolls
  // the board only.
  void arrastrando(double x, double y, bool soloHorizontal = false);
  void soltado();
  // Runs after a frame in which the auto-scroll moved content under a still
  // pointer, so drop targets can be looked up again.
  void alDesplazarBajoElPuntero(std::function<void()> aviso) { avisoDeDesplazamiento_ = std::move(aviso); }

  // The smooth scroll towards offset + delta (several in a row add up).
  void desplazarPor(double delta);
  // The target of the smooth scroll in progress, if any.
  std::optional<double> objetivoSuave() const { return objetivoSuave_; }
  bool hayAntes() const { return hayAntes_; }
  bool hayDespues() const { return hayDespues_; }

  // The board a widget sits in, or none.
  static TableroDesplazable* de(Gtk::Widget& widget);
  // The frames its animations step with; what sits in it animates with them too.
  Cuadros& cuadros() { return *cuadros_; }
  // How far beyond its view a column is woken; twice as far it sleeps.
  static constexpr double kMargenDeColumnas = 320;
  // Whether a widget inside it lies in its view widened by `margen` on each
  // side (false before the view has a size).
  bool cerca(Gtk::Widget& widget, double margen);
  // Runs `construir` once `lugar`, a widget of its content holding a piece's
  // place, first comes near the view: in the layout pass that finds it in
  // the view (which then lays out what it built), or after the frame that
  // shows the view when it lies beside it. Forgotten with `lugar`.
  void construirAlAcercarse(Gtk::Widget& lugar, std::function<void()> construir);

 protected:
  bool on_key_press_event(GdkEventKey* evento) override;
  void on_size_allocate(Gtk::Allocation& asignacion) override;

 private:
  friend class ScrollDeColumna;
  friend class ListaDeColumna;
  // A column body, scrolled by `vertical`, joins the board it now sits in
  // and leaves the old one.
  static void reunir(Gtk::Widget& columna, Glib::RefPtr<Gtk::Adjustment> vertical, TableroDesplazable*& tablero);
  // Whether a wheel event over a column scrolled by `vertical` is the
  // column's to scroll.
  static bool esRuedaDeColumna(const Glib::RefPtr<Gtk::Adjustment>& vertical, GdkEventScroll* evento);
  void olvidar(Gtk::Widget* columna);
  // Wakes the columns built on demand in the view (and beside it, with
  // `conMargen`) and puts the far ones to sleep.
  void despertarColumnas(bool conMargen = false);
  // Builds the pieces waiting in the view (and beside it, with `conMargen`);
  // true when it built any.
  bool construirCercanas(bool conMargen = false);
  // The pieces beside the view, built and woken on an idle turn, once.
  void acercarLuego();

  bool alRueda(GdkEventScroll* evento);
  void desplazarDirecto(double delta);
  void pararSuave();
  void alCuadroSuave(std::int64_t ms);
  void alCuadroAuto(std::int64_t ms);
  bool mover(const Glib::RefPtr<Gtk::Adjustment>& ajuste, double delta);
  struct Columna;
  const Columna* columnaBajo(double x, double y, double& arriba, double& alto);
  void actualizarBordes();
  void empezarAgarre(double x, double y);
  void moverAgarre(double dx, double dy);
  void soltarAgarre();
  bool sinAnimaciones() const;

  std::unique_ptr<Cuadros> cuadros_;
  Gtk::ScrolledWindow scroll_;
  Gtk::EventBox fondo_;
  Gtk::DrawingArea desvanecidoIzquierdo_;
  Gtk::DrawingArea desvanecidoDerecho_;
  Glib::RefPtr<Gtk::GestureDrag> agarre_;
  // The column bodies in it, each with its pointer back to this board.
  struct Columna {
    Gtk::Widget* cuerpo;
    Glib::RefPtr<Gtk::Adjustment> vertical;
    TableroDesplazable** tablero;
  };
  std::vector<Columna> columnas_;
  // The places of pieces not built yet; a slot tracks its place.
  struct PorConstruir {
    Gtk::Widget* lugar;
    sigc::slot<void()> construir;
  };
  std::vector<PorConstruir> porConstruir_;
  bool asignando_ = false;  // inside on_size_allocate
  std::function<void()> avisoDeDesplazamiento_;

  // Smooth scroll.
  std::optional<double> objetivoSuave_;
  Timer cuadroSuave_;
  std::optional<std::int64_t> ultimoCuadroSuave_;

  // Grip pan and its fling.
  bool agarrando_ = false;
  double inicioDelAgarre_ = 0;
  std::int64_t ultimoMovimientoMs_ = 0;
  double ultimoDx_ = 0;
  double velocidad_ = 0;  // px per second, for the fling

  // Auto-scroll.
  std::optional<std::pair<double, double>> posicion_;
  bool soloHorizontal_ = false;
  Timer cuadroAuto_;
  std::optional<std::int64_t> ultimoCuadroAuto_;
  autodesplazamiento::Zona zonaH_;
  autodesplazamiento::Zona zonaV_;

  bool hayAntes_ = false;
  bool hayDespues_ = false;
  bool margenEnEspera_ = false;  // an idle turn will build and wake the columns beside the view
};

}  // namespace zavilo
