/*
 * Ties each delivery status to its wire text and receipt rank through one table, indexed by enum
 * value for lookups by status and scanned for lookups by text.
 */
#include "features/workspace/domain/models/message_status.h"

#include <array>

namespace zavilo {
namespace {

struct StatusRow {
  MessageStatus status;
  std::string_view wire;
  int rank;
};

// Rows must keep the enum's order for `row` to find them. At -1, `failed` is outranked by the
// other states, `pending` included.
constexpr std::array<StatusRow, 5> kStatuses{{
    {MessageStatus::pending, "pending", 0},
    {MessageStatus::sent, "sent", 1},
    {MessageStatus::delivered, "delivered", 2},
    {MessageStatus::read, "read", 3},
    {MessageStatus::failed, "failed", -1},
}};

const StatusRow& row(MessageStatus status) { return kStatuses[static_cast<std::size_t>(status)]; }

}  // namespace

std::string_view wireCode(MessageStatus status) { return row(status).wire; }

int rank(MessageStatus status) { return row(status).rank; }

MessageStatus messageStatusFromString(std::optional<std::string_view> text) {
  if (!text) return MessageStatus::sent;
  for (const StatusRow& r : kStatuses)
    if (r.wire == *text) return r.status;
  return MessageStatus::sent;
}

}  // namespace zavilo
