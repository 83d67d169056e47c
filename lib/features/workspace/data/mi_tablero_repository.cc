/*
 * Turns each board operation into one HTTP call through the shared `ApiClient` and awaits its
 * answer. Changes build a small JSON body or a query and pass the pending request to an
 * `expect...` helper; those that create a column also decode the answer into a `ColumnaPropia`.
 * Own columns and columns by state share the same routes, so only the keys sent tell the two kinds
 * of request apart. No board state is kept here between calls.
 */
#include "features/workspace/data/mi_tablero_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "features/workspace/data/answer_reading.h"
#include "features/workspace/data/rest_calls.h"
#include "features/workspace/data/rest_path.h"

namespace zavilo {
namespace {

constexpr int kNotFound = 404;
constexpr const char* kColumnas = "/api/me/tablero/columnas";
constexpr const char* kOrden = "/api/me/tablero/columnas/orden";

std::string estadoDe(TaskWorkflow estado) { return std::string(wireCode(estado)); }

// Takes the request still pending, so a failure while awaiting it surfaces through `expectMap`;
// the map it yields must then decode into a column.
Task<ColumnaPropia> expectColumna(Task<Json> request) {
  Json answer = co_await expectMap(std::move(request));
  co_return answer::requireRecord(ColumnaPropia::fromJson(answer), "la columna");
}

}  // namespace

Task<std::optional<MiTablero>> MiTableroRepository::cargar() {
  Json answer;
  try {
    answer = co_await api_.get("/api/me/tablero");
  } catch (const HttpError& error) {
    // The status has to be checked on the raw `HttpError`, before the conversion below, which is
    // why this call does not go through an `expect...` helper.
    if (error.statusCode == kNotFound) co_return std::nullopt;
    throw ApiException::from(error);
  }
  co_return answer::requireRecord(MiTablero::fromJson(answer::requireMap(answer)), "el tablero");
}

Task<ColumnaPropia> MiTableroRepository::crear(std::string nombre, std::string color) {
  Json body{{"nombre", std::move(nombre)}, {"color", std::move(color)}};
  co_return co_await expectColumna(api_.post(kColumnas, std::move(body)));
}

Task<> MiTableroRepository::editar(std::string columnaId, std::optional<std::string> nombre,
                                   std::optional<std::string> color) {
  // Starts as an object so that the body is still one when neither value is given. With only a
  // colour, the body has the single key "color" and the name is not mentioned.
  Json body = Json::object();
  if (nombre) body["nombre"] = *nombre;
  if (color) body["color"] = *color;
  co_await expectSuccess(api_.patch(restPath("/api/me/tablero/columnas/{}", columnaId), std::move(body)));
}

Task<> MiTableroRepository::borrar(std::string columnaId) {
  co_await expectSuccess(api_.delete_(restPath("/api/me/tablero/columnas/{}", columnaId)));
}

Task<> MiTableroRepository::ordenar(std::vector<std::string> ids) {
  Json body{{"ids", std::move(ids)}};
  co_await expectSuccess(api_.put(kOrden, std::move(body)));
}

Task<ColumnaPropia> MiTableroRepository::crearEnEstado(std::string nombre, TaskWorkflow estado) {
  Json body{{"nombre", std::move(nombre)}, {"estado", estadoDe(estado)}};
  co_return co_await expectColumna(api_.post(kColumnas, std::move(body)));
}

Task<> MiTableroRepository::pasarAEstado(std::string columnaId, TaskWorkflow estado) {
  Json body{{"estado", estadoDe(estado)}};
  co_await expectSuccess(api_.patch(restPath("/api/me/tablero/columnas/{}", columnaId), std::move(body)));
}

Task<> MiTableroRepository::borrarHacia(std::string columnaId, std::optional<std::string> destino) {
  std::string path = restPath("/api/me/tablero/columnas/{}", columnaId);
  // Without `destino` the request is the same one `borrar` sends.
  if (destino) path = withQuery(std::move(path), "destino", *destino);
  co_await expectSuccess(api_.delete_(std::move(path)));
}

Task<> MiTableroRepository::ordenarEstado(TaskWorkflow estado, std::vector<std::string> ids) {
  // Same route as `ordenar`; the added "estado" limits the order to one state's columns.
  Json body{{"estado", estadoDe(estado)}, {"ids", std::move(ids)}};
  co_await expectSuccess(api_.put(kOrden, std::move(body)));
}

Task<> MiTableroRepository::ubicar(std::string tareaId, std::optional<std::string> columnaId) {
  Json body = Json::object();
  // The key is sent even without a column, as null, unlike `editar`, which leaves absent values
  // out.
  body["columnaId"] = columnaId ? Json(*columnaId) : Json();
  co_await expectSuccess(api_.put(restPath("/api/me/tablero/ubicaciones/{}", tareaId), std::move(body)));
}

Task<Json> MiTableroRepository::moverA(std::string tareaId, std::string columnaId) {
  Json body{{"columnaId", std::move(columnaId)}};
  co_return co_await expectMapOrEmpty(api_.put(restPath("/api/me/tablero/ubicaciones/{}", tareaId), std::move(body)));
}

}  // namespace zavilo
