#pragma once
// The delivery state of a message, as the "status" key of a message map (and
// the "lastMessageStatus" key of a chat map) carries it.

#include <optional>
#include <string_view>

namespace zavilo {

// Delivery state; its wire form is the member name. Receipts only ever raise
// it (see `rank`).
enum class MessageStatus { pending, sent, delivered, read, failed };

// The wire form ("pending", "sent", ...).
std::string_view wireCode(MessageStatus status);

// "pending", "delivered", "read" and "failed" give their members; every
// other text, an absent one included, is `sent`.
MessageStatus messageStatusFromString(std::optional<std::string_view> text);

// Order for receipts: pending 0 < sent 1 < delivered 2 < read 3; failed -1.
int rank(MessageStatus status);

}  // namespace zavilo
