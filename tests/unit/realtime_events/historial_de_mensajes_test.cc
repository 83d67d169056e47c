/*
 * Checks the functions that merge, order and page a chat's message list, calling them directly on
 * hand-built JSON without a server or a workspace. Messages come from msg(), and reglas() supplies
 * the rules that fusionarMensajes consults about removed ids and running uploads. Tables of cases
 * cover positions, receipt states, stars and copies read from disk, each table with one shared
 * test body. The paging tests first check the request planned for older messages, then let
 * pedirDesde page forward through a FakeHistory that records every cursor it is asked for.
 */
#include "features/workspace/presentation/controllers/historial_de_mensajes.h"

#include <gtest/gtest.h>

#include <ostream>

#include <map>

#include "support/task_outcome.h"

namespace zavilo {
namespace {

// Without a time the key is left out, not set to null. The text derives from the id, so a test can
// tell the original copy from an edited one.
Json msg(const std::string& id, std::optional<std::int64_t> at, const std::string& status = "sent") {
  Json m{{"id", id}, {"text", "t-" + id}, {"status", status}};
  if (at) m["createdAtMs"] = *at;
  return m;
}

std::vector<std::string> idsOf(const Json& chat) {
  std::vector<std::string> ids;
  for (const Json& m : json::list(chat, "messages")) ids.push_back(json::text(m, "id"));
  return ids;
}

// `expected` is the index to insert at, so the list's size means the end. PrintTo makes a failure
// show the case's name instead of the raw bytes of the struct.
struct PositionCase {
  const char* name;
  Json list;
  std::optional<std::int64_t> at;
  std::size_t expected;
  friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

class PosicionCronologica : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PosicionCronologica, PlacesByTime) {
  EXPECT_EQ(posicionCronologica(GetParam().list, GetParam().at), GetParam().expected);
}

// The expected places follow from walking back from the end: trailing pending copies are passed
// over, then newer messages, until one that is failed, not newer, without a time or not an object.
// In never_before_failed, time 5 passes p (pending) and b (95) and stops at f, which gives 2
// although a (10) and f (90) are both newer than 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosicionCronologica,
    ::testing::Values(
        PositionCase{"no_time_goes_last", Json::array({msg("a", 10), msg("b", 20)}), std::nullopt, 2},
        PositionCase{"older_than_all_goes_first", Json::array({msg("a", 10), msg("b", 20)}), 5, 0},
        PositionCase{"equal_time_goes_after", Json::array({msg("a", 10), msg("b", 20)}), 20, 2},
        PositionCase{"before_trailing_pending",
                     Json::array({msg("a", 10), msg("p1", 99, "pending"), msg("p2", 100, "pending")}), 50, 1},
        PositionCase{"never_before_failed",
                     Json::array({msg("a", 10), msg("f", 90, "failed"), msg("b", 95), msg("p", 99, "pending")}), 5,
                     2},
        PositionCase{"stops_at_message_without_time", Json::array({msg("a", 10), msg("x", std::nullopt)}), 5, 2},
        PositionCase{"stops_at_non_map", Json::array({msg("a", 10), 7}), 5, 2},
        PositionCase{"empty_list", Json::array(), 5, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The set is held by pointer and must outlive the rules; null stands for nothing removed. Only the
// id "uploading" counts as having a send under way, so every other stored copy is treated as left
// over from an earlier run.
ReglasDeFusion reglas(const std::unordered_set<std::string>* quitados = nullptr) {
  ReglasDeFusion r;
  r.quitadosLocalmente = quitados;
  r.tieneEnvio = [](const std::string& id) { return id == "uploading"; };
  return r;
}

TEST(FusionarMensajes, ServerCopyReplacesDifferingHeldCopyButDiskNeverDoes) {
  Json chat{{"messages", Json::array({msg("a", 10), msg("b", 20)})}};
  Json edited = msg("a", 10);
  edited["text"] = "editado";
  // The disk goes first on purpose: after the server's copy was merged, the held text would
  // already be "editado" and a disk copy that wrongly replaced it would not show.
  EXPECT_FALSE(fusionarMensajes(chat, {edited}, /*desdeDisco=*/true, reglas()));
  EXPECT_EQ(json::text(chat["messages"][0], "text"), "t-a");
  EXPECT_TRUE(fusionarMensajes(chat, {edited}, /*desdeDisco=*/false, reglas()));
  EXPECT_EQ(json::text(chat["messages"][0], "text"), "editado");
}

// The server's copy of a message of mine against the held one's receipt
// state: a page answered before a receipt came must not take the ticks back.
struct EstadoCase {
  const char* name;
  const char* held;
  const char* server;
  const char* merged;
};

class EstadoDeLaCopia : public ::testing::TestWithParam<EstadoCase> {};

TEST_P(EstadoDeLaCopia, TheServersCopyWinsButTheStatusNeverGoesBack) {
  Json chat{{"messages", Json::array({msg("a", 10, GetParam().held)})}};
  Json copia = msg("a", 10, GetParam().server);
  // The changed text keeps the two copies different even where the status has to stay as held, so
  // the merge must report a change in every case and the test also sees that the other fields are
  // taken.
  copia["text"] = "editado";
  EXPECT_TRUE(fusionarMensajes(chat, {copia}, /*desdeDisco=*/false, reglas()));
  EXPECT_EQ(json::text(chat["messages"][0], "status"), GetParam().merged);
  EXPECT_EQ(json::text(chat["messages"][0], "text"), "editado");
}

// Taken together the cases rank pending and failed below sent, and sent and delivered below read.
// Only a server status further along replaces the held one.
INSTANTIATE_TEST_SUITE_P(
    Cases, EstadoDeLaCopia,
    ::testing::Values(EstadoCase{"read_stays_over_an_older_sent", "read", "sent", "read"},
                      EstadoCase{"read_stays_over_an_older_delivered", "read", "delivered", "read"},
                      EstadoCase{"delivered_rises_to_read", "delivered", "read", "read"},
                      EstadoCase{"pending_becomes_sent", "pending", "sent", "sent"},
                      EstadoCase{"failed_becomes_sent", "failed", "sent", "sent"}),
    [](const auto& info) { return std::string(info.param.name); });

// A page asked before the user starred or unstarred a message carries the
// older star: the held copy's star stands over it, and only then.
struct EstrellaCase {
  // When changedAfterTheRequest is true, merged equals held; otherwise it equals server. Both
  // values of the star are tried on each side, since an unstarring has to stand just as a starring
  // does.
  const char* name;
  bool held;
  bool server;
  bool changedAfterTheRequest;
  bool merged;
};

class EstrellaDeLaCopia : public ::testing::TestWithParam<EstrellaCase> {};

TEST_P(EstrellaDeLaCopia, AStarChangedAfterThePageWasAskedForStands) {
  Json held = msg("a", 10);
  // An unstarred message has no starred key at all, so the held absence of a star must also win
  // over a star in the server's copy.
  if (GetParam().held) held["starred"] = true;
  Json chat{{"messages", Json::array({held})}};
  Json copia = msg("a", 10);
  copia["text"] = "editado";
  if (GetParam().server) copia["starred"] = true;
  ReglasDeFusion r = reglas();
  const bool posterior = GetParam().changedAfterTheRequest;
  // Answers for the id "a" alone, as a record of the stars changed since the page was asked for
  // would.
  r.estrellaPosterior = [posterior](const std::string& id) { return posterior && id == "a"; };
  EXPECT_TRUE(fusionarMensajes(chat, {copia}, /*desdeDisco=*/false, r));
  EXPECT_EQ(json::flag(chat["messages"][0], "starred"), GetParam().merged);
  EXPECT_EQ(json::text(chat["messages"][0], "text"), "editado");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EstrellaDeLaCopia,
    ::testing::Values(EstrellaCase{"starred_here_after_the_request", true, false, true, true},
                      EstrellaCase{"unstarred_here_after_the_request", false, true, true, false},
                      EstrellaCase{"unstarred_elsewhere_before_the_request", true, false, false, false},
                      EstrellaCase{"starred_elsewhere_before_the_request", false, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FusionarMensajes, DeeplyEqualServerCopyChangesNothing) {
  Json chat{{"messages", Json::array({Json{{"id", "a"}, {"createdAtMs", 10}, {"n", 1}}})}};
  // Same values in another key order and 1.0 for 1.
  Json same{{"n", 1.0}, {"createdAtMs", 10}, {"id", "a"}};
  // False tells the caller nothing changed. Comparing the dumped texts would see a difference
  // here, so the comparison has to be by value.
  EXPECT_FALSE(fusionarMensajes(chat, {same}, false, reglas()));
}

// Within one batch a repeated id is not an edit of the one before it: "segunda" is dropped, though
// the same copy arriving in a later batch from the server would replace the held one.
TEST(FusionarMensajes, SameIdTwiceInOneBatchIsMergedOnceFirstWins) {
  Json chat{{"messages", Json::array({msg("a", 10)})}};
  Json first = msg("n", 30);
  Json second = msg("n", 30);
  second["text"] = "segunda";
  EXPECT_TRUE(fusionarMensajes(chat, {first, second}, false, reglas()));
  EXPECT_EQ(idsOf(chat), (std::vector<std::string>{"a", "n"}));
  EXPECT_EQ(json::text(chat["messages"][1], "text"), "t-n");
}

// A stored copy can outlive the removal of its message, so the removed ids are checked before
// anything from disk goes in, and the merge reports no change.
TEST(FusionarMensajes, RemovedIdsNeverComeBackFromDisk) {
  const std::unordered_set<std::string> quitados{"gone"};
  Json chat{{"messages", Json::array({msg("a", 10)})}};
  EXPECT_FALSE(fusionarMensajes(chat, {msg("gone", 20, "failed")}, true, reglas(&quitados)));
  EXPECT_EQ(idsOf(chat), (std::vector<std::string>{"a"}));
}

// The message old (5) passes p and b and stops behind the failed f, giving a, f, old, b, p. Then
// mid (30) passes p and stops behind b (20). Each new message is placed in the list as the one
// before it left it.
TEST(FusionarMensajes, NewMessagesGoBeforeTrailingPendingCopiesNeverBeforeFailed) {
  Json chat{{"messages", Json::array({msg("a", 10), msg("f", 15, "failed"), msg("b", 20), msg("p", 99, "pending")})}};
  EXPECT_TRUE(fusionarMensajes(chat, {msg("old", 5), msg("mid", 30)}, false, reglas()));
  EXPECT_EQ(idsOf(chat), (std::vector<std::string>{"a", "f", "old", "b", "mid", "p"}));
}

// The chat has no "messages" key yet, so the merge must create the list. The batch is taken as it
// comes: b (20) stays ahead of a (10), so a caller that needs time order has to pass an ordered
// batch.
TEST(FusionarMensajes, IntoAnEmptyListKeepsBatchOrder) {
  Json chat = Json::object();
  EXPECT_TRUE(fusionarMensajes(chat, {msg("b", 20), msg("a", 10)}, false, reglas()));
  EXPECT_EQ(idsOf(chat), (std::vector<std::string>{"b", "a"}));
}

// An empty `codigo` means that falloCodigo must be absent, not merely blank.
struct DiskCase {
  const char* name;
  Json stored;
  std::string status;
  std::optional<std::string> codigo;
  friend void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.name; }
};

class StoredCopies : public ::testing::TestWithParam<DiskCase> {};

TEST_P(StoredCopies, ComeBackFailedAndExplained) {
  Json chat{{"messages", Json::array()}};
  // An ASSERT, because the lines below read element 0, which exists only if the merge took the
  // copy in.
  ASSERT_TRUE(fusionarMensajes(chat, {GetParam().stored}, true, reglas()));
  const Json& back = chat["messages"][0];
  EXPECT_EQ(json::text(back, "status"), GetParam().status);
  EXPECT_EQ(json::optionalText(back, "falloCodigo"), GetParam().codigo);
  // Progress belongs to an upload that ended with its run, so it must not be shown on a copy that
  // now reads as failed.
  EXPECT_FALSE(back.contains("uploadProgress"));
}

// Starts out as a pending copy; `extra` is applied last, so it can replace the status as well as
// add fields. A text message has no upload and therefore carries no progress.
Json stored(const std::string& id, const std::string& type, Json extra = Json::object()) {
  Json m = msg(id, 10, "pending");
  m["type"] = type;
  m["uploadProgress"] = 0.5;
  if (type == "user") m.erase("uploadProgress");
  for (auto& [k, v] : extra.items()) m[k] = v;
  return m;
}

// The code tells why an upload failed: sin_fuente when the copy names no file to send again,
// interrumpido when it has a localPath. A code that is already there stays, even though that copy
// has no source either. A text gets no code, and a sent message keeps its status.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredCopies,
    ::testing::Values(DiskCase{"pending_text", stored("t", "user"), "failed", std::nullopt},
                      DiskCase{"photo_without_source", stored("p", "image"), "failed", "sin_fuente"},
                      DiskCase{"photo_with_local_file", stored("p", "image", {{"localPath", "/tmp/x.jpg"}}), "failed",
                               "interrumpido"},
                      DiskCase{"too_big_keeps_its_code",
                               stored("p", "file", {{"status", "failed"}, {"falloCodigo", "muy_grande"}}), "failed",
                               "muy_grande"},
                      DiskCase{"upload_of_this_run_untouched", [] {
                                 // Has no source, just like photo_without_source, but its id has a
                                 // send under way: it also comes back failed, yet without the code
                                 // sin_fuente.
                                 Json m = stored("uploading", "image");
                                 // Taken out beforehand because the shared body expects no
                                 // progress in any case.
                                 m.erase("uploadProgress");
                                 return m;
                               }(),
                               "failed", std::nullopt},
                      DiskCase{"sent_message_untouched", msg("s", 10), "sent", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Three held messages share the oldest time, 100. The request asks for everything before 101, so
// others in that millisecond are included, and for 50 + 3 = 53, so the three repeats do not eat
// into the page.
TEST(PlanearTandaAnterior, SharedBoundaryMillisecondWidensTheRequest) {
  const Json held = Json::array({msg("a", 100), msg("b", 100), msg("c", 100), msg("d", 200)});
  auto plan = planearTandaAnterior(held, std::nullopt);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->limite, 53);
  EXPECT_EQ(plan->antesDe, 101);
}

// The second argument marks where the unbroken stretch begins. Paging back from the oldest, 100,
// would leave whatever lies between 100 and 300 missing, so the boundary is 300 and the one
// message held there widens the limit to 51.
TEST(PlanearTandaAnterior, ContiguousStartAboveTheOldestIsTheBoundary) {
  const Json held = Json::array({msg("a", 100), msg("b", 300)});
  auto plan = planearTandaAnterior(held, 300);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->antesDe, 301);
  EXPECT_EQ(plan->limite, 51);
}

// With 51 messages in one millisecond, widening would ask for 101 and could bring back mostly
// repeats. The plan moves past that millisecond instead: before 100, with the plain limit of 50.
TEST(PlanearTandaAnterior, MoreThanAPageInOneMillisecondKeepsTheBoundary) {
  Json held = Json::array();
  for (int i = 0; i < 51; ++i) held.push_back(msg("m" + std::to_string(i), 100));
  auto plan = planearTandaAnterior(held, std::nullopt);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->antesDe, 100);
  EXPECT_EQ(plan->limite, 50);
  // A missing time and a time of 0 both give no boundary, so there is no plan at all.
  EXPECT_FALSE(planearTandaAnterior(Json::array({msg("x", std::nullopt), msg("y", 0)}), std::nullopt));
}

// A server history the fetcher pages through as the server would.
struct FakeHistory {
  // Must be kept oldest first, since both branches of pedir() take their page by position in this
  // list.
  std::vector<Json> messages;  // oldest first
  std::vector<std::optional<std::int64_t>> asked;

  // The function returned points back at this object, and as a coroutine lambda it reads that
  // pointer from its own closure, so both have to live until the task is done.
  PedirPagina pedir() {
    return [this](std::optional<std::int64_t> after) -> Task<std::vector<Json>> {
      asked.push_back(after);
      std::vector<Json> page;
      // Without a cursor the server gives the newest page: of 80 messages it starts at index 30.
      if (!after) {
        const std::size_t from = messages.size() > 50 ? messages.size() - 50 : 0;
        page.assign(messages.begin() + static_cast<std::ptrdiff_t>(from), messages.end());
      } else {
        for (const Json& m : messages) {
          // Strictly later than the cursor, so messages in the cursor's own millisecond are left
          // out. That is why pedirDesde has to ask from one millisecond earlier.
          if (json::integer(m, "createdAtMs") > *after && page.size() < 50) page.push_back(m);
        }
      }
      co_return page;
    };
  }
};

// The fake never waits for anything, so the task is done when watch() returns and no pumping is
// needed. If it ended without a value, the empty vector lets the test fail on its counts.
std::vector<Json> run(FakeHistory& history, std::optional<std::int64_t> cursor) {
  auto outcome = testing::watch(pedirDesde(history.pedir(), cursor));
  EXPECT_TRUE(outcome->done);
  return outcome->value.value_or(std::vector<Json>{});
}

// Asking after 999 fills a page entirely at 1000. Stepping back one from the newest time would
// give 999 again and loop, so the next request uses 1000 itself, finds nothing later and ends the
// paging.
TEST(PedirDesde, FullPageWithinTheCursorMillisecondIsAskedOnceMoreThenStops) {
  FakeHistory history;
  for (int i = 0; i < 50; ++i) history.messages.push_back(msg("m" + std::to_string(i), 1000));
  const auto got = run(history, 1000);
  EXPECT_EQ(history.asked, (std::vector<std::optional<std::int64_t>>{999, 1000}));
  EXPECT_EQ(got.size(), 50u);
}

// The first page holds 1000 to 1049. The next asks after 1048, one before the newest, in case that
// millisecond was cut in two; it repeats 1049 and ends at 1098. The third, after 1097, brings 22
// and stops as a short page. Without the two repeats that makes 50 + 49 + 21 = 120.
TEST(PedirDesde, PagesForwardPastTheCursorAndDropsRepeats) {
  FakeHistory history;
  for (int i = 0; i < 120; ++i) history.messages.push_back(msg("m" + std::to_string(i), 1000 + i));
  const auto got = run(history, 1000);
  EXPECT_EQ(history.asked, (std::vector<std::optional<std::int64_t>>{999, 1048, 1097}));
  EXPECT_EQ(got.size(), 120u);
}

// With nothing to catch up from, the 30 older messages are left alone even though the page came
// back full.
TEST(PedirDesde, WithoutCursorOnlyTheNewestPage) {
  FakeHistory history;
  for (int i = 0; i < 80; ++i) history.messages.push_back(msg("m" + std::to_string(i), 1000 + i));
  const auto got = run(history, std::nullopt);
  EXPECT_EQ(history.asked.size(), 1u);
  EXPECT_EQ(got.size(), 50u);
}

// The failed copy at 40 and the pending one at 50 are later, but the server never confirmed them,
// and x has no time, so 20 is the answer. A chat without messages gives no time at all, not 0.
TEST(UltimoTsDelServer, SkipsUnconfirmedCopies) {
  const Json chat{{"messages", Json::array({msg("a", 10), msg("b", 20), msg("f", 40, "failed"),
                                            msg("p", 50, "pending"), msg("x", std::nullopt)})}};
  EXPECT_EQ(ultimoTsDelServer(chat), 20);
  EXPECT_EQ(ultimoTsDelServer(Json::object()), std::nullopt);
}

// Counting the 0 would make it the oldest; the answer must be 10. The last check removes by id
// alone, so the messages without a usable time stay among the three that are left.
TEST(MasNuevoYMasViejo, IgnoreMissingAndNonPositiveTimes) {
  const std::vector<Json> tanda{msg("a", 0), msg("b", 30), msg("c", std::nullopt), msg("d", 10)};
  EXPECT_EQ(masNuevoDe(tanda), 30);
  EXPECT_EQ(masViejoDe(tanda), 10);
  EXPECT_EQ(sinLosQueYaEstan(Json::array({msg("b", 30)}), tanda).size(), 3u);
}

}  // namespace
}  // namespace zavilo
