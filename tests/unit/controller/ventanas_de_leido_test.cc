/*
 * Drives the per-chat send windows with a hand-moved clock and a callback that records each chat
 * id, so the recorded list shows both how often and in what order sends happen.
 */
#include "features/workspace/presentation/controllers/ventanas_de_leido.h"

#include <gtest/gtest.h>

#include "support/manual_clock.h"

namespace zavilo {
namespace {

using testing::ManualClock;

class VentanasDeLeidoTest : public ::testing::Test {
 protected:
  ManualClock clock_;
  std::vector<std::string> enviados_;
  // Declared last because it is built from the clock and its callback writes to the list, and
  // members die in reverse order.
  VentanasDeLeido ventanas_{clock_, [this](const std::string& chatId) { enviados_.push_back(chatId); }};
};

TEST_F(VentanasDeLeidoTest, ABurstSendsOnceAtOnceAndOnceWhenTheWindowEnds) {
  ventanas_.marcar("c1");
  clock_.advance(Millis(300));
  ventanas_.marcar("c1");
  clock_.advance(Millis(300));
  ventanas_.marcar("c1");
  EXPECT_EQ(enviados_.size(), 1u);
  // 300 + 300 + 400 reaches 1000 ms, the end of the window, where the two held marks leave as one
  // send.
  clock_.advance(Millis(400));
  EXPECT_EQ(enviados_.size(), 2u);
  // The mark at the end of the window opened a new one, which ends quietly.
  clock_.advance(Millis(1000));
  EXPECT_EQ(enviados_.size(), 2u);
  EXPECT_FALSE(ventanas_.abierta("c1"));
  ventanas_.marcar("c1");
  EXPECT_EQ(enviados_, (std::vector<std::string>{"c1", "c1", "c1"}));
}

TEST_F(VentanasDeLeidoTest, ChatsHaveWindowsOfTheirOwn) {
  ventanas_.marcar("c1");
  ventanas_.marcar("c2");
  EXPECT_EQ(enviados_, (std::vector<std::string>{"c1", "c2"}));
}

TEST_F(VentanasDeLeidoTest, ClosingHandsBackTheWaitingChatsAndLeavesNoTimer) {
  ventanas_.marcar("c1");
  ventanas_.marcar("c1");
  ventanas_.marcar("c2");
  // Only c1 had a second mark waiting; the single mark of c2 had already gone out.
  EXPECT_EQ(ventanas_.cerrarTodas(), (std::vector<std::string>{"c1"}));
  EXPECT_FALSE(ventanas_.abierta("c1"));
  EXPECT_FALSE(ventanas_.abierta("c2"));
  clock_.advance(Millis(5000));
  EXPECT_EQ(enviados_, (std::vector<std::string>{"c1", "c2"}));
}

}  // namespace
}  // namespace zavilo
