/*
 * Runs the agent bridge against a temporary home and a fake server. Chat messages go into one
 * inbox file per link as JSON lines, and command lines appended to a link's outbox become posts to
 * the server with that link's credential. A test writes links.json before start(), appends
 * commands and drains the outbox, either with pass() or by moving the manual clock, and then reads
 * what the server got through posts(). Other tests look at the files left behind: their
 * permissions, the manifest, the saved offsets and what happens with symbolic links.
 */
#include "core/desktop/agent_bridge.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "core/config/api_config.h"
#include "core/desktop/private_files.h"
#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

namespace fs = std::filesystem;

// The base URL is shared by the whole process, so the constructor keeps the old one and the
// destructor puts it back for later tests. The server has to be started before its URL is asked
// for.
class AgentBridgeTest : public ::testing::Test {
 protected:
  AgentBridgeTest() {
    server.start();
    originalBase = ApiConfig::baseUrl();
    ApiConfig::useBaseUrlForTesting(server.baseUrl());
    fs::create_directories(home / ".config/zavilo-endpoint");
  }
  ~AgentBridgeTest() override { ApiConfig::useBaseUrlForTesting(originalBase); }

  // The stream is a temporary, closed at the end of the statement, so the file is complete on disk
  // before a test calls start(). It replaces the links written earlier.
  void writeLinks(const Json& links) {
    std::ofstream(home / ".config/zavilo-endpoint/links.json") << json::dump(Json{{"links", links}});
  }
  fs::path outbox(const std::string& link) { return home / ".zavilo/agent-bridge/outbox" / (link + ".jsonl"); }
  fs::path inbox(const std::string& link) { return home / ".zavilo/agent-bridge/inbox" / (link + ".jsonl"); }
  // Creates a missing file but not a missing folder: before start() has made the outbox folder, a
  // test must create it itself.
  void appendTo(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::app) << text; }
  // The marker turns a missing file into a failed comparison that shows what happened.
  std::string read(const fs::path& file) { return private_files::read(file).value_or("<missing>"); }

  // The link posts the server got: path, bearer and body.
  std::vector<std::string> posts() {
    // Grows over the whole test, in order of arrival, and is never cleared. A request without a
    // bearer shows "-", and one with an empty body ends in a space.
    std::vector<std::string> seen;
    for (const auto& request : server.requests())
      if (request.path.starts_with("/api/links/"))
        seen.push_back(request.path + " " + request.bearer.value_or("-") + " " + request.body);
    return seen;
  }
  // One drain run by hand and awaited to its end, without moving the clock.
  void pass() { testing::await(bridge.drainOutbox()); }

  testing::ManualClock clock;
  fake::FakeWorkspaceServer server{clock};
  std::string originalBase;
  testing::TempDir home;
  SoupLinksClient client;
  // Declared after the clock, the client and the home its constructor takes, since members are
  // built in the order of declaration.
  AgentBridge bridge{clock, client, home.path()};
  const Json oneLink = Json::array({{{"id", "l1"}, {"credential", "cred-1"}, {"chatId", "c1"}, {"label", "Soporte"}}});
};

// The only link has no credential, so there is nothing to start, yet start() still creates the
// folders, open to their owner alone. A bridge with no home folder stays off too.
TEST_F(AgentBridgeTest, WithoutACredentialTheBridgeStaysOffButItsFoldersArePrivate) {
  writeLinks(Json::array({{{"id", "l1"}, {"chatId", "c1"}}}));
  bridge.start();
  EXPECT_FALSE(bridge.started());
  struct stat info {};
  ASSERT_EQ(stat((home / ".zavilo/agent-bridge/inbox").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  AgentBridge withoutHome(clock, client, std::nullopt);
  withoutHome.start();
  EXPECT_FALSE(withoutHome.started());
}

TEST_F(AgentBridgeTest, FoldersLeftOpenByAnOlderReleaseBecomePrivate) {
  writeLinks(oneLink);
  const std::vector<fs::path> folders{home / ".zavilo", home / ".zavilo/agent-bridge",
                                      home / ".zavilo/agent-bridge/inbox", home / ".zavilo/agent-bridge/outbox"};
  for (const fs::path& folder : folders) {
    fs::create_directories(folder);
    // Set explicitly because the mode that create_directories gives depends on the process's
    // umask.
    fs::permissions(folder, fs::perms(0755));
  }
  bridge.start();
  ASSERT_TRUE(bridge.started());
  for (const fs::path& folder : folders) {
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
    // The wider mask also covers the setuid, setgid and sticky bits, so the mode has to be exactly
    // 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
}

TEST_F(AgentBridgeTest, MessagesOfALinkedChatReachEveryLinkOfItsInboxButExternalOnesDoNot) {
  // Four entries: a full link, one without a credential, one whose id climbs out of the folder,
  // and one that isn't an object. The last two must not keep the bridge from starting. "../fuera"
  // under inbox would be agent-bridge/fuera.jsonl, the path checked below.
  writeLinks(Json::array({{{"id", "l1"}, {"credential", "cred-1"}, {"chatId", "c1"}},
                          {{"id", "l2"}, {"chatId", "c1"}},
                          {{"id", "../fuera"}, {"credential", "x"}, {"chatId", "c1"}},
                          "not an object"}));
  bridge.start();
  ASSERT_TRUE(bridge.started());
  testing::await(bridge.onMessage("c1", {{"id", "m1"}, {"sender", "Ana"}, {"text", "hola"}, {"createdAtMs", 5}}));
  testing::await(bridge.onMessage("c1", {{"id", "m2"}, {"isExternal", true}}));
  testing::await(bridge.onMessage("c2", {{"id", "m3"}}));
  // Fields are renamed on the way: id becomes messageId, sender becomes from and createdAtMs
  // becomes ts. The text is compared exactly, so the order of the keys and the closing newline
  // count too.
  const std::string line = R"({"chatId":"c1","messageId":"m1","from":"Ana","text":"hola","ts":5})"
                           "\n";
  EXPECT_EQ(read(inbox("l1")), line);
  EXPECT_EQ(read(inbox("l2")), line);
  EXPECT_FALSE(fs::exists(home / ".zavilo/agent-bridge/fuera.jsonl"));
  // Only m1 causes a read post, and only for l1: l2 gets the line in its inbox but has no
  // credential to post with.
  EXPECT_EQ(posts(), (std::vector<std::string>{"/api/links/read cred-1 "}));
  struct stat info {};
  ASSERT_EQ(stat(inbox("l1").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Link a has a label, b only a chatName, and c neither, so it falls back to "Chat". Links without
// a credential are listed as well.
TEST_F(AgentBridgeTest, TheManifestNamesEachLinkByLabelThenChatName) {
  writeLinks(Json::array({{{"id", "a"}, {"credential", "k"}, {"chatId", "c1"}, {"label", "Soporte"}},
                          {{"id", "b"}, {"chatId", "c2"}, {"chatName", "Ventas"}},
                          {{"id", "c"}, {"chatId", "c3"}}}));
  bridge.start();
  EXPECT_EQ(read(home / ".zavilo/agent-bridge/chats.json"),
            R"({"chats":[{"linkId":"a","name":"Soporte","chatId":"c1"},{"linkId":"b","name":"Ventas","chatId":"c2"},)"
            R"({"linkId":"c","name":"Chat","chatId":"c3"}]})");
}

TEST_F(AgentBridgeTest, CommandsAlreadyWaitingOnTheFirstStartAreNeverRunLaterOnesAre) {
  writeLinks(oneLink);
  fs::create_directories(outbox("l1").parent_path());
  appendTo(outbox("l1"), R"({"type":"send","text":"viejo"})"
                         "\n");
  bridge.start();
  pass();
  EXPECT_TRUE(posts().empty());
  // The null replyToId must be left out of the posted body and not sent as null.
  appendTo(outbox("l1"), R"({"type":"send","text":"nuevo","replyToId":null})"
                         "\n");
  // Moves the clock by one period and not through pass(), so this also checks that the bridge
  // drains by itself. The post arrives asynchronously, hence the pump.
  clock.advance(AgentBridge::kPeriodo);
  ASSERT_TRUE(testing::pumpUntil([&] { return !posts().empty(); }));
  EXPECT_EQ(posts(), (std::vector<std::string>{R"(/api/links/messages cred-1 {"text":"nuevo"})"}));
}

struct CommandCase {
  const char* name;
  const char* lines;
  std::vector<std::string> posts;
};

TEST_F(AgentBridgeTest, RunsEachCommandLineAsTheServerExpectsIt) {
  writeLinks(oneLink);
  bridge.start();
  // All cases share one bridge and one outbox, so a line run again by a later pass would show up
  // in that later case. A missing or non-boolean isTyping counts as true; a send without text and
  // an unknown type post nothing. In the last case the broken line, the array and the blank line
  // are skipped, and both a and b are posted in order.
  const CommandCase cases[] = {
      {"typing defaults to true", R"({"type":"typing"})", {R"(/api/links/typing cred-1 {"isTyping":true})"}},
      {"typing off", R"({"type":"typing","isTyping":false})", {R"(/api/links/typing cred-1 {"isTyping":false})"}},
      {"typing not a boolean", R"({"type":"typing","isTyping":0})", {R"(/api/links/typing cred-1 {"isTyping":true})"}},
      {"empty send", R"({"type":"send","text":""})", {}},
      {"send without text", R"({"type":"send"})", {}},
      {"send with a reply", R"({"type":"send","text":"ok","replyToId":"m7"})",
       {R"(/api/links/messages cred-1 {"text":"ok","replyToId":"m7"})"}},
      {"unknown type", R"({"type":"borrar"})", {}},
      {"bad line between good ones", "{\"type\":\"send\",\"text\":\"a\"}\n{roto\n[1]\n  \n{\"type\":\"send\",\"text\":\"b\"}",
       {R"(/api/links/messages cred-1 {"text":"a"})", R"(/api/links/messages cred-1 {"text":"b"})"}},
  };
  for (const auto& c : cases) {
    const std::size_t before = posts().size();
    appendTo(outbox("l1"), std::string(c.lines) + "\n");
    pass();
    // With no posts expected this holds at once; the comparison of everything after `before` is
    // what catches an unwanted one.
    ASSERT_TRUE(testing::pumpUntil([&] { return posts().size() >= before + c.posts.size(); })) << c.name;
    const auto all = posts();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.posts) << c.name;
  }
}

TEST_F(AgentBridgeTest, AnIncompleteLastLineWaitsForItsEndAndATruncatedOutboxRunsNothing) {
  writeLinks(oneLink);
  bridge.start();
  // The cut falls inside the key "text" and there is no newline yet, so nothing may run. The next
  // append completes the same line, which must then run once and whole.
  appendTo(outbox("l1"), R"({"type":"send","te)");
  pass();
  EXPECT_TRUE(posts().empty());
  appendTo(outbox("l1"), "xt\":\"entera\"}\n");
  pass();
  EXPECT_EQ(posts(), (std::vector<std::string>{R"(/api/links/messages cred-1 {"text":"entera"})"}));

  // The new file has 27 characters against the 32 already read, and that is how the bridge can
  // tell it was cut. The pass that notices must not run the line it finds.
  std::ofstream(outbox("l1"), std::ios::trunc) << "{\"type\":\"send\",\"text\":\"x\"}\n";
  pass();
  EXPECT_EQ(posts().size(), 1u) << "a shorter outbox only resets the offset";
  appendTo(outbox("l1"), "{\"type\":\"send\",\"text\":\"después\"}\n");
  pass();
  EXPECT_EQ(posts().back(), R"(/api/links/messages cred-1 {"text":"después"})");
}

TEST_F(AgentBridgeTest, OffsetsSurviveARestartSoNothingRunsTwice) {
  writeLinks(oneLink);
  bridge.start();
  appendTo(outbox("l1"), "{\"type\":\"send\",\"text\":\"ñandú 🦤\"}\n");
  pass();
  ASSERT_EQ(posts().size(), 1u);
  // A second bridge on the same home stands for the restart: all it can know of the first is what
  // was saved on disk.
  AgentBridge again(clock, client, home.path());
  again.start();
  testing::await(again.drainOutbox());
  EXPECT_EQ(posts().size(), 1u);
  const auto offsets = json::parse(read(home / ".zavilo/agent-bridge/.outbox-offsets.json"));
  ASSERT_TRUE(offsets);
  // Kept in UTF-16 units: the emoji counts two.
  EXPECT_EQ((*offsets)["l1"], 34);
}

TEST_F(AgentBridgeTest, APassStillWaitingOnTheServerIsNotOverlapped) {
  writeLinks(oneLink);
  bridge.start();
  // The server records the post at once but holds its answer until the manual clock moves a
  // second, which keeps the first pass open for as long as the test needs.
  server.addFault("POST", "/api/links/messages", fake::Fault::late(Millis(1000)));
  appendTo(outbox("l1"), "{\"type\":\"send\",\"text\":\"una vez\"}\n");
  auto first = testing::watch(bridge.drainOutbox());
  ASSERT_TRUE(testing::pumpUntil([&] { return !posts().empty(); }));
  // The second drain finishes while the first is still waiting, so it neither queues behind it nor
  // posts the line again.
  testing::await(bridge.drainOutbox());
  EXPECT_FALSE(first->done);
  clock.advance(Millis(1000));
  ASSERT_TRUE(testing::pumpUntil([&] { return first->done; }));
  EXPECT_EQ(posts().size(), 1u);
}

// Here the bridge's own folder is the link. start() must throw before it creates anything, which
// the empty target shows.
TEST_F(AgentBridgeTest, SymbolicLinksInTheBridgeFoldersAreNotFollowed) {
  writeLinks(oneLink);
  testing::TempDir elsewhere;
  fs::create_directories(home / ".zavilo");
  fs::create_directory_symlink(elsewhere.path(), home / ".zavilo/agent-bridge");
  EXPECT_THROW(bridge.start(), std::exception);
  EXPECT_FALSE(bridge.started());
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(AgentBridgeTest, AnInboxThatIsASymbolicLinkLeavesItsTargetAsItWas) {
  writeLinks(oneLink);
  testing::TempDir elsewhere;
  // Differs from the 0700 the bridge gives its folders, so a mode change made through the link
  // would be seen in the final check.
  fs::permissions(elsewhere.path(), fs::perms(0755));
  fs::create_directories(home / ".zavilo/agent-bridge");
  fs::create_directory_symlink(elsewhere.path(), home / ".zavilo/agent-bridge/inbox");
  EXPECT_THROW(bridge.start(), std::exception);
  EXPECT_FALSE(bridge.started());
  struct stat info {};
  ASSERT_EQ(stat(elsewhere.path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0755u) << "the link's target was made private";
}

}  // namespace
}  // namespace zavilo
