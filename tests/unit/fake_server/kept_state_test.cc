// The fake server's state between runs: what people did comes back in the
// next server on the same folder, even after the program was killed without
// warning; "--olvidar" goes back to the seed; a state that cannot be read
// stops the start with what to do.

#include <gio/gio.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/network/http_error.h"
#include "core/network/web_socket_channel.h"
#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

using testing::await;
using testing::pumpUntil;

// A REST client for one server at a time, speaking for one token.
class Client {
 public:
  // The base URL is shared by the whole process, so two Clients should not overlap. The tests
  // declare each one after its server and inside the same block, which makes it go first and put
  // the old address back.
  explicit Client(const std::string& baseUrl) : original_(ApiConfig::baseUrl()) {
    ApiConfig::useBaseUrlForTesting(baseUrl);
  }
  ~Client() { ApiConfig::useBaseUrlForTesting(original_); }

  void speakAs(const std::string& token) { await(session_.save(token, "")); }
  // The status of a GET: 200, or the failure's.
  int status(const std::string& path) {
    // Makes a refusal a value that can be compared. A failure that carries no status code gives 0,
    // and exceptions other than HttpError pass through.
    try {
      await(api_.get(path));
      return 200;
    } catch (const HttpError& error) {
      return error.statusCode.value_or(0);
    }
  }

  std::string original_;
  testing::ManualClock clock_;
  SessionStore session_{std::make_unique<testing::MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
};

bool holdsText(const Json& page, const std::string& text) {
  return std::any_of(page.begin(), page.end(), [&](const Json& m) { return json::text(m, "text") == text; });
}

// Restarting the program is imitated by building another server on the same folder. The folder
// belongs to the fixture, so it outlasts the servers the tests hold as locals.
class KeptStateTest : public ::testing::Test {
 protected:
  // A server on the folder, as the program starts one.
  std::unique_ptr<fake::FakeWorkspaceServer> serverOn(bool forget = false) {
    auto server = std::make_unique<fake::FakeWorkspaceServer>();
    // The stored state is read here, before start(), so a state that cannot be read throws while
    // the server is not yet listening.
    server->keepStateIn(dir_ / "estado", forget);
    server->start();
    return server;
  }

  testing::TempDir dir_;
};

TEST_F(KeptStateTest, WhatPeopleDidComesBackInTheNextServer) {
  std::string token;
  {
    // The closing brace ends this server before the next one opens the folder. Only the token
    // leaves the block, as the one thing a device would have kept.
    auto server = serverOn();
    Client client(server->baseUrl());
    token = json::text(await(client.api_.post("/api/invite/BIENVENIDA/claim",
                                              Json{{"kind", "desktop"}, {"displayName", "Camila Ortiz"}})),
                       "token");
    client.speakAs(token);
    await(client.api_.post("/api/me/chat-filters", Json{{"name", "Diseño"}, {"memberIds", {"u-lucia"}}}));
    await(client.api_.post("/api/me/tablero/columnas", Json{{"nombre", "Mañana"}, {"color", "#112233"}}));
    fake::FakeUpload upload;
    upload.url = "/media/uploads/up-x/nota.bin";
    // The length is given because the text has a zero byte inside: 5 bytes, the zero and 11 more
    // make 17. Without it the string would end after the first 5, and the check below would not
    // show that binary content survives.
    upload.bytes = std::string("bytes\0con un cero", 17);
    // The upload goes straight into the workspace rather than through a route, so this covers how
    // its bytes are kept and not how they are received.
    server->workspace().uploads.push_back(upload);
    await(client.api_.post("/api/milestones/t-101/trabajo", Json{{"text", "Avancé"}, {"adjuntos", Json::array()}}));
  }
  auto server = serverOn();
  Client client(server->baseUrl());
  client.speakAs(token);
  EXPECT_EQ(client.status("/api/me"), 200) << "the device's session lives on";
  // Read before another filter is created below, so it holds only the ids handed out by the first
  // server.
  const Json filters = await(client.api_.get("/api/me/chat-filters"));
  EXPECT_TRUE(std::any_of(filters.begin(), filters.end(), [](const Json& f) { return f["name"] == "Diseño"; }));
  const Json board = await(client.api_.get("/api/me/tablero"));
  EXPECT_TRUE(std::any_of(board["columnas"].begin(), board["columnas"].end(),
                          [](const Json& c) { return c["nombre"] == "Mañana"; }));
  EXPECT_EQ(server->media().bytesOf("/media/uploads/up-x/nota.bin"), std::string("bytes\0con un cero", 17));
  const Json log = await(client.api_.get("/api/milestones/t-101/historial", {{"limite", "30"}}));
  // The log is expected newest first, so the entry written before the restart is at index 0.
  EXPECT_EQ(json::text(log["entradas"][0], "text"), "Avancé");
  // New ids never repeat the ones handed out before.
  const Json again = await(client.api_.post("/api/me/chat-filters", Json{{"name", "Otro"}, {"memberIds", Json::array()}}));
  // A count that started over from the seed could give the new filter the id "Diseño" already has;
  // none of the earlier ids may match.
  EXPECT_EQ(std::count_if(filters.begin(), filters.end(), [&](const Json& f) { return f["id"] == again["id"]; }), 0);
}

TEST_F(KeptStateTest, ForgettingStartsFromTheSeedAgain) {
  std::string token;
  {
    auto server = serverOn();
    token = server->workspace().issueToken("u-ana");
    // The token was issued directly on the workspace, with no request, so the state is saved by
    // hand before the server goes.
    server->kept().save();
  }
  auto server = serverOn(true);
  Client client(server->baseUrl());
  client.speakAs(token);
  EXPECT_EQ(client.status("/api/me"), 401);
  // This third server does not ask to forget. Its not knowing the token shows that the second one
  // cleared the folder and not just its own memory.
  auto again = serverOn();
  EXPECT_FALSE(again->workspace().userForToken(token)) << "what was forgotten stays forgotten";
}

TEST_F(KeptStateTest, AStateThatCannotBeReadStopsTheStartSayingWhatToDo) {
  // Three ways to be unreadable: broken syntax, valid JSON that is not an object, and an object
  // with a number where "personas" belongs. The last two get past the parser, so the shape has to
  // be checked as well.
  for (const char* text : {"{no es json", "[1, 2]", R"({"espacio": {"personas": 3}})"}) {
    SCOPED_TRACE(text);
    std::filesystem::create_directories(dir_ / "estado");
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the server looks. Opening it also empties the file left by the previous round.
    std::ofstream(dir_ / "estado" / "estado.json") << text;
    fake::FakeWorkspaceServer server;
    try {
      server.keepStateIn(dir_ / "estado");
      ADD_FAILURE() << "started on a state it cannot read";
    } catch (const std::runtime_error& e) {
      // The message must name the option that gets the person out of this, not just report a
      // failure.
      EXPECT_NE(std::string(e.what()).find("--olvidar"), std::string::npos) << e.what();
    }
    std::ifstream kept(dir_ / "estado" / "estado.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), text) << "the state is left as it was";
  }
}

TEST_F(KeptStateTest, TheFolderIsTheUsersAlone) {
  auto server = serverOn();
  struct stat info {};
  ASSERT_EQ(stat((dir_ / "estado").c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions: everything for the owner and
  // nothing for the group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // No request has been made, so the file must exist as soon as the server has started.
  ASSERT_EQ(stat((dir_ / "estado" / "estado.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The program itself, killed without warning right after a message was
// echoed, and started again on the same folder.
class KilledProgramTest : public ::testing::Test {
 protected:
  // Stops a program that is still running, be it the second one of a test that went well or the
  // first of one that stopped halfway. kill() clears the pointer, so a program already ended is
  // not signalled again.
  ~KilledProgramTest() override {
    if (program_) kill(SIGKILL);
  }

  // Starts the program and answers its base URL once it listens.
  std::string start() {
    // Port 0 lets the system choose a free one, so the address has to be read from what the
    // program prints. The list must end in a null pointer.
    const char* argv[] = {ZAVILO_FAKE_SERVER_PROGRAM, "--port", "0", "--estado", folder_.c_str(), nullptr};
    GError* error = nullptr;
    program_ = g_subprocess_newv(argv, G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error);
    if (!program_) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return "";
    }
    GDataInputStream* out = g_data_input_stream_new(g_subprocess_get_stdout_pipe(program_));
    // Blocks until the program writes its first line, which is how the test knows it can connect.
    // If the output ends without one, the line is null and the check for an address fails.
    gchar* line = g_data_input_stream_read_line_utf8(out, nullptr, nullptr, nullptr);
    std::string first = line ? line : "";
    g_free(line);
    g_object_unref(out);
    const auto at = first.find("http://");
    EXPECT_NE(at, std::string::npos) << first;
    return at == std::string::npos ? "" : first.substr(at);
  }

  void kill(int signal) {
    // Sending the signal does not wait for the end; the next call does, so the old process is gone
    // before another opens the same folder.
    g_subprocess_send_signal(program_, signal);
    g_subprocess_wait(program_, nullptr, nullptr);
    g_clear_object(&program_);
  }

  testing::TempDir dir_;
  // Built from dir_, so it has to be declared after it.
  std::filesystem::path folder_ = dir_ / "estado";
  GSubprocess* program_ = nullptr;
};

TEST_F(KilledProgramTest, KeepsTheSessionAndTheMessageSentOverTheSocket) {
  std::string token;
  {
    const std::string base = start();
    Client client(base);
    token = json::text(await(client.api_.post("/api/invite/ANA-VUELVE/claim", Json{{"kind", "desktop"}})), "token");
    ASSERT_FALSE(token.empty());

    // Dropping the first four characters, "http", leaves "://" with the host and port, and "ws" in
    // front makes it the socket's address.
    auto channel = soupChannelConnector()("ws" + base.substr(4) + "/ws?token=" + token);
    bool echoed = false;
    WebSocketChannel::Events events;
    // The message is sent from the accepted event, since the channel is not open yet when open()
    // returns.
    events.accepted = [&] {
      channel->sendText(json::dump(Json{{"type", "message.send"},
                                        {"chatId", "c-lucia"},
                                        {"clientTempId", "1"},
                                        {"payload", {{"text", "Lo dejo escrito antes del corte"}, {"type", "user"}}}}));
    };
    events.text = [&](std::string text) {
      // Once true it stays true, whatever arrives later. Text that does not parse becomes an empty
      // value and matches nothing, and the temporary id tells this message's echo from other
      // traffic.
      echoed = echoed || json::text(json::parse(text).value_or(Json()), "clientTempId") == "1";
    };
    channel->open(std::move(events));
    // The echo is the server's word that it has the message; killing it earlier would prove
    // nothing about what it must keep.
    ASSERT_TRUE(pumpUntil([&] { return echoed; }));
    channel->close(1000);
    // SIGKILL cannot be caught, so the program gets no chance to save on the way out: what is
    // found later was already written.
    kill(SIGKILL);
  }
  // The second run gets a port of its own, so the address is read again and a new Client is made
  // for it.
  const std::string base = start();
  Client client(base);
  client.speakAs(token);
  EXPECT_EQ(client.status("/api/me"), 200);
  const Json page = await(client.api_.get("/api/chats/c-lucia/messages", {{"limit", "50"}}));
  EXPECT_TRUE(holdsText(page, "Lo dejo escrito antes del corte"));
}

}  // namespace
}  // namespace zavilo
