/*
 * Runs hayInternet against a resolver that answers by host name, so these look-ups do not touch
 * the network. The scripted resolver either completes a GTask or parks it, and the tests pump the
 * main loop until the watched outcome is done. The answer has three values: true for a host with
 * an address, false for one that does not exist, and empty when the look-up fails, takes too long
 * or is not made. The look-up counter and the parked tasks are globals, which the fixture resets
 * around each test.
 */
#include "core/network/connectivity.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/main_loop_pump.h"
#include "support/manual_clock.h"
#include "support/task_outcome.h"

// A resolver that answers by host name: "hay.ejemplo" has an address,
// "nada.ejemplo" does not exist, "roto.ejemplo" fails inside the resolver and
// "mudo.ejemplo" never answers. It counts the look-ups it was asked for.
struct ScriptedResolver {
  GResolver parent;
};
struct ScriptedResolverClass {
  GResolverClass parent_class;
};

namespace {
int lookups = 0;
// Owns one reference to each parked task, released by the fixture's destructor.
std::vector<GTask*> unanswered;
}  // namespace

G_DEFINE_TYPE(ScriptedResolver, scripted_resolver, G_TYPE_RESOLVER)

static void scripted_lookup_async(GResolver* resolver, const gchar* host, GCancellable* cancellable,
                                  GAsyncReadyCallback callback, gpointer data) {
  ++lookups;
  GTask* task = g_task_new(resolver, cancellable, callback, data);
  const std::string name = host;
  if (name == "hay.ejemplo") {
    GList* addresses = g_list_append(nullptr, g_inet_address_new_from_string("192.0.2.7"));
    // The task owns the address list until the finish function takes it; the free function covers
    // a result that is not taken.
    g_task_return_pointer(task, addresses, reinterpret_cast<GDestroyNotify>(g_resolver_free_addresses));
  } else if (name == "nada.ejemplo") {
    g_task_return_new_error(task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "no existe");
  } else if (name == "roto.ejemplo") {
    g_task_return_new_error(task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_INTERNAL, "se rompió");
  } else {
    // The early return skips the unref below, so the reference made by g_task_new passes to the
    // list.
    unanswered.push_back(task);
    return;
  }
  // A task that has returned a result stays alive until its callback has run, so the creator's
  // reference can go now.
  g_object_unref(task);
}

static GList* scripted_lookup_finish(GResolver*, GAsyncResult* result, GError** error) {
  return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}

static void scripted_resolver_class_init(ScriptedResolverClass* klass) {
  GResolverClass* resolver = G_RESOLVER_CLASS(klass);
  resolver->lookup_by_name_async = scripted_lookup_async;
  resolver->lookup_by_name_finish = scripted_lookup_finish;
}

static void scripted_resolver_init(ScriptedResolver*) {}

namespace zavilo {
namespace {

using testing::ManualClock;
using testing::pumpUntil;
using testing::watch;

class HayInternetTest : public ::testing::Test {
 protected:
  HayInternetTest() : resolver_(G_RESOLVER(g_object_new(scripted_resolver_get_type(), nullptr))) { lookups = 0; }
  ~HayInternetTest() override {
    // Each parked task gets an error before its reference goes, so its callback still runs.
    // Pumping delivers those callbacks while the resolver and the clock still exist.
    for (GTask* task : unanswered) {
      g_task_return_new_error(task, G_IO_ERROR, G_IO_ERROR_CANCELLED, "fin de la prueba");
      g_object_unref(task);
    }
    unanswered.clear();
    testing::pumpPending();
    g_object_unref(resolver_);
  }

  std::optional<bool> answerFor(const std::string& baseUrl) {
    auto outcome = watch(hayInternet(baseUrl, clock_, resolver_));
    EXPECT_TRUE(pumpUntil([&] { return outcome->done; }));
    // The outer optional tells whether a value came, the inner one is the answer. An unknown
    // answer passes through as empty; only a missing value turns into false.
    return outcome->value.value_or(std::optional<bool>(false));
  }

  ManualClock clock_;
  GResolver* resolver_;
};

struct Case {
  const char* name;
  const char* baseUrl;
  std::optional<bool> answer;
  int lookups;
};

class HayInternetCases : public HayInternetTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HayInternetCases, AnswersFromTheLookUpOfTheApiHost) {
  EXPECT_EQ(answerFor(GetParam().baseUrl), GetParam().answer);
  EXPECT_EQ(lookups, GetParam().lookups);
}

// Localhost, address literals and text that is not a URL leave no host name to ask about, so they
// expect an unknown answer and zero look-ups.
INSTANTIATE_TEST_SUITE_P(
    Cases, HayInternetCases,
    ::testing::Values(Case{"HostWithAddress", "https://hay.ejemplo", true, 1},
                      Case{"HostNotFound", "https://nada.ejemplo", false, 1},
                      Case{"ResolverFailure", "https://roto.ejemplo", std::nullopt, 1},
                      Case{"Localhost", "http://localhost:8787", std::nullopt, 0},
                      Case{"Ipv4Literal", "http://127.0.0.1:8787", std::nullopt, 0},
                      Case{"Ipv6Literal", "https://[2001:db8::1]", std::nullopt, 0},
                      Case{"NotAUrl", "no es una dirección", std::nullopt, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(HayInternetTest, SlowLookUpIsUnknownAfterThreeSeconds) {
  auto outcome = watch(hayInternet("https://mudo.ejemplo", clock_, resolver_));
  // Waits for the look-up to start, so the task is under way before the manual clock moves.
  ASSERT_TRUE(pumpUntil([] { return lookups == 1; }));
  clock_.advance(Millis(2'999));
  testing::pumpPending();
  EXPECT_FALSE(outcome->done);
  // 2,999 ms left it pending; this one completes the 3,000. The expected value is a present outer
  // optional around an empty one: finished, with an unknown answer.
  clock_.advance(Millis(1));
  ASSERT_TRUE(pumpUntil([&] { return outcome->done; }));
  EXPECT_EQ(outcome->value, std::optional<std::optional<bool>>(std::optional<bool>()));
}

}  // namespace
}  // namespace zavilo
