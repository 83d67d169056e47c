/*
 * Checks typing in both directions on a manual clock, so that every delay is exact and nothing
 * expires until a test advances it. notificar and detener drive the outgoing side, whose
 * announcements are recorded with their time. aplicar takes an incoming payload, etiquetaDe reads
 * the resulting label, and a change of label signals its chat. cerrar ends the timers of both
 * directions.
 */
#include "features/workspace/presentation/controllers/escritura.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/manual_clock.h"

namespace zavilo {
namespace {

using namespace std::chrono_literals;

// The defaulted equality lets a test compare whole lists, which checks number, order and times at
// once.
struct Sent {
  std::int64_t atMs;
  std::string chatId;
  bool isTyping;
  bool operator==(const Sent&) const = default;
};

void PrintTo(const Sent& s, std::ostream* os) { *os << s.atMs << ":" << s.chatId << ":" << s.isTyping; }

class EscrituraTest : public ::testing::Test {
 protected:
  testing::ManualClock clock{0};
  std::vector<std::string> signalled;
  std::vector<Sent> sent;
  // Declared last because it uses the clock and its callbacks write to both vectors. Members are
  // destroyed in reverse order, so it goes before the things it refers to.
  EstadoDeEscritura escritura{clock, [this](const std::string& chat) { signalled.push_back(chat); },
                              [this](const std::string& chat, bool typing) {
                                sent.push_back({clock.monotonicMs(), chat, typing});
                              }};
};

TEST_F(EscrituraTest, TypingEverySecondAnnouncesEveryThreeSecondsAndStopsFourAfterTheLastKey) {
  for (int second = 0; second < 10; ++second) {
    escritura.notificar("c1");
    clock.advance(1s);
  }
  // The last key falls at 9000 and the stop is due four seconds later, at 13000. The clock ends at
  // 20000, so a second stop would show.
  clock.advance(10s);
  EXPECT_EQ(sent, (std::vector<Sent>{{0, "c1", true},
                                     {3000, "c1", true},
                                     {6000, "c1", true},
                                     {9000, "c1", true},
                                     {13000, "c1", false}}));
  EXPECT_FALSE(escritura.chatDondeEscribo());
}

TEST_F(EscrituraTest, SwitchingChatsStopsTheOldChatBeforeAnnouncingTheNew) {
  escritura.notificar("c1");
  clock.advance(1s);
  // c1 is stopped at once instead of four seconds after its last key, and c2 is announced although
  // only one second has passed since the last announcement.
  escritura.notificar("c2");
  EXPECT_EQ(sent, (std::vector<Sent>{{0, "c1", true}, {1000, "c1", false}, {1000, "c2", true}}));
}

TEST_F(EscrituraTest, StopWithoutTypingSendsNothing) {
  escritura.detener();
  // An empty chat id counts as no chat.
  escritura.notificar("");
  EXPECT_TRUE(sent.empty());
}

TEST_F(EscrituraTest, SameNameTwiceSignalsOnceAndExpiresSixSecondsAfterTheSecond) {
  escritura.aplicar("c1", Json{{"name", "Lucía"}});
  clock.advance(2s);
  escritura.aplicar("c1", Json{{"name", "Lucía"}});
  EXPECT_EQ(signalled, (std::vector<std::string>{"c1"}));
  // The second frame, at 2000, moves the expiry from 6000 to 8000. The clock now reads 7999 and
  // the label must still stand; the next millisecond removes it and signals again.
  clock.advance(5999ms);
  EXPECT_EQ(escritura.etiquetaDe("c1"), "Lucía");
  clock.advance(1ms);
  EXPECT_EQ(escritura.etiquetaDe("c1"), std::nullopt);
  EXPECT_EQ(signalled, (std::vector<std::string>{"c1", "c1"}));
}

struct LabelCase {
  const char* name;
  Json payload;
  std::optional<std::string> label;
  friend void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }
};

class TypingLabels : public EscrituraTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(TypingLabels, ShowTheRightLabel) {
  escritura.aplicar("c1", GetParam().payload);
  EXPECT_EQ(escritura.etiquetaDe("c1"), GetParam().label);
}

// Only a literal false means that typing has stopped; an absent value or a string such as "no"
// counts as typing. An explicit label wins over the default for external access.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypingLabels,
    ::testing::Values(LabelCase{"external_without_label", Json{{"isExternal", true}}, "Acceso externo"},
                      LabelCase{"external_with_label", Json{{"isExternal", true}, {"label", "Bot"}}, "Bot"},
                      LabelCase{"member_without_name", Json::object(), "Alguien"},
                      LabelCase{"absent_is_typing_counts", Json{{"name", "Ana"}}, "Ana"},
                      LabelCase{"not_typing", Json{{"name", "Ana"}, {"isTyping", false}}, std::nullopt},
                      LabelCase{"non_boolean_is_typing_counts", Json{{"name", "Ana"}, {"isTyping", "no"}}, "Ana"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first stop has no label to remove and stays quiet. Setting one and removing it then signal
// once each.
TEST_F(EscrituraTest, StopSignalForAChatWithoutLabelIsQuiet) {
  escritura.aplicar("c1", Json{{"isTyping", false}});
  EXPECT_TRUE(signalled.empty());
  escritura.aplicar("c1", Json{{"name", "Ana"}});
  escritura.aplicar("c1", Json{{"isTyping", false}});
  EXPECT_EQ(signalled.size(), 2u);
}

TEST_F(EscrituraTest, ClosedStateFiresNothing) {
  escritura.aplicar("c1", Json{{"name", "Ana"}});
  escritura.notificar("c1");
  // Within the next 10 seconds the stop would be due at 4 and the expiry at 6. Closing cancels
  // both and sends no stop of its own.
  escritura.cerrar();
  clock.advance(10s);
  EXPECT_EQ(signalled.size(), 1u);
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace zavilo
