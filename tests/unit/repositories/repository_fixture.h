#pragma once
// The repositories against the fake workspace server over a real loopback
// socket, logged in as the seeded main user, with every timer (the client's
// limits, the upload watchdog) on a manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/data/workspace_repository.h"
#include "support/manual_clock.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"

namespace zavilo::testing {

class RepositoryTest : public ::testing::Test {
 protected:
  RepositoryTest() : originalBaseUrl_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    await(session_.save(server_.workspace().issueToken(fake::FakeWorkspace::kMainUserId),
                        fake::FakeWorkspace::kMainUserId));
  }
  ~RepositoryTest() override { ApiConfig::useBaseUrlForTesting(originalBaseUrl_); }

  fake::FakeWorkspace& workspace() { return server_.workspace(); }
  // The last request the server received.
  const fake::FakeRequest& lastRequest() const { return server_.requests().back(); }

  std::string originalBaseUrl_;
  ManualClock clock_;
  fake::FakeWorkspaceServer server_{clock_};
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, clock_};
  WorkspaceRepository repository_{api_, clock_};
};

// The error a task failed with, rethrown as E; fails the test for anything else.
template <typename E, typename T>
E failureOf(Task<T> task) {
  try {
    await(std::move(task));
  } catch (const E& error) {
    return error;
  } catch (const std::exception& other) {
    ADD_FAILURE() << "falló con otro error: " << other.what();
    throw;
  }
  ADD_FAILURE() << "no falló";
  throw std::logic_error("no falló");
}

}  // namespace zavilo::testing
