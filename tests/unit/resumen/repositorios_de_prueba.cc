/*
 * Turns repository calls into recorded text and the test's JSON answers back into typed results.
 * Each override writes its arguments as strings and passes them to `Llamadas::llamar`, which
 * stores the call and settles it at once unless its method is held. Helpers such as `registros`,
 * `sinValor` and `columna` then wait for that JSON and decode it. Both fake repositories can share
 * one `Llamadas`, so its list shows how their calls interleave.
 */
#include "unit/resumen/repositorios_de_prueba.h"

namespace zavilo::testing {
namespace {

// Takes a call that `llamar` has already recorded, so only the decoding waits. Entries that `leer`
// cannot read are dropped without failing the rest.
template <typename T>
Task<std::vector<T>> registros(Task<Json> llamada, std::optional<T> (*leer)(const Json&)) {
  Json valor = co_await llamada;
  std::vector<T> lista;
  // A method with no answer set yields a null JSON, which ends here as an empty list.
  if (!valor.is_array()) co_return lista;
  for (const Json& mapa : valor) {
    if (auto registro = leer(mapa)) lista.push_back(std::move(*registro));
  }
  co_return lista;
}

Task<> sinValor(Task<Json> llamada) { co_await llamada; }

Task<ColumnaPropia> columna(Task<Json> llamada) {
  Json valor = co_await llamada;
  // An answer that cannot be read becomes a default column, so creating one completes even when
  // the test set no answer.
  co_return ColumnaPropia::fromJson(valor).value_or(ColumnaPropia{});
}

// An absent optional is recorded as "-", which keeps it distinct from an empty string.
std::string texto(const std::optional<std::string>& valor) { return valor.value_or("-"); }
std::string estado(TaskWorkflow valor) { return std::string(wireCode(valor)); }
// Joins {"a", "b"} as "a,b", so a whole list takes up one argument. An empty list gives an empty
// argument, and its `registro` line then ends in a space.
std::string unidos(const std::vector<std::string>& ids) {
  std::string out;
  for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
  return out;
}

}  // namespace

int Llamadas::cuantas(const std::string& metodo) const {
  int n = 0;
  // Counts held, answered and failed calls alike.
  for (const auto& llamada : todas) n += llamada->metodo == metodo ? 1 : 0;
  return n;
}

// Returns the shared records themselves, so answering one through this list settles the call the
// code under test is waiting on.
std::vector<std::shared_ptr<Llamadas::Llamada>> Llamadas::esperando(const std::string& metodo) const {
  std::vector<std::shared_ptr<Llamada>> out;
  for (const auto& llamada : todas) {
    if (llamada->metodo == metodo && !llamada->fin.isDone()) out.push_back(llamada);
  }
  return out;
}

std::vector<std::string> Llamadas::registro() const {
  std::vector<std::string> out;
  for (const auto& llamada : todas) {
    std::string linea = llamada->metodo;
    for (const std::string& arg : llamada->args) linea += " " + arg;
    out.push_back(linea);
  }
  return out;
}

Task<Json> Llamadas::llamar(std::string metodo, std::vector<std::string> args) {
  auto llamada = std::make_shared<Llamada>();
  llamada->metodo = metodo;
  llamada->args = std::move(args);
  // Recorded before any answer is worked out, so an answer function that inspects `todas` already
  // finds its own call there.
  todas.push_back(llamada);
  // Looked up only at the time of the call: removing a method from `retenidos` later does not
  // answer the calls already waiting.
  if (!retenidos.contains(metodo)) {
    auto respuesta = respuestas.find(metodo);
    try {
      llamada->responder(respuesta == respuestas.end() ? Json() : respuesta->second());
    } catch (...) {
      // The error is kept in the call, so it surfaces where the returned task is awaited and not
      // out of `llamar` itself.
      llamada->fin.reject(std::current_exception());
    }
  }
  return esperar(llamada);
}

// The pointer is taken by value so the coroutine keeps the record alive while it waits, whatever
// happens to the list.
Task<Json> Llamadas::esperar(std::shared_ptr<Llamada> llamada) { co_return co_await llamada->fin.task(); }

// The overview.

Task<std::vector<AvailabilityPerson>> MobileDePrueba::people() {
  return registros(l_.llamar("people"), &AvailabilityPerson::fromJson);
}
Task<std::vector<AvailabilityOption>> MobileDePrueba::options() {
  return registros(l_.llamar("options"), &AvailabilityOption::fromJson);
}
Task<> MobileDePrueba::selectAvailability(std::string optionId) {
  return sinValor(l_.llamar("selectAvailability", {optionId}));
}
Task<> MobileDePrueba::createAvailability(std::string name, std::string color) {
  return sinValor(l_.llamar("createAvailability", {name, color}));
}
Task<> MobileDePrueba::updateAvailability(std::string optionId, std::string name, std::string color) {
  return sinValor(l_.llamar("updateAvailability", {optionId, name, color}));
}
Task<> MobileDePrueba::deleteAvailability(std::string optionId) {
  return sinValor(l_.llamar("deleteAvailability", {optionId}));
}
Task<std::vector<MobileTask>> MobileDePrueba::tasks(std::optional<std::string> userId) {
  // Recorded under two method names, so a test can hold or answer another person's tasks
  // separately from the user's own.
  return registros(userId ? l_.llamar("userTasks", {*userId}) : l_.llamar("tasks"), &MobileTask::fromJson);
}
Task<> MobileDePrueba::setSubtaskDone(std::string itemId, bool isDone) {
  return sinValor(l_.llamar("setSubtaskDone", {itemId, isDone ? "true" : "false"}));
}
Task<> MobileDePrueba::moveTask(std::string milestoneId, TaskWorkflow workflow) {
  return sinValor(l_.llamar("moveTask", {milestoneId, estado(workflow)}));
}
Task<EquiposEstado> MobileDePrueba::equipos() {
  // Here `llamar` runs inside a coroutine, so the call is recorded when this body runs, not while
  // a plain function returns a task.
  Json valor = co_await l_.llamar("equipos");
  co_return EquiposEstado::fromJson(valor);
}
Task<std::vector<MobileTask>> MobileDePrueba::tareasDeEquipo(std::string equipoId) {
  return registros(l_.llamar("tareasDeEquipo", {equipoId}), &MobileTask::fromJson);
}
Task<std::vector<MobileTask>> MobileDePrueba::pedidas(std::string equipoId) {
  return registros(l_.llamar("pedidas", {equipoId}), &MobileTask::fromJson);
}
Task<Json> MobileDePrueba::pedirTarea(std::string equipoId, PedidoDeTarea pedido) {
  // Only the title of the request is recorded; its other fields cannot be checked through
  // `registro`.
  return l_.llamar("pedirTarea", {equipoId, pedido.title});
}
Task<std::string> MobileDePrueba::visitar(std::string equipoId) {
  Json valor = co_await l_.llamar("visitar", {equipoId});
  co_return valor.is_string() ? valor.get<std::string>() : std::string();
}
Task<> MobileDePrueba::salirDeVisita(std::string equipoId) { return sinValor(l_.llamar("salirDeVisita", {equipoId})); }

// The personal board.

Task<std::optional<MiTablero>> MiTableroDePrueba::cargar() {
  Json valor = co_await l_.llamar("cargar");
  // With no answer set the JSON is null as well, so a test without a board needs no setup.
  if (valor.is_null()) co_return std::nullopt;
  co_return MiTablero::fromJson(valor);
}
Task<ColumnaPropia> MiTableroDePrueba::crear(std::string nombre, std::string color) {
  return columna(l_.llamar("crear", {nombre, color}));
}
Task<> MiTableroDePrueba::editar(std::string columnaId, std::optional<std::string> nombre,
                                 std::optional<std::string> color) {
  // Changing only the colour of "c1" to "#fff" is recorded as "editar c1 - #fff".
  return sinValor(l_.llamar("editar", {columnaId, texto(nombre), texto(color)}));
}
Task<> MiTableroDePrueba::borrar(std::string columnaId) { return sinValor(l_.llamar("borrar", {columnaId})); }
Task<> MiTableroDePrueba::ordenar(std::vector<std::string> ids) {
  return sinValor(l_.llamar("ordenar", {unidos(ids)}));
}
Task<ColumnaPropia> MiTableroDePrueba::crearEnEstado(std::string nombre, TaskWorkflow valor) {
  return columna(l_.llamar("crearEnEstado", {nombre, estado(valor)}));
}
Task<> MiTableroDePrueba::pasarAEstado(std::string columnaId, TaskWorkflow valor) {
  return sinValor(l_.llamar("pasarAEstado", {columnaId, estado(valor)}));
}
Task<> MiTableroDePrueba::borrarHacia(std::string columnaId, std::optional<std::string> destino) {
  return sinValor(l_.llamar("borrarHacia", {columnaId, texto(destino)}));
}
Task<> MiTableroDePrueba::ordenarEstado(TaskWorkflow valor, std::vector<std::string> ids) {
  return sinValor(l_.llamar("ordenarEstado", {estado(valor), unidos(ids)}));
}
Task<> MiTableroDePrueba::ubicar(std::string tareaId, std::optional<std::string> columnaId) {
  return sinValor(l_.llamar("ubicar", {tareaId, texto(columnaId)}));
}
Task<Json> MiTableroDePrueba::moverA(std::string tareaId, std::string columnaId) {
  Json valor = co_await l_.llamar("moverA", {tareaId, columnaId});
  // Anything but an object, including the null of an unset answer, becomes an empty object.
  co_return valor.is_object() ? valor : Json::object();
}

}  // namespace zavilo::testing
