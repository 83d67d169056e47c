/*
 * Exercises SqliteLocalStore against real files in a temporary folder, from ordinary reads and
 * writes to files that cannot be opened. Most tests share a fixture that opens the store, act
 * through its tasks with await, and compare either what it loads or what a second SqliteDatabase
 * connection reads from the file. Tables of cases drive the one-way sync marks, the operations on
 * a closed store and the unreadable files. The last tests build their own stores, because they
 * need one that is not open or whose file is already damaged.
 */
#include "features/workspace/data/local/sqlite_local_store.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/task_outcome.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/data/local/sqlite_database.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

using testing::await;

// The fields of extra are merged last, so they can replace the defaults as well as add to them:
// passing {"text", "uno"} overrides the "hola" text.
Json message(const std::string& id, std::int64_t createdAtMs, Json extra = Json::object()) {
  Json map = {{"id", id}, {"text", "hola " + id}, {"createdAtMs", createdAtMs}};
  map.update(extra);
  return map;
}

std::vector<std::string> ids(const std::vector<Json>& maps) {
  std::vector<std::string> out;
  for (const auto& map : maps) out.push_back(json::text(map, "id"));
  return out;
}

class SqliteLocalStoreTest : public ::testing::Test {
 protected:
  // Opening goes through the main loop, so each test body starts with init finished. A failed init
  // is rethrown here and fails the test.
  void SetUp() override { await(store->init()); }

  // Reads one text column straight from the file, beside the store.
  std::vector<std::string> column(const std::string& sql) {
    // A new connection for each call sees what has been committed, not what the store may hold in
    // memory.
    SqliteDatabase db(file);
    auto statement = db.prepare(sql);
    std::vector<std::string> values;
    while (statement.step()) values.push_back(statement.text(0));
    return values;
  }

  // The order of these members matters: file is built from dir and store from file, and
  // destruction runs backwards, so the store goes before its folder does. The "datos" folder does
  // not exist yet, which makes init create it.
  testing::TempDir dir;
  std::filesystem::path file = dir / "datos" / "zavilo_local.db";
  std::unique_ptr<SqliteLocalStore> store = std::make_unique<SqliteLocalStore>(file);
};

TEST_F(SqliteLocalStoreTest, ChatsComeBackAsWrittenNewestFirstWithoutTheirMessages) {
  Json grupo = {{"id", "g"}, {"name", "Grupo"}, {"isGroup", true}, {"lastMessageAtMs", 2000.9},
                {"milestones", Json::array({{{"title", "Tarea"}}})},
                {"messages", Json::array({message("m", 1)})}};
  Json directo = {{"name", "Ana"}, {"id", "d"}, {"lastMessageAtMs", 3000}};
  Json sinFecha = {{"id", "s"}};
  // Four values go in and three rows come out: the plain string is not an object and is skipped
  // without failing the rest of the list.
  await(store->upsertChats({grupo, directo, sinFecha, Json("no es un mapa")}));

  auto chats = await(store->loadChats());
  ASSERT_EQ(ids(chats), (std::vector<std::string>{"d", "g", "s"}));
  EXPECT_EQ(json::dump(chats[0]), json::dump(directo));  // key order kept
  Json grupoSinMensajes = grupo;
  grupoSinMensajes.erase("messages");
  EXPECT_EQ(json::dump(chats[1]), json::dump(grupoSinMensajes));
  // The order column holds a whole number, so 2000.9 is cut to 2000 there while the JSON keeps
  // 2000.9. A chat with no date gets 0 and therefore sorts last.
  EXPECT_EQ(column("SELECT id || ':' || is_group || ':' || last_message_at FROM chats ORDER BY id"),
            (std::vector<std::string>{"d:0:3000", "g:1:2000", "s:0:0"}));
}

TEST_F(SqliteLocalStoreTest, UpsertChatReplacesTheRowOfItsId) {
  await(store->upsertChat({{"id", "c"}, {"name", "Antes"}}));
  await(store->upsertChat({{"id", "c"}, {"name", "Después"}}));
  auto chats = await(store->loadChats());
  ASSERT_EQ(chats.size(), 1u);
  EXPECT_EQ(json::text(chats[0], "name"), "Después");
}

// The second call updates "1", skips the entry with no id, and does not touch "2", since a contact
// absent from the list is not deleted. The names are sorted before comparing so that the test does
// not depend on the load order.
TEST_F(SqliteLocalStoreTest, ContactsWithoutIdAreSkippedAndMissingOnesStay) {
  await(store->upsertContacts({{{"id", "1"}, {"name", "Ana"}}, {{"id", "2"}, {"name", "Beto"}}}));
  await(store->upsertContacts({{{"id", "1"}, {"name", "Ana María"}}, {{"name", "Sin id"}}}));
  auto contacts = await(store->loadContacts());
  std::vector<std::string> names;
  for (const auto& c : contacts) names.push_back(json::text(c, "name"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Ana María", "Beto"}));
}

TEST_F(SqliteLocalStoreTest, PagesHoldTheNewestMessagesOldestFirst) {
  std::vector<Json> messages;
  // Message mN is dated N * 10, so the dates run from 10 to 2500. The newest 100 are therefore
  // m151 to m250, and the newer message of the other chat must not push any of them out.
  for (int i = 1; i <= 250; ++i) messages.push_back(message("m" + std::to_string(i), i * 10));
  messages.push_back(message("sinFecha", 0));
  await(store->upsertMessages("c", messages));
  await(store->upsertMessages("otro", {message("ajeno", 5000)}));

  auto first = await(store->loadMessages("c", 100));
  ASSERT_EQ(first.size(), 100u);
  EXPECT_EQ(json::text(first.front(), "id"), "m151");
  EXPECT_EQ(json::text(first.back(), "id"), "m250");

  struct Case {
    const char* name;
    std::int64_t beforeMs;
    int limit;
    std::vector<std::string> expected;
  };
  // With a bound of 1510, m151 itself is left out and the three nearest older ones come back,
  // still oldest first. With a bound of 30, m1 and m2 qualify, and the undated message is left out
  // although 0 is below 30.
  const Case cases[] = {
      {"the page before is exclusive of its bound", 1510, 3, {"m148", "m149", "m150"}},
      {"created_at 0 never pages in", 30, 100, {"m1", "m2"}},
      {"nothing before the first", 10, 100, {}},
      {"no limit gives nothing", 1510, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ids(await(store->loadMessagesBefore("c", c.beforeMs, c.limit))), c.expected) << c.name;
  }
  // Only the first page shows undated messages.
  EXPECT_EQ(json::text(await(store->loadMessages("c", 300)).front(), "id"), "sinFecha");
}

TEST_F(SqliteLocalStoreTest, MessagesWithoutIdAreNotStoredAndBytesNeverReachTheFile) {
  await(store->upsertMessage("c", {{"text", "sin id"}, {"createdAtMs", 5}}));
  // An empty id is treated like a missing one. Were it stored, all such messages would share a
  // single row.
  await(store->upsertMessage("c", {{"id", ""}, {"createdAtMs", 6}}));
  Json foto = message("foto", 7, {{"type", "image"}, {"status", "failed"},
                                   {"bytes", Json::binary({1, 2, 3})}, {"localPath", "/tmp/x"}});
  await(store->upsertMessage("c", foto));

  auto stored = await(store->loadMessages("c", 100));
  ASSERT_EQ(ids(stored), (std::vector<std::string>{"foto"}));
  EXPECT_FALSE(stored[0].contains("bytes"));
  EXPECT_EQ(json::text(stored[0], "localPath"), "/tmp/x");
  // Searching the raw column shows that the bytes were removed before writing, since a store that
  // stripped them only on load would pass the check above.
  EXPECT_EQ(column("SELECT data FROM messages WHERE data LIKE '%bytes%'").size(), 0u);
}

// The second write moves the row "m" from chat "a" to chat "b". Deleting it under "a" then matches
// nothing, which keeps a late delete for the old chat from removing the row in the new one.
TEST_F(SqliteLocalStoreTest, AMessageIdIsOneRowAcrossChatsAndDeletingNeedsBothIds) {
  await(store->upsertMessage("a", message("m", 1)));
  await(store->upsertMessage("b", message("m", 2)));
  EXPECT_TRUE(await(store->loadMessages("a", 10)).empty());
  await(store->deleteMessage("a", "m"));
  EXPECT_EQ(ids(await(store->loadMessages("b", 10))), (std::vector<std::string>{"m"}));
  await(store->deleteMessage("b", "m"));
  EXPECT_TRUE(await(store->loadMessages("b", 10)).empty());
}

TEST_F(SqliteLocalStoreTest, RemoveChatTakesItsMessagesAndPreferencesAlong) {
  await(store->upsertChats({{{"id", "a"}}, {{"id", "b"}}}));
  // Both chats get the same data so that the checks on "b" show the removal is limited to the chat
  // named.
  for (const char* chat : {"a", "b"}) {
    await(store->upsertMessage(chat, message(std::string(chat) + "1", 1)));
    await(store->markHistorySynced(chat));
  }
  await(store->removeChat("a"));
  EXPECT_EQ(ids(await(store->loadChats())), (std::vector<std::string>{"b"}));
  EXPECT_TRUE(await(store->loadMessages("a", 10)).empty());
  EXPECT_FALSE(await(store->isHistorySynced("a")));
  EXPECT_TRUE(await(store->isHistorySynced("b")));
}

TEST_F(SqliteLocalStoreTest, InitDropsOrphansButKeepsTheWallpaperOfAllChats) {
  await(store->upsertChat({{"id", "vivo"}}));
  // Nothing stops a message or wallpaper from being written for a chat that has no row, so
  // "borrado" is stored normally here. It is the next init that drops it.
  for (const char* chat : {"vivo", "borrado"}) {
    await(store->upsertMessage(chat, message(std::string(chat) + "-m", 1)));
    await(store->setWallpaper(chat, Json{{"color", chat}}));
  }
  await(store->setWallpaper("*", Json{{"color", "todos"}}));
  // The first store is destroyed before another opens the file, so the cleanup is seen on a real
  // reopening.
  store.reset();

  store = std::make_unique<SqliteLocalStore>(file);
  await(store->init());
  EXPECT_EQ(ids(await(store->loadMessages("vivo", 10))), (std::vector<std::string>{"vivo-m"}));
  EXPECT_TRUE(await(store->loadMessages("borrado", 10)).empty());
  auto wallpapers = await(store->loadAllWallpapers());
  // The two left are "*" and "vivo". The "*" entry has no chat row either, so the cleanup has to
  // make an exception for it.
  EXPECT_EQ(wallpapers.size(), 2u);
  EXPECT_EQ(json::text(wallpapers["*"], "color"), "todos");
  EXPECT_EQ(json::text(wallpapers["vivo"], "color"), "vivo");
}

TEST_F(SqliteLocalStoreTest, WallpapersChangeOnlyTheWallpaper) {
  // Clearing a wallpaper that was never set must not create an empty preferences row.
  await(store->setWallpaper("sinFila", std::nullopt));
  EXPECT_TRUE(column("SELECT chat_id FROM chat_prefs").empty());

  await(store->markHistorySynced("c"));
  await(store->avanzarCursorDeSync("c", 500));
  await(store->setWallpaper("c", Json{{"imagen", "/fondo.png"}, {"oscuro", 0.4}}));
  EXPECT_TRUE(await(store->isHistorySynced("c")));
  EXPECT_EQ(await(store->cursorDeSync("c")), 500);
  EXPECT_EQ(json::dump(await(store->loadAllWallpapers())["c"]), R"({"imagen":"/fondo.png","oscuro":0.4})");

  // Clearing empties the wallpaper but keeps the row, because the same row carries the synced flag
  // and the cursor. Deleting it would make the chat look unsynced.
  await(store->setWallpaper("c", std::nullopt));
  EXPECT_TRUE(await(store->loadAllWallpapers()).empty());
  EXPECT_TRUE(await(store->isHistorySynced("c")));
}

TEST_F(SqliteLocalStoreTest, HistoryIsSyncedOnlyOnceMarked) {
  EXPECT_FALSE(await(store->isHistorySynced("c")));
  // The wallpaper creates the preferences row for the chat, so this shows that the answer comes
  // from the flag and not from the row being there.
  await(store->setWallpaper("c", Json{{"color", "azul"}}));
  EXPECT_FALSE(await(store->isHistorySynced("c")));
  await(store->markHistorySynced("c"));
  EXPECT_TRUE(await(store->isHistorySynced("c")));
}

// The marks move one way each; a table of the stored value, the operation
// and what is left.
struct MarkCase {
  const char* name;
  // Absent means that no preferences row is planted. A stored 0 is a different case, because it
  // does plant a row.
  std::optional<std::int64_t> stored;
  std::function<Task<>(LocalStore&, std::int64_t)> change;
  std::int64_t value;
  // Must hold a value when readsStart is false, since that branch of the test dereferences it.
  std::optional<std::int64_t> expected;
  bool readsStart;  // true: inicioContiguo, false: the stored sync_cursor
};

// These wrappers fix the chat to "c" and give the three methods one signature, so that a case can
// hold any of them.
Task<> avanzar(LocalStore& s, std::int64_t v) { return s.avanzarCursorDeSync("c", v); }
Task<> retroceder(LocalStore& s, std::int64_t v) { return s.retrocederCursorDeSync("c", v); }
Task<> bajar(LocalStore& s, std::int64_t v) { return s.bajarInicioContiguo("c", v); }

// Each operation is tried with nothing stored and with a value on either side of the stored one.
// The case with 0 is the exception to the one-way rule: 700 is higher than 0, yet retroceder
// writes it, because a stored 0 counts as no cursor.
const MarkCase kMarkCases[] = {
    {"avanzar sets a missing cursor", std::nullopt, avanzar, 700, 700, false},
    {"avanzar raises", 500, avanzar, 700, 700, false},
    {"avanzar never lowers", 500, avanzar, 300, 500, false},
    {"retroceder sets a missing cursor", std::nullopt, retroceder, 700, 700, false},
    {"retroceder lowers", 500, retroceder, 300, 300, false},
    {"retroceder never raises", 500, retroceder, 700, 500, false},
    {"retroceder replaces a cursor of 0", 0, retroceder, 700, 700, false},
    {"bajar sets a missing start", std::nullopt, bajar, 700, 700, true},
    {"bajar lowers", 500, bajar, 300, 300, true},
    {"bajar never raises", 500, bajar, 700, 500, true},
};

class SyncMarks : public SqliteLocalStoreTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(SyncMarks, MoveOneWay) {
  const auto& c = GetParam();
  // Tests whether a value is present, not whether it is nonzero, so the case that stores 0 still
  // gets its row. The row is planted with SQL so that the starting point does not depend on the
  // operations being tested.
  if (c.stored) {
    SqliteDatabase db(file);
    db.run(c.readsStart ? "INSERT INTO chat_prefs (chat_id, sync_desde) VALUES ('c', ?)"
                        : "INSERT INTO chat_prefs (chat_id, sync_cursor) VALUES ('c', ?)",
           *c.stored);
  }
  await(c.change(*store, c.value));
  if (c.readsStart) {
    EXPECT_EQ(await(store->inicioContiguo("c")), c.expected);
  } else {
    // Reads the column and not cursorDeSync, which can answer with a value derived from messages
    // instead of the stored one.
    EXPECT_EQ(column("SELECT sync_cursor FROM chat_prefs WHERE chat_id = 'c'"),
              std::vector<std::string>{std::to_string(*c.expected)});
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, so "avanzar raises"
// becomes "avanzar_raises". Case names must stay distinct after that replacement.
INSTANTIATE_TEST_SUITE_P(Cases, SyncMarks, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (auto& ch : name) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(SqliteLocalStoreTest, InicioContiguoIsAbsentWithoutAMark) {
  EXPECT_EQ(await(store->inicioContiguo("c")), std::nullopt);
  // Marking the history creates the preferences row with no start in it, so an empty column has to
  // read as absent just as a missing row does.
  await(store->markHistorySynced("c"));
  EXPECT_EQ(await(store->inicioContiguo("c")), std::nullopt);
}

TEST_F(SqliteLocalStoreTest, CursorDeSyncFallsBackToTheNewestConfirmedMessages) {
  EXPECT_EQ(await(store->cursorDeSync("c")), std::nullopt);

  std::vector<Json> messages;
  // 60 confirmed messages at 1000..1590: the newest 50 start at 1100.
  for (int i = 0; i < 60; ++i) messages.push_back(message("s" + std::to_string(i), 1000 + i * 10));
  // Copies that the server never confirmed are newer but do not count.
  for (int i = 0; i < 20; ++i) {
    messages.push_back(message("p" + std::to_string(i), 5000 + i,
                               {{"status", i % 2 ? "pending" : "failed"}}));
  }
  messages.push_back(message("sinFecha", 0));
  await(store->upsertMessages("c", messages));
  // The derived cursor is one less than the oldest of the newest 50 confirmed messages: 1100 - 1 =
  // 1099. Counting the 20 pending or failed copies would move it up past messages not yet
  // confirmed, and counting the undated one has no meaning here.
  EXPECT_EQ(await(store->cursorDeSync("c")), 1099);

  await(store->retrocederCursorDeSync("c", 0));  // a stored 0 is no cursor
  EXPECT_EQ(await(store->cursorDeSync("c")), 1099);
  // A real stored cursor takes precedence over the derived one, so the answer is 800 although the
  // messages still give 1099.
  await(store->retrocederCursorDeSync("c", 800));
  EXPECT_EQ(await(store->cursorDeSync("c")), 800);
}

TEST_F(SqliteLocalStoreTest, CursorDeSyncOfOnlyUnconfirmedCopiesIsAbsent) {
  // The first message is unconfirmed and the second is confirmed but has no date, so neither can
  // provide a cursor.
  await(store->upsertMessages("c", {message("p", 5000, {{"status", "pending"}}), message("z", 0)}));
  EXPECT_EQ(await(store->cursorDeSync("c")), std::nullopt);
}

TEST_F(SqliteLocalStoreTest, FileIsPrivateAndJournalledAhead) {
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask keeps the permission bits alone, dropping the file type that st_mode also carries.
  // 0600 means that only the owner can read or write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Write-ahead mode is recorded in the database file, so a separate connection can report it.
  EXPECT_EQ(column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqliteLocalStoreTest, InitTwiceKeepsTheOpenDatabase) {
  await(store->upsertChat({{"id", "c"}}));
  await(store->init());
  EXPECT_EQ(await(store->loadChats()).size(), 1u);
}

TEST_F(SqliteLocalStoreTest, WritesStartedWithoutWaitingRunInOrder) {
  // Neither write is awaited. The read that follows is queued behind both, so its result alone
  // shows that they ran, and in the order of the calls.
  auto first = store->upsertMessage("c", message("m", 1, {{"text", "uno"}}));
  auto second = store->upsertMessage("c", message("m", 1, {{"text", "dos"}}));
  auto page = await(store->loadMessages("c", 10));
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(json::text(page[0], "text"), "dos");
}

// Writes started together share a commit; a read started between them sees
// the ones before it only, and of one chat's copies the last is kept.
TEST_F(SqliteLocalStoreTest, AReadBetweenWritesSeesOnlyTheWritesBeforeIt) {
  auto first = store->upsertChat({{"id", "c"}, {"name", "uno"}});
  // The local variable message hides the helper of the same name, hence the qualified call.
  auto message = store->upsertMessage("c", zavilo::message("m", 1));
  auto second = store->upsertChat({{"id", "c"}, {"name", "dos"}});
  // This read is started after "dos" and before "tres" but awaited only once all the writes are
  // queued. It must return one chat named "dos": neither the later "tres" nor the chat "d" may
  // show.
  auto before = store->loadChats();
  auto third = store->upsertChat({{"id", "c"}, {"name", "tres"}});
  auto other = store->upsertChat({{"id", "d"}, {"name", "otro"}});

  const auto seen = await(std::move(before));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(json::text(seen[0], "name"), "dos");
  // Sharing a commit must not lose any completion: each write still finishes its own task, even
  // one whose row was replaced by a later write.
  for (auto* write : {&first, &message, &second, &third, &other}) EXPECT_NO_THROW(await(std::move(*write)));
  EXPECT_EQ(column("SELECT id || ':' || json_extract(data, '$.name') FROM chats ORDER BY id"),
            (std::vector<std::string>{"c:tres", "d:otro"}));
  EXPECT_EQ(await(store->loadMessages("c", 10)).size(), 1u);
}

// The writes of one turn share a transaction; one that the file refuses
// fails alone, and the ones before and after it are kept.
TEST_F(SqliteLocalStoreTest, ARefusedWriteOfATurnLeavesTheOthersIn) {
  {
    SqliteDatabase db(file);
    // The pattern matches both "malo" and "malo-2". RAISE(ABORT) undoes the statement that fired
    // it but leaves the transaction open, so the other writes of the turn can still be committed.
    db.execute(
        "CREATE TRIGGER rechazo BEFORE INSERT ON messages WHEN NEW.id LIKE 'malo%' "
        "BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
  }
  auto before = store->upsertMessage("c", message("a", 1));
  auto refused = store->upsertMessage("c", message("malo", 2));
  auto chat = store->upsertChat({{"id", "c"}, {"name", "uno"}});
  auto refusedPage = store->upsertMessages("c", {message("b", 3), message("malo-2", 4)});
  auto after = store->upsertMessages("c", {message("d", 5), message("e", 6)});

  // The error reaches the two tasks whose writes were refused and no others, so a caller can tell
  // which of its writes was lost.
  EXPECT_THROW(await(std::move(refused)), SqliteError);
  EXPECT_THROW(await(std::move(refusedPage)), SqliteError);
  for (auto* write : {&before, &chat, &after}) EXPECT_NO_THROW(await(std::move(*write)));
  // A page is all or nothing: "b" went with the refused one.
  EXPECT_EQ(ids(await(store->loadMessages("c", 10))), (std::vector<std::string>{"a", "d", "e"}));
  EXPECT_EQ(await(store->loadChats()).size(), 1u);
}

TEST_F(SqliteLocalStoreTest, ALongChatListKeepsItsOrderAndOneBadRowFailsTheRead) {
  // Long enough to be parsed on several threads.
  std::vector<Json> chats;
  std::vector<std::string> newestFirst;
  for (int i = 0; i < 300; ++i) {
    chats.push_back({{"id", "c" + std::to_string(i)}, {"lastMessageAtMs", i}});
    // Each chat is dated by its index, so putting the newer one in front gives c299 down to c0,
    // the order the load must return even when the rows are parsed in parallel.
    newestFirst.insert(newestFirst.begin(), "c" + std::to_string(i));
  }
  await(store->upsertChats(chats));
  EXPECT_EQ(ids(await(store->loadChats())), newestFirst);

  // The first text is cut off and does not parse. The other two are valid JSON but not objects, so
  // parsing alone would let them through.
  for (const char* bad : {"[1,2", "[1,2]", "\"texto\""}) {
    {
      SqliteDatabase db(file);
      // Dated 150, the bad row falls in the middle of the list and not at an end. OR REPLACE lets
      // each round overwrite the row of the round before.
      db.run("INSERT OR REPLACE INTO chats (id, last_message_at, data) VALUES ('roto', 150, ?)",
             std::string(bad));
    }
    EXPECT_THROW(await(store->loadChats()), std::runtime_error) << bad;
  }
}

// Every operation but init, started on a store that is not open.
struct Operation {
  const char* name;
  std::function<void(LocalStore&)> call;
};

// Each entry awaits its task, so a failure shows whether it is thrown by the call or carried by
// the task. Several pass an empty list or a message with no id, which shows that the closed check
// also applies when there would be nothing to write. An operation added to LocalStore needs an
// entry here to be covered.
const Operation kOperations[] = {
    {"loadChats", [](LocalStore& s) { await(s.loadChats()); }},
    {"upsertChat", [](LocalStore& s) { await(s.upsertChat({{"id", "c"}})); }},
    {"upsertChats", [](LocalStore& s) { await(s.upsertChats({})); }},
    {"removeChat", [](LocalStore& s) { await(s.removeChat("c")); }},
    {"loadContacts", [](LocalStore& s) { await(s.loadContacts()); }},
    {"upsertContacts", [](LocalStore& s) { await(s.upsertContacts({})); }},
    {"loadMessages", [](LocalStore& s) { await(s.loadMessages("c", 100)); }},
    {"loadMessagesBefore", [](LocalStore& s) { await(s.loadMessagesBefore("c", 5, 100)); }},
    {"upsertMessage", [](LocalStore& s) { await(s.upsertMessage("c", Json::object())); }},
    {"upsertMessages", [](LocalStore& s) { await(s.upsertMessages("c", {})); }},
    {"deleteMessage", [](LocalStore& s) { await(s.deleteMessage("c", "m")); }},
    {"loadAllWallpapers", [](LocalStore& s) { await(s.loadAllWallpapers()); }},
    {"setWallpaper", [](LocalStore& s) { await(s.setWallpaper("*", std::nullopt)); }},
    {"markHistorySynced", [](LocalStore& s) { await(s.markHistorySynced("c")); }},
    {"isHistorySynced", [](LocalStore& s) { await(s.isHistorySynced("c")); }},
    {"cursorDeSync", [](LocalStore& s) { await(s.cursorDeSync("c")); }},
    {"avanzarCursorDeSync", [](LocalStore& s) { await(s.avanzarCursorDeSync("c", 1)); }},
    {"retrocederCursorDeSync", [](LocalStore& s) { await(s.retrocederCursorDeSync("c", 1)); }},
    {"inicioContiguo", [](LocalStore& s) { await(s.inicioContiguo("c")); }},
    {"bajarInicioContiguo", [](LocalStore& s) { await(s.bajarInicioContiguo("c", 1)); }},
};

// Expects a logic_error with this exact text from every entry. Another type of exception, such as
// the runtime_error of a timeout, is not caught and ends the test as a failure. The same check
// serves a store before init and one whose init failed.
void expectEveryOperationFailsClosed(LocalStore& store) {
  for (const auto& op : kOperations) {
    try {
      op.call(store);
      ADD_FAILURE() << op.name << " did not fail";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "SqliteLocalStore.init() no fue llamado") << op.name;
    }
  }
}

TEST(SqliteLocalStoreClosed, EveryOperationFailsBeforeInit) {
  testing::TempDir dir;
  SqliteLocalStore store(dir / "zavilo_local.db");
  expectEveryOperationFailsClosed(store);
  // Neither the constructor nor a refused operation creates the file; that is left to init.
  EXPECT_FALSE(std::filesystem::exists(dir / "zavilo_local.db"));
}

// Files the store cannot read: each is set aside beside it, kept as it was
// for inspection, and a fresh store starts in its place, saying so once in
// the debug log; the next start finds the fresh file and says nothing.
struct BadFileCase {
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
};

const BadFileCase kBadFiles[] = {
    {"not a database",
     [](const std::filesystem::path& file) {
       std::ofstream(file) << std::string(8192, 'x');
     }},
    {"header of a database, pages of garbage",
     [](const std::filesystem::path& file) {
       std::ofstream out(file, std::ios::binary);
       // The 15 characters and the zero byte make up the 16-byte signature of a SQLite file, so
       // the signature matches and the damage lies in what follows. The zero is written as a
       // separate character because streaming a string literal stops at its terminator.
       out << "SQLite format 3" << '\0' << std::string(8192, '\xff');
     }},
    {"a directory in its place",
     [](const std::filesystem::path& file) { std::filesystem::create_directories(file / "algo"); }},
};

// The bytes of a file, or "<carpeta>" for a folder.
std::string contents(const std::filesystem::path& path) {
  // A folder has no bytes to compare, so for that case the test can only check that what was set
  // aside is still a folder.
  if (std::filesystem::is_directory(path)) return "<carpeta>";
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> setAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Matches by prefix, so the test does not depend on how the store ends the name, only on the
    // original name and the "ilegible" mark coming first.
    if (entry.path().filename().string().starts_with("zavilo_local.db.ilegible-")) found.push_back(entry.path());
  }
  return found;
}

TEST(SqliteLocalStoreBadFile, IsSetAsideOnceAndAFreshStoreStarts) {
  for (const auto& c : kBadFiles) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const auto file = dir / "zavilo_local.db";
    c.make(file);
    // Taken before any store opens the path, so that it can be compared with the file set aside.
    const std::string before = contents(file);
    // What the unreadable file left in its write-ahead log is not taken in.
    std::ofstream(file.string() + "-wal") << "restos";
    std::vector<std::string> lines;
    setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
    {
      // The block closes the first store before the second opens the same path. The second stands
      // for the next start of the program and must find the chat written here.
      SqliteLocalStore store(file);
      await(store.init());
      await(store.upsertChat({{"id", "c1"}, {"lastMessageAtMs", 1}}));
      EXPECT_EQ(await(store.loadChats()).size(), 1u);
    }
    SqliteLocalStore again(file);
    await(again.init());
    EXPECT_EQ(await(again.loadChats()).size(), 1u) << "the fresh file is kept";
    setDebugLogSink(nullptr);

    const auto aside = setAside(dir.path());
    // Both stores have run by now, so a single file and a single log line show that the second
    // start set nothing aside. The line must also name the file, so that it can be found from the
    // log.
    ASSERT_EQ(aside.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("[local] la base local no se podía leer (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].filename().string()), std::string::npos) << lines[0];
    EXPECT_EQ(contents(aside[0]), before) << "kept as it was";
  }
}

// Where no fresh file can be made either, the store stays closed, says so
// once, and the caller goes on without the cache.
TEST(SqliteLocalStoreBadFile, StaysClosedWhenNoFreshFileCanBeMade) {
  testing::TempDir dir;
  // A regular file occupies the place of the parent folder, so the database can be neither opened
  // nor created there.
  std::ofstream(dir / "datos") << "un archivo donde iría la carpeta";
  std::vector<std::string> lines;
  setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
  SqliteLocalStore store(dir / "datos" / "zavilo_local.db");
  EXPECT_ANY_THROW(await(store.init()));
  setDebugLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("[local] no se pudo abrir la base local: ", 0), 0u) << lines[0];
  // A failed init leaves the store answering exactly as if init had not been called.
  expectEveryOperationFailsClosed(store);
}

}  // namespace
}  // namespace zavilo
