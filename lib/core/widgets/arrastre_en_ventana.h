#pragma once
// Moving a piece (a card, a column) inside the window by dragging it, the one
// way boards move things: never X11 drag and drop. A press that moves past
// the threshold lifts the piece: its place dims, a snapshot of it follows the
// pointer from where it was grabbed, and the drop target under the pointer
// (the innermost one that accepts the piece, found by its allocation) is
// told it holds it. Letting go drops it there; Esc, or a release over no
// target, puts it back. The board's auto-scroll hears every move. A target
// whose inner places are not all built (a list built on demand) finds them
// from its own layout, and the row the piece was lifted from in such a list
// stays alive while it is in the air.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <cairomm/surface.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"

namespace zavilo {

class TableroDesplazable;

// What is dragged: its kind ("tarjeta", "columna"), its id and its index.
struct PiezaArrastrada {
  std::string tipo;
  std::string id;
  int indice = -1;
};

struct OpcionesDePieza {
  double opacidadEnSuLugar = 0.25;
  double opacidadDeCopia = 0.9;
  // A column moves sideways only and scrolls only the board.
  bool soloHorizontal = false;
  // What is lifted, drawn as the floating copy and dimmed in its place (a
  // column around the header that is its handle); none: the piece itself.
  Gtk::Widget* vista = nullptr;
  // A piece that finds its own place instead of a drop target (a column
  // among its state's columns): told of every move where the copy's top-left
  // corner would be, in the window's coordinates, it answers the window x
  // the copy's left edge takes.
  std::function<double(double x, double y)> alMoverse;
  // Told once such a piece is let go (true) or put back (false); answers the
  // window x its copy glides to (180 ms) before it goes, or none.
  std::function<std::optional<double>(bool soltada)> alTerminar;
  // Lifted by a long press instead of a move: the press held
  // `PresionLarga::kEspera` on this clock within `PresionLarga::kHolgura`
  // lifts the piece then, moved or not. A press that moves farther first is
  // left to whatever else takes it (the pages the piece lies on).
  Clock* presionLarga = nullptr;
  // Told when the piece is lifted, and of every move of it after, at the
  // pointer in the window's coordinates.
  std::function<void()> alLevantar;
  std::function<void(double x, double y)> alArrastrar;
};

// The places inside a target, found from the pointer rather than from
// widgets; a place holds the piece before its target does.
struct LugaresDeDestino {
  // The place at (x, y), in the target's coordinates, for the piece; none
  // leaves the piece to the target itself.
  std::function<std::optional<int>(const PiezaArrastrada&, double x, double y)> en;
  // The place that holds the piece now, and none once no place does.
  std::function<void(std::optional<int>)> alSostener;
  std::function<void(const PiezaArrastrada&, int lugar)> alSoltar;
};

struct DestinoDeArrastre {
  std::function<bool(const PiezaArrastrada&)> acepta;
  // While it holds an acceptable piece (true) and when the piece leaves.
  std::function<void(bool)> alSostener;
  std::function<void(const PiezaArrastrada&)> alSoltar;
  LugaresDeDestino lugares;  // none without `lugares.en`
};

class ArrastreEnVentana {
 public:
  static constexpr double kUmbral = 8;

  // The snapshot floats on `capa`; `tablero`, when given, auto-scrolls.
  explicit ArrastreEnVentana(Gtk::Overlay& capa, TableroDesplazable* tablero = nullptr);
  ~ArrastreEnVentana();
  ArrastreEnVentana(const ArrastreEnVentana&) = delete;
  ArrastreEnVentana& operator=(const ArrastreEnVentana&) = delete;

  // `pieza` can be dragged, carrying `carga`, for as long as it lives.
  void fuente(Gtk::EventBox& pieza, PiezaArrastrada carga, OpcionesDePieza opciones = {});
  // `zona` takes drops for as long as it lives.
  void destino(Gtk::Widget& zona, DestinoDeArrastre destino);

  bool activo() const { return static_cast<bool>(enCurso_); }
  // Whether any piece is lifted now, or was let go in this turn of the main
  // loop: the release that drops a piece is no click on it.
  static bool piezaEnElAire();
  // The target holding the piece now, if any, and its place holding it.
  Gtk::Widget* destinoActual() const { return sostenido_; }
  std::optional<int> lugarActual() const { return lugar_; }
  // Puts the piece back, as Esc does.
  void cancelar();
  // Looks the target up again at the last position (the content moved).
  void reubicar();
  // Runs once a drag is over (after its drop), when the pieces may change.
  void alAcabar(std::function<void()> aviso) { alAcabar_ = std::move(aviso); }

 private:
  struct EnCurso {
    Gtk::EventBox* pieza;
    Gtk::Widget* vista;  // what was lifted: the piece or its `vista`
    PiezaArrastrada carga;
    OpcionesDePieza opciones;
    double agarreX, agarreY;  // where the piece was grabbed, in its coordinates
    double x = 0, y = 0;      // the pointer, in the window's coordinates
    double opacidadPrevia = 1;
  };

  void alEmpezar(Gtk::EventBox& pieza, Gtk::GestureDrag& gesto, const PiezaArrastrada& carga,
                 const OpcionesDePieza& opciones, double x, double y);
  void alMover(Gtk::EventBox& pieza, Gtk::GestureDrag& gesto, const PiezaArrastrada& carga,
               const OpcionesDePieza& opciones, double dx, double dy);
  void alTerminar(Gtk::EventBox& pieza);
  void levantar(Gtk::EventBox& pieza, const PiezaArrastrada& carga, const OpcionesDePieza& opciones, double x,
                double y);
  void colocarCopia();
  void aterrizar(double x);
  struct Sosten {
    Gtk::Widget* destino = nullptr;
    std::optional<int> lugar;
  };
  void sostener(Sosten nuevo);
  Sosten destinoEn(double x, double y) const;
  void terminar(bool soltar);
  void vigilar(Gtk::Widget& widget);
  static void alDestruir(GtkWidget* widget, gpointer yo);

  Gtk::Overlay& capa_;
  TableroDesplazable* tablero_;
  std::map<Gtk::Widget*, DestinoDeArrastre> destinos_;
  std::optional<EnCurso> enCurso_;
  std::optional<std::pair<double, double>> inicio_;  // the press not lifted yet
  Timer espera_;                                     // of a press that lifts when held
  Gtk::EventBox* esperando_ = nullptr;               // the piece that press is on
  Gtk::Widget* sostenido_ = nullptr;
  std::optional<int> lugar_;
  Gtk::Widget* retenida_ = nullptr;  // the list the piece was lifted from
  Gtk::DrawingArea copia_;
  Cairo::RefPtr<Cairo::ImageSurface> foto_;
  guint aterrizaje_ = 0;  // the tick callback of a copy gliding to its place
  sigc::connection tecla_;
  std::function<void()> alAcabar_;
  std::map<Gtk::Widget*, gulong> alMorir_;
  Alive vida_;
};

}  // namespace zavilo
