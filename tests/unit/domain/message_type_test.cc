/*
 * Checks how wire texts become message types and delivery states, and how the states are ranked.
 * Matching is exact, letter case included, and what is not recognised falls back to user for a
 * type and to sent for a state. The ranks then put the states in order of progress, with failed at
 * the bottom.
 */
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/domain/models/message_type.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

TEST(MessageType, ReadsOnlyTheExactWireForms) {
  const struct {
    std::optional<std::string_view> text;
    MessageType expected;
  } cases[] = {
      {"system", MessageType::system},     {"image", MessageType::image}, {"audio", MessageType::audio},
      {"file", MessageType::file},         {"video", MessageType::video}, {"sticker", MessageType::sticker},
      {"poll", MessageType::poll},         {"contact", MessageType::contact},
      {"event", MessageType::event},       {"location", MessageType::location},
      {"user", MessageType::user},         {"Image", MessageType::user},  {"IMAGE", MessageType::user},
      {"gif", MessageType::user},          {"", MessageType::user},       {std::nullopt, MessageType::user},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(messageTypeFromString(c.text), c.expected) << c.text.value_or("<absent>");
    // user is left out because it is also the fallback: "gif" would not come back from it, and the
    // absent case has no text to dereference.
    if (c.expected != MessageType::user) EXPECT_EQ(wireCode(c.expected), *c.text);
  }
}

TEST(MessageStatus, UnknownTextsReadAsSentAndReceiptsRankFailedLowest) {
  // "READ" and "seen" must not pass for read, or a message would look read without a proper
  // receipt.
  const struct {
    std::optional<std::string_view> text;
    MessageStatus expected;
  } cases[] = {
      {"pending", MessageStatus::pending}, {"delivered", MessageStatus::delivered},
      {"read", MessageStatus::read},       {"failed", MessageStatus::failed},
      {"sent", MessageStatus::sent},       {"READ", MessageStatus::sent},
      {"seen", MessageStatus::sent},       {std::nullopt, MessageStatus::sent},
  };
  for (const auto& c : cases) EXPECT_EQ(messageStatusFromString(c.text), c.expected) << c.text.value_or("<absent>");

  // The strict chain from -1 up to 3 leaves whole-number ranks just one choice: pending 0, sent 1,
  // delivered 2.
  EXPECT_LT(rank(MessageStatus::failed), rank(MessageStatus::pending));
  EXPECT_LT(rank(MessageStatus::pending), rank(MessageStatus::sent));
  EXPECT_LT(rank(MessageStatus::sent), rank(MessageStatus::delivered));
  EXPECT_LT(rank(MessageStatus::delivered), rank(MessageStatus::read));
  EXPECT_EQ(rank(MessageStatus::failed), -1);
  EXPECT_EQ(rank(MessageStatus::read), 3);
}

}  // namespace
}  // namespace zavilo
