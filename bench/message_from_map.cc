// Building the feed's records: 10,000 realistic message maps, already parsed,
// read into Message records, as the chat feed does for every row it draws.
//
// Target: under 2 µs per message.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "features/workspace/domain/models/message.h"

namespace zavilo {
namespace {

// Times the reading of 10,000 generated JSON maps into Message records and reports the time per
// message. The maps are built once, before the timed loop, from a generator with a fixed seed, so
// repeated runs read the same mix. The helpers share that one generator by reference, so the order
// of draws decides the content: one draw more or less changes the messages that follow.
constexpr int kMessages = 10'000;
constexpr std::int64_t kStartMs = 1'700'000'000'000;

// Joins between `min` and `max` words with single spaces, both bounds included; `min` must not
// exceed `max`.
std::string words(std::mt19937& rng, int min, int max) {
  static const char* vocabulary[] = {"hola", "reunión", "mañana", "tarea", "listo", "¿vamos?", "cliente",
                                     "entrega", "revisá", "dale", "👍", "gracias", "informe", "equipo"};
  std::string out;
  int n = std::uniform_int_distribution<int>(min, max)(rng);
  for (int i = 0; i < n; ++i) {
    if (i) out += ' ';
    // The distribution includes its upper bound, hence the size minus one.
    out += vocabulary[std::uniform_int_distribution<int>(0, std::size(vocabulary) - 1)(rng)];
  }
  return out;
}

// Group g holds users u0 to ug, so its count of g + 1 matches both lists: three groups have one,
// two and three users. The draw's upper limit must stay within the emoji table.
Json reactionGroups(std::mt19937& rng) {
  Json groups = Json::array();
  const char* emojis[] = {"👍", "❤️", "😂"};
  int n = std::uniform_int_distribution<int>(1, 3)(rng);
  for (int g = 0; g < n; ++g) {
    Json users = Json::array();
    Json ids = Json::array();
    for (int u = 0; u <= g; ++u) {
      std::string id = "u" + std::to_string(u);
      ids.push_back(id);
      users.push_back({{"userId", id}, {"name", "Persona " + std::to_string(u)}, {"avatarUrl", "/a/" + id + ".png"},
                       {"atMs", kStartMs + u}});
    }
    groups.push_back({{"emoji", emojis[g]}, {"count", g + 1}, {"userIds", ids}, {"users", users},
                      {"firstAtMs", kStartMs}});
  }
  return groups;
}

// A workspace's mix: mostly text, then photos, voice notes, files, stickers,
// and a few polls, events, locations and system notices.
Json realisticMessage(std::mt19937& rng, int i) {
  const bool mine = i % 3 == 0;
  // Adding 100000 keeps the ids the same length, from m100000 to m109999.
  Json m = {{"id", "m" + std::to_string(100000 + i)},
            {"sender", mine ? "Tú" : "Ana Gómez"},
            {"senderId", mine ? "me" : "u1"},
            {"senderUsername", mine ? "yo" : "ana"},
            {"text", words(rng, 2, 30)},
            {"type", "user"},
            {"time", "10:" + std::to_string(10 + i % 50)},
            {"createdAtMs", kStartMs + i * 1000},
            {"isMe", mine},
            {"status", mine ? "read" : "sent"}};
  // The draw from 0 to 99 works as a percentage, and the width of each range below is that kind's
  // share: about 55% text, 12% images, 8% audio, 6% files, 4% stickers, 3% polls, 3% events, 2%
  // locations, 2% system notices and 5% text with reactions. Moving one bound changes two shares.
  const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
  if (kind < 55) {
    // The same draw picks the extras, so they can combine: 35 gets mentions and a reply, 0 gets
    // all three, 1 gets none.
    if (kind % 5 == 0) m["mentions"] = Json::array({"u2", "u3"});
    if (kind % 7 == 0) m["replyTo"] = {{"id", "m99"}, {"sender", "Beto"}, {"text", "¿vamos?"}, {"type", "user"}};
    if (kind % 11 == 0) m["edited"] = true;
  } else if (kind < 67) {
    m["type"] = "image";
    // Odd draws share a fixed caption; even ones draw one to six words.
    m["text"] = kind % 2 ? "Foto" : words(rng, 1, 6);
    m["mediaUrl"] = "/media/" + std::to_string(i) + ".jpg";
    m["width"] = 1280;
    m["height"] = 960;
  } else if (kind < 75) {
    m["type"] = "audio";
    m["text"] = "";
    m["duration"] = 5 + i % 120;
    m["mediaUrl"] = "/media/" + std::to_string(i) + ".m4a";
  } else if (kind < 81) {
    m["type"] = "file";
    m["text"] = "informe-" + std::to_string(i) + ".pdf";
    m["size"] = "1,5 MB";
    m["mediaUrl"] = "/media/" + std::to_string(i) + ".pdf";
  } else if (kind < 85) {
    m["type"] = "sticker";
    m["text"] = "";
    // Twenty addresses repeat across the stickers.
    m["mediaUrl"] = "/stickers/" + std::to_string(i % 20) + ".webp";
  } else if (kind < 88) {
    m["type"] = "poll";
    // The figures agree with each other: one voter on o1, none on o2, one in total. The null
    // closing time and avatar give the reader keys that are present without a value.
    m["poll"] = {{"question", "¿Cuándo nos juntamos?"},
                 {"multiple", false},
                 {"hideVoters", false},
                 {"closesAtMs", nullptr},
                 {"closed", false},
                 {"options", Json::array({{{"id", "o1"}, {"text", "Lunes"}, {"count", 1},
                                           {"voters", Json::array({{{"userId", "u1"}, {"name", "Ana"},
                                                                    {"avatarUrl", nullptr}}})}},
                                          {{"id", "o2"}, {"text", "Martes"}, {"count", 0}, {"voters", Json::array()}}})},
                 {"myVotes", Json::array({"o1"})},
                 {"totalVoters", 1}};
  } else if (kind < 91) {
    m["type"] = "event";
    m["text"] = "Evento: Asado · 14 Mar 2026, 21:30 · Club";
    m["event"] = {{"title", "Asado"}, {"startsAt", kStartMs + 86400000}, {"place", "Club"}};
  } else if (kind < 93) {
    m["type"] = "location";
    m["location"] = {{"lat", -34.6037}, {"lng", -58.3816}, {"accuracy", 12}, {"address", "Obelisco"}};
  } else if (kind < 95) {
    m["type"] = "system";
    m["text"] = "Ana agregó a Beto";
    // The shared fields above set a status; erasing it leaves the key absent rather than empty.
    m.erase("status");
  } else {
    m["reactions"] = reactionGroups(rng);
    // This emoji is the first group's, and at least one group is made, so the reaction is always
    // among those listed.
    m["myReaction"] = "👍";
  }
  return m;
}

const std::vector<Json>& messageMaps() {
  // The lambda runs on the first call only, and the maps stay constant afterwards.
  static const std::vector<Json> maps = [] {
    std::mt19937 rng(7);
    std::vector<Json> out;
    out.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) out.push_back(realisticMessage(rng, i));
    return out;
  }();
  return maps;
}

void BM_MessageFromMap(benchmark::State& state) {
  const std::vector<Json>& maps = messageMaps();
  for (auto _ : state) {
    for (const Json& map : maps) {
      Message message = Message::fromMap(map);
      // Keeps the compiler from dropping a record nobody reads. The record is destroyed on each
      // pass, so freeing it counts in the time.
      benchmark::DoNotOptimize(message);
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
  // The value is one iteration's messages; the flag scales it by the iterations and the inversion
  // turns it into time per message, so 20 ms per iteration shows as 2 µs.
  state.counters["per_message"] =
      benchmark::Counter(static_cast<double>(kMessages), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_MessageFromMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zavilo
