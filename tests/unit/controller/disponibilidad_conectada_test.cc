// The availability list fetched from the server (on loopback) while
// realtime changes arrive.

#include <gtest/gtest.h>

#include "unit/controller/controller_fixture.h"

namespace zavilo::testing {
namespace {

// The answers of the route differ by request number, so the name on screen tells which of them was
// applied: "Primera" and offline for the first, "Segunda" and online for later ones.
class DisponibilidadConectadaTest : public ControllerFixture {
 protected:
  DisponibilidadConectadaTest() {
    server_.routes().add("GET", "/api/availability", fake::Access::open, [this](fake::FakeRequest&) {
      ++pedidos_;
      return fake::FakeResponse::ok(Json::array(
          {{{"userId", "u1"},
            {"name", "Uno"},
            {"isSelf", false},
            {"online", pedidos_ > 1},
            {"availability", {{"id", "x"}, {"name", pedidos_ == 1 ? "Primera" : "Segunda"}, {"color", "#112233"}}}}}));
    });
    // The route is in place before the controller exists, so no request of its own can find it
    // unregistered.
    crear();
  }

  int pedidos_ = 0;
};

TEST_F(DisponibilidadConectadaTest, AChangeDuringTheFetchFetchesAgainAndAppliesOnlyTheNewList) {
  // The delay runs on the manual clock, so the answer stays on its way until the clock is
  // advanced.
  server_.addFault("GET", "/api/availability", fake::Fault::late(Millis(100)));
  auto carga = watch(controller_->refreshAvailability());
  ASSERT_TRUE(pumpUntil([&] { return pedidos_ == 1; }));
  // Falls after the server has taken the request and before its answer arrives, which is what
  // makes the first list outdated.
  Access::cambioDeDisponibilidad(*controller_);
  clock_.advance(Millis(100));
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  EXPECT_EQ(pedidos_, 2);
  EXPECT_EQ(controller_->availabilityOf("u1")->name, "Segunda");
  // One notice for two answers: the first list was discarded without being shown.
  EXPECT_EQ(avisos_, 1);
}

// The refresh fails, yet it has already emptied the online set. The list given next has no online
// value for "u9", so it cannot empty the set itself; had "u9" still been in it, the unset option
// would show as available.
TEST_F(DisponibilidadConectadaTest, ARefreshForgetsWhoWasOnlineUntilTheListSays) {
  Access::ponerEnLinea(*controller_, "u9");
  server_.addFault("GET", "/api/availability", fake::Fault::failWith(500, "caído"));
  terminar(controller_->refreshAvailability());
  controller_->updateAvailabilityPeople({AvailabilityPerson{"u9", "Nueve", std::nullopt, false,
                                                            AvailabilityOption{"offline", "offline", "#000000", false, std::nullopt},
                                                            std::nullopt}});
  EXPECT_EQ(controller_->availabilityOf("u9")->id, "offline");
}

}  // namespace
}  // namespace zavilo::testing
