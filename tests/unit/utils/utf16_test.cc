/*
 * Checks the text helpers that measure UTF-8 strings in UTF-16 code units, and the ones that trim
 * a text and take its first visible character. Repair and cutting run from tables, each row
 * becoming a named test. Inputs are spelled as bytes where an editor could not hold them, such as
 * halves of a surrogate pair encoded separately.
 */
#include "core/utils/utf16.h"

#include <string>

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// Surrogates written one half at a time, as some encoders emit them.
const std::string kHigh = "\xED\xA0\xBD";  // U+D83D
const std::string kLow = "\xED\xB8\x80";   // U+DE00
const std::string kGrinning = "\xF0\x9F\x98\x80";  // U+1F600, the pair above
const std::string kReplacement = "\xEF\xBF\xBD";

struct SaneCase {
  const char* name;
  std::string input;
  std::string expected;
};

class Sanear : public ::testing::TestWithParam<SaneCase> {};

// A high half directly followed by a low one is joined into the character they stand for. In the
// opposite order they form no pair, so each becomes its own U+FFFD. Well-formed text passes
// unchanged.
TEST_P(Sanear, RepairsOnlyWhatIsBroken) { EXPECT_EQ(utf16::sanearUtf16(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Sanear,
    ::testing::Values(SaneCase{"plain", "Hola, ¿qué tal?", "Hola, ¿qué tal?"},
                      SaneCase{"emoji", "ok " + kGrinning, "ok " + kGrinning},
                      SaneCase{"lone_high", "a" + kHigh + "b", "a" + kReplacement + "b"},
                      SaneCase{"lone_low", "a" + kLow, "a" + kReplacement},
                      SaneCase{"low_then_high", kLow + kHigh, kReplacement + kReplacement},
                      SaneCase{"high_at_end", "x" + kHigh, "x" + kReplacement},
                      SaneCase{"split_pair_joined", kHigh + kLow, kGrinning},
                      SaneCase{"invalid_byte", "a\xFF" "b", "a" + kReplacement + "b"},
                      SaneCase{"truncated_sequence", "a\xE2\x82", "a" + kReplacement}),
    [](const auto& info) { return info.param.name; });

TEST(Utf16, LengthCountsCodeUnits) {
  EXPECT_EQ(utf16::length(""), 0u);
  // The letter ñ takes two bytes but a single code unit, so the count is 3 and not 4.
  EXPECT_EQ(utf16::length("año"), 3u);
  EXPECT_EQ(utf16::length(kGrinning), 2u);
  EXPECT_EQ(utf16::length("👍🏽"), 4u);
}

// The limit counts UTF-16 code units, not bytes or visible characters.
struct CutCase {
  const char* name;
  std::string text;
  std::size_t limit;
  std::string expected;
};

class CutAt : public ::testing::TestWithParam<CutCase> {};

// When the limit falls inside a grapheme, the whole grapheme is dropped. The family is three emoji
// of two units and two joiners, 8 in all, so a limit of 7 leaves nothing. With the combining
// accent, 4 falls between the e and its mark, which leaves caf.
TEST_P(CutAt, NeverSplitsAPairOrAGrapheme) {
  EXPECT_EQ(std::string(utf16::cutAt(GetParam().text, GetParam().limit)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutAt,
    ::testing::Values(CutCase{"fits", "hola", 4, "hola"},
                      CutCase{"ascii", "hola", 2, "ho"},
                      CutCase{"pair_would_split", "ab" + kGrinning, 3, "ab"},
                      CutCase{"pair_fits", "ab" + kGrinning, 4, "ab" + kGrinning},
                      CutCase{"skin_tone_kept_whole", "a👍🏽", 4, "a"},
                      CutCase{"combining_accent", "cafe\xCC\x81s", 4, "caf"},
                      CutCase{"family_zwj", "👨‍👩‍👧x", 7, ""},
                      CutCase{"zero", "abc", 0, ""}),
    [](const auto& info) { return info.param.name; });

TEST(Text, TrimRemovesUnicodeWhiteSpace) {
  EXPECT_EQ(trim("  \t hola \n"), "hola");
  // The ends are a no-break space, an ideographic space and an em space; the inner space stays.
  // The literal is split because a and b are hex digits and would be read as part of the escape
  // before them.
  EXPECT_EQ(trim("\xC2\xA0\xE3\x80\x80" "a b\xE2\x80\x83"), "a b");
  EXPECT_EQ(trim("   "), "");
}

TEST(Text, PrimerCaracterTakesTheFirstGraphemeOfTheTrimmedText) {
  EXPECT_EQ(primerCaracter("  María"), "M");
  EXPECT_EQ(primerCaracter("👍🏽 bien"), "👍🏽");
  EXPECT_EQ(primerCaracter("e\xCC\x81lan"), "e\xCC\x81");
  // With nothing left after trimming, a question mark stands in for the character.
  EXPECT_EQ(primerCaracter(" \n "), "?");
}

}  // namespace
}  // namespace zavilo
