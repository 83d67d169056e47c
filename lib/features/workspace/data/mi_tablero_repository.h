#pragma once
// The REST interface of the user's personal board ("Mi tablero"): the board,
// its own columns (name and colour), its columns grouped under the workflow
// states, and where each task sits on it. Failures become `ApiException`,
// except that `cargar` reads a 404 as "no personal board on this server".

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/domain/models/mi_tablero.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

class ApiClient;

class MiTableroRepository {
 public:
  explicit MiTableroRepository(ApiClient& api) : api_(api) {}
  // Virtual so that tests of the overview controller can answer its calls in
  // the order they choose.
  virtual ~MiTableroRepository() = default;
  MiTableroRepository(const MiTableroRepository&) = default;

  // None when the server has no personal board (404).
  virtual Task<std::optional<MiTablero>> cargar();

  // Own columns.
  virtual Task<ColumnaPropia> crear(std::string nombre, std::string color);
  // Each key only when given; neither gives an empty JSON object.
  virtual Task<> editar(std::string columnaId, std::optional<std::string> nombre = std::nullopt,
                std::optional<std::string> color = std::nullopt);
  virtual Task<> borrar(std::string columnaId);
  // The own columns' ids in board order.
  virtual Task<> ordenar(std::vector<std::string> ids);

  // Columns by state.
  virtual Task<ColumnaPropia> crearEnEstado(std::string nombre, TaskWorkflow estado);
  virtual Task<> pasarAEstado(std::string columnaId, TaskWorkflow estado);
  // `destino`, a column of the same state, takes over the tasks.
  virtual Task<> borrarHacia(std::string columnaId, std::optional<std::string> destino);
  virtual Task<> ordenarEstado(TaskWorkflow estado, std::vector<std::string> ids);

  // Where a task sits: none takes it out of the user's own columns.
  virtual Task<> ubicar(std::string tareaId, std::optional<std::string> columnaId);
  // The same placement, answering the server's map (the caller reads its
  // "columna"), or an empty map for any other answer.
  virtual Task<Json> moverA(std::string tareaId, std::string columnaId);

 private:
  ApiClient& api_;
};

}  // namespace zavilo
