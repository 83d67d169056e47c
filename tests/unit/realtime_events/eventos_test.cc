// The pure transformations the event handlers route to.

#include <gtest/gtest.h>

#include <ostream>

#include "features/workspace/presentation/controllers/eventos_de_chat.h"
#include "features/workspace/presentation/controllers/eventos_de_mensaje.h"
#include "features/workspace/presentation/controllers/sobre_de_tiempo_real.h"

namespace zavilo {
namespace {

// --- envelopes ---

struct EnvelopeCase {
  const char* name;
  const char* text;
  // Whether leerSobre is expected to return an envelope at all; when false, the type below is not
  // compared.
  bool read;
  std::string type;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }
};

class LeerSobre : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(LeerSobre, ReadsOrDrops) {
  auto sobre = leerSobre(GetParam().text);
  EXPECT_EQ(sobre.has_value(), GetParam().read);
  if (sobre) {
    EXPECT_EQ(sobre->type, GetParam().type);
  }
}

// An envelope is dropped when the text is not JSON, is not an object, or holds a type or chatId of
// the wrong kind. Absence is tolerated: a null chatId counts as missing, and a missing type reads
// as empty text, so such an envelope is read but names no event.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeerSobre,
    ::testing::Values(EnvelopeCase{"not_json", "hola", false, ""}, EnvelopeCase{"a_list", "[1,2]", false, ""},
                      EnvelopeCase{"numeric_type", R"({"type":3})", false, ""},
                      EnvelopeCase{"numeric_chat", R"({"type":"typing","chatId":7})", false, ""},
                      EnvelopeCase{"null_chat_is_absent", R"({"type":"typing","chatId":null})", true, "typing"},
                      EnvelopeCase{"no_type", R"({"payload":{}})", true, ""},
                      EnvelopeCase{"full", R"({"type":"message.new","chatId":"c","payload":{"id":"m"}})", true,
                                   "message.new"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a numeric chatId, which drops the whole envelope, a numeric clientTempId only loses
// itself. The message must still arrive, just without being matched to a pending send.
TEST(LeerSobre, NonTextTempIdReadsAsAbsent) {
  auto sobre = leerSobre(R"({"type":"message.new","chatId":"c","clientTempId":5,"payload":{"id":"m"}})");
  ASSERT_TRUE(sobre);
  EXPECT_FALSE(sobre->clientTempId);
  EXPECT_EQ(sobre->chatId, "c");
  EXPECT_EQ(json::text(sobre->payload, "id"), "m");
}

// Covers both sides of the list, so adding a type to cuentaComoCambio means adding it here too.
// Message traffic, typing and pins do not count, and neither does the empty type that an envelope
// without one gets.
TEST(CuentaComoCambio, OnlyTheOverviewEvents) {
  for (const char* type : {"milestone.updated", "availability.updated", "availability.options.updated",
                           "chat.updated", "chat.removed", "member.removed", "equipos.updated", "mi_tablero.updated",
                           "pedido.actualizado"})
    EXPECT_TRUE(cuentaComoCambio(type)) << type;
  for (const char* type : {"message.new", "typing", "chat.pinned", "label.updated", ""})
    EXPECT_FALSE(cuentaComoCambio(type)) << type;
}

TEST(AsMapList, KeepsMapsOnlyAndToleratesAnyValue) {
  // Of the four entries the number and the text are skipped. The empty object still counts as a
  // map, which gives 2.
  EXPECT_EQ(asMapList(Json::array({Json{{"a", 1}}, 3, "x", Json::object()})).size(), 2u);
  EXPECT_TRUE(asMapList(Json("lista")).empty());
  EXPECT_TRUE(asMapList(Json()).empty());
}

// --- messages and receipts ---

TEST(PonerEnVistaPrevia, TakesLabelTimeAndMoment) {
  Json chat = Json::object();
  // True goes with a stored moment: the chat had none and now has 50. The label may add to the
  // text, so the check below only looks for "foto" inside it.
  EXPECT_TRUE(ponerEnVistaPrevia(chat, Json{{"type", "image"}, {"text", "foto"}, {"createdAtMs", 50}}));
  EXPECT_EQ(json::text(chat, "lastMessageTime"), "Ahora");
  EXPECT_EQ(json::integer(chat, "lastMessageAtMs"), 50);
  EXPECT_NE(json::text(chat, "lastMessage").find("foto"), std::string::npos);
  // Without createdAtMs the preview still takes the message's own time text, but lastMessageAtMs
  // stays at 50 and the result is false.
  EXPECT_FALSE(ponerEnVistaPrevia(chat, Json{{"text", "sin hora"}, {"time", "9:05"}}));
  EXPECT_EQ(json::text(chat, "lastMessageTime"), "9:05");
  EXPECT_EQ(json::integer(chat, "lastMessageAtMs"), 50);
}

// Two versions of one message, the held one and the incoming one, with the expected verdict of
// both predicates.
struct ChangeCase {
  const char* name;
  Json held;
  Json nuevo;
  bool reactionsOnly;
  bool attendanceOnly;
  friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeTests : public ::testing::TestWithParam<ChangeCase> {};

// Both predicates run on each pair, so a case for one also checks that the other does not claim
// the same change.
TEST_P(ChangeTests, TellWhatChanged) {
  EXPECT_EQ(soloCambiaronLasReacciones(GetParam().held, GetParam().nuevo), GetParam().reactionsOnly);
  EXPECT_EQ(soloCambioLaAsistencia(GetParam().held, GetParam().nuevo), GetParam().attendanceOnly);
}

// Shared starting point of the event cases. It is const, so each case edits its own copy and
// differs from it in a single nested value.
const Json kEvent{{"id", "m"}, {"type", "event"}, {"event", {{"title", "Demo"}, {"attendance", {{"yes", 1}}}}}};

// Two identical messages count as "only reactions changed" but not as an attendance change, so the
// first predicate really means that nothing outside the reaction keys differs. A held value that
// is not a map yields false for both instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeTests,
    ::testing::Values(
        ChangeCase{"nothing", Json{{"id", "m"}, {"text", "a"}}, Json{{"id", "m"}, {"text", "a"}}, true, false},
        ChangeCase{"reactions", Json{{"id", "m"}}, Json{{"id", "m"}, {"reactions", Json::array()}, {"myReaction", "x"}},
                   true, false},
        ChangeCase{"text", Json{{"id", "m"}, {"text", "a"}}, Json{{"id", "m"}, {"text", "b"}}, false, false},
        ChangeCase{"attendance", kEvent,
                   [] {
                     // Only the count inside attendance moves, from 1 to 2, while the title and
                     // the rest of the event stay equal. That is what makes this an attendance
                     // change.
                     Json e = kEvent;
                     e["event"]["attendance"] = {{"yes", 2}};
                     return e;
                   }(),
                   false, true},
        ChangeCase{"event_title", kEvent,
                   [] {
                     // The title lies in the same event object as the attendance, so a difference
                     // there must rule out the attendance shortcut.
                     Json e = kEvent;
                     e["event"]["title"] = "Otra";
                     return e;
                   }(),
                   false, false},
        ChangeCase{"held_not_a_map", Json("x"), Json{{"id", "m"}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReceiptCase {
  const char* name;
  std::string before;
  MessageStatus receipt;
  std::string after;
  friend void PrintTo(const ReceiptCase& c, std::ostream* os) { *os << c.name; }
};

class Receipts : public ::testing::TestWithParam<ReceiptCase> {};

// A receipt can arrive late or out of order, so a status may only climb. The return value and the
// callback must both agree with whether the status text really changed.
TEST_P(Receipts, OnlyRaise) {
  Json chat{{"messages", Json::array({Json{{"id", "m1"}, {"status", GetParam().before}}})}};
  int raised = 0;
  const bool changed = aplicarAcuse(chat, {"m1"}, GetParam().receipt, [&](const Json&) { ++raised; });
  EXPECT_EQ(json::text(chat["messages"][0], "status"), GetParam().after);
  EXPECT_EQ(changed, GetParam().before != GetParam().after);
  // The callback runs once for the raised message and not at all when the status stays as it was.
  EXPECT_EQ(raised, changed ? 1 : 0);
}

// Delivered rises to read, but a delivered receipt arriving after read leaves read in place.
// Failed and pending both rank below delivered, so a receipt lifts them too. A receipt of equal
// rank changes nothing and reports false.
INSTANTIATE_TEST_SUITE_P(Cases, Receipts,
                         ::testing::Values(ReceiptCase{"delivered_to_read", "delivered", MessageStatus::read, "read"},
                                           ReceiptCase{"read_stays_read", "read", MessageStatus::delivered, "read"},
                                           ReceiptCase{"failed_ranks_lowest", "failed", MessageStatus::delivered,
                                                       "delivered"},
                                           ReceiptCase{"pending_to_delivered", "pending", MessageStatus::delivered,
                                                       "delivered"},
                                           ReceiptCase{"same_rank_unchanged", "delivered", MessageStatus::delivered,
                                                       "delivered"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AplicarAcuse, RaisesThePreviewTickOfMyLastMessageEvenWhenNotHeld) {
  // The chat has no messages key, so the preview fields are all the receipt can act on, as for a
  // chat whose history is not loaded.
  Json chat{{"lastMessageIsMine", true}, {"lastMessageId", "m9"}, {"lastMessageStatus", "sent"}};
  // The null callback is accepted here because no held message is raised.
  EXPECT_TRUE(aplicarAcuse(chat, idsDeAcuse(Json{{"messageIds", {"m9", 4}}}), MessageStatus::read, nullptr));
  EXPECT_EQ(json::text(chat, "lastMessageStatus"), "read");
  chat["lastMessageIsMine"] = false;
  // The status is put back to sent so that the false below comes from the message not being mine,
  // and not from the tick already being read.
  chat["lastMessageStatus"] = "sent";
  EXPECT_FALSE(aplicarAcuse(chat, {"m9"}, MessageStatus::read, nullptr));
}

// Ids are turned into text, so 7 becomes "7". A payload that is not a map gives a null messageIds
// rather than an empty list, which keeps "no ids given" apart from "none".
TEST(AvisoDeAcuse, CarriesTheIdsAsTextsOrNull) {
  EXPECT_EQ(avisoDeAcuse("c", Json{{"messageIds", {"a", 7}}}),
            (Json{{"chatId", "c"}, {"messageIds", {"a", "7"}}}));
  EXPECT_EQ(avisoDeAcuse("c", Json("x")), (Json{{"chatId", "c"}, {"messageIds", nullptr}}));
}

// --- chats ---

Json baseChat() {
  // The update tests depend on these values: 100 is the moment a new time is compared with, r1 is
  // the reload mark to be replaced, and name must survive an update that leaves it out.
  return Json{{"id", "c1"},          {"name", "Equipo"},     {"unreadCount", 2},        {"lastMessageAtMs", 100},
              {"recargaAt", "r1"},   {"pinnedAt", 5},        {"messages", Json::array()}};
}

TEST(AplicarChatActualizado, CopiesNamedKeysOnlyAndZeroesUnreadWhileViewing) {
  Json chat = baseChat();
  // Mixes keys that are taken over with two that are not, isMuted and milestones. The time 100.0
  // equals the held 100 as a number, so it must not count as new.
  const Json payload{{"id", "c1"},        {"unreadCount", 5}, {"name", nullptr}, {"isMuted", true},
                     {"lastMessageAtMs", 100.0}, {"milestones", Json::array({1})}};
  EXPECT_FALSE(aplicarChatActualizado(chat, payload, /*viendo=*/true));
  // The payload says 5, but a chat being viewed has nothing unread, so the server's count is
  // overruled with 0.
  EXPECT_EQ(json::integer(chat, "unreadCount"), 0);
  // A name sent as null is stored as null, whereas a payload without the key leaves the name
  // alone, as the next test shows.
  EXPECT_TRUE(chat.contains("name") && chat["name"].is_null());
  EXPECT_FALSE(chat.contains("isMuted"));
  EXPECT_FALSE(chat.contains("milestones"));
}

TEST(AplicarChatActualizado, KeepsNameWithoutTheKeyAndTellsANewTime) {
  Json chat = baseChat();
  // True because the time moved from 100 to 200. Since the chat is not being viewed, the unread
  // count of 3 is taken as sent.
  EXPECT_TRUE(aplicarChatActualizado(
      chat, Json{{"lastMessageAtMs", 200}, {"recargaAt", "r2"}, {"recargaDesde", 150}, {"unreadCount", 3}}, false));
  EXPECT_EQ(json::text(chat, "name"), "Equipo");
  EXPECT_EQ(json::integer(chat, "unreadCount"), 3);
  EXPECT_EQ(json::text(chat, "recargaAt"), "r2");
  EXPECT_EQ(json::integer(chat, "recargaDesde"), 150);
  // A null recargaAt does not erase the stored mark, and a time that is not a number is ignored,
  // so nothing here reports a new moment.
  EXPECT_FALSE(aplicarChatActualizado(chat, Json{{"recargaAt", nullptr}, {"lastMessageAtMs", "ayer"}}, false));
  EXPECT_EQ(json::text(chat, "recargaAt"), "r2");
}

TEST(AplicarChatActualizado, LastMessageKeysTravelTogether) {
  Json chat = baseChat();
  chat["lastMessageStatus"] = "read";
  // The null status removes the key. Keeping the old read tick would attach the previous message's
  // receipt to m2, which is not even mine.
  aplicarChatActualizado(chat, Json{{"lastMessageId", "m2"}, {"lastMessageIsMine", false}, {"lastMessageStatus", nullptr}},
                         false);
  EXPECT_EQ(json::text(chat, "lastMessageId"), "m2");
  EXPECT_FALSE(json::flag(chat, "lastMessageIsMine"));
  EXPECT_FALSE(chat.contains("lastMessageStatus"));
}

// A null id is refused like a missing one, because later events could not find such a chat. The
// messages list is created here, so handlers can append to it at once.
TEST(ChatNuevoDesde, NeedsAnIdAndGetsItsOwnMessages) {
  EXPECT_FALSE(chatNuevoDesde(Json{{"name", "x"}}));
  EXPECT_FALSE(chatNuevoDesde(Json{{"id", nullptr}}));
  auto chat = chatNuevoDesde(Json{{"id", "c9"}});
  ASSERT_TRUE(chat);
  EXPECT_TRUE((*chat)["messages"].is_array());
}

struct MarkCase {
  const char* name;
  const char* type;
  Json payload;
  bool viendo;
  bool applied;
  // The whole chat as it should look afterwards, so a case also fails if an unrelated key is
  // touched.
  Json expected;
  friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

class Marks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marks, ApplyOrDrop) {
  // All three marks start out set, which makes both a removal and an unwanted removal visible.
  Json chat{{"id", "c1"}, {"pinnedAt", 5}, {"archivedAt", 7}, {"markedUnread", true}};
  // The type is wrapped in std::string because comparing two char pointers would compare
  // addresses. Pins go through a function of their own that does not take viendo.
  const bool applied = std::string(GetParam().type) == "chat.pinned"
                           ? aplicarFijado(chat, GetParam().payload)
                           : aplicarArchivoOMarcaRemota(GetParam().type, chat, GetParam().payload, GetParam().viendo);
  EXPECT_EQ(applied, GetParam().applied);
  EXPECT_EQ(chat, GetParam().expected);
}

// A null time removes its key, and a text in its place is dropped without touching the chat.
// Archiving also takes away the pin, while unarchiving leaves pinnedAt as it is. An unread mark
// stays off while the chat is being viewed, and anything other than true, such as "si", removes
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Marks,
    ::testing::Values(
        MarkCase{"pin", "chat.pinned", Json{{"pinnedAt", 9}}, false, true,
                 Json{{"id", "c1"}, {"pinnedAt", 9}, {"archivedAt", 7}, {"markedUnread", true}}},
        MarkCase{"unpin", "chat.pinned", Json{{"pinnedAt", nullptr}}, false, true,
                 Json{{"id", "c1"}, {"archivedAt", 7}, {"markedUnread", true}}},
        MarkCase{"pin_text_dropped", "chat.pinned", Json{{"pinnedAt", "ayer"}}, false, false,
                 Json{{"id", "c1"}, {"pinnedAt", 5}, {"archivedAt", 7}, {"markedUnread", true}}},
        MarkCase{"archive_unpins", "chat.archived", Json{{"archivedAt", 11}}, false, true,
                 Json{{"id", "c1"}, {"archivedAt", 11}, {"markedUnread", true}}},
        MarkCase{"unarchive_keeps_pin", "chat.archived", Json{{"archivedAt", nullptr}}, false, true,
                 Json{{"id", "c1"}, {"pinnedAt", 5}, {"markedUnread", true}}},
        MarkCase{"marked_while_viewing_is_removed", "chat.marked_unread", Json{{"markedUnread", true}}, true, true,
                 Json{{"id", "c1"}, {"pinnedAt", 5}, {"archivedAt", 7}}},
        MarkCase{"unmarked", "chat.marked_unread", Json{{"markedUnread", "si"}}, false, true,
                 Json{{"id", "c1"}, {"pinnedAt", 5}, {"archivedAt", 7}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AplicarTarea, NewTaskGoesFirstAndMarksItsMessage) {
  Json chat{{"milestones", Json::array({Json{{"id", "t1"}}})},
            {"messages", Json::array({Json{{"id", "m1"}, {"text", "hacer"}}})}};
  // Holds two values that need tidying: base is a text, which must come out as false, and
  // resolution is null, which must be left out of the copy on the message.
  const Json task{{"id", "t2"},
                  {"messageId", "m1"},
                  {"closed", false},
                  {"workflowState", "active"},
                  {"columna", {{"id", "k1"}, {"nombre", "En curso"}, {"base", "no"}}},
                  {"resolution", nullptr}};
  auto changed = aplicarTarea(chat, task);
  ASSERT_TRUE(changed);
  EXPECT_EQ(json::text(chat["milestones"][0], "id"), "t2");
  const Json& message = chat["messages"][0];
  EXPECT_TRUE(json::flag(message, "isMilestone"));
  // The message gets only a summary of the task. Its messageId is not copied, and neither is the
  // null resolution.
  EXPECT_EQ(message["milestoneEstado"],
            (Json{{"id", "t2"},
                  {"workflowState", "active"},
                  {"columna", {{"id", "k1"}, {"nombre", "En curso"}, {"base", false}}},
                  {"closed", false}}));
  // The returned value is the message after marking, so a caller can pass it on without searching
  // for it again.
  EXPECT_EQ(*changed, message);

  Json again = task;
  again["title"] = "renombrada";
  // The same id updates the task in place: the list stays at t2 and t1, and t2 keeps its first
  // position. A task without a column still leaves a summary on its message.
  again.erase("columna");
  aplicarTarea(chat, again);
  EXPECT_EQ(chat["milestones"].size(), 2u);
  EXPECT_EQ(json::text(chat["milestones"][0], "title"), "renombrada");
  EXPECT_TRUE(chat["messages"][0].contains("milestoneEstado"));
}

// The chat starts without a labels key. After l1 and l2 are appended, the second l1 replaces the
// first in its own position, so the order stays l1, l2. A label without an id is ignored, since
// nothing could update or delete it later.
TEST(Etiquetas, UpdateReplaceAppendAndDelete) {
  Json chat = Json::object();
  aplicarEtiqueta(chat, Json{{"id", "l1"}, {"name", "A"}});
  aplicarEtiqueta(chat, Json{{"id", "l2"}, {"name", "B"}});
  aplicarEtiqueta(chat, Json{{"id", "l1"}, {"name", "A2"}});
  aplicarEtiqueta(chat, Json{{"name", "sin id"}});
  EXPECT_EQ(chat["labels"], (Json::array({Json{{"id", "l1"}, {"name", "A2"}}, Json{{"id", "l2"}, {"name", "B"}}})));
  borrarEtiqueta(chat, Json{{"id", "l1"}});
  EXPECT_EQ(chat["labels"], (Json::array({Json{{"id", "l2"}, {"name", "B"}}})));
}

TEST(AplicarOrdenDeTablero, StoresEveryKeyAsText) {
  Json chat = Json::object();
  aplicarOrdenDeTablero(chat, Json{{"columnKeys", {3, "label:x"}}});
  EXPECT_EQ(chat["boardColumnOrder"], (Json::array({"3", "label:x"})));
  // A columnKeys that is not a list leaves the stored order alone, so the two keys from before
  // remain.
  aplicarOrdenDeTablero(chat, Json{{"columnKeys", "x"}});
  EXPECT_EQ(chat["boardColumnOrder"].size(), 2u);
}

TEST(Enlaces, PresenceAndClosing) {
  std::vector<Json> enlaces{Json{{"id", "l1"}, {"online", false}, {"label", "Bot"}}};
  // Presence is merged into the held link: online and lastSeenAt are written, and label is kept.
  EXPECT_EQ(aplicarPresenciaDeEnlace(enlaces, Json{{"linkId", "l1"}, {"online", true}, {"lastSeenAt", 9}}),
            PresenciaDeEnlace::aplicada);
  EXPECT_EQ(enlaces[0], (Json{{"id", "l1"}, {"online", true}, {"label", "Bot"}, {"lastSeenAt", 9}}));
  // An unknown link is told apart from a payload without linkId. The controller answers the first
  // by fetching the links again, while the second names nothing to look for.
  EXPECT_EQ(aplicarPresenciaDeEnlace(enlaces, Json{{"linkId", "l2"}}), PresenciaDeEnlace::desconocida);
  EXPECT_EQ(aplicarPresenciaDeEnlace(enlaces, Json{{"online", true}}), PresenciaDeEnlace::ignorada);
  // Closing replaces the whole entry instead of merging, so online, label and lastSeenAt are gone
  // afterwards. The link is found by id here, not by linkId.
  EXPECT_TRUE(aplicarEnlaceCerrado(enlaces, Json{{"id", "l1"}, {"closed", true}}));
  EXPECT_EQ(enlaces[0], (Json{{"id", "l1"}, {"closed", true}}));
  EXPECT_FALSE(aplicarEnlaceCerrado(enlaces, Json{{"id", "l3"}}));
}

}  // namespace
}  // namespace zavilo
