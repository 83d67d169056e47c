#pragma once
// The desktop board of the active group: its header and its columns of task
// cards. Columns and tasks are read afresh from the controller at every
// rebuild (while nothing is being dragged) and reconciled by key: columns
// and cards that did not change keep their widgets, and cards are built only
// where they are seen; a column is built when it first comes near the
// view, a place of its width until then. Cards move between and inside columns, and columns
// among themselves, by dragging them in the window.
// With the columns-by-state capability the board is the group's board by
// state (`TableroDeEstados`) under the same header.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/tablero_desplazable.h"
#include "features/tableros/domain/tablero_clasico.h"
#include "features/tableros/presentation/widgets/columna_clasica.h"
#include "features/tableros/presentation/widgets/tablero_de_estados.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

class MilestoneBoardView : public Gtk::Box {
 public:
  struct Opciones {
    std::function<void()> onClose;  // "Volver al chat"; none: no close control
    ValueNotifier<bool>* panoramico = nullptr;
    std::function<void()> onRefresh;
    // The header's title, built afresh with the header; none: the default one.
    std::function<Gtk::Widget&()> titulo;
    std::unique_ptr<Cuadros> cuadros;  // the board's frames; none: its frame clock
  };

  MilestoneBoardView(WorkspaceController& controller, Opciones opciones);
  ~MilestoneBoardView() override;

  TableroDesplazable& tablero() { return tablero_; }
  ArrastreEnVentana& arrastre() { return arrastre_; }

 private:
  void reconstruir();
  void armarCabecera(bool porEstado);
  Gtk::Widget& tituloPorDefecto();
  // `firmaDeTodas`: what every card reads besides its task.
  void mostrarPorEstado(const std::string& firmaDeTodas);
  // The columns in the chat's order, the ones already built kept.
  void ponerColumnas(bool todoDeNuevo);
  void moverTarjeta(const std::string& id, const BoardColumn& columna, int indice);
  void reordenarColumna(const std::string& desde, const std::string& hacia);
  void menuDeColumna(Gtk::Widget& ancla, const std::string& labelId, const std::string& nombre);
  void ponerAnchos();
  bool panoramico() const { return opciones_.panoramico && opciones_.panoramico->value(); }

  WorkspaceController& controller_;
  Opciones opciones_;
  Gtk::Box cabecera_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Stack modelo_;  // the classic board or the board by state
  Gtk::Overlay capa_;
  TableroDesplazable tablero_;
  ArrastreEnVentana arrastre_;
  TableroDeEstados* porEstado_ = nullptr;
  Gtk::Box fila_{Gtk::ORIENTATION_HORIZONTAL, 0};
  ColumnaClasica::Acciones acciones_;
  std::vector<ColumnaClasica*> columnas_;
  bool pendiente_ = false;
  std::string firma_;          // what the last build showed
  std::string firmaDeTodas_;   // what every card reads besides its task
  int anchoVisto_ = 0;
  ScopedConnection escucha_;
  ScopedConnection escuchaPanoramico_;
  Alive vida_;
};

// Opens the new-task sheet for the active group; the task goes to `columna`
// (its label, and pending for a label column), named `nombreDeColumna` in
// the sheet (the state's name when empty). True when one was created.
Task<bool> createGroupTask(Gtk::Widget& contexto, WorkspaceController& controller,
                           std::optional<BoardColumn> columna = std::nullopt, std::string nombreDeColumna = {});

// A one-field dialog: the text as typed (untrimmed), or none when cancelled.
Task<std::optional<std::string>> showBoardTextPrompt(Gtk::Widget& contexto, std::string title, std::string hint,
                                                     std::string initial = {});

}  // namespace zavilo
