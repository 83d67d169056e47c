#pragma once
// A board by state: its columns in three groups side by side, Pendiente,
// Activa and Realizada, each under a bracket header with its count, its
// options and its "+". A column is built when it first comes near the view,
// a place of its width until then, and its cards only while they are seen
// (`CuerpoDeColumna`, as the classic board's). Cards move between and inside
// columns by dragging them (onto the gap above a card, or a column's free
// area for its end);
// where columns may be arranged, a column moves among its state's columns
// by dragging its header, and is managed through its options menu. The
// view owns no task data: its owner hands in the board, the tasks of each
// column and the operations at every `mostrar`, and a change made through
// them comes back as new parameters.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include "core/runtime/alive.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/tablero_desplazable.h"
#include "features/tableros/domain/acciones_de_columnas.h"
#include "features/tableros/domain/tablero_de_estados.h"
#include "features/tableros/presentation/widgets/cuerpo_de_columna.h"

namespace zavilo {

class TableroDeEstados : public Gtk::Overlay {
 public:
  struct Parametros {
    TableroPorEstado tablero;
    // The ids of a column's tasks, in display order.
    std::function<std::vector<std::string>(const ColumnaDeEstado&)> tasksOf;
    // The card of one task (managed); it is dragged by itself.
    std::function<Gtk::EventBox&(const std::string& taskId, const ColumnaDeEstado&)> cardBuilder;
    // What a task's card shows, as a text, and what every card reads besides
    // its task: a later `mostrar` keeps each column's cards whose text did not
    // change, and its scroll. Without `versionOf` every card is built again.
    std::function<std::string(const std::string& taskId)> versionOf;
    std::string firmaDeTodas;
    // A card was dropped on a column, to stand at `indice` among its other tasks.
    std::function<void(const std::string& taskId, const ColumnaDeEstado&, int indice)> onMove;
    AccionesDeColumnas acciones;
    bool puedoArmarColumnas = false;
    // When given, every column ends in "Nueva tarea".
    std::function<void(const ColumnaDeEstado&)> onCreate;
    bool panoramico = false;
    double margen = 16;
    std::string keyPrefix = "board";
  };

  // `cuadros` steps the board's scrolling; none uses its frame clock.
  explicit TableroDeEstados(std::unique_ptr<Cuadros> cuadros = nullptr);
  ~TableroDeEstados() override;

  // Shows the board as `parametros` say; while a piece is dragged the new
  // board waits for the drop, and a dragged column gone from it is put back.
  void mostrar(Parametros parametros);

  TableroDesplazable& tablero() { return tablero_; }
  ArrastreEnVentana& arrastre() { return arrastre_; }

 private:
  struct ArrastreEnCurso;

  void construir();
  Gtk::Widget& grupo(TaskWorkflow estado);
  Gtk::Widget& corchete(TaskWorkflow estado, int tareas);
  Gtk::Widget& ranura(const ColumnaDeEstado& columna, int indice);
  // A column's place of its width, filled when it first comes near the view.
  Gtk::Widget& columna(const ColumnaDeEstado& columna, bool sola);
  // Its header and card area (the one of the last build, when it matches).
  void llenarColumna(Gtk::Box& caja, const ColumnaDeEstado& columna, bool sola);
  Gtk::Widget& cabeceraDeColumna(const ColumnaDeEstado& columna, int tareas, Gtk::Widget& vista);
  Gtk::Widget& botonDeMenu(const ColumnaDeEstado& columna, int alto, std::optional<Argb> tinta);
  void ponerAnchos();

  // The column drag.
  double alMoverColumna(const ColumnaDeEstado& columna, double x);
  std::optional<double> alSoltarColumna(bool soltada);
  void guardarOrden(TaskWorkflow estado, std::vector<std::string> ids);
  void ponerNota(bool fuera);

  // A column's card area from the last build, with what its cards showed.
  struct CuerpoVisto {
    CuerpoDeColumna* cuerpo = nullptr;
    ColumnaDeEstado columna;
    bool conFinal = false;
    std::string firmaDeTodas;
    std::map<std::string, std::string> versiones;
  };

  Parametros p_;
  TableroDesplazable tablero_;
  ArrastreEnVentana arrastre_;
  Gtk::Box* fila_ = nullptr;
  std::map<TaskWorkflow, Gtk::Widget*> grupos_;
  std::map<TaskWorkflow, Gtk::Box*> filas_;
  std::map<std::string, Gtk::Widget*> ranuras_;
  std::vector<Gtk::Widget*> columnas_;
  std::map<std::string, CuerpoVisto> cuerpos_;
  // While a build runs: the areas of the last one, out of their columns.
  std::map<std::string, CuerpoVisto>* previos_ = nullptr;
  Gtk::Label nota_;
  OrdenesPendientes pendientes_;
  std::unique_ptr<ArrastreEnCurso> enCurso_;
  bool pendiente_ = false;
  int anchoVisto_ = 0;
  Alive vida_;
};

}  // namespace zavilo
