#pragma once
// The overview and personal-board repositories with answers the test
// decides. Every call is recorded with its arguments in one shared list; it
// answers at once with what `respuestas` gives for its method (an empty
// answer when nothing is set, an error when the function throws), or, while
// its method is held, waits until the test answers it, in whatever order the
// test chooses.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/network/api_exception.h"
#include "unit/controller/fake_repository.h"
#include "features/workspace/data/mi_tablero_repository.h"
#include "features/workspace/data/mobile_workspace_repository.h"

namespace zavilo::testing {

class Llamadas {
 public:
  // One recorded call, answered or failed by the test.
  using Llamada = FakeRepository::Llamada;

  std::map<std::string, std::function<Json()>> respuestas;
  std::set<std::string> retenidos;
  std::deque<std::shared_ptr<Llamada>> todas;

  void responderSiempre(const std::string& metodo, Json valor) {
    respuestas[metodo] = [valor] { return valor; };
  }
  void fallarSiempre(const std::string& metodo, int status, std::string mensaje = "rechazado") {
    respuestas[metodo] = [status, mensaje]() -> Json { throw ApiException(status, mensaje); };
  }
  int cuantas(const std::string& metodo) const;
  // The held calls of a method that still wait, oldest first.
  std::vector<std::shared_ptr<Llamada>> esperando(const std::string& metodo) const;
  // The methods called, in order ("metodo arg1 arg2").
  std::vector<std::string> registro() const;

  // Not a coroutine: the call is recorded before any wait.
  Task<Json> llamar(std::string metodo, std::vector<std::string> args = {});

 private:
  static Task<Json> esperar(std::shared_ptr<Llamada> llamada);
};

class MobileDePrueba : public MobileWorkspaceRepository {
 public:
  MobileDePrueba(ApiClient& api, Llamadas& llamadas) : MobileWorkspaceRepository(api), l_(llamadas) {}

  Task<std::vector<AvailabilityPerson>> people() override;
  Task<std::vector<AvailabilityOption>> options() override;
  Task<> selectAvailability(std::string optionId) override;
  Task<> createAvailability(std::string name, std::string color) override;
  Task<> updateAvailability(std::string optionId, std::string name, std::string color) override;
  Task<> deleteAvailability(std::string optionId) override;
  Task<std::vector<MobileTask>> tasks(std::optional<std::string> userId) override;
  Task<> setSubtaskDone(std::string itemId, bool isDone) override;
  Task<> moveTask(std::string milestoneId, TaskWorkflow workflow) override;
  Task<EquiposEstado> equipos() override;
  Task<std::vector<MobileTask>> tareasDeEquipo(std::string equipoId) override;
  Task<std::vector<MobileTask>> pedidas(std::string equipoId) override;
  Task<Json> pedirTarea(std::string equipoId, PedidoDeTarea pedido) override;
  Task<std::string> visitar(std::string equipoId) override;
  Task<> salirDeVisita(std::string equipoId) override;

 private:
  Llamadas& l_;
};

class MiTableroDePrueba : public MiTableroRepository {
 public:
  MiTableroDePrueba(ApiClient& api, Llamadas& llamadas) : MiTableroRepository(api), l_(llamadas) {}

  // A null answer is "no personal board".
  Task<std::optional<MiTablero>> cargar() override;
  Task<ColumnaPropia> crear(std::string nombre, std::string color) override;
  Task<> editar(std::string columnaId, std::optional<std::string> nombre, std::optional<std::string> color) override;
  Task<> borrar(std::string columnaId) override;
  Task<> ordenar(std::vector<std::string> ids) override;
  Task<ColumnaPropia> crearEnEstado(std::string nombre, TaskWorkflow estado) override;
  Task<> pasarAEstado(std::string columnaId, TaskWorkflow estado) override;
  Task<> borrarHacia(std::string columnaId, std::optional<std::string> destino) override;
  Task<> ordenarEstado(TaskWorkflow estado, std::vector<std::string> ids) override;
  Task<> ubicar(std::string tareaId, std::optional<std::string> columnaId) override;
  Task<Json> moverA(std::string tareaId, std::string columnaId) override;

 private:
  Llamadas& l_;
};

}  // namespace zavilo::testing
