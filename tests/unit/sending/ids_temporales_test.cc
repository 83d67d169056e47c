// Temporary ids and activity stamps never repeat within one controller,
// even inside one millisecond or when the wall clock is set back.

#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/envio/ids_temporales.h"
#include "support/manual_clock.h"

namespace zavilo {
namespace {

using testing::ManualClock;

// Checks ids built from a millisecond stamp that is the larger of the clock's time and the last
// stamp plus one, so a stalled or set-back clock still gives new ids. All kinds of id in one
// IdsTemporales share that stamp.
TEST(IdsTemporales, TextsInOneMillisecondGetIncreasingIds) {
  ManualClock clock(1'000);
  IdsTemporales ids(clock);
  EXPECT_EQ(ids.deTexto(), "1000");
  EXPECT_EQ(ids.deTexto(), "1001");
  clock.advance(Millis(5));
  EXPECT_EQ(ids.deTexto(), "1005");
}

TEST(IdsTemporales, OtherKindsCountFromZeroAndShareTheStamps) {
  ManualClock clock(1'000);
  IdsTemporales ids(clock);
  EXPECT_EQ(ids.conSecuencia(), "1000-0");
  EXPECT_EQ(ids.conSecuencia(), "1001-1");
  EXPECT_EQ(ids.deTexto(), "1002");
  // The text id used stamp 1002 but no sequence number, so the poll gets stamp 1003 and sequence
  // 2.
  EXPECT_EQ(ids.deEncuestaDeDemo(), "poll-1003-2");
}

TEST(IdsTemporales, AWallClockSetBackStillGivesNewIds) {
  ManualClock clock(10'000);
  IdsTemporales ids(clock);
  EXPECT_EQ(ids.deTexto(), "10000");
  clock.jumpWallClock(Millis(-3'600'000));
  // An hour back, the clock is behind the last stamp, so the id is 10000 + 1.
  EXPECT_EQ(ids.deTexto(), "10001");
}

TEST(IdsTemporales, TellTheMomentTheyWereMadeAt) {
  EXPECT_EQ(momentoDelIdTemporal("1700000000000"), 1'700'000'000'000);
  EXPECT_EQ(momentoDelIdTemporal("1700000000000-12"), 1'700'000'000'000);
  // Only ids that begin with the stamp tell their moment; a prefix hides it.
  EXPECT_EQ(momentoDelIdTemporal("poll-1700000000000-1"), std::nullopt);
  EXPECT_EQ(momentoDelIdTemporal("m-15"), std::nullopt);
  EXPECT_EQ(momentoDelIdTemporal(""), std::nullopt);
}

TEST(SiguienteMarca, StrictlyIncreasesAndCatchesUpWithTheClock) {
  std::int64_t ultimo = 0;
  EXPECT_EQ(siguienteMarca(500, ultimo), 500);
  EXPECT_EQ(siguienteMarca(500, ultimo), 501);
  // ultimo holds the last stamp given, 501, which beats the clock's 100.
  EXPECT_EQ(siguienteMarca(100, ultimo), 502);
  EXPECT_EQ(siguienteMarca(900, ultimo), 900);
  EXPECT_EQ(ultimo, 900);
}

}  // namespace
}  // namespace zavilo
