// Feeds the message and chat readers every odd value in every key of real
// maps, and random maps built from their keys: no reader may throw.
#include <random>

#include <gtest/gtest.h>

#include "fuzz/domain_records_input.h"
#include "support/odd_json.h"

namespace zavilo {
namespace {

// The four strings start like message labels but break off: an image label with no closing
// bracket, a file label with no name, an event with no title and a day 99, a location with nothing
// after the colon. They can pass a check of the prefix and so reach the parsing behind it.
std::vector<Json> oddValues() {
  return testing::oddJsonValues({"[Imagen: ", "[Archivo:]", "Evento: · 99 Mar 2026", "Ubicación:"});
}

// A key is tried with odd values only if some seed holds it, so a key newly read from messages or
// chats has to be added here too.
std::vector<Json> seedMaps() {
  const char* texts[] = {
      R"({"id":"m1","sender":"Ana","text":"hola","type":"user","time":"10:05","createdAtMs":1700000000000,
          "isMe":true,"status":"read","mentions":["u2"],"myReaction":"👍","replyTo":{"id":"m0","type":"user"},
          "reactions":[{"emoji":"👍","count":2,"userIds":["u1"],"users":[{"userId":"u1","name":"Ana","atMs":5}],
          "firstAtMs":5}],"width":640,"height":480,"duration":5,"uploadProgress":0.5,
          "falloCodigo":"se_corto","falloTexto":"Se cortó","falloDetalle":"x","falloCausa":"archivo",
          "falloMotivo":"m","milestoneEstado":{"id":"t"}})",
      R"({"type":"poll","text":"x","poll":{"question":"¿?","options":[{"id":"o","text":"a","count":1,
          "voters":[{"userId":"u","name":"n","avatarUrl":null,"votedAtMs":3}]}],"myVotes":["o"],"totalVoters":1,
          "closesAtMs":5,"multiple":true,"hideVoters":false,"closed":false}})",
      R"({"type":"event","text":"Evento: Asado · 14 Mar 2026","event":{"title":"Asado","startsAt":1700000000000,
          "allDay":true,"place":"Club","attendance":{"going":[{"userId":"u"}],"counts":{"going":1},"mine":"yes"}}})",
      R"({"type":"location","location":{"lat":1,"lng":2,"accuracy":5,"address":"Casa"},
          "contact":{"userId":"u","name":"Caro","isMe":false,"available":true}})",
      R"({"id":"c1","name":"Equipo","isGroup":true,"unreadCount":2,"lastMessage":"[Video] gol",
          "lastMessageAtMs":10,"lastMessageId":"m1","lastMessageIsMine":true,"lastMessageStatus":"read",
          "pinnedAt":1,"archivedAt":2,"isMuted":true,"markedUnread":true,"equipoColor":"#fff","visita":true,
          "messages":[{"id":"m1","isMe":true,"status":"pending","createdAtMs":10,"edited":true,"deleted":true}]})",
      R"({"messageId":"m1","chatId":"c1","chatName":"Equipo","isGroup":true,"starredAt":1,"expiresAt":2,
          "sentAt":3,"recipients":[{"userId":"u","name":"n","status":"read","readAt":1}],
          "message":{"id":"m1","type":"image","text":"Foto"}})",
  };
  std::vector<Json> out;
  // The parse result is dereferenced unchecked, so each seed must be valid JSON.
  for (const char* t : texts) out.push_back(*json::parse(t));
  return out;
}

TEST(Robustez, EveryOddValueInEveryKey) {
  const std::vector<Json> odd = oddValues();
  int runs = 0;
  for (Json map : seedMaps()) {
    runs += testing::mutateEachValue(map, odd, 2, [](const Json& root) {
      // EXPECT_NO_THROW lets the run go on after a failure, and the dump shows the exact map that
      // made a reader throw.
      EXPECT_NO_THROW(fuzzing::readDomainRecords(root)) << json::dump(root);
    });
  }
  // Without this floor the test would also pass if the helper changed nothing and the callback
  // never ran.
  EXPECT_GT(runs, 2000);
  // Here the odd value is the whole input, so the readers also meet a root that need not be a map.
  for (const Json& value : odd) EXPECT_NO_THROW(fuzzing::readDomainRecords(value));
}

// The records' own keys, for random trees.
constexpr const char* kKeys[] = {"id",       "type",     "text",      "status",      "isMe",      "deleted",
    "edited",   "reactions", "emoji",    "count",       "userIds",   "users",
    "userId",   "poll",     "event",     "location",    "contact",   "messages",
    "lastMessageIsMine",    "lastMessageAtMs", "createdAtMs", "falloCodigo", "falloTexto",
    "messageId", "chatId",  "expiresAt", "recipients",  "myReaction", "title"};

TEST(Robustez, RandomMapsOfTheRecordsKeys) {
  const std::vector<Json> odd = oddValues();
  // The fixed seed gives the same number sequence on each run, so a failing tree can be met again.
  // The generator stays outside the loop because one rebuilt inside it would start over and repeat
  // the first tree 3000 times.
  std::mt19937 rng(20240611);
  for (int i = 0; i < 3000; ++i) {
    const Json value = testing::randomJsonTree(rng, kKeys, odd);
    EXPECT_NO_THROW(fuzzing::readDomainRecords(value)) << json::dump(value);
  }
}

}  // namespace
}  // namespace zavilo
