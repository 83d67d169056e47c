#pragma once
// The stack that activation, pairing and logout run on in these tests: a
// fake server and the client on one manual clock, the real session storage
// (preferences in a temp file, the token in the owner-only file because no
// keyring is reachable), and the debug lines collected.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "core/preferences/preferences.h"
#include "core/runtime/debug_log.h"
#include "fake_server/fake_workspace_server.h"
#include "features/auth/data/auth_repository.h"
#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"
#include "support/temp_dir.h"

namespace zavilo::testing {

// A session over the real storage, with its token file in `dir`.
inline std::unique_ptr<TokenStorage> storageIn(const TempDir& dir) {
  return std::make_unique<PrefsTokenStorage>(std::make_unique<KeyringWithFileFallback>(
      std::make_unique<SecretServiceStore>(), std::make_unique<OwnerOnlyFileStore>(dir / "config/zavilo/device_token")));
}

// Records what the session tells a panel.
struct RecordingPanel : SessionPanel {
  void guardarSesion(const std::string& token) override { calls.push_back("guardar:" + token); }
  void cerrarSesion() override { calls.push_back("cerrar"); }
  std::vector<std::string> calls;
};

class AuthFixture : public ::testing::Test {
 protected:
  AuthFixture() : originalBase_(ApiConfig::baseUrl()) {
    Preferences::useFileForTesting(dir_ / "preferences.json");
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    setDebugLogSink([this](std::string_view line) { logLines_.emplace_back(line); });
  }
  ~AuthFixture() override {
    setDebugLogSink(nullptr);
    ApiConfig::useBaseUrlForTesting(originalBase_);
    ApiConfig::setMediaToken(std::nullopt);
  }

  template <typename T>
  std::shared_ptr<Outcome<T>> finish(Task<T> task) {
    auto outcome = watch(std::move(task));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    return outcome;
  }

  // What the owner-only file holds, or nothing when there is no file.
  std::optional<std::string> tokenFile() const {
    std::ifstream in(dir_ / "config/zavilo/device_token");
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir dir_;
  std::string originalBase_;
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  RecordingPanel estado_;
  RecordingPanel tareas_;
  SessionStore session_{storageIn(dir_), estado_, tareas_};
  ApiClient api_{session_, clock_};
  std::optional<std::string> timezone_ = "America/Argentina/Buenos_Aires";
  TimezoneReader readTimezone_ = [this]() -> Task<std::optional<std::string>> { co_return timezone_; };
  AuthRepository auth_{api_, session_, readTimezone_, clock_};
  std::vector<std::string> logLines_;
};

}  // namespace zavilo::testing
