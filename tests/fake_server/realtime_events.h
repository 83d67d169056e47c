#pragma once
// The realtime side of the fake workspace: every change the server announces
// over "/ws", applied to the seeded workspace and sent, the way the server
// sends it, to the sockets of the people it concerns. Tests use it to play
// "someone else did something"; `registerRealtimeFrames` answers the frames
// that clients send ("message.send" with its echo or refusal, "typing").
//
// Chat maps keep the main user's point of view (unread counts, marks); a
// message map goes to each member with its own "isMe", and the echo of a
// send carries the sender's "clientTempId".

#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo::fake {

class FakeWorkspaceServer;

class FakeEvents {
 public:
  explicit FakeEvents(FakeWorkspaceServer& server);

  // --- messages ---

  // A new message from `senderId` ("text", "type" and the payload of its
  // kind in `content`): stored, put in the chat's preview, counted unread
  // for the main user when someone else wrote it, and sent as
  // "message.new". Answers the stored map.
  Json publicarMensaje(const std::string& chatId, const std::string& senderId, const Json& content,
                       const std::optional<std::string>& clientTempId = std::nullopt);
  // "message.rejected" to the sender for one of its sends.
  void rechazar(const std::string& userId, const std::string& chatId, const std::string& clientTempId,
                const std::string& error);
  // Changes the stored message (an edit, reactions, votes, attendance) and
  // sends it whole as "message.updated".
  Json actualizarMensaje(const std::string& chatId, const std::string& messageId, const Json& changes);
  // Deletes a message for everyone ("message.updated" with "deleted"); its
  // pin goes and, when it was the last one, so does the preview.
  Json borrarMensaje(const std::string& chatId, const std::string& messageId);
  // Delivery or read receipts of the main user's messages
  // ("message.delivered" or "message.read", `status` "delivered" or "read").
  void acusar(const std::string& chatId, const std::vector<std::string>& messageIds, const std::string& status);
  // "message.receipt": someone's receipt changed, without a status change.
  void avisarAcuse(const std::string& chatId, const std::vector<std::string>& messageIds);
  // The main user read the chat on another device ("read.sync").
  void leerEnOtroDispositivo(const std::string& chatId);
  // "typing" from a member to the others.
  void escribir(const std::string& chatId, const std::string& userId, bool isTyping);
  // "presence" to everyone.
  void presencia(const std::string& userId, bool online);

  // --- chats ---

  // Applies `changes` to the chat and sends it whole as "chat.updated".
  void actualizarChat(const std::string& chatId, const Json& changes);
  // A chat the main user now belongs to, sent as "chat.updated".
  void agregarChat(const Json& chat);
  // "chat.removed": the chat and its messages are gone.
  void quitarChat(const std::string& chatId);
  // The server asks clients to fetch the history again from `desde`.
  void pedirRecarga(const std::string& chatId, std::int64_t desde);
  void fijarChat(const std::string& chatId, bool fijado);           // "chat.pinned"
  void archivarChat(const std::string& chatId, bool archivado);     // "chat.archived"
  void marcarNoLeido(const std::string& chatId, bool marcado);      // "chat.marked_unread"
  // "chat.pinned_message": a message pinned for 24 h, or none.
  void fijarMensaje(const std::string& chatId, const std::optional<std::string>& messageId);
  void filtrosCambiados();                                          // "chat_filters.updated"
  // "message.starred" for the main user.
  void destacar(const std::string& chatId, const std::string& messageId, bool destacado);
  // "member.removed" with the chat's new members as "chat.updated".
  void quitarMiembro(const std::string& chatId, const std::string& userId);

  // --- tasks and boards ---

  // Replaces or adds the task; a task made from a message marks it
  // ("milestone.updated"), and a message it was requested from follows its
  // state, column and due date ("message.updated").
  void actualizarTarea(const std::string& chatId, const Json& task);
  void actualizarEtiqueta(const std::string& chatId, const Json& label);     // "label.updated"
  void borrarEtiqueta(const std::string& chatId, const std::string& labelId);  // "label.deleted"
  void reordenarTablero(const std::string& chatId, const std::vector<std::string>& columnKeys);  // "board.reordered"
  // "tablero.columnas": the board by state; the chat's labels follow its
  // columns.
  void cambiarColumnas(const std::string& chatId, const Json& estados);

  // --- links, availability, teams ---

  void presenciaDeEnlace(const std::string& chatId, const std::string& linkId, bool online,
                         std::optional<std::int64_t> lastSeenAt);
  void cerrarEnlace(const std::string& chatId, const Json& link);
  void cambiarDisponibilidad(const std::string& userId, const Json& availability);  // "availability.updated"
  // Events that carry no data the client reads: "availability.options.updated",
  // "equipos.updated", "mi_tablero.updated", "pedido.actualizado".
  void avisar(const std::string& type, const std::optional<std::string>& chatId = std::nullopt);
  // The same for one person only, as for their own personal board or
  // availability options.
  void avisarA(const std::string& userId, const std::string& type);

  // Sends any envelope to the members of a chat, or to everyone without one.
  void enviarATodos(const Json& envelope, const std::optional<std::string>& chatId = std::nullopt);

 private:
  Json* chat(const std::string& chatId);
  Json* mensaje(const std::string& chatId, const std::string& messageId);
  std::vector<std::string> miembros(const std::string& chatId);
  void ponerVistaPrevia(Json& chat, const Json& message);
  void seguirPedidos(const Json& task);

  FakeWorkspaceServer& server_;
};

// Answers "message.send" (stores the message and echoes it, or refuses a
// send to a chat the sender is not in) and relays "typing".
void registerRealtimeFrames(FakeWorkspaceServer& server);

}  // namespace zavilo::fake
