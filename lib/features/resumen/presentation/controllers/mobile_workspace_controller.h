#pragma once
// The state behind every overview screen: the user's tasks of all groups,
// the people with their availability, the user's availability options, the
// teams with their task lists, and the personal board ("Mi tablero") with
// its own columns, its board by state and where each task sits.
//
// It loads all of it from the server and changes it optimistically. Every
// optimistic change carries a load generation: a load that started before
// the server confirmed the change still lays it over the data it got, the
// first load that started after the confirmation drops it. A refused change
// takes back only what it did itself.
//
// It never holds the workspace controller: the workspace screen makes it,
// hands it the workspace's change counter and a few callbacks, and disposes
// it. Everything runs on the main loop; every continuation stops without
// touching anything once the controller is disposed.
//
// The implementation is split by area: mobile_workspace_controller.cc
// (construction, loads, refresh and the teams load), _tareas (task changes,
// availability, people and teams), _columnas (own columns and placements)
// and _por_estado (the personal board by state).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/resumen/presentation/controllers/cadenas_por_tarea.h"
#include "features/resumen/presentation/controllers/fallos_del_resumen.h"
#include "features/workspace/data/mi_tablero_repository.h"
#include "features/workspace/data/mobile_workspace_repository.h"
#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/equipos.h"
#include "features/workspace/domain/models/mi_tablero.h"
#include "features/workspace/domain/models/mobile_task.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

struct MobileWorkspaceControllerTestAccess;

// A list keyed by id that keeps the order in which its keys first came.
template <typename V>
using MapaEnOrden = nlohmann::ordered_map<std::string, V>;

class MobileWorkspaceController : public Notifier {
 public:
  using TaskChange = std::function<MobileTask(const MobileTask&)>;
  // Takes one change of the own-column list back out of the current list;
  // none when it cannot tell, and the list is read again instead.
  using CambioDeLista = std::function<std::optional<std::vector<ColumnaPropia>>(std::vector<ColumnaPropia>)>;

  struct Opciones {
    // None: the demo workspace, which only shows `demoTasks`.
    std::shared_ptr<MobileWorkspaceRepository> repository;
    // The workspace's change counter; none listens to nothing.
    ValueNotifier<std::int64_t>* cambios = nullptr;
    // None: the personal board is never read or changed.
    std::shared_ptr<MiTableroRepository> miTableroRepository;
    // Given every people list loaded, so the chats show the same availability.
    std::function<void(const std::vector<AvailabilityPerson>&)> onPeopleLoaded;
    // The demo workspace's tasks.
    std::function<std::vector<MobileTask>()> demoTasks;
    // Time and timers; none gives the main loop's clock.
    Clock* clock = nullptr;
  };

  explicit MobileWorkspaceController(Opciones opciones);
  // Disposes first when the owner did not.
  ~MobileWorkspaceController() override;
  MobileWorkspaceController(const MobileWorkspaceController&) = delete;
  MobileWorkspaceController& operator=(const MobileWorkspaceController&) = delete;

  // Hooks the workspace screen sets after construction; each may be empty.
  // The availability to show for a person (presence taken into account).
  std::function<std::optional<AvailabilityOption>(const AvailabilityPerson&)> availabilityOf;
  // Reloads the chat list.
  std::function<Task<>()> recargarChats;
  // Shows the task inside its group; true when it did.
  std::function<Task<bool>(MobileTask)> onOpenTaskInGroup;

  // ---------------------------------------------------------------------
  // State (only this controller writes it, but for the two fields below)
  // ---------------------------------------------------------------------

  const std::vector<MobileTask>& tasks() const { return tasks_; }
  const std::vector<AvailabilityPerson>& people() const { return people_; }
  const std::vector<AvailabilityOption>& options() const { return options_; }
  const EquiposEstado& equipos() const { return equipos_; }
  // Its own notifier, so the bottom bar can follow it alone.
  ValueNotifier<bool> equiposHabilitados{false};
  // Tasks of each person whose screen was opened, in the order opened.
  const MapaEnOrden<std::vector<MobileTask>>& tasksByPerson() const { return tasksByPerson_; }
  const MapaEnOrden<std::vector<MobileTask>>& tareasDeEquipo() const { return tareasDeEquipo_; }
  // Tasks each team asked of other teams.
  const MapaEnOrden<std::vector<MobileTask>>& pedidasDeEquipo() const { return pedidasDeEquipo_; }
  // The team chosen in the desktop teams view, kept across rebuilds.
  std::optional<std::string> equipoElegido;
  // The message to jump to when the next chat opens; see `tomarMensajeAlAbrirChat`.
  std::optional<std::string> mensajeAlAbrirChat;

  bool loading() const { return loading_; }
  // A load has ended without error at least once; never goes back.
  bool loaded() const { return loaded_; }
  // An availability save is running.
  bool saving() const { return saving_; }
  // The last load, availability save or visit that failed.
  const std::optional<std::string>& error() const { return error_; }
  // The last task or placement operation that failed.
  const std::optional<std::string>& actionError() const { return actionError_; }
  bool disposed() const { return disposed_; }
  // Whether the controller still exists, for work that may outlive it.
  AliveToken vida() const { return alive_.token(); }
  // The overview's repository; none in the demo workspace.
  MobileWorkspaceRepository* repository() const { return repository_.get(); }

  // The personal board: none until read, and after the server said there
  // is none.
  const std::optional<std::vector<ColumnaPropia>>& columnas() const { return columnas_; }
  const std::map<std::string, std::string>& ubicaciones() const { return ubicaciones_; }
  const std::optional<TableroPorEstado>& tableroPorEstado() const { return tableroPorEstado_; }
  const std::map<std::string, std::string>& colocacion() const { return colocacion_; }

  // ---------------------------------------------------------------------
  // Loading
  // ---------------------------------------------------------------------

  // Starts a load, or joins the running one and asks for exactly one more
  // after it. Ends when the running load ends; never fails.
  Task<> refresh();
  // Gives `mensajeAlAbrirChat` and clears it.
  std::optional<std::string> tomarMensajeAlAbrirChat();
  // What `availabilityOf` gives, else the person's own option.
  AvailabilityOption shown(const AvailabilityPerson& persona) const;
  // The person flagged as the user, or none.
  std::optional<AvailabilityPerson> me() const;
  // Stops everything: no notification, load or change goes on after it.
  void dispose();

  // ---------------------------------------------------------------------
  // Tasks, people, availability and teams
  // ---------------------------------------------------------------------

  // Optimistic, queued per task; false with the text in `actionError`.
  Task<bool> setSubtaskDone(MobileTask task, std::string subtaskId, bool done);
  Task<bool> moveTask(MobileTask task, TaskWorkflow estado);
  // The controller's copy: in `tasks`, else in the people's lists.
  std::optional<MobileTask> currentTask(const std::string& taskId) const;
  bool canMove(const MobileTask& task) const;
  // A task change of that task is queued or running (placements aside).
  bool isTaskBusy(const std::string& taskId) const { return taskChains_.ocupada(taskId); }
  // A failure reaches the caller.
  Task<> loadPerson(std::string userId);

  // Refused while another save runs; false with the text in `error`.
  Task<bool> selectAvailability(std::string optionId);
  Task<bool> createAvailability(std::string name, std::string color);
  Task<bool> updateAvailability(std::string optionId, std::string name, std::string color);
  Task<bool> deleteAvailability(std::string optionId);

  // Never fail; a failure keeps the last list.
  Task<> cargarTareasDeEquipo(std::string equipoId);
  Task<> cargarPedidas(std::string equipoId);
  // The server's map of the requested task; none without a server. A
  // failure reaches the caller as `ApiException`.
  Task<std::optional<Json>> pedirTarea(std::string equipoId, PedidoDeTarea pedido);
  // The visited team's chat id, or none with the text in `error`.
  Task<std::optional<std::string>> visitar(std::string equipoId);
  Task<bool> salirDeVisita(std::string equipoId);

  // ---------------------------------------------------------------------
  // "Mi tablero": own columns (texts: none on success, else what to show)
  // ---------------------------------------------------------------------

  Task<std::optional<std::string>> crearColumna(std::string nombre, std::string color);
  Task<std::optional<std::string>> renombrarColumna(std::string columnaId, std::string nombre);
  Task<std::optional<std::string>> colorDeColumna(std::string columnaId, std::string color);
  Task<std::optional<std::string>> ordenarColumnas(std::vector<std::string> ids);
  Task<std::optional<std::string>> borrarColumna(std::string columnaId);

  std::optional<ColumnaPropia> columnaDe(const MobileTask& task) const;
  std::vector<MobileTask> tareasDeColumna(const std::string& columnaId) const;
  // Tasks of the state that sit in no own column.
  std::vector<MobileTask> tareasDeEstado(TaskWorkflow estado) const;
  // Into an own column, or out of every one; false with `actionError`.
  Task<bool> ubicarTarea(MobileTask task, std::optional<std::string> columnaId);
  Task<bool> moverAColumnaDeEstado(MobileTask task, TaskWorkflow estado);

  // ---------------------------------------------------------------------
  // "Mi tablero" by state
  // ---------------------------------------------------------------------

  // The failure text, the column's state before and its state's ids before
  // (for an undo).
  using PaseDeColumna = std::tuple<std::optional<std::string>, std::optional<TaskWorkflow>, std::vector<std::string>>;

  Task<std::optional<std::string>> crearColumnaEnEstado(std::string nombre, TaskWorkflow estado);
  Task<std::optional<std::string>> renombrarColumnaEnEstado(std::string columnaId, std::string nombre);
  Task<std::optional<std::string>> moverColumnaEnSuEstado(std::string columnaId, int paso);
  Task<std::optional<std::string>> ordenarColumnasDeEstado(TaskWorkflow estado, std::vector<std::string> ids);
  Task<PaseDeColumna> pasarColumnaAEstado(std::string columnaId, TaskWorkflow estado);
  Task<std::optional<std::string>> borrarColumnaEnEstado(std::string columnaId, std::optional<std::string> destino);

  // Where the task shows on the board by state; none without one.
  std::optional<ColumnaDeEstado> columnaEnMiTablero(const MobileTask& task) const;
  std::vector<MobileTask> tareasEnColumna(const std::string& columnaId) const;
  Task<bool> moverTareaAColumna(MobileTask task, std::string columnaId);

 private:
  friend struct MobileWorkspaceControllerTestAccess;

  // One optimistic change of one task.
  struct TaskPatch {
    std::string taskId;
    TaskChange apply;
    std::optional<std::int64_t> generation;  // set when the server confirmed it
  };
  // One placement of one task on the personal board, until a load covers it.
  struct UbicacionPendiente {
    std::optional<std::string> columnaId;  // none: out of every own column
    std::optional<std::int64_t> generation;
  };
  // The personal board as read: whether it was read, and what came.
  struct LecturaDeTablero {
    bool leido = false;
    std::optional<MiTablero> tablero;
  };
  // What a failing board-by-state change takes back.
  struct CambioDeTablero {
    TableroPorEstado nuevo;
    std::function<Task<>()> llamada;
    std::string textoPropio;
    std::map<std::string, TaskWorkflow> estados;  // task id → new state
    // The placements installed with the change, and those they replaced.
    std::optional<std::pair<std::map<std::string, std::string>, std::map<std::string, std::string>>> colocaciones;
  };

  void _notify();
  Task<> _correrCarga();
  Task<> _load();
  Task<> _loadDemo();
  std::vector<MobileTask> _patched(std::vector<MobileTask> lista, std::int64_t g) const;
  Task<LecturaDeTablero> _leerMiTablero();
  void _aplicarMiTablero(const LecturaDeTablero& lectura, std::int64_t g);
  // Drops the placements confirmed before the load of generation `g` began.
  static void _olvidarVencidas(MapaEnOrden<std::shared_ptr<UbicacionPendiente>>& pendientes, std::int64_t g);
  void _invalidate();
  Task<> _cargarEquipos();
  Task<> _cargarListaDeEquipo(std::string equipoId, bool pedidas);

  Task<bool> _changeTask(MobileTask task, std::string clave, TaskChange apply, TaskChange undo,
                         std::function<Task<>()> llamada, std::string textoDeFallo);
  void _replaceTask(const std::string& taskId, const TaskChange& cambio);
  Task<bool> _save(std::function<Task<>()> llamada);
  void _ponerPatch(const std::string& clave, std::shared_ptr<TaskPatch> patch);
  void _quitarPatchSiEs(const std::string& clave, const std::shared_ptr<TaskPatch>& patch);

  Task<std::optional<std::string>> _cambiarColumnas(std::vector<ColumnaPropia> nueva, std::function<Task<>()> llamada,
                                                    std::string textoPropio, CambioDeLista deshacer);
  Task<std::optional<std::string>> _cambiarTableroPorEstado(CambioDeTablero cambio);
  // Creates a column (own or by state) and, unless disposed by then, puts it
  // on the board with `poner`; the failure's text otherwise.
  Task<std::optional<std::string>> _crearColumnaCon(std::function<Task<ColumnaPropia>()> pedido,
                                                    std::function<void(ColumnaPropia)> poner);
  TaskWorkflow _estadoActual(const MobileTask& task) const;

  Clock& clock_;
  std::shared_ptr<MobileWorkspaceRepository> repository_;
  ValueNotifier<std::int64_t>* cambios_;
  std::shared_ptr<MiTableroRepository> miTablero_;
  std::function<void(const std::vector<AvailabilityPerson>&)> onPeopleLoaded_;
  std::function<std::vector<MobileTask>()> demoTasks_;
  Alive alive_;
  ScopedConnection escuchaDeCambios_;
  Timer debounce_;
  Timer primerosEquipos_;

  std::vector<MobileTask> tasks_;
  std::vector<AvailabilityPerson> people_;
  std::vector<AvailabilityOption> options_;
  EquiposEstado equipos_;
  MapaEnOrden<std::vector<MobileTask>> tasksByPerson_;
  MapaEnOrden<std::vector<MobileTask>> tareasDeEquipo_;
  MapaEnOrden<std::vector<MobileTask>> pedidasDeEquipo_;
  bool loading_ = false;
  bool loaded_ = false;
  bool saving_ = false;
  std::optional<std::string> error_;
  std::optional<std::string> actionError_;
  bool refreshRequested_ = false;
  bool reloadPending_ = false;
  bool cargaEnCurso_ = false;
  // Those waiting for the running load to end.
  std::vector<Completion<>> esperanLaCarga_;
  std::int64_t generation_ = 0;
  MapaEnOrden<std::shared_ptr<TaskPatch>> patches_;
  CadenasPorTarea taskChains_;
  CadenasPorTarea placementChains_;
  std::optional<std::vector<ColumnaPropia>> columnas_;
  std::map<std::string, std::string> ubicaciones_;
  MapaEnOrden<std::shared_ptr<UbicacionPendiente>> ubicacionesPendientes_;
  std::optional<TableroPorEstado> tableroPorEstado_;
  std::map<std::string, std::string> colocacion_;
  MapaEnOrden<std::shared_ptr<UbicacionPendiente>> colocacionesPendientes_;
  bool disposed_ = false;
};

}  // namespace zavilo
