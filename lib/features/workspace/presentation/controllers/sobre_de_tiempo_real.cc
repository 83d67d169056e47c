/*
 * Turns a frame's text into an envelope, checking only its outer shape and passing the payload on
 * unexamined. The remaining functions keep no state and do not depend on that step. They classify
 * an event type, copy the maps out of a list and build a message map from plain text.
 */
#include "features/workspace/presentation/controllers/sobre_de_tiempo_real.h"

#include <array>

namespace zavilo {
namespace {

// Reads an optional text key: absent or null is nothing, another kind fails.
bool leerTexto(Json& map, const char* key, std::optional<std::string>& out) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<SobreDeTiempoReal> leerSobre(std::string_view text) {
  std::optional<Json> parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  SobreDeTiempoReal sobre;
  std::optional<std::string> type;
  if (!leerTexto(*parsed, "type", type) || !leerTexto(*parsed, "chatId", sobre.chatId)) return std::nullopt;
  sobre.type = type.value_or("");
  // Unlike the two keys above, a wrong kind here does not reject the frame: {"type":5} gives
  // nothing, while {"clientTempId":5} gives an envelope with an empty type.
  if (const Json* temp = json::find(*parsed, "clientTempId")) sobre.clientTempId = json::asString(*temp);
  // Moved instead of copied, as the parsed document is discarded on return.
  if (auto it = parsed->find("payload"); it != parsed->end()) sobre.payload = std::move(*it);
  return sobre;
}

bool cuentaComoCambio(std::string_view type) {
  static constexpr std::array<std::string_view, 9> kTipos = {
      "milestone.updated", "availability.updated", "availability.options.updated",
      "chat.updated",      "chat.removed",         "member.removed",
      "equipos.updated",   "mi_tablero.updated",   "pedido.actualizado"};
  for (std::string_view tipo : kTipos) {
    // The whole name must match, so a longer type that merely starts with "chat.updated" does not
    // count.
    if (tipo == type) return true;
  }
  return false;
}

std::vector<Json> asMapList(const Json& value) {
  std::vector<Json> maps;
  if (!value.is_array()) return maps;
  for (const Json& element : value) {
    if (element.is_object()) maps.push_back(element);
  }
  return maps;
}

Json mensajeDeTexto(std::string text, std::int64_t ahoraMs) {
  return Json{{"id", std::to_string(ahoraMs)}, {"sender", "Colaborador"}, {"text", std::move(text)},
              {"type", "user"},                {"time", "Ahora"},         {"isMe", false}};
}

}  // namespace zavilo
