// The fake server leaves no connection open behind an answer: a client that
// asks and goes away, as curl or a browser does, costs the server nothing
// once answered, however many times it comes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "fake_server/fake_workspace_server.h"
#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

std::size_t openDescriptors() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                std::filesystem::directory_iterator()));
}

// One request on a connection of its own, read up to the end of its answer
// (as its length says), then closed by the client. False when it failed.
bool askAndLeave(int port, const std::string& path) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool answered = false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    for (;;) {
      const auto head = answer.find("\r\n\r\n");
      const auto length = answer.find("Content-Length: ");
      if (head != std::string::npos && length != std::string::npos &&
          answer.size() >= head + 4 + std::stoul(answer.substr(length + 16))) {
        answered = answer.starts_with("HTTP/1.1 200");
        break;
      }
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return answered;
}

// Asks `times` times from another thread while this one serves; how many
// were answered.
int askFromAnotherThread(fake::FakeWorkspaceServer& server, int times) {
  std::atomic<int> answered{0};
  std::atomic<bool> done{false};
  std::thread client([&] {
    for (int i = 0; i < times; ++i) answered += askAndLeave(server.port(), "/api/invite/BIENVENIDA") ? 1 : 0;
    done = true;
  });
  testing::pumpUntil([&] { return done.load(); }, std::chrono::seconds(60));
  client.join();
  return answered;
}

TEST(FakeServerConnections, ThreeHundredAnswersLeaveNoDescriptorOpen) {
  fake::FakeWorkspaceServer server;
  server.start();
  // The first answer opens what the process keeps for good (GLib's own).
  ASSERT_EQ(askFromAnotherThread(server, 1), 1);
  const std::size_t before = openDescriptors();

  EXPECT_EQ(askFromAnotherThread(server, 300), 300);
  EXPECT_TRUE(testing::pumpUntil([&] { return openDescriptors() <= before; }))
      << openDescriptors() - before << " descriptors left open";
}

}  // namespace
}  // namespace zavilo
