#pragma once
// The task half of the workspace: the active chat's tasks and the one the
// detail panel shows, creating them (from a message, in a group, personal),
// editing and closing them, their board by state with its columns, labels
// and saved column order, photos, lent tasks, and the work log. The
// workspace controller owns it, hands it out through `tareas()`, and it
// works on the controller's chats and notifies through its listeners.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/milestone.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/workspace/presentation/controllers/tareas/altas_de_tareas.h"
#include "features/workspace/presentation/controllers/tareas/columnas_por_estado.h"
#include "features/workspace/presentation/controllers/tareas/pedidos_de_tareas.h"
#include "features/workspace/presentation/controllers/tareas/reglas_de_tareas.h"
#include "features/workspace/presentation/controllers/tareas/seguimiento_de_tareas.h"

namespace zavilo {

class WorkspaceController;
struct NuevoHito;
struct WorkspaceControllerTestAccess;

class TareasDelWorkspace {
 public:
  explicit TareasDelWorkspace(WorkspaceController& workspace);
  TareasDelWorkspace(const TareasDelWorkspace&) = delete;
  TareasDelWorkspace& operator=(const TareasDelWorkspace&) = delete;

  // What the screens read of the active chat's tasks, and the selection of
  // the detail panel and the board.

  std::vector<Json> activeMilestones() const;
  std::vector<Json> visibleMilestones() const;  // not closed
  static constexpr auto& workflowOfMilestone = reglas_de_tareas::workflowOf;
  static constexpr auto& openTasksIn = reglas_de_tareas::abiertasEn;
  std::set<std::string> messageIdsConHito() const;
  std::set<std::string> messageIdsConHitoCerrado() const;  // closed or completed
  std::optional<Json> milestoneDeMensaje(const std::optional<std::string>& messageId) const;
  bool mensajeYaEsHito(const Json& message) const;
  static constexpr auto& llevaTickets = reglas_de_tareas::llevaTickets;
  static bool esPrivadoConTickets(const Json& chat) { return !json::flag(chat, "isGroup") && llevaTickets(chat); }
  void selectMilestone(Json task, std::optional<int> index, bool mostrarBarra);
  bool selectMilestoneForBoard(const std::string& taskId);
  void closeMilestoneDetails();
  void setShowBoard(bool value);  // notifies

  using NuevaTarea = zavilo::NuevaTarea;
  // Not optimistic. None for a blank title, a creation of the same key in
  // flight or a message whose task is not in memory; server errors reach the
  // caller; "subtareasSinGuardar" counts the subtasks that were not saved.
  Task<std::optional<Json>> createMilestoneFromMessage(Json message, std::string chatId, NuevaTarea tarea);
  // std::runtime_error("El grupo ya no está disponible") for a missing chat.
  Task<std::optional<Json>> createMilestoneInGroup(std::string chatId, NuevaTarea tarea);
  static constexpr auto& loQueElMensajeLlevaAlTicket = reglas_de_tareas::loQueElMensajeLleva;

  // The detail panel's edited copy, shown at once then sent; false when
  // nothing is selected or the server refused (the server's copy shows).
  Task<bool> updateSelectedMilestone(Json task);
  static constexpr auto& milestoneFieldOps = reglas_de_tareas::operacionesDeCampos;
  static constexpr auto& checklistOps = reglas_de_tareas::operacionesDeChecklist;
  static constexpr auto& _sameList = reglas_de_tareas::mismosTextos;
  static constexpr auto& _asStringList = reglas_de_tareas::comoTextos;
  // Adds me to the assignees of the task made from that message.
  Task<bool> yoMeEncargo(std::string messageId);
  // The new task made from the answer, else the question; none on failure.
  Task<std::optional<Json>> responderPregunta(std::string questionId, std::string texto, bool crearTarea);

  using MovidaEnTablero = zavilo::MovidaEnTablero;
  // False when the task is not in the active chat or the server refused
  // (its board fields are then put back).
  Task<bool> setMilestoneState(std::string taskId, MovidaEnTablero movida);
  static constexpr auto& boardPatchFields = reglas_de_tareas::parcheDeTablero;
  // `resolution` "completed", "deleted", or none to reopen.
  Task<std::optional<std::string>> closeMilestone(std::string taskId, std::optional<std::string> resolution);
  // The board by state of a chat (the active one by default) and its
  // columns (_columnas_por_estado). Each change answers none or the text to
  // show; creation also answers the new column's id.
  TableroPorEstado tableroDelChat(const Json* chat = nullptr) const;
  TableroPorEstado tableroPorEstado() const { return tableroDelChat(); }
  bool puedoArmarColumnas() const;
  ColumnaDeEstado columnaDeTareaEnGrupo(const Json& task, const std::optional<TableroPorEstado>& tablero = {}) const;
  std::vector<Json> tareasDeColumnaPorEstado(const ColumnaDeEstado& columna) const;
  // The open tasks of every column of `tablero`, by column id, in one pass.
  std::map<std::string, std::vector<Json>> tareasPorColumnaPorEstado(const TableroPorEstado& tablero) const;
  Task<std::pair<std::optional<std::string>, std::optional<std::string>>> crearColumnaPorEstado(std::string nombre,
                                                                                                TaskWorkflow estado);
  Task<std::optional<std::string>> renombrarColumnaPorEstado(std::string columnaId, std::string nombre);
  Task<PasoDeColumna> pasarColumnaAEstado(std::string columnaId, TaskWorkflow estado);
  Task<std::optional<std::string>> deshacerPasoDeColumna(PasoDeColumna paso);
  Task<std::optional<std::string>> ordenarColumnasDeEstado(TaskWorkflow estado, std::vector<std::string> ids);
  Task<std::optional<std::string>> moverColumnaEnSuEstado(std::string columnaId, int paso);
  Task<std::optional<std::string>> borrarColumnaPorEstado(std::string columnaId,
                                                          std::optional<std::string> destino = std::nullopt);
  Task<bool> moverTareaAColumnaPorEstado(std::string taskId, ColumnaDeEstado destino,
                                         std::optional<std::vector<std::string>> orderedIds = std::nullopt);

  // Photos of a task, personal and lent tasks, my tasks (_tareas_propias).
  // The attachment actions answer false after a debug line.
  Task<bool> agregarFotoATarea(std::string taskId, std::vector<std::uint8_t> bytes, std::string name,
                               std::string tipo = "foto");
  Task<bool> quitarAdjuntoDeTarea(std::string taskId, Json adjunto);
  // In the self chat, assigned to me; failing to get that chat reaches the caller.
  Task<std::optional<Json>> crearTareaPersonal(NuevaTarea tarea);
  Task<bool> prestarTareaASuChat(Json task);
  void devolverTareaPrestada(const std::string& chatId, const std::string& taskId);
  std::vector<Json> misTareasDeMuestra() const;
  int hitosActivosMiosEn(const Json& chat) const;
  bool soyResponsableDe(const Json& task) const;

  // Labels and the saved column order of the active chat's board
  // (_etiquetas); each change answers none or the text to show.
  std::vector<Json> activeLabels() const;
  std::vector<MilestoneLabel> activeLabelsTyped() const;
  // The new label's id; none on any failure.
  Task<std::optional<std::string>> createLabel(std::string name, std::string color);
  Task<std::optional<std::string>> renameLabel(std::string labelId, std::string name);
  Task<std::optional<std::string>> setLabelColor(std::string labelId, std::string color);
  Task<std::optional<std::string>> deleteLabel(std::string labelId);
  Task<std::optional<std::string>> reorderBoardColumns(std::vector<std::string> keys);
  std::optional<std::vector<std::string>> boardColumnOrder() const;

  // The work log (SeguimientoDeTareas): server errors reach the caller.
  Task<EntradaDeHistorial> registrarTrabajo(std::string taskId, std::vector<std::shared_ptr<AdjuntoParaSubir>> adjuntos,
                                            std::function<void(double)> progreso, std::string texto);
  Task<EntradaDeHistorial> editarTrabajo(std::string taskId, std::string entradaId, std::string texto);
  Task<> borrarTrabajo(std::string taskId, std::string entradaId);
  Task<PaginaDeHistorial> cargarHistorial(std::string taskId, std::optional<std::int64_t> antes = std::nullopt);
  std::optional<Json> tareaPorId(const std::string& taskId) const;
  bool puedeRegistrarEnTarea(const std::string& taskId) const;

  // Writes a group's board by state into its chat map: the non-base columns
  // become the chat's labels, in board order, and the flat order is kept.
  void aplicarTableroAlChat(Json& chat, const TableroPorEstado& board, bool avisar = true);

 private:
  friend struct WorkspaceControllerTestAccess;

  // Creation, edits, the board and attachments, on the workspace's chats.
  Json* _chatActivo();
  std::int64_t _microsegundos() const;
  Task<std::optional<Json>> _crearTareaEn(std::string chatId, NuevaTarea tarea, bool avisarEnElChat = true);
  // The create request; a failure frees the key and reaches the caller.
  Task<Json> _altaEnElServidor(std::string chatId, std::string clave, NuevoHito hito);
  Task<Json> _segundoPasoDeAlta(Json creada, NuevaTarea tarea);
  // Inserts the server's task, frees the key, then makes sure of the subtasks.
  Task<Json> _guardarAlta(std::string chatId, std::string clave, Json task, std::vector<std::string> subtareas);
  Json _hitoLocal(const std::string& title, const std::vector<std::string>& assignees,
                  const std::optional<std::string>& dueDate, const std::optional<std::string>& messageId = {});
  Json _subtareasLocales(const std::vector<std::string>& titulos);
  static void _insertarHito(Json& chat, Json task);
  void _reemplazarHitoEn(const std::string& chatId, Json task);
  Task<Json> _asegurarSubtareas(std::string chatId, Json task, std::vector<std::string> titulos);
  void _avisoLocalDeHitoCreado(const std::string& chatId, const std::string& title);
  void _marcarMensajeComoHito(const std::string& chatId, const std::string& messageId);
  Task<bool> _syncMilestoneChanges(std::optional<Json> antes, Json editada);
  int _chatDelHito(const std::string& taskId) const;
  void _replaceMilestone(const std::string& taskId, Json task);
  void _refrescarSeleccionada(const Json& task);
  Task<bool> _changeMilestoneOnBoard(std::string taskId, std::function<Json(const Json&)> parche,
                                     std::optional<std::vector<std::string>> orderedIds);
  void _revertBoardFields(const std::string& chatId, const std::string& taskId, const Json& antes, const Json& patch);
  Json _conEntradaSiCambiaDeEstado(const Json& chat, Json patch) const;
  Json _envioConColumnasPorEstado(Json patch) const;
  static void _setMessageMilestoneClosed(Json& chat, const std::string& messageId, bool closed);
  // `cambio` changes the chat and answers what it wrote; a refusal undoes
  // only that.
  Task<std::optional<std::string>> _cambioDeTablero(std::function<CambioDeTablero(Json& chat)> cambio,
                                                    std::function<Task<Json>()> pedido, std::string textoDeFallo);
  void _deshacerCambioDeTablero(const std::string& chatId, const CambioDeTablero& cambio);
  void _aplicarRespuestaDeTablero(const std::string& chatId, const Json& respuesta);
  // An attachment request whose answer replaces the task; false after a debug line.
  Task<bool> _adjuntoEnElServidor(std::string taskId, std::function<Task<Json>()> pedido, std::string queFallo);
  void _editarAdjuntosLocal(const std::string& taskId, const std::function<void(Json&)>& cambio);
  Task<Json> _chatPropioParaTareas();
  Task<std::optional<std::string>> _cambiarEtiqueta(std::string labelId, std::string clave, std::string valor,
                                                    std::string textoBase);


  // The workspace whose chats these are, the creations in flight and the
  // work log.
  WorkspaceController& _ws;
  AltasDeTareas _altasDeTareas;
  SeguimientoDeTareas _seguimiento;
};

}  // namespace zavilo
