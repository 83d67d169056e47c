// A writer process killed with SIGKILL in the middle of a batch must leave a
// file that opens and holds every batch it committed, and no part of the
// batch it was writing. The writer is this same test program, started again
// with only the (otherwise disabled) writer test selected.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/task_outcome.h"
#include "features/workspace/data/local/sqlite_database.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/temp_dir.h"

extern char** environ;

namespace zavilo {
namespace {

using testing::await;

constexpr int kBatchSize = 5000;
constexpr int kReportsBeforeKill = 3;
constexpr const char* kFileVariable = "ZAVILO_CRASH_WRITER_FILE";
constexpr const char* kReportVariable = "ZAVILO_CRASH_WRITER_FD";

std::vector<Json> batch(int number) {
  std::vector<Json> messages;
  messages.reserve(kBatchSize);
  for (int i = 0; i < kBatchSize; ++i) {
    messages.push_back({{"id", std::to_string(number) + "-" + std::to_string(i)},
                        {"sender", "Ana"},
                        {"text", "mensaje " + std::to_string(i) + " del lote " + std::to_string(number)},
                        // Big enough that a batch spills into the log before it commits.
                        {"relleno", std::string(2000, 'x')},
                        {"createdAtMs", 1'700'000'000'000 + number * kBatchSize + i},
                        {"status", "read"}});
  }
  return messages;
}

// The writer: starts each batch, then reports the one before it as committed,
// so that the report arrives while the next batch is being written.
TEST(CrashSafetyWriter, DISABLED_WritesBatchesUntilKilled) {
  const char* file = std::getenv(kFileVariable);
  const char* report = std::getenv(kReportVariable);
  if (!file || !report) GTEST_SKIP() << "only run by CrashSafety";
  const int reportFd = std::atoi(report);
  SqliteLocalStore store(file);
  await(store.init());
  // Messages of a chat that is not stored are dropped when the file opens.
  await(store.upsertChat({{"id", "c"}}));
  await(store.upsertMessages("c", batch(0)));
  for (int number = 1;; ++number) {
    auto next = batch(number);
    auto writing = store.upsertMessages("c", std::move(next));
    const std::string line = std::to_string(number - 1) + "\n";
    ASSERT_EQ(::write(reportFd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    await(std::move(writing));
  }
}

pid_t startWriter(const std::filesystem::path& file, int reportFd) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  variables.push_back(std::string(kFileVariable) + "=" + file.string());
  variables.push_back(std::string(kReportVariable) + "=" + std::to_string(reportFd));
  std::vector<char*> envp;
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=CrashSafetyWriter.DISABLED_WritesBatchesUntilKilled";
  std::string alsoDisabled = "--gtest_also_run_disabled_tests";
  std::string program = "/proc/self/exe";
  char* argv[] = {program.data(), filter.data(), alsoDisabled.data(), nullptr};

  pid_t pid = ::fork();
  if (pid == 0) {
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  return pid;
}

TEST(CrashSafety, AKilledWriterLosesNothingCommitted) {
  testing::TempDir dir;
  const auto file = dir / "zavilo_local.db";
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  // Only the write end goes to the writer.
  ASSERT_EQ(::fcntl(pipeFds[1], F_SETFD, 0), 0);
  const pid_t writer = startWriter(file, pipeFds[1]);
  ASSERT_GT(writer, 0);
  ::close(pipeFds[1]);

  FILE* reports = ::fdopen(pipeFds[0], "r");
  int lastCommitted = -1;
  char line[32];
  while (lastCommitted + 1 < kReportsBeforeKill && std::fgets(line, sizeof line, reports)) {
    lastCommitted = std::atoi(line);
  }
  // Let the batch under way write part of its pages before the kill.
  pollfd next{pipeFds[0], POLLIN, 0};
  ::poll(&next, 1, 40);
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  std::fclose(reports);
  ASSERT_EQ(lastCommitted + 1, kReportsBeforeKill) << "the writer stopped early";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  SqliteLocalStore store(file);
  await(store.init());
  EXPECT_EQ(await(store.loadMessages("c", 1)).size(), 1u);

  SqliteDatabase db(file);
  auto check = db.prepare("PRAGMA integrity_check");
  ASSERT_TRUE(check.step());
  EXPECT_EQ(check.text(0), "ok");
  std::map<std::int64_t, std::int64_t> perBatch;
  auto counts = db.prepare(
      "SELECT CAST(substr(id, 1, instr(id, '-') - 1) AS INTEGER), COUNT(*) FROM messages GROUP BY 1");
  while (counts.step()) perBatch[counts.integer(0)] = counts.integer(1);
  for (const auto& [number, count] : perBatch) {
    EXPECT_EQ(count, kBatchSize) << "batch " << number << " is half there";
  }
  for (int number = 0; number <= lastCommitted; ++number) {
    EXPECT_TRUE(perBatch.count(number)) << "batch " << number << " was lost";
  }
}

}  // namespace
}  // namespace zavilo
