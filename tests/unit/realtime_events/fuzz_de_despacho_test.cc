// Arbitrary frames at the dispatcher: valid JSON of every wrong shape, real
// envelopes with each value replaced by odd ones, random trees and garbage
// text. Nothing crashes, no exception leaves the socket's delivery, and no
// frame ends in more than one full notification.

#include <random>
#include <string_view>

#include "support/odd_json.h"
#include "unit/realtime_events/espacio_de_prueba.h"

namespace zavilo {
namespace {

using testing::EspacioDePrueba;

// Each type serves twice below: as a string among the odd values that replace real ones, and as
// the type of every second random frame, so that those frames get as far as a handler and not just
// to the check of an unknown type.
constexpr const char* kTipos[] = {
    "message.new",      "message.rejected",  "message.updated",      "message.delivered", "message.read",
    "message.receipt",  "read.sync",         "typing",               "presence",          "chat.updated",
    "chat.removed",     "chat.pinned",       "chat.pinned_message",  "chat.archived",     "chat.marked_unread",
    "chat_filters.updated", "message.starred", "milestone.updated",  "label.updated",     "label.deleted",
    "board.reordered",  "tablero.columnas",  "link.presence",        "link.closed",       "availability.updated",
    "availability.options.updated", "member.removed", "equipos.updated", "mi_tablero.updated", "pedido.actualizado"};

// Given to randomJsonTree so that random objects carry names the handlers look up; with made-up
// names, most fields would simply read as missing.
constexpr const char* kClaves[] = {
    "type",       "chatId",      "clientTempId", "payload",      "id",           "messageIds",    "userId",
    "online",     "isTyping",    "isExternal",   "label",        "name",         "createdAtMs",   "text",
    "status",     "deleted",     "edited",       "reactions",    "myReaction",   "event",         "attendance",
    "columna",    "estados",     "columnas",     "columnKeys",   "linkId",       "lastSeenAt",    "pinnedAt",
    "archivedAt", "markedUnread", "pinnedMessage", "messageId",  "starred",      "starredAt",     "availability",
    "recargaAt",  "recargaDesde", "lastMessageAtMs", "unreadCount", "members",   "labels",        "milestones",
    "mediaUrl",   "localPath",   "error",        "workflowState", "closed",      "resolution",    "isMe"};

class FuzzDeDespacho : public EspacioDePrueba {
 protected:
  // The count is compared with the one just before the frame, because avisos keeps growing over
  // the whole run. Only notifications raised before recibir returns are counted. Both checks are
  // EXPECT, so one bad frame is printed and the rest still run; the dump is built only when a
  // check fails.
  void entregar(const Json& frame) {
    const int antes = avisos;
    EXPECT_NO_THROW(recibir(frame)) << json::dump(frame);
    EXPECT_LE(avisos - antes, 1) << json::dump(frame);
  }

  // A real envelope of each type, as the server sends it.
  std::vector<Json> ejemplos() {
    // One message carries text, number, flag, object and array fields together, so replacing its
    // values one by one covers each kind. The message.new and message.updated examples share it.
    const Json mensaje{{"id", "m-f"}, {"text", "hola"}, {"type", "event"}, {"createdAtMs", 5}, {"isMe", true},
                       {"event", {{"attendance", {{"yes", 1}}}}}, {"reactions", Json::array()}, {"status", "sent"}};
    // Two envelopes are written out by hand because clientTempId sits beside the payload, where
    // sobre has no argument for it. A null chatId marks the events that are not addressed through
    // the envelope's chat: message.starred names its chat inside the payload.
    return {
        sobre("message.new", "c-lucia", mensaje),
        Json{{"type", "message.new"}, {"chatId", "c-lucia"}, {"clientTempId", "m-f"}, {"payload", mensaje}},
        Json{{"type", "message.rejected"}, {"chatId", "c-lucia"}, {"clientTempId", "m-f"}, {"payload", {{"error", "no"}}}},
        sobre("message.updated", "c-lucia", mensaje),
        sobre("message.read", "c-lucia", {{"messageIds", {"m-f", "m-lucia-2"}}}),
        sobre("typing", "c-lucia", {{"isTyping", true}, {"isExternal", false}, {"name", "Lucía"}}),
        sobre("presence", nullptr, {{"userId", "u-lucia"}, {"online", true}}),
        sobre("chat.updated", "c-lucia", {{"id", "c-lucia"}, {"name", "L"}, {"lastMessageAtMs", 9}, {"recargaAt", 1},
                                          {"recargaDesde", 3}, {"lastMessageId", "m-f"}, {"members", Json::array()}}),
        sobre("chat.archived", "c-lucia", {{"archivedAt", 5}}),
        sobre("chat.pinned_message", "c-lucia", {{"pinnedMessage", {{"messageId", "m-f"}, {"text", "x"}}}}),
        sobre("message.starred", nullptr, {{"chatId", "c-lucia"}, {"messageId", "m-f"}, {"starred", true}, {"starredAt", 3}}),
        sobre("milestone.updated", "c-lucia", {{"id", "t"}, {"messageId", "m-f"}, {"columna", {{"id", "k"}, {"base", true}}}}),
        sobre("label.updated", "c-lucia", {{"id", "l"}, {"name", "x"}}),
        sobre("board.reordered", "c-lucia", {{"columnKeys", {1, "a"}}}),
        sobre("tablero.columnas", "c-lucia", {{"estados", Json::array({Json{{"estado", "active"}, {"columnas", Json::array({Json{{"id", "k"}, {"nombre", "K"}}})}}})}}),
        sobre("link.presence", "c-lucia", {{"linkId", "l1"}, {"online", true}, {"lastSeenAt", 4}}),
        sobre("availability.updated", nullptr, {{"userId", "u-lucia"}, {"availability", {{"id", "a"}, {"name", "A"}, {"color", "#000000"}}}}),
    };
  }
};

// Three rounds run on one controller: mutated envelopes, random trees, then raw text. Its state
// carries over from frame to frame, so a failure late in the run can depend on what earlier frames
// left behind.
TEST_F(FuzzDeDespacho, ArbitraryFramesNeverCrashNorEscape) {
  WorkspaceController& c = conectado();
  // With the chat open, frames for c-lucia also go through what is done only for a chat on screen.
  c.openChat("c-lucia");
  std::vector<Json> extra;
  // Real types, ids and statuses join the odd values, so a replaced value can be well formed and
  // still wrong in its place, such as a user id where a chat id belongs.
  for (const char* tipo : kTipos) extra.emplace_back(tipo);
  for (const char* valor : {"c-lucia", "c-martin", "m-lucia-1", "m-f", "u-lucia", "u-ana", "pending", "failed"})
    extra.emplace_back(valor);
  const std::vector<Json> odd = testing::oddJsonValues(extra);

  // Each example is copied into the loop variable, so changes made to it end with its turn of the
  // loop.
  for (Json ejemplo : ejemplos()) testing::mutateEachValue(ejemplo, odd, 3, [&](const Json& frame) { entregar(frame); });

  // The seed is fixed, so a failing run can be repeated with the same library.
  std::mt19937 rng(20261217);
  std::uniform_int_distribution<std::size_t> tipo(0, std::size(kTipos) - 1);
  for (int i = 0; i < 3000; ++i) {
    Json frame = testing::randomJsonTree(rng, kClaves, odd);
    // Odd turns deliver the bare tree, which may not even be an object. Even turns wrap a tree in
    // an envelope with a known type: i = 8 is addressed to c-lucia, i = 6 takes odd[6 %
    // odd.size()] as its chatId.
    if (i % 2 == 0) {
      frame = Json{{"type", kTipos[tipo(rng)]}, {"chatId", i % 4 == 0 ? Json("c-lucia") : odd[i % odd.size()]},
                   {"payload", testing::randomJsonTree(rng, kClaves, odd)}};
    }
    entregar(frame);
  }

  // Drawn as int and cast afterwards, since the standard distribution is not defined for char
  // types.
  std::uniform_int_distribution<int> byte(0, 255);
  // Every non-empty prefix stops in the middle of a JSON value, so the parser fails at different
  // depths. The empty one leaves only the random bytes.
  const std::string prefijos[] = {"", "{", "{\"type\":", "{\"type\":\"message.new\",\"payload\":", "[", "\"", "nul"};
  for (int i = 0; i < 2000; ++i) {
    std::string texto = prefijos[i % std::size(prefijos)];
    // Prefix and length cycle apart: i = 45 takes prefix 3 and five bytes, i = 0 gives an empty
    // text. The bytes can include zeros and invalid UTF-8.
    for (int n = i % 40; n > 0; --n) texto.push_back(static_cast<char>(byte(rng)));
    const int antes = avisos;
    EXPECT_NO_THROW(recibirTexto(texto));
    EXPECT_LE(avisos - antes, 1);
  }

  // Timers the frames started still run cleanly, and so does what they sent.
  clock.advance(Millis(60'000));
  // Runs after the clock has moved, so that work queued by the expired timers is done while the
  // fixture is still alive.
  testing::pumpPending();
}

}  // namespace
}  // namespace zavilo
