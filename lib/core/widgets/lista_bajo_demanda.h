#pragma once
// The container of long lists (the feed, the chat list, boards, long
// pickers): only the rows inside the viewport plus a margin exist as widgets,
// built by key when they come into view and destroyed when they leave; their
// heights are cached by key, and measured again when a row's content asks for
// more or less room. Reversed, row 0 sits at the
// bottom. When rows come or go, the row under the reader's eye stays still,
// unless the reader rests at the list's start edge, which it then follows.
// Asleep (a board's column outside its view), it keeps its keys and heights
// and builds no row. Given a recycler, rows that leave are kept aside,
// hidden but realized, and handed to the next keys that need a row.
// The rows live in a layer scrolled by a vertical adjustment; the widget
// that hosts the layer scrolls it: a scrolled window (`ListaBajoDemanda`)
// or a lighter host of the board's columns (`ListaLigera`).

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <gtkmm/adjustment.h>
#include <gtkmm/layout.h>
#include <gtkmm/scrolledwindow.h>

#include "core/utils/disposicion_de_lista.h"

namespace zavilo {

// The rows on demand over their layer, whatever widget hosts the layer.
class FilasBajoDemanda {
 public:
  // Builds the row of a key as a managed widget; the list owns it after.
  using Fabrica = std::function<Gtk::Widget&(const std::string& clave)>;

  FilasBajoDemanda(const FilasBajoDemanda&) = delete;
  FilasBajoDemanda& operator=(const FilasBajoDemanda&) = delete;
  virtual ~FilasBajoDemanda() = default;

  // How an owner reuses rows: `soltar` is told of a row put aside (it must
  // forget what the row showed, as the row may never come back), `tomar`
  // makes a row put aside show another key's content (false: the row cannot,
  // and a new one is built). A row for which `encaja` says yes (it can show
  // the key's content in the widgets it has) is taken before the others.
  struct Reciclaje {
    std::function<void(Gtk::Widget& fila)> soltar;
    std::function<bool(Gtk::Widget& fila, const std::string& clave)> tomar;
    std::function<bool(Gtk::Widget& fila, const std::string& clave)> encaja;
  };
  void reciclarCon(Reciclaje reciclaje) { reciclaje_ = std::move(reciclaje); }
  // Rows put aside, waiting for a key.
  std::size_t filasApartadas() const { return apartadas_.size(); }

  // The rows by key in data order; rows whose keys stay keep their widgets.
  // Taken out of its window, the list takes them once realized again.
  void ponerClaves(std::vector<std::string> claves);
  // The widget of a key while it is alive, else nullptr.
  Gtk::Widget* filaDe(const std::string& clave) const;
  std::size_t filasVivas() const { return vivas_.size(); }
  const DisposicionDeLista& disposicion() const { return disposicion_; }

  // Scrolls to the start edge: the top, or the bottom when reversed.
  void irAlBorde();
  // Scrolls so that the content offset `valor` is at the viewport's top.
  void desplazarA(double valor);
  // Builds and drops rows for the current scroll at once (normally this runs
  // on every scroll and resize).
  void actualizar();
  // With `diferir`, the rows of the margin are built on an idle turn after
  // the frame that shows the rows in view, so that frame pays only for them;
  // once deferred, the margin waits for that turn even if `diferir` is
  // turned off meanwhile.
  void diferirMargen(bool diferir) { diferirMargen_ = diferir; }

  // Asleep, the list drops its rows and builds none (a retained one stays);
  // awake again, it builds those in view at once.
  void dormir(bool dormida);
  bool dormida() const { return dormida_; }
  // The content of a key's row changed: its live row is built again at the
  // next pass (not from inside a row's factory) and measured again, its old
  // height serving until then.
  void renovar(const std::string& clave);
  // A live row's content asks for another height now (a class that gives it
  // room): it is measured again and the rows are placed at once.
  void medirDeNuevo(const std::string& clave);
  // The key of the row at `y` in the list's own coordinates, from the
  // layout: whether or not its row is built.
  std::optional<std::string> claveEn(double y) const;
  // Keeps the live row that holds `dentro` (a piece lifted out of it) alive
  // and placed wherever the list scrolls; nullptr lets it go.
  void retener(Gtk::Widget* dentro);

  // The layer the rows are children of, and the adjustment it scrolls by.
  Gtk::Layout& capa() { return capa_; }
  const Glib::RefPtr<Gtk::Adjustment>& vertical() const { return ajuste_; }

 protected:
  // `vertical` scrolls the layer; the host puts the layer in itself.
  FilasBajoDemanda(Fabrica fabrica, Glib::RefPtr<Gtk::Adjustment> vertical, double alturaEstimada, bool invertida,
                   double margen);

 private:
  bool enElBorde() const;
  // At the start edge for a view of `vista` px at the current offset.
  bool enElBorde(double vista) const;
  void ajustarContenido();
  // Builds, measures, places and drops rows for the current scroll; keeps the
  // reader at the edge or the anchor when heights changed (or `reubicar`).
  void poblar(bool borde, const std::optional<DisposicionDeLista::Ancla>& ancla, bool reubicar);
  void medirVivas();
  // A live row's content asks for another height than the one measured.
  bool unaFilaPideOtraAltura() const;
  void colocar(Gtk::Widget& fila, std::size_t indice);
  // After the layer's allocation, which puts rows at their first spots.
  void devolverLugares();
  void ajustarAncho(Gtk::Widget& fila, int ancho) const;
  // Gives the live rows a new width of the layer at once, in their places.
  void llenarElAncho(int ancho);
  Gtk::Widget& crear(const std::string& clave);
  // A row leaves: put aside for another key when it can, else destroyed.
  void quitar(Gtk::Widget& fila);
  // A row put aside, made to show `clave`; nullptr when there is none.
  Gtk::Widget* reusar(const std::string& clave);
  void construirMargenLuego();
  // A pass once, in the layout phase of the frame under way (or the next
  // one), else on an idle turn.
  void actualizarLuego();

  Fabrica fabrica_;
  double margen_;
  Glib::RefPtr<Gtk::Adjustment> ajuste_;
  Gtk::Layout capa_;
  DisposicionDeLista disposicion_;
  std::unordered_map<std::string, Gtk::Widget*> vivas_;
  std::unordered_map<Gtk::Widget*, Gtk::Allocation> lugares_;  // where each live row stands now
  int ancho_ = 0;
  double vistaDelUltimoPaso_ = 0;  // the view's height the last pass left
  int alto_ = 0;  // the layer's height at its last allocation
  bool ocupada_ = false;
  bool pendiente_ = false;
  // Keys given while a pass was building rows (a row's factory that set off
  // a new list), or out of the window: they replace the layout when the pass
  // ends, not under it, or once the list is realized again.
  std::optional<std::vector<std::string>> clavesEnEspera_;
  bool fueraDeSuVentana_ = false;  // unrealized since it was last realized
  bool revisarAlturas_ = false;  // a row asked for room since the last measure
  bool guardarFueraDelMargen_ = false;  // a new width came, and no scroll since
  std::shared_ptr<const bool> vida_ = std::make_shared<const bool>(true);  // expires with the list
  bool diferirMargen_ = false;
  bool margenEnEspera_ = false;  // an idle turn will build the margin's rows
  bool conMargen_ = false;       // that turn is running
  bool dormida_ = false;
  std::unordered_set<std::string> porMedir_;  // rows to measure again at the next pass
  std::optional<std::string> retenida_;
  Reciclaje reciclaje_;
  std::deque<Gtk::Widget*> apartadas_;
  sigc::connection trasElCuadro_;
  sigc::connection enLaDisposicion_;  // the pending pass, in a frame's layout phase
};

// The list in a scrolled window: the feed, the chat list, long pickers.
class ListaBajoDemanda : public Gtk::ScrolledWindow, public FilasBajoDemanda {
 public:
  ListaBajoDemanda(Fabrica fabrica, double alturaEstimada = 60, bool invertida = false, double margen = 300);
};

}  // namespace zavilo
