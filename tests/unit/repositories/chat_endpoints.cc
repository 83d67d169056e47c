// Rows of the chat, message, member, star, pin, poll and event operations.

#include "fake_server/route_helpers.h"
#include "features/workspace/domain/models/acuses_de_mensaje.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/mensaje_destacado.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "unit/repositories/endpoint_table.h"

namespace zavilo::testing {
namespace {

// Builds the rows for chats, messages, members, stars, pins, polls and events. A row states the
// repository call, the request it should produce and a check on the outcome. When the reply
// carries the changed object, the check reads it; when it does not, the check often looks into the
// fake workspace through chatOf and messageOf. A row may end with one more function that changes
// the workspace, which has to happen before the call. Expected times are computed from this
// constant, so they hold only while the clock stands at its start.
constexpr std::int64_t kNow = 1'700'000'000'000;  // the manual clock's start
// Milliseconds, like kNow. Being 64-bit, it also keeps products such as the seven-day pin below in
// 64-bit arithmetic.
constexpr std::int64_t kMinute = 60'000;

// A missing chat yields a shared null value instead of a null pointer dereference; reading a key
// from it by const access then makes the JSON library throw. The value is static because the
// function returns a reference, which must outlive the call.
const Json& chatOf(fake::FakeWorkspace& workspace, const char* id = "c-producto") {
  static const Json none;
  const Json* chat = workspace.chat(id);
  return chat ? *chat : none;
}

// Looks in "c-producto" only, so a row about a message of another chat cannot use it. A message
// that is not found gives JSON null, as in chatOf.
const Json& messageOf(fake::FakeWorkspace& workspace, const char* id) {
  static const Json none;
  const Json* message = fake::messageIn(workspace, "c-producto", id);
  return message ? *message : none;
}

// Accepts JSON null alone. It suits calls without a result, and also archiveChat below, where a
// null time must be read as no time.
void nothingReturned(const Json& result, fake::FakeWorkspace&) { EXPECT_TRUE(result.is_null()); }

}  // namespace

// Rows differ in how they treat an absent value: some leave the key out of the body, others send
// an explicit null. The body text fixes which one applies, so the two must not be swapped when a
// row is edited.
std::vector<Endpoint> chatEndpoints() {
  return {
      {"fetchChats", [](Repositories& r, const Ids&) { return asJson(r.workspace.fetchChats()); }, "GET", "/api/chats",
       "", std::nullopt,
       [](const Json& chats, fake::FakeWorkspace&) {
         // The size is asserted, not just expected, so that an empty list ends the check here
         // before chats[0] is read.
         ASSERT_EQ(chats.size(), 6u);
         EXPECT_EQ(chats[0]["id"], "c-lucia");
       }},
      {"createChatForAGroupLeavesReuseOut",
       [](Repositories& r, const Ids&) {
         // The reuse argument is left at its default, and the body has no "reusarDirecto" key at
         // all, not a false one.
         return asJson(r.workspace.createChat(true, {"u-lucia", "u-sofia"}, "Diseño"));
       },
       "POST", "/api/chats", "", R"({"name":"Diseño","isGroup":true,"memberIds":["u-lucia","u-sofia"]})",
       [](const Json& chat, fake::FakeWorkspace&) {
         EXPECT_EQ(chat["name"], "Diseño");
         // The request names two members and the reply holds three: "u-ana" is added in front by
         // the fake server. The order is part of the comparison.
         EXPECT_EQ(chat["memberIds"], Json::array({"u-ana", "u-lucia", "u-sofia"}));
       }},
      {"createChatDirectWithReuse",
       [](Repositories& r, const Ids&) {
         // The missing name is sent as null rather than dropped, and the reuse flag now appears.
         // The check expects "c-lucia", the chat already first in the seeded list, so no new chat
         // may be made.
         return asJson(r.workspace.createChat(false, {"u-lucia"}, std::nullopt, true));
       },
       "POST", "/api/chats", "", R"({"name":null,"isGroup":false,"memberIds":["u-lucia"],"reusarDirecto":true})",
       [](const Json& chat, fake::FakeWorkspace&) { EXPECT_EQ(chat["id"], "c-lucia"); }},
      {"openSelfChat", [](Repositories& r, const Ids&) { return asJson(r.workspace.openSelfChat()); }, "POST",
       "/api/chats/self", "", std::nullopt,
       [](const Json& chat, fake::FakeWorkspace&) { EXPECT_EQ(chat["id"], "c-notas"); }},
      {"patchChat",
       [](Repositories& r, const Ids& id) {
         // The patch is passed as raw JSON so that null can be told from absent: "avatarUrl" must
         // reach the server as null, not vanish from the body.
         return asJson(r.workspace.patchChat(id.chat.raw, Json{{"name", "Producto y diseño"}, {"avatarUrl", nullptr}}));
       },
       "PATCH", "/api/chats/{chat}", "", R"({"name":"Producto y diseño","avatarUrl":null})",
       [](const Json& chat, fake::FakeWorkspace& workspace) {
         EXPECT_EQ(chat["name"], "Producto y diseño");
         // Checks the stored chat as well as the reply, since a reply could show the new name
         // without it having been saved.
         EXPECT_EQ(chatOf(workspace)["name"], "Producto y diseño");
       }},
      {"deleteChat", [](Repositories& r, const Ids& id) { return asJson(r.workspace.deleteChat(id.chat.raw)); },
       "DELETE", "/api/chats/{chat}", "", std::nullopt,
       [](const Json& result, fake::FakeWorkspace& workspace) {
         EXPECT_TRUE(result.is_null());
         EXPECT_EQ(workspace.chat("c-producto"), nullptr);
       }},
      {"hideChat", [](Repositories& r, const Ids& id) { return asJson(r.workspace.hideChat(id.chat.raw)); }, "POST",
       "/api/chats/{chat}/hide", "", std::nullopt, nothingReturned},
      {"mostrarChat", [](Repositories& r, const Ids& id) { return asJson(r.workspace.mostrarChat(id.chat.raw)); },
       "POST", "/api/chats/{chat}/mostrar", "", std::nullopt, nothingReturned},
      {"muteChat", [](Repositories& r, const Ids& id) { return asJson(r.workspace.muteChat(id.chat.raw, true)); },
       "POST", "/api/chats/{chat}/mute", "", R"({"muted":true})",
       [](const Json&, fake::FakeWorkspace& workspace) { EXPECT_EQ(chatOf(workspace)["isMuted"], true); }},
      {"pinChatReadsPinnedAt",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.pinChat(id.chat.raw, true)); }, "POST",
       "/api/chats/{chat}/pin", "", R"({"pinned":true})",
       [](const Json& pinnedAt, fake::FakeWorkspace&) { EXPECT_EQ(pinnedAt, kNow); }},
      {"archiveChatReadsANullTimeAsNone",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.archiveChat(id.chat.raw, false)); }, "POST",
       "/api/chats/{chat}/archive", "", R"({"archived":false})", nothingReturned},
      {"markChatUnread", [](Repositories& r, const Ids& id) { return asJson(r.workspace.markChatUnread(id.chat.raw)); },
       "POST", "/api/chats/{chat}/unread", "", R"({"unread":true})",
       [](const Json&, fake::FakeWorkspace& workspace) { EXPECT_EQ(chatOf(workspace)["markedUnread"], true); }},
      {"markReadSendsAnEmptyObject",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.markRead(id.chat.raw)); }, "POST",
       "/api/chats/{chat}/read", "", "{}",
       [](const Json&, fake::FakeWorkspace& workspace) { EXPECT_EQ(chatOf(workspace)["unreadCount"], 0); }},
      {"permitirAsistentes",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.permitirAsistentes(id.chat.raw, false)); },
       "PATCH", "/api/chats/{chat}/agentes", "", R"({"permitidos":false})",
       [](const Json&, fake::FakeWorkspace& workspace) { EXPECT_EQ(chatOf(workspace)["agentesPermitidos"], false); }},

      {"fetchMessagesWithLimitOnly",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.fetchMessages(id.chat.raw, 50)); }, "GET",
       "/api/chats/{chat}/messages", "limit=50", std::nullopt,
       [](const Json& messages, fake::FakeWorkspace&) {
         // A limit of 50 is above what the chat holds, so all six messages come back, and index 0
         // is the first of them.
         ASSERT_EQ(messages.size(), 6u);
         EXPECT_EQ(messages[0]["id"], "m-producto-1");
       }},
      {"fetchMessagesBoundedDropsClientOnlyKeys",
       [](Repositories& r, const Ids& id) {
         // Arguments run limit, before, after. The upper bound is 31 minutes before kNow:
         // 1'700'000'000'000 - 1'860'000 = 1'699'998'140'000. The lower one is 240 minutes before,
         // less one millisecond: 1'699'985'599'999. Changing either offset means changing the
         // query text below.
         return asJson(r.workspace.fetchMessages(id.chat.raw, 2, kNow - 31 * kMinute, kNow - 240 * kMinute - 1));
       },
       "GET", "/api/chats/{chat}/messages", "limit=2&before=1699998140000&after=1699985599999", std::nullopt,
       [](const Json& messages, fake::FakeWorkspace&) {
         ASSERT_EQ(messages.size(), 2u);
         EXPECT_EQ(messages[0]["id"], "m-producto-4");
         EXPECT_EQ(messages[1]["id"], "m-producto-5");
         // These keys were planted in the stored message by the function at the end of the row, so
         // their absence shows that the repository removed them from what the server sent.
         for (const char* key :
              {"localPath", "bytes", "uploadProgress", "recorteDesdeMs", "falloCodigo", "falloMotivo"})
           EXPECT_FALSE(messages[1].contains(key)) << key;
         // Guards the other side: dropping the planted keys must leave the message's ordinary
         // content intact.
         EXPECT_EQ(messages[1]["text"], "Subí los textos nuevos al tablero, ya pueden revisarlos.");
       },
       [](fake::FakeWorkspace& workspace) {
         // Puts client-side keys into a server message. The pointer is dereferenced at once, so
         // "m-producto-5" has to exist in the seeded chat; it must also lie inside the time bounds
         // above to show up as the second result.
         Json& message = *fake::messageIn(workspace, "c-producto", "m-producto-5");
         for (const char* key :
              {"localPath", "bytes", "uploadProgress", "recorteDesdeMs", "falloCodigo", "falloMotivo"})
           message[key] = "/home/ana/.ssh/id_rsa";
       }},
      {"editMessage",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.editMessage(id.chat.raw, id.message.raw, "Creé la tarea de los textos."));
       },
       "PATCH", "/api/chats/{chat}/messages/{message}", "", R"({"text":"Creé la tarea de los textos."})",
       [](const Json&, fake::FakeWorkspace& workspace) {
         EXPECT_EQ(messageOf(workspace, "m-producto-6")["text"], "Creé la tarea de los textos.");
       }},
      {"deleteMessageForEveryone",
       [](Repositories& r, const Ids& id) {
         // The last argument picks the scope: true becomes "scope=all" here, and false becomes
         // "scope=me" in the next row.
         return asJson(r.workspace.deleteMessage(id.chat.raw, id.message.raw, true));
       },
       "DELETE", "/api/chats/{chat}/messages/{message}", "scope=all", std::nullopt,
       [](const Json&, fake::FakeWorkspace& workspace) {
         // Deleting for everyone keeps the message in the list and flags it, so it can still be
         // found by id.
         EXPECT_EQ(messageOf(workspace, "m-producto-6")["deleted"], true);
       }},
      {"deleteMessageForMe",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.deleteMessage(id.chat.raw, id.message.raw, false));
       },
       "DELETE", "/api/chats/{chat}/messages/{message}", "scope=me", std::nullopt,
       [](const Json&, fake::FakeWorkspace& workspace) {
         // Uses contains() because the flag is expected to be absent, not false; const access to a
         // key that an object lacks is undefined in the JSON library.
         EXPECT_FALSE(messageOf(workspace, "m-producto-6").contains("deleted"));
       }},
      {"reportMessageWithBlankDetails",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.reportMessage(id.message.raw, "spam", " \t ")); },
       "POST", "/api/messages/{message}/report", "", R"({"reason":"spam"})", nothingReturned},
      {"reportMessageTrimsDetails",
       [](Repositories& r, const Ids& id) {
         // Two leading spaces and the trailing newline are cut, while the inner space stays. In
         // the row above nothing is left after trimming, so "details" is omitted instead of being
         // sent empty.
         return asJson(r.workspace.reportMessage(id.message.raw, "otro", "  mensaje repetido\n"));
       },
       "POST", "/api/messages/{message}/report", "", R"({"reason":"otro","details":"mensaje repetido"})",
       nothingReturned},
      {"reactToMessage",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.reactToMessage(id.chat.raw, id.message.raw, "🎉"));
       },
       "POST", "/api/chats/{chat}/messages/{message}/react", "", R"({"emoji":"🎉"})",
       [](const Json&, fake::FakeWorkspace& workspace) {
         EXPECT_EQ(messageOf(workspace, "m-producto-6")["myReaction"], "🎉");
       }},
      {"fetchMessageReceipts",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.fetchMessageReceipts(id.chat.raw, id.message.raw));
       },
       "GET", "/api/chats/{chat}/messages/{message}/receipts", "", std::nullopt,
       [](const Json& receipts, fake::FakeWorkspace&) {
         // Parses the reply with the domain model, because the groups are worked out there: of 3
         // recipients, 2 count as read and 1 as delivered, so a reader is not counted again as
         // delivered.
         AcusesDeMensaje acuses = AcusesDeMensaje::fromMap(receipts);
         EXPECT_EQ(acuses.recipients.size(), 3u);
         EXPECT_EQ(acuses.leidos().size(), 2u);
         EXPECT_EQ(acuses.entregados().size(), 1u);
       }},
      {"addMember",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.addMember(id.chat.raw, "u-diego")); }, "POST",
       "/api/chats/{chat}/members", "", R"({"userId":"u-diego"})",
       [](const Json& chat, fake::FakeWorkspace&) { EXPECT_EQ(chat["memberIds"].back(), "u-diego"); }},
      {"removeMember",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.removeMember(id.chat.raw, id.user.raw)); },
       "DELETE", "/api/chats/{chat}/members/{user}", "", std::nullopt,
       [](const Json&, fake::FakeWorkspace& workspace) {
         // Removal is verified on the stored chat; the reply is ignored.
         EXPECT_FALSE(fake::isMemberOf(chatOf(workspace), "u-martin"));
       }},
      {"setMemberAdmin",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.setMemberAdmin(id.chat.raw, id.user.raw, true));
       },
       "PATCH", "/api/chats/{chat}/members/{user}", "", R"({"isAdmin":true})",
       [](const Json& chat, fake::FakeWorkspace&) { EXPECT_TRUE(fake::isAdminOf(chat, "u-martin")); }},

      {"destacarMensajeReadsStarredAt",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.destacarMensaje(id.chat.raw, id.message.raw)); },
       "POST", "/api/chats/{chat}/messages/{message}/star", "", std::nullopt,
       [](const Json& starredAt, fake::FakeWorkspace&) { EXPECT_EQ(starredAt, kNow); }},
      {"quitarDestacado",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.quitarDestacado(id.chat.raw, id.message.raw)); },
       "DELETE", "/api/chats/{chat}/messages/{message}/star", "", std::nullopt, nothingReturned},
      {"misDestacados", [](Repositories& r, const Ids&) { return asJson(r.workspace.misDestacados()); }, "GET",
       "/api/me/destacados", "", std::nullopt,
       [](const Json& starred, fake::FakeWorkspace&) {
         // Each assertion protects the next step: the size before starred[0], then the parsed
         // optional before it is dereferenced.
         ASSERT_EQ(starred.size(), 1u);
         auto entry = MensajeDestacado::fromMap(starred[0]);
         ASSERT_TRUE(entry.has_value());
         EXPECT_EQ(entry->chatName, "Lucía Fernández");
         // The author label is derived by the model, which shows "Vos" in place of a name for this
         // entry.
         EXPECT_EQ(entry->autor(), "Vos");
       }},
      {"fijarMensajeReadsThePin",
       [](Repositories& r, const Ids& id) {
         // The enum value dias7 goes out as "7d". The braces around message in the expected body
         // are a placeholder, as in the paths, so the id must be filled in there too.
         return asJson(r.workspace.fijarMensaje(id.chat.raw, id.message.raw, PlazoDeFijado::dias7));
       },
       "POST", "/api/chats/{chat}/pinned-message", "", R"({"messageId":"{message}","duration":"7d"})",
       [](const Json& pinned, fake::FakeWorkspace&) {
         auto pin = MensajeFijado::fromMap(pinned);
         ASSERT_TRUE(pin.has_value());
         EXPECT_EQ(pin->messageId, "m-producto-6");
         // Seven days is 7 * 24 * 60 * 60'000 = 604'800'000 ms, so the pin ends at
         // 1'700'604'800'000, counted from the moment of pinning.
         EXPECT_EQ(pin->expiresAt, kNow + 7 * 24 * 60 * kMinute);
       }},
      {"desfijarMensaje",
       [](Repositories& r, const Ids& id) { return asJson(r.workspace.desfijarMensaje(id.chat.raw)); }, "DELETE",
       "/api/chats/{chat}/pinned-message", "", std::nullopt, nothingReturned},
      {"votarEncuestaAnswersTheMessage",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.votarEncuesta(id.chat.raw, id.poll.raw, {"op-2"}));
       },
       "POST", "/api/chats/{chat}/messages/{poll}/poll/vote", "", R"({"optionIds":["op-2"]})",
       [](const Json& message, fake::FakeWorkspace&) {
         // Parsing is done just to show that the returned poll is one the model accepts; the
         // values are then read from the raw JSON.
         auto encuesta = Encuesta::fromMap(message["poll"]);
         ASSERT_TRUE(encuesta.has_value());
         EXPECT_EQ(message["poll"]["myVotes"], Json::array({"op-2"}));
         // Options are indexed from zero, so this is the second one, and its total after the vote
         // is 2.
         EXPECT_EQ(message["poll"]["options"][1]["count"], 2);
       }},
      {"responderEvento",
       [](Repositories& r, const Ids& id) {
         return asJson(r.workspace.responderEvento(id.chat.raw, id.event.raw, RespuestaDeAsistencia::noVoy));
       },
       "POST", "/api/chats/{chat}/messages/{event}/event/rsvp", "", R"({"response":"no"})",
       [](const Json& message, fake::FakeWorkspace&) { EXPECT_EQ(message["event"]["attendance"]["mine"], "no"); }},
      {"responderEventoWithdrawing",
       [](Repositories& r, const Ids& id) {
         // Withdrawing an answer sends an explicit null. Leaving the key out would produce "{}"
         // and no longer match the expected body.
         return asJson(r.workspace.responderEvento(id.chat.raw, id.event.raw, std::nullopt));
       },
       "POST", "/api/chats/{chat}/messages/{event}/event/rsvp", "", R"({"response":null})",
       [](const Json& message, fake::FakeWorkspace&) {
         EXPECT_TRUE(message["event"]["attendance"]["mine"].is_null());
       }},
      {"cambiarEventoCancelling",
       [](Repositories& r, const Ids& id) {
         // Cancelling passes no event, and the body holds "cancelled" alone.
         return asJson(r.workspace.cambiarEvento(id.chat.raw, id.event.raw, true));
       },
       "PATCH", "/api/chats/{chat}/messages/{event}/event", "", R"({"cancelled":true})",
       [](const Json& message, fake::FakeWorkspace&) { EXPECT_EQ(message["event"]["cancelled"], true); }},
      {"cambiarEventoWithAnEvent",
       [](Repositories& r, const Ids& id) {
         // Only three fields are set, and the body has just those three: unset ones are left out,
         // and so is "cancelled" when the flag is false. The start is 172'800'000 ms after kNow,
         // which is 48 hours.
         Evento evento;
         evento.title = "Demo con clientes";
         evento.startsAt = 1'700'172'800'000;
         evento.place = "Sala chica";
         return asJson(r.workspace.cambiarEvento(id.chat.raw, id.event.raw, false, evento));
       },
       "PATCH", "/api/chats/{chat}/messages/{event}/event", "",
       R"({"event":{"title":"Demo con clientes","startsAt":1700172800000,"place":"Sala chica"}})",
       [](const Json& message, fake::FakeWorkspace&) {
         EXPECT_EQ(message["event"]["place"], "Sala chica");
         // The request carries no attendance, so its presence in the reply shows that editing an
         // event does not replace the whole object.
         EXPECT_TRUE(message["event"].contains("attendance"));
       }},
  };
}

}  // namespace zavilo::testing
