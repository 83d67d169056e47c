// Labels of the active chat's board (the columns a group adds of its own)
// and the board's saved column order. Each change but creation is shown at
// once and put back exactly as kept when the server refuses it; each keeps
// the chat it started on, so its undo applies there even after the user
// opened another chat.

#include <map>
#include <utility>

#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Returns copies, so what the caller holds stays valid when a later change replaces the chat's
// label list.
std::vector<Json> TareasDelWorkspace::activeLabels() const {
  const Json& labels = json::list(_ws.activeChat(), "labels");
  return std::vector<Json>(labels.begin(), labels.end());
}

// Entries that MilestoneLabel::fromMap can't read are dropped, so this list may be shorter than
// activeLabels() and positions in the two need not match.
std::vector<MilestoneLabel> TareasDelWorkspace::activeLabelsTyped() const {
  std::vector<MilestoneLabel> labels;
  for (const Json& label : json::list(_ws.activeChat(), "labels")) {
    if (std::optional<MilestoneLabel> leido = MilestoneLabel::fromMap(label)) labels.push_back(std::move(*leido));
  }
  return labels;
}

// nullopt means the chat has no saved order: the key is missing or isn't an array. A saved but
// empty array gives an empty vector instead, so callers can tell the two apart.
std::optional<std::vector<std::string>> TareasDelWorkspace::boardColumnOrder() const {
  const Json* orden = json::find(_ws.activeChat(), "boardColumnOrder");
  if (!orden || !orden->is_array()) return std::nullopt;
  std::vector<std::string> claves;
  // An entry without a text form is kept as its JSON dump, so the result has one key for each
  // saved entry, in the same order.
  for (const Json& clave : *orden) claves.push_back(json::asText(clave).value_or(json::dump(clave)));
  return claves;
}

// Gives the new label's id, or nullopt when no chat is active, the request fails, the controller
// is disposed meanwhile or the server's label has no text id. When connected, the label is added
// only after the reply, because its id comes from the server.
Task<std::optional<std::string>> TareasDelWorkspace::createLabel(std::string name, std::string color) {
  Json* chat = _chatActivo();
  if (!chat) co_return std::nullopt;
  const std::string chatId = json::text(*chat, "id");
  if (!_ws.conectado()) {
    Json labels = json::list(*chat, "labels");
    const std::string id = "lbl_" + std::to_string(_ws._clock.nowMs());
    // The position is read before the push, so it is the count of labels already there: with three
    // labels the new one gets 3.
    labels.push_back({{"id", id}, {"name", name}, {"color", color}, {"position", labels.size()}});
    (*chat)["labels"] = std::move(labels);
    _ws.notifyListeners();
    co_return id;
  }
  // Token and repository are taken before the wait: the controller may be disposed during it, so
  // _ws must not be touched again until the token has been checked.
  AliveToken vivo = _ws._alive.token();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  Json label;
  try {
    label = co_await repo->createLabel(chatId, name, color);
  } catch (...) {
    // The prompt creates no column; it has no text to show.
    co_return std::nullopt;
  }
  if (!vivo) co_return std::nullopt;
  // The chat is looked up again by id, because the pointer taken before the wait may no longer
  // point at it, or the chat may have left the list.
  if (Json* delChat = _ws._chatPorId(chatId)) {
    Json labels = json::list(*delChat, "labels");
    const std::optional<std::string> id = json::optionalText(label, "id");
    // The label may have entered the list during the wait; pushing it again would show the column
    // twice. A label without a text id can't be compared and is pushed.
    bool esta = false;
    for (const Json& presente : labels) esta = esta || (id && json::optionalText(presente, "id") == id);
    if (!esta) labels.push_back(label);
    (*delChat)["labels"] = std::move(labels);
  }
  _ws.notifyListeners();
  const Json* id = json::find(label, "id");
  co_return id && id->is_string() ? std::optional<std::string>(id->get<std::string>()) : std::nullopt;
}

namespace {

// Puts back what a change of the chat's board keys replaced.
std::function<void()> volverA(std::function<Json*()> chat, std::map<std::string, std::optional<Json>> antes) {
  // The chat is looked up when the undo runs, not when it is built, so no pointer is held across
  // the request. If the chat has left the list by then, there is nothing to restore.
  return [chat = std::move(chat), antes = std::move(antes)] {
    Json* delChat = chat();
    if (!delChat) return;
    for (const auto& [clave, valor] : antes) CambioDeClaves::ponerValor(*delChat, clave, valor);
  };
}

}  // namespace

Task<std::optional<std::string>> TareasDelWorkspace::renameLabel(std::string labelId, std::string name) {
  co_return co_await _cambiarEtiqueta(std::move(labelId), "name", std::move(name), "No se pudo renombrar la columna");
}

Task<std::optional<std::string>> TareasDelWorkspace::setLabelColor(std::string labelId, std::string color) {
  co_return co_await _cambiarEtiqueta(std::move(labelId), "color", std::move(color),
                                      "No se pudo cambiar el color de la columna");
}

// Shared path of renameLabel() and setLabelColor(): sets one key of the label in a copy of the
// list, swaps the list in, notifies, and only then sends the same key and value to the server. The
// undo restores the whole list kept in `antes`.
Task<std::optional<std::string>> TareasDelWorkspace::_cambiarEtiqueta(std::string labelId, std::string clave,
                                                                       std::string valor, std::string textoBase) {
  Json* chat = _chatActivo();
  if (!chat) co_return std::nullopt;
  const std::string chatId = json::text(*chat, "id");
  // Must be a copy: a reference would follow the list replaced below and leave the undo nothing
  // old to restore.
  const Json antes = json::list(*chat, "labels");
  Json labels = antes;
  for (Json& label : labels) {
    if (json::optionalText(label, "id") != labelId) continue;
    Json copia = label;
    copia[clave] = valor;
    label = std::move(copia);
  }
  (*chat)["labels"] = std::move(labels);
  _ws.notifyListeners();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _ws._confirmarEnServer(
      [repo, labelId, clave, valor]() -> Task<> { co_await repo->patchLabel(labelId, Json{{clave, valor}}); },
      volverA([this, chatId] { return _ws._chatPorId(chatId); }, {{"labels", antes}}), std::move(textoBase));
}

// Changes two keys of the chat together: the label leaves "labels", and tasks that sat in it lose
// their "labelId", so none points at a column that is gone. The undo therefore has to carry both
// lists.
Task<std::optional<std::string>> TareasDelWorkspace::deleteLabel(std::string labelId) {
  Json* chat = _chatActivo();
  if (!chat) co_return std::nullopt;
  const std::string chatId = json::text(*chat, "id");
  const Json labelsAntes = json::list(*chat, "labels");
  const Json tareasAntes = json::list(*chat, "milestones");
  Json labels = Json::array();
  for (const Json& label : labelsAntes) {
    if (json::optionalText(label, "id") != labelId) labels.push_back(label);
  }
  Json tasks = tareasAntes;
  for (Json& task : tasks) {
    if (json::optionalText(task, "labelId") != labelId) continue;
    Json copia = task;
    // The key stays, with a null value, and the task itself is kept: deleting a column deletes no
    // task.
    copia["labelId"] = nullptr;
    task = std::move(copia);
  }
  (*chat)["labels"] = std::move(labels);
  (*chat)["milestones"] = std::move(tasks);
  _ws.notifyListeners();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _ws._confirmarEnServer(
      [repo, labelId]() -> Task<> { co_await repo->deleteLabel(labelId); },
      volverA([this, chatId] { return _ws._chatPorId(chatId); },
              {{"labels", labelsAntes}, {"milestones", tareasAntes}}),
      "No se pudo eliminar la columna");
}

Task<std::optional<std::string>> TareasDelWorkspace::reorderBoardColumns(std::vector<std::string> keys) {
  Json* chat = _chatActivo();
  if (!chat) co_return std::nullopt;
  const std::string chatId = json::text(*chat, "id");
  // Kept as an optional so that a chat with no saved order can go back to having none, which
  // boardColumnOrder() reports as nullopt.
  std::optional<Json> antes = CambioDeClaves::valorDe(*chat, "boardColumnOrder");
  (*chat)["boardColumnOrder"] = keys;
  _ws.notifyListeners();
  std::shared_ptr<WorkspaceRepository> repo = _ws.repository;
  co_return co_await _ws._confirmarEnServer(
      [repo, chatId, keys]() -> Task<> { co_await repo->setBoardColumnOrder(chatId, keys); },
      volverA([this, chatId] { return _ws._chatPorId(chatId); }, {{"boardColumnOrder", antes}}),
      "No se pudo guardar el orden de las columnas");
}

}  // namespace zavilo
