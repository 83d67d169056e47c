#pragma once
// The card area of a board's column, the same on both boards: its cards
// built only while they are seen (a list built on demand by task id), each
// under the slot where a dragged card lands, the empty hint, the tail place
// and the control at the column's end. A dragged card lands before the card
// whose row is under the pointer, found from the list's layout whether or
// not that row is built; over its own row, the tail or the free area it
// lands at the end. New ids keep the rows of the tasks that did not change,
// so the column's scroll, a focused card and a card's moved pulse survive.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <gtkmm/eventbox.h>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/tablero_desplazable.h"

namespace zavilo {

class CuerpoDeColumna : public Gtk::EventBox {
 public:
  // The drag kind of a card.
  static constexpr const char* kTarjeta = "tarjeta";
  // A slot's height shut and holding a card; it eases between them.
  static constexpr double kRanuraCerrada = 4;
  static constexpr double kRanuraAbierta = 34;
  static constexpr double kAperturaMs = 120;
  // A task without an id still shows, under an id that begins with this,
  // but it neither moves nor takes a card before it.
  static constexpr std::string_view kSinId = "sin-id:";

  struct Opciones {
    // Names: the area, its list, the empty hint, the tail, and the prefix of
    // a card's row before its task id.
    std::string area, lista, vacia, cola, prefijoDeFila;
    std::string textoVacio;
    // The colour of the area and the hint while they hold a card; none: the
    // theme's accent.
    std::optional<Argb> tinta;
    // The card of a task (managed); this area makes it draggable.
    std::function<Gtk::EventBox&(const std::string& id)> tarjeta;
    // The control at the column's end (managed), or none.
    std::function<Gtk::Widget&()> final;
    // A card dropped here, to stand at `indice` among the column's other
    // tasks (past the last one for the end).
    std::function<void(const std::string& id, int indice)> recibir;
  };

  CuerpoDeColumna(ArrastreEnVentana& arrastre, Opciones opciones);
  ~CuerpoDeColumna() override;

  // The column's task ids in order; the rows of `cambiadas` (or of every
  // task, with none) are built again. A focused card takes the focus back.
  void poner(std::vector<std::string> ids, const std::optional<std::unordered_set<std::string>>& cambiadas);

  ListaDeColumna& lista() { return lista_; }
  // The card of a task while its row is built, else nullptr.
  Gtk::EventBox* tarjetaDe(const std::string& id) const;

 private:
  class Fila;
  Gtk::Widget& fila(const std::string& clave);
  Gtk::Widget& filaDeTarea(const std::string& id, bool seMueve);
  std::optional<int> lugarEn(const PiezaArrastrada& pieza, double y);
  void sostenerLugar(std::optional<int> lugar);
  void soltarEnLugar(const PiezaArrastrada& pieza, int lugar);
  void sostenerZona(bool sostiene);
  void marcarFila(const std::string& clave, bool sostiene);
  Argb tinta() const;
  // Steps the slots opening and closing, on the board's frames.
  void alCuadro(std::int64_t ms);

  // A slot easing from one height to another, by its row's key.
  struct Apertura {
    double desde, hasta, actual;
    std::optional<std::int64_t> inicio;
  };

  ArrastreEnVentana& arrastre_;
  Opciones o_;
  ListaDeColumna lista_;
  // The rows' keys of the tasks, in order.
  std::vector<std::string> claves_;
  std::optional<std::string> filaSostenida_;
  bool zonaSostenida_ = false;
  std::map<std::string, Apertura> aperturas_;
  std::unique_ptr<Cuadros> propios_;  // frames of its own, outside a board
  Timer cuadro_;
};

}  // namespace zavilo
