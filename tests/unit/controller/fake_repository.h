/*
 * Stands in for the backend by turning each overridden repository call into a log entry and a
 * scripted answer. An override formats its arguments as text and hands them through `pedir` to
 * `llamar`, which logs the call and then either produces a value or suspends on the entry's
 * completion. Small coroutines convert that Json into the type the override returns. `respuestas`
 * and `retenidos` are looked up when a call runs, so a test sets them before the controller acts.
 * Held calls are found with `esperando` and finished through the entry itself.
 */
#pragma once
// A workspace repository whose answers the test decides. Every call the
// controller makes is recorded with its arguments; a call answers at once
// with what `respuestas` gives for its method (an empty answer when nothing
// is set, an error when the function throws), or, while its method is held,
// waits until the test answers it, in whatever order the test chooses. The
// overview reads (`mobile()`) still go to the real client.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/network/api_exception.h"
#include "features/workspace/data/workspace_repository.h"

namespace zavilo::testing {

// A method without an override here keeps the base implementation, which works with the `api` it
// was given, and leaves no entry in `llamadas`. A new repository call therefore needs an override
// before a test can count, script or hold it.
class FakeRepository : public WorkspaceRepository {
 public:
  // One recorded call. `args` follows the order in which the override passes them, all as text:
  // flags are "true" or "false", lists and objects are JSON text, and a missing optional is
  // usually "-". The log and the waiting coroutine share the entry.
  struct Llamada {
    std::string metodo;
    std::vector<std::string> args;
    Completion<Json> fin;

    // Without a value the answer is a Json null, which the list conversions turn into an empty
    // list and `comoMapa` into an absent value.
    void responder(Json valor = nullptr) { fin.resolve(std::move(valor)); }
    // Finishes the call with an `ApiException`, so a test can choose the status the controller has
    // to handle, at the moment it chooses.
    void fallar(int status, std::string mensaje) {
      fin.reject(std::make_exception_ptr(ApiException(status, std::move(mensaje))));
    }
  };

  explicit FakeRepository(ApiClient& api) : WorkspaceRepository(api) {}

  // What a method answers at once; it may throw to fail the call.
  std::map<std::string, std::function<Json()>> respuestas;
  // Methods whose calls wait for the test.
  std::set<std::string> retenidos;
  // Nothing in this class removes entries, so calls made while a fixture was being set up are
  // still here. Tests that care about later calls compare against a count taken before.
  std::deque<std::shared_ptr<Llamada>> llamadas;

  // The lambda keeps its own copy of the value and returns a new copy on each call, so the answer
  // can be used repeatedly. Setting the same method again replaces the earlier answer or failure.
  void responderSiempre(const std::string& metodo, Json valor) {
    respuestas[metodo] = [valor] { return valor; };
  }
  void fallarSiempre(const std::string& metodo, int status, std::string mensaje) {
    // The return type must be spelled out: a body that only throws would be deduced as void, which
    // does not fit a function returning Json.
    respuestas[metodo] = [status, mensaje]() -> Json { throw ApiException(status, mensaje); };
  }
  // Counts held, answered and failed calls alike, because a call is logged before its outcome is
  // known.
  int cuantas(const std::string& metodo) const {
    int n = 0;
    for (const auto& llamada : llamadas) n += llamada->metodo == metodo ? 1 : 0;
    return n;
  }
  // The calls of a method that wait for an answer, oldest first.
  std::vector<std::shared_ptr<Llamada>> esperando(const std::string& metodo) const {
    // The result is a snapshot of shared entries. With two calls waiting, answering the first
    // finishes the real call; this vector still has two elements, but asking again gives one.
    std::vector<std::shared_ptr<Llamada>> out;
    for (const auto& llamada : llamadas) {
      // Calls that were not held are skipped as well, since `llamar` marks them done as soon as
      // they are logged.
      if (llamada->metodo == metodo && !llamada->fin.isDone()) out.push_back(llamada);
    }
    return out;
  }

  // The overrides are not coroutines: their arguments are recorded before
  // any wait, and only the conversion of the answer waits.
  Task<std::vector<Json>> fetchChats() override { return comoLista(pedir("fetchChats")); }
  Task<> muteChat(std::string chatId, bool muted) override { return sinValor(pedir("muteChat", chatId, texto(muted))); }
  Task<std::optional<std::int64_t>> pinChat(std::string chatId, bool pinned) override {
    return comoEntero(pedir("pinChat", chatId, texto(pinned)));
  }
  Task<std::optional<std::int64_t>> archiveChat(std::string chatId, bool archived) override {
    return comoEntero(pedir("archiveChat", chatId, texto(archived)));
  }
  Task<> markChatUnread(std::string chatId) override { return sinValor(pedir("markChatUnread", chatId)); }
  Task<> markRead(std::string chatId) override { return sinValor(pedir("markRead", chatId)); }
  Task<std::vector<Json>> fetchMessages(std::string chatId, int limit, std::optional<std::int64_t> before,
                                        std::optional<std::int64_t> after) override {
    // The entry has four arguments even when no cursor is given: chat "a" with limit 50 and
    // neither bound is recorded as "a", "50", "-", "-". The fixed positions let a test check
    // `before` and `after` separately.
    return comoLista(pedir("fetchMessages", chatId, std::to_string(limit), before ? std::to_string(*before) : "-",
                           after ? std::to_string(*after) : "-"));
  }
  Task<std::vector<Json>> misDestacados() override { return comoLista(pedir("misDestacados")); }
  Task<Json> fetchMe() override { return pedir("fetchMe"); }
  Task<std::vector<Json>> blockedUsers() override { return comoLista(pedir("blockedUsers")); }
  Task<std::vector<Json>> fetchContacts() override { return comoLista(pedir("fetchContacts")); }
  Task<std::vector<Json>> fetchChatFilters() override { return comoLista(pedir("fetchChatFilters")); }
  Task<std::optional<std::vector<std::string>>> fetchChatFilterOrder() override {
    return comoTextos(pedir("fetchChatFilterOrder"));
  }
  Task<Json> createChatFilter(std::string name, std::vector<std::string> memberIds) override {
    // The member list is one argument of JSON text, so the entry has two arguments however many
    // members there are.
    return pedir("createChatFilter", name, json::dump(memberIds));
  }
  Task<Json> updateChatFilter(std::string filterId, std::string name, std::vector<std::string> memberIds) override {
    return pedir("updateChatFilter", filterId, name, json::dump(memberIds));
  }
  Task<> deleteChatFilter(std::string filterId) override { return sinValor(pedir("deleteChatFilter", filterId)); }
  Task<> saveChatFilterOrder(std::vector<std::string> orden) override {
    return sinValor(pedir("saveChatFilterOrder", json::dump(orden)));
  }
  Task<std::vector<Json>> fetchChatLinks(std::string chatId) override {
    return comoLista(pedir("fetchChatLinks", chatId));
  }

  // The message actions.
  Task<> editMessage(std::string chatId, std::string messageId, std::string text) override {
    return sinValor(pedir("editMessage", chatId, messageId, text));
  }
  Task<> deleteMessage(std::string chatId, std::string messageId, bool forEveryone) override {
    // The scope is recorded as "all" or "me" instead of a flag's "true" or "false", so tests must
    // compare with those words.
    return sinValor(pedir("deleteMessage", chatId, messageId, forEveryone ? "all" : "me"));
  }
  Task<> reportMessage(std::string messageId, std::string reason, std::optional<std::string> details) override {
    return sinValor(pedir("reportMessage", messageId, reason, details.value_or("-")));
  }
  Task<> reactToMessage(std::string chatId, std::string messageId, std::string emoji) override {
    return sinValor(pedir("reactToMessage", chatId, messageId, emoji));
  }
  Task<Json> fetchMessageReceipts(std::string chatId, std::string messageId) override {
    return pedir("fetchMessageReceipts", chatId, messageId);
  }
  Task<std::optional<std::int64_t>> destacarMensaje(std::string chatId, std::string messageId) override {
    return comoEntero(pedir("destacarMensaje", chatId, messageId));
  }
  Task<> quitarDestacado(std::string chatId, std::string messageId) override {
    return sinValor(pedir("quitarDestacado", chatId, messageId));
  }
  Task<std::optional<Json>> fijarMensaje(std::string chatId, std::string messageId, PlazoDeFijado duration) override {
    // The duration is recorded by its wire code, so a test checks the value in the form the enum
    // is given for sending.
    return comoMapa(pedir("fijarMensaje", chatId, messageId, std::string(wireCode(duration))));
  }
  Task<> desfijarMensaje(std::string chatId) override { return sinValor(pedir("desfijarMensaje", chatId)); }
  Task<Json> votarEncuesta(std::string chatId, std::string messageId, std::vector<std::string> optionIds) override {
    return pedir("votarEncuesta", chatId, messageId, json::dump(optionIds));
  }
  Task<Json> responderEvento(std::string chatId, std::string messageId,
                             std::optional<RespuestaDeAsistencia> response) override {
    // A missing response is recorded as "null" here, not as the "-" used for absent optionals
    // elsewhere.
    return pedir("responderEvento", chatId, messageId, response ? std::string(wireCode(*response)) : "null");
  }
  Task<Json> cambiarEvento(std::string chatId, std::string messageId, bool cancel,
                           std::optional<Evento> event) override {
    // The event is recorded as its payload text, or "-" when only the cancel flag is being
    // changed.
    return pedir("cambiarEvento", chatId, messageId, texto(cancel), event ? json::dump(event->aPayload()) : "-");
  }
  Task<> blockUser(std::string userId) override { return sinValor(pedir("blockUser", userId)); }
  Task<> unblockUser(std::string userId) override { return sinValor(pedir("unblockUser", userId)); }

  // Chats, groups, profile, links, agents and stickers.
  Task<Json> createChat(bool isGroup, std::vector<std::string> memberIds, std::optional<std::string> name,
                        bool reusarDirecto) override {
    return pedir("createChat", texto(isGroup), json::dump(memberIds), name.value_or("-"), texto(reusarDirecto));
  }
  Task<Json> openSelfChat() override { return pedir("openSelfChat"); }
  Task<Json> patchChat(std::string chatId, Json changes) override {
    // The changes are recorded as dumped JSON, so an expected value has to be dumped the same way
    // or parsed before comparing.
    return pedir("patchChat", chatId, json::dump(changes));
  }
  Task<> deleteChat(std::string chatId) override { return sinValor(pedir("deleteChat", chatId)); }
  Task<> hideChat(std::string chatId) override { return sinValor(pedir("hideChat", chatId)); }
  Task<> mostrarChat(std::string chatId) override { return sinValor(pedir("mostrarChat", chatId)); }
  Task<> permitirAsistentes(std::string chatId, bool permitidos) override {
    return sinValor(pedir("permitirAsistentes", chatId, texto(permitidos)));
  }
  Task<Json> addMember(std::string chatId, std::string userId) override { return pedir("addMember", chatId, userId); }
  Task<> removeMember(std::string chatId, std::string userId) override {
    return sinValor(pedir("removeMember", chatId, userId));
  }
  Task<Json> setMemberAdmin(std::string chatId, std::string userId, bool isAdmin) override {
    return pedir("setMemberAdmin", chatId, userId, texto(isAdmin));
  }
  // The options parameter is unnamed and is not recorded; the entry holds only the path and the
  // file name. With no scripted answer the resulting path is an empty string, unlike
  // `uploadBytesRelative`.
  Task<std::string> uploadFileRelative(std::string path, std::string fileName, OpcionesDeSubida) override {
    return comoTexto(pedir("uploadFileRelative", path, fileName));
  }
  Task<std::string> uploadFile(std::string path, std::string fileName) override {
    return comoTexto(pedir("uploadFile", path, fileName));
  }
  Task<Json> patchMe(std::optional<std::string> name, std::optional<std::string> phone,
                     std::optional<std::string> avatarUrl) override {
    // Positions are fixed as name, phone and avatar. A change of name alone therefore leaves "-"
    // in the second and third places.
    return pedir("patchMe", name.value_or("-"), phone.value_or("-"), avatarUrl.value_or("-"));
  }
  Task<> deleteAccount() override { return sinValor(pedir("deleteAccount")); }
  Task<std::vector<Json>> searchUsers(std::string query) override { return comoLista(pedir("searchUsers", query)); }
  Task<std::vector<Json>> fetchAgents() override { return comoLista(pedir("fetchAgents")); }
  Task<Json> createChatLink(std::string chatId, std::string label) override {
    return pedir("createChatLink", chatId, label);
  }
  Task<> revokeChatLink(std::string chatId, std::string linkId) override {
    return sinValor(pedir("revokeChatLink", chatId, linkId));
  }
  Task<Json> createSoloLink(std::string label, std::string chatName) override {
    return pedir("createSoloLink", label, chatName);
  }
  Task<Json> misEnlaces() override { return pedir("misEnlaces"); }
  Task<> revocarEnlace(std::string linkId) override { return sinValor(pedir("revocarEnlace", linkId)); }
  Task<> reasignarEnlace(std::string linkId, std::string chatId) override {
    return sinValor(pedir("reasignarEnlace", linkId, chatId));
  }
  Task<std::string> rotarEnlace(std::string linkId) override { return comoTexto(pedir("rotarEnlace", linkId)); }
  Task<> cancelarAcceso(std::string claimId) override { return sinValor(pedir("cancelarAcceso", claimId)); }
  Task<std::vector<Json>> stickers() override { return comoLista(pedir("stickers")); }
  Task<> addSticker(std::string mediaUrl, std::optional<bool> favorito) override {
    // Three states are kept apart: "-" when the caller gave no preference, otherwise "true" or
    // "false".
    return sinValor(pedir("addSticker", mediaUrl, favorito ? texto(*favorito) : "-"));
  }
  Task<> removeSticker(std::string mediaUrl) override { return sinValor(pedir("removeSticker", mediaUrl)); }
  // The task actions; a new task is recorded as its request body.
  Task<Json> createMilestone(std::string chatId, NuevoHito hito) override {
    return pedir("createMilestone", chatId, json::dump(hito.cuerpo()));
  }
  Task<Json> patchMilestone(std::string milestoneId, Json changes) override {
    return pedir("patchMilestone", milestoneId, json::dump(changes));
  }
  Task<Json> moverTareaAColumna(std::string milestoneId, std::string columnaId, std::optional<int> position) override {
    // Tests whether a position is present, not its value, so position 0 is recorded as "0" and not
    // as "-".
    return pedir("moverTareaAColumna", milestoneId, columnaId, position ? std::to_string(*position) : "-");
  }
  Task<Json> addChecklistItem(std::string milestoneId, std::string title, std::optional<std::string> assignee) override {
    return pedir("addChecklistItem", milestoneId, title, assignee.value_or("-"));
  }
  Task<Json> setChecklistDone(std::string itemId, bool isDone) override {
    return pedir("setChecklistDone", itemId, texto(isDone));
  }
  Task<Json> answerQuestion(std::string milestoneId, std::string text, bool createTask) override {
    return pedir("answerQuestion", milestoneId, text, texto(createTask));
  }
  Task<Json> crearColumnaDeTablero(std::string chatId, std::string nombre, TaskWorkflow estado) override {
    return pedir("crearColumnaDeTablero", chatId, nombre, std::string(wireCode(estado)));
  }
  Task<Json> cambiarColumnaDeTablero(std::string columnaId, std::optional<std::string> nombre,
                                     std::optional<TaskWorkflow> estado) override {
    return pedir("cambiarColumnaDeTablero", columnaId, nombre.value_or("-"),
                 estado ? std::string(wireCode(*estado)) : "-");
  }
  Task<Json> borrarColumnaDeTablero(std::string columnaId, std::optional<std::string> destino) override {
    return pedir("borrarColumnaDeTablero", columnaId, destino.value_or("-"));
  }
  Task<Json> ordenarColumnasDeTablero(std::string chatId, TaskWorkflow estado, std::vector<std::string> ids) override {
    return pedir("ordenarColumnasDeTablero", chatId, std::string(wireCode(estado)), json::dump(ids));
  }
  Task<Json> createLabel(std::string chatId, std::string name, std::string color) override {
    return pedir("createLabel", chatId, name, color);
  }
  Task<Json> patchLabel(std::string labelId, Json changes) override {
    return pedir("patchLabel", labelId, json::dump(changes));
  }
  Task<Json> addMilestoneAttachment(std::string milestoneId, std::string mediaUrl, std::string name,
                                    std::string type) override {
    return pedir("addMilestoneAttachment", milestoneId, mediaUrl, name, type);
  }
  Task<Json> removeMilestoneAttachment(std::string milestoneId, std::string attachmentId) override {
    return pedir("removeMilestoneAttachment", milestoneId, attachmentId);
  }
  // Answers "/media/<file name>" unless the test orders otherwise.
  Task<std::string> uploadBytesRelative(std::vector<std::uint8_t> bytes, std::string fileName, ProgresoDeSubida,
                                        std::optional<CorteDeSubida>) override {
    // The bytes are recorded twice, as a count and as a string built from the whole range, so zero
    // bytes are kept. `fileName` is copied into both calls and not moved, because the order in
    // which function arguments are evaluated is not fixed. The progress and cut-off parameters are
    // ignored.
    return comoRuta(
        pedir("uploadBytesRelative", fileName, std::to_string(bytes.size()), std::string(bytes.begin(), bytes.end())),
        fileName);
  }
  Task<> deleteLabel(std::string labelId) override { return sinValor(pedir("deleteLabel", labelId)); }
  Task<> setBoardColumnOrder(std::string chatId, std::vector<std::string> columnKeys) override {
    return sinValor(pedir("setBoardColumnOrder", chatId, json::dump(columnKeys)));
  }

 private:
  // Anything but an object, including the null of an unscripted method, becomes an absent value.
  // Like the other converters, it takes the task by value, so the task lives in this coroutine's
  // frame for as long as it waits.
  static Task<std::optional<Json>> comoMapa(Task<Json> llamada) {
    Json valor = co_await llamada;
    if (!valor.is_object()) co_return std::nullopt;
    co_return valor;
  }
  static std::string texto(bool valor) { return valor ? "true" : "false"; }
  // A method with no scripted answer behaves like a backend with nothing to list, so tests need to
  // script only the lists they use.
  static Task<std::vector<Json>> comoLista(Task<Json> llamada) {
    Json valor = co_await llamada;
    co_return valor.is_array() ? valor.get<std::vector<Json>>() : std::vector<Json>{};
  }
  static Task<std::optional<std::int64_t>> comoEntero(Task<Json> llamada) {
    Json valor = co_await llamada;
    co_return json::asInteger(valor);
  }
  // Keeps "no order stored" apart from "an empty order": null gives an absent value, while an
  // empty array gives a present, empty list.
  static Task<std::optional<std::vector<std::string>>> comoTextos(Task<Json> llamada) {
    Json valor = co_await llamada;
    if (!valor.is_array()) co_return std::nullopt;
    co_return valor.get<std::vector<std::string>>();
  }
  // Drops the value but still awaits the call, so a held call delays the caller and a failure
  // reaches it.
  static Task<> sinValor(Task<Json> llamada) { co_await llamada; }
  static Task<std::string> comoTexto(Task<Json> llamada) {
    Json valor = co_await llamada;
    co_return valor.is_string() ? valor.get<std::string>() : std::string();
  }
  // Takes the name by value because this coroutine may still be waiting after the caller's string
  // is gone. For "foto.png" an unscripted call gives "/media/foto.png".
  static Task<std::string> comoRuta(Task<Json> llamada, std::string fileName) {
    Json valor = co_await llamada;
    co_return valor.is_string() ? valor.get<std::string>() : "/media/" + fileName;
  }

  // Not a coroutine: the argument list is built before any wait.
  template <typename... Args>
  Task<Json> pedir(std::string metodo, Args... args) {
    // Braced initialisation evaluates from left to right, so the recorded order matches the call.
    // Each argument must convert to a string, which is why overrides turn numbers and flags into
    // text first; a call without arguments gives an empty list.
    return llamar(std::move(metodo), std::vector<std::string>{std::string(std::move(args))...});
  }

  Task<Json> llamar(std::string metodo, std::vector<std::string> args) {
    auto llamada = std::make_shared<Llamada>();
    llamada->metodo = metodo;
    llamada->args = std::move(args);
    // Logged before the outcome is decided, so a call that is held or whose answer throws can
    // still be counted and inspected.
    llamadas.push_back(llamada);
    // Holding wins over a scripted answer: while a method is in `retenidos`, its entry in
    // `respuestas` is not consulted. The check is made once per call, so taking the method out
    // later does not release calls already waiting.
    if (!retenidos.contains(metodo)) {
      // Marks the entry as done so that `esperando` leaves it out. The real answer does not travel
      // through `fin`; it is returned below, and an exception thrown by the scripted function
      // leaves through this coroutine as the call's failure.
      llamada->fin.resolve(Json());
      auto respuesta = respuestas.find(metodo);
      Json valor = respuesta == respuestas.end() ? Json() : respuesta->second();
      co_return valor;
    }
    // Suspends until the test calls `responder` or `fallar` on this entry. The local pointer keeps
    // the entry alive during the wait, whatever happens to the log.
    Json valor = co_await llamada->fin.task();
    co_return valor;
  }
};

}  // namespace zavilo::testing
