#pragma once
// The stateless REST interface of the workspace over the one `ApiClient`:
// chats, messages, members, stars, pins, polls and events
// (workspace_repository_chats.cc), uploads (workspace_repository_uploads.cc),
// tasks, labels, board columns and the work log
// (workspace_repository_tasks.cc), and the profile, contacts, filters, links,
// agents, stickers and blocking (workspace_repository_profile.cc).
//
// Every operation makes exactly one request and hands back the decoded
// answer as plain maps and lists; merging it into local state is the
// caller's business. Shared rules:
// - every id goes into the path percent-encoded as one segment, and an empty
//   id fails the operation with std::invalid_argument before any request;
// - a body key documented "only when" is left out otherwise, never sent as
//   null; the other keys are always sent, null included;
// - a transport failure becomes `ApiException` (only `openSelfChat` lets the
//   client's own `HttpError` pass); an answer of the wrong shape fails with
//   `MalformedAnswer`;
// - message maps from the server lose the client-only keys.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/data/corte_de_subida.h"
#include "features/workspace/data/http_agentes_repository.h"
#include "features/workspace/data/mi_tablero_repository.h"
#include "features/workspace/data/mobile_workspace_repository.h"
#include "features/workspace/domain/models/asistencia_de_evento.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "features/workspace/domain/models/task_workflow.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"

namespace zavilo {

class ApiClient;
class FormularioDeSubida;

// A progress report of an upload: the share of the request body sent, 0 to 1.
using ProgresoDeSubida = std::function<void(double)>;

// What an upload of a file on disk may carry besides the file.
struct OpcionesDeSubida {
  ProgresoDeSubida onProgress;
  // The caller's handle, to be able to cancel; the upload makes its own
  // otherwise.
  std::optional<CorteDeSubida> corte;
  // The part of a trimmed video the server must keep, in milliseconds.
  std::optional<std::int64_t> recorteDesdeMs;
  std::optional<std::int64_t> recorteHastaMs;
};

// A new task of a group, in the order its body is written.
struct NuevoHito {
  EleccionDeTicket ticket{};
  std::string title{};
  std::optional<std::string> fromMessageId{};      // a message of the same chat
  std::optional<std::string> copyFromMessageId{};  // a message of another chat
  std::optional<std::string> notes{};
  std::optional<bool> copyPhoto{};       // false: leave the message's photo out
  std::optional<std::string> dueDate{};  // always sent, null allowed
  std::vector<std::string> assignees{};
  std::vector<std::string> subtasks{};  // titles

  // The create request's body, in this order.
  Json cuerpo() const;
};

// One page of a task's work log, newest first.
struct PaginaDeTrabajo {
  std::vector<Json> entradas;
  bool hayMas = false;  // older entries remain
};

class WorkspaceRepository {
 public:
  // The longest an upload may go without progress.
  static constexpr Millis esperaSinAvance{60'000};
  // The wait for the answer once the last byte of a trimmed upload is out:
  // the server trims the media before it answers.
  static constexpr Millis esperaDeRecorte{240'000};

  // `clock` runs the uploads' stall watchdog.
  explicit WorkspaceRepository(ApiClient& api, Clock& clock = Clock::system());
  // Virtual so that tests of the workspace controller can answer the calls
  // it makes in the order they choose.
  virtual ~WorkspaceRepository() = default;

  // New repositories over the same client, one per read; none holds state.
  MobileWorkspaceRepository mobile() const;
  MiTableroRepository miTablero() const;
  HttpAgentesRepository agentes() const;

  // Chats.
  virtual Task<std::vector<Json>> fetchChats();
  // "name", "isGroup", "memberIds"; "reusarDirecto": true only when set.
  virtual Task<Json> createChat(bool isGroup, std::vector<std::string> memberIds, std::optional<std::string> name,
                        bool reusarDirecto = false);
  // Fails with the client's own `HttpError`, unconverted.
  virtual Task<Json> openSelfChat();
  // The caller's change map is sent unchanged ("name", "avatarUrl" with null
  // removing the picture, "adminsOnlyManage").
  virtual Task<Json> patchChat(std::string chatId, Json changes);
  virtual Task<> deleteChat(std::string chatId);
  virtual Task<> hideChat(std::string chatId);
  virtual Task<> mostrarChat(std::string chatId);
  virtual Task<> muteChat(std::string chatId, bool muted);
  // The answer's "pinnedAt"; none for an answer that is not a map or lacks it.
  virtual Task<std::optional<std::int64_t>> pinChat(std::string chatId, bool pinned);
  // The answer's "archivedAt", with the same cases of none.
  virtual Task<std::optional<std::int64_t>> archiveChat(std::string chatId, bool archived);
  virtual Task<> markChatUnread(std::string chatId);
  virtual Task<> markRead(std::string chatId);
  virtual Task<> permitirAsistentes(std::string chatId, bool permitidos);

  // Messages, receipts and members.
  // Query "limit", then "before" and "after" only when given.
  virtual Task<std::vector<Json>> fetchMessages(std::string chatId, int limit,
                                                std::optional<std::int64_t> before = std::nullopt,
                                                std::optional<std::int64_t> after = std::nullopt);
  virtual Task<> editMessage(std::string chatId, std::string messageId, std::string text);
  // The path ends in "?scope=all" or "?scope=me"; no body.
  virtual Task<> deleteMessage(std::string chatId, std::string messageId, bool forEveryone);
  // "reason"; "details" trimmed, only when something is left.
  virtual Task<> reportMessage(std::string messageId, std::string reason, std::optional<std::string> details = std::nullopt);
  // The server toggles: the user's current emoji again removes it.
  virtual Task<> reactToMessage(std::string chatId, std::string messageId, std::string emoji);
  // Read by the caller as `AcusesDeMensaje`.
  virtual Task<Json> fetchMessageReceipts(std::string chatId, std::string messageId);
  virtual Task<Json> addMember(std::string chatId, std::string userId);
  virtual Task<> removeMember(std::string chatId, std::string userId);
  virtual Task<Json> setMemberAdmin(std::string chatId, std::string userId, bool isAdmin);

  // Stars, pins, polls and events.
  // The answer's "starredAt"; none for an answer that is not a map or lacks it.
  virtual Task<std::optional<std::int64_t>> destacarMensaje(std::string chatId, std::string messageId);
  virtual Task<> quitarDestacado(std::string chatId, std::string messageId);
  // The map elements of the answer's "destacados"; empty for any other shape.
  virtual Task<std::vector<Json>> misDestacados();
  // The answer's "pinnedMessage"; none when it is not a map.
  virtual Task<std::optional<Json>> fijarMensaje(std::string chatId, std::string messageId, PlazoDeFijado duration);
  virtual Task<> desfijarMensaje(std::string chatId);
  // The whole selection of the user; answers the updated message map.
  virtual Task<Json> votarEncuesta(std::string chatId, std::string messageId, std::vector<std::string> optionIds);
  // "response" null withdraws the answer; answers the updated message map.
  virtual Task<Json> responderEvento(std::string chatId, std::string messageId, std::optional<RespuestaDeAsistencia> response);
  // Cancelling sends "cancelled": true alone; otherwise "event" (null when
  // none is given). Answers the updated message map.
  virtual Task<Json> cambiarEvento(std::string chatId, std::string messageId, bool cancel,
                           std::optional<Evento> event = std::nullopt);

  // Uploads: a streamed multipart POST to "/api/upload" whose answer's "url"
  // is the server-relative media path. Never held whole in memory; cut after
  // `esperaSinAvance` without progress (`esperaDeRecorte` after the last
  // byte of a trimmed upload).
  virtual Task<std::string> uploadFileRelative(std::string path, std::string fileName, OpcionesDeSubida opciones = {});
  virtual Task<std::string> uploadBytesRelative(std::vector<std::uint8_t> bytes, std::string fileName,
                                        ProgresoDeSubida onProgress = {},
                                        std::optional<CorteDeSubida> corte = std::nullopt);
  // The absolute media URL of the uploaded file.
  virtual Task<std::string> uploadFile(std::string path, std::string fileName);

  // Tasks.
  virtual Task<Json> createMilestone(std::string chatId, NuevoHito hito);
  virtual Task<Json> patchMilestone(std::string milestoneId, Json changes);
  // "columnaId"; "position" only when given. An empty map for an answer that
  // is not a map.
  virtual Task<Json> moverTareaAColumna(std::string milestoneId, std::string columnaId,
                                std::optional<int> position = std::nullopt);
  virtual Task<Json> addChecklistItem(std::string milestoneId, std::string title,
                              std::optional<std::string> assignee = std::nullopt);
  virtual Task<Json> setChecklistDone(std::string itemId, bool isDone);
  // "question": the answered question's task map; "task": the task made from
  // the answer, when one was made.
  virtual Task<Json> answerQuestion(std::string milestoneId, std::string text, bool createTask);
  // `type` is the attachment's kind ("foto" for a photo).
  virtual Task<Json> addMilestoneAttachment(std::string milestoneId, std::string mediaUrl, std::string name, std::string type);
  virtual Task<Json> removeMilestoneAttachment(std::string milestoneId, std::string attachmentId);

  // Labels and the board order of a group.
  virtual Task<Json> createLabel(std::string chatId, std::string name, std::string color);
  virtual Task<Json> patchLabel(std::string labelId, Json changes);
  virtual Task<> deleteLabel(std::string labelId);
  virtual Task<> setBoardColumnOrder(std::string chatId, std::vector<std::string> columnKeys);

  // Columns of a group's board by state; each answers the server's map, or
  // an empty one for any other answer.
  virtual Task<Json> crearColumnaDeTablero(std::string chatId, std::string nombre, TaskWorkflow estado);
  virtual Task<Json> cambiarColumnaDeTablero(std::string columnaId, std::optional<std::string> nombre = std::nullopt,
                                     std::optional<TaskWorkflow> estado = std::nullopt);
  // `destino` takes over the deleted column's tasks.
  virtual Task<Json> borrarColumnaDeTablero(std::string columnaId, std::optional<std::string> destino = std::nullopt);
  virtual Task<Json> ordenarColumnasDeTablero(std::string chatId, TaskWorkflow estado, std::vector<std::string> ids);

  // Work log. `adjuntos` are maps of "mediaUrl", "name", "type" and "size".
  // Both answer the "entrada" map, or an empty one.
  Task<Json> registrarTrabajo(std::string milestoneId, std::vector<Json> adjuntos, std::string text);
  Task<Json> editarTrabajo(std::string milestoneId, std::string entradaId, std::string text);
  Task<> borrarTrabajo(std::string milestoneId, std::string entradaId);
  // The 30 entries older than `antes` (the newest without it).
  Task<PaginaDeTrabajo> cargarHistorial(std::string milestoneId, std::optional<std::int64_t> antes = std::nullopt);

  // Profile, account and blocking.
  // The answer's "user" map with "policies" and "capacidades" added when the
  // answer carries them as maps.
  virtual Task<Json> fetchMe();
  // Each only when given; an empty `avatarUrl` is sent as null (removes it).
  virtual Task<Json> patchMe(std::optional<std::string> name = std::nullopt, std::optional<std::string> phone = std::nullopt,
                     std::optional<std::string> avatarUrl = std::nullopt);
  virtual Task<> deleteAccount();
  virtual Task<std::vector<Json>> blockedUsers();
  virtual Task<> blockUser(std::string userId);
  virtual Task<> unblockUser(std::string userId);

  // Contacts and agents.
  // Maps of texts: every value in its text form, null as "".
  virtual Task<std::vector<Json>> fetchContacts();
  // No request and an empty list while the trimmed query is shorter than 2;
  // otherwise "q" is the query untrimmed.
  virtual Task<std::vector<Json>> searchUsers(std::string query);
  virtual Task<std::vector<Json>> fetchAgents();

  // Chat filters.
  virtual Task<std::vector<Json>> fetchChatFilters();
  // None when the server keeps no order.
  virtual Task<std::optional<std::vector<std::string>>> fetchChatFilterOrder();
  virtual Task<Json> createChatFilter(std::string name, std::vector<std::string> memberIds);
  virtual Task<Json> updateChatFilter(std::string filterId, std::string name, std::vector<std::string> memberIds);
  virtual Task<> deleteChatFilter(std::string filterId);
  virtual Task<> saveChatFilterOrder(std::vector<std::string> orden);

  // External access links.
  virtual Task<std::vector<Json>> fetchChatLinks(std::string chatId);
  virtual Task<Json> createChatLink(std::string chatId, std::string label);
  virtual Task<> revokeChatLink(std::string chatId, std::string linkId);
  virtual Task<Json> createSoloLink(std::string label, std::string chatName);
  virtual Task<Json> misEnlaces();
  virtual Task<> revocarEnlace(std::string linkId);
  virtual Task<> reasignarEnlace(std::string linkId, std::string chatId);
  // The link's new credential.
  virtual Task<std::string> rotarEnlace(std::string linkId);
  virtual Task<> cancelarAcceso(std::string claimId);

  // Stickers.
  virtual Task<std::vector<Json>> stickers();
  // "mediaUrl"; "favorite" only when given.
  virtual Task<> addSticker(std::string mediaUrl, std::optional<bool> favorito = std::nullopt);
  virtual Task<> removeSticker(std::string mediaUrl);

 private:
  Task<std::string> subir(FormularioDeSubida formulario, ProgresoDeSubida onProgress, CorteDeSubida corte,
                          bool conRecorte);

  ApiClient& api_;
  Clock& clock_;
};

}  // namespace zavilo
