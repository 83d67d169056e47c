#pragma once
// Flows around other people: a member's profile sheet with the way to a
// direct chat, blocking (after a confirmation) and unblocking, and the report
// of a message with a reason, an optional detail and an optional block of its
// sender. Each calls the controller and reports in toasts, and stops quietly
// when the view that started it is gone.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class WorkspaceController;

// The longest report detail, in characters.
inline constexpr int kLargoDeDetalle = 500;

// Blocks `userId` after a confirmation, or unblocks at once when blocked.
Task<> alternarBloqueo(Gtk::Widget& contexto, WorkspaceController& controller, std::string name, std::string userId);

// The report dialog for `message`; nothing when the message has no text id.
Task<> mostrarDenunciarMensaje(Gtk::Widget& contexto, WorkspaceController& controller, Json message);

// The bottom sheet of a member; nothing when `senderId` is empty.
// `onOpenDirectChat` runs when the opened chat is a direct one.
Task<> showMemberProfile(Gtk::Widget& contexto, std::optional<std::string> avatarUrl, WorkspaceController& controller,
                         std::string sender, std::function<void()> onOpenDirectChat, std::string senderId,
                         std::optional<std::string> username = std::nullopt);

}  // namespace zavilo
