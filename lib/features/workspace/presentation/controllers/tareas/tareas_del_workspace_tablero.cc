// Writing a group's board by state into its chat map: the non-base columns
// become the chat's labels, in board order, and the flat order is kept.

#include <map>

#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

void TareasDelWorkspace::aplicarTableroAlChat(Json& chat, const TableroPorEstado& board, bool avisar) {
  std::map<std::string, const Json*> anteriores;
  for (const Json& label : json::list(chat, "labels")) {
    const Json* id = json::find(label, "id");
    if (auto texto = id ? json::asText(*id) : std::nullopt) anteriores.emplace(*texto, &label);
  }
  Json labels = Json::array();
  int posicion = 0;
  for (const ColumnaDeEstado& columna : board.todas()) {
    if (columna.base) continue;
    auto anterior = anteriores.find(columna.id);
    Json label = anterior != anteriores.end() && anterior->second->is_object() ? *anterior->second : Json::object();
    label["id"] = columna.id;
    label["name"] = columna.nombre;
    label["estado"] = wireCode(columna.estado);
    label["position"] = posicion++;
    labels.push_back(std::move(label));
  }
  chat["labels"] = std::move(labels);
  chat["boardColumnOrder"] = board.ordenPlano();
  if (avisar) _ws.notifyListeners();
}

}  // namespace zavilo
