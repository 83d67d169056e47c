/*
 * Shows incoming messages as one notification per chat and keeps the tray badge in step. init
 * comes first: it connects the service and starts listening to the window. onIncoming then
 * filters, shows and records the chat in shown_, while borrarChat and clear take chats out again
 * and lower the badge. A click returns through alTocarNotificacion with the text payloadDe wrote,
 * which destinoDePayload checks and reads back.
 */
#include "core/desktop/desktop_notifier.h"

#include <cstdint>
#include <exception>

#include <glib.h>

#include "core/desktop/external_ids.h"
#include "core/preferences/preferences.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

namespace {

// The notification body is read as markup, so an ampersand or angle bracket in a message has to be
// escaped to appear as typed.
std::string escaparMarkup(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(escaped);
  g_free(escaped);
  return result;
}

}  // namespace

DesktopNotifier::DesktopNotifier(NotificationService& service, Preferences& preferences)
    : service_(service), preferences_(preferences) {}

// The window holds a reference to this listener, so it must still exist here; without init there
// is nothing to remove.
DesktopNotifier::~DesktopNotifier() {
  if (window_) window_->removeListener(*this);
}

void DesktopNotifier::init(plugins::WindowManager& window) {
  if (initialised_) return;
  initialised_ = true;
  window_ = &window;
  if (auto stored = preferences_.getBool(kPreferencia)) enabled_ = *stored;
  try {
    // The callback captures this, so the notifier has to outlive every click the service can
    // deliver. A throw leaves accepted_ false, and the focus listener is still added below.
    accepted_ = service_.init([this](const std::optional<std::string>& payload) { alTocarNotificacion(payload); });
    if (!accepted_) debugLog("", "Notificaciones de escritorio: el sistema no las aceptó");
  } catch (const std::exception& error) {
    debugLog("", "Notificaciones de escritorio no disponibles: " + std::string(error.what()));
  }
  window.addListener(*this);
}

bool DesktopNotifier::avisaPorMensaje(const Json& message) {
  if (const Json* isMe = json::find(message, "isMe"); isMe && json::isTrue(*isMe)) return false;
  return json::text(message, "type") != "system";
}

// No window yet, or one that throws, counts as not seen, so a doubtful case notifies instead of
// staying silent.
bool DesktopNotifier::ventanaVista() {
  if (!window_) return false;
  try {
    return window_->isFocused() && window_->isVisible();
  } catch (...) {
    return false;
  }
}

Task<> DesktopNotifier::onIncoming(MensajeEntrante mensaje) {
  // A mention gets through a muted chat, but neither the user's own messages nor a disabled
  // notifier let anything through.
  if (!enabled_ || mensaje.esMio || (mensaje.silenciado && !mensaje.meMenciona)) co_return;
  if (ventanaVista()) co_return;
  const std::string title =
      mensaje.meMenciona ? mensaje.sender + " te mencionó · " + mensaje.chatName : mensaje.chatName;
  try {
    service_.show(idDeChat(mensaje.chatId), title, escaparMarkup(mensaje.sender + ": " + mensaje.text),
                  payloadDe(mensaje.chatId, mensaje.messageId));
    shown_.insert(mensaje.chatId);
  } catch (const std::exception& error) {
    debugLog("", "No se pudo mostrar la notificación: " + std::string(error.what()));
  }
  // Raised even when showing failed; clear tests badge_ and not shown_, so the next focus still
  // lowers it.
  if (!badge_) mostrarInsignia(true);
}

// Depends on accepted_ but not on enabled_: turning off message notifications does not silence
// these notices.
void DesktopNotifier::avisar(const std::string& title, const std::string& body) {
  if (!accepted_) return;
  try {
    service_.show(0, title, escaparMarkup(body), std::nullopt);
  } catch (const std::exception& error) {
    debugLog("", "No se pudo mostrar el aviso: " + std::string(error.what()));
  }
}

Task<> DesktopNotifier::borrarChat(std::string chatId) {
  if (!accepted_) co_return;
  // For a chat never shown here, the first call passes the insert and cancels, and a second stops
  // at it. A tracked chat is always cancelled, whatever clearedOnce_ holds.
  if (shown_.erase(chatId) == 0) {
    // A chat with no tracked notification is cancelled blindly once per
    // process, which also takes away one left on screen from before.
    if (!clearedOnce_.insert(chatId).second) co_return;
  }
  try {
    service_.cancel(idDeChat(chatId));
  } catch (const std::exception& error) {
    debugLog("", "No se pudo borrar la notificación de " + chatId + ": " + error.what());
  }
  if (shown_.empty() && badge_) mostrarInsignia(false);
}

// Keeps only tracked chats, so a long list of read chats does not set off borrarChat's blind
// cancel for each one.
Task<> DesktopNotifier::borrarChats(std::vector<std::string> chatIds) {
  if (!accepted_) co_return;
  std::vector<std::string> mostrados;
  for (auto& id : chatIds)
    if (shown_.contains(id)) mostrados.push_back(std::move(id));
  for (auto& id : mostrados) co_await borrarChat(std::move(id));
}

void DesktopNotifier::clear() {
  // Focus events are frequent; with the badge down this returns before reaching the service.
  if (!badge_) return;
  shown_.clear();
  mostrarInsignia(false);
  try {
    service_.cancelAll();
  } catch (...) {
    // A service gone away has nothing left on screen to withdraw.
  }
}

void DesktopNotifier::setActivadas(bool on) {
  enabled_ = on;
  preferences_.setBool(kPreferencia, on);
}

// The window comes forward even when the payload is missing or invalid; only the jump to a chat
// needs a valid destination.
void DesktopNotifier::alTocarNotificacion(const std::optional<std::string>& payload) {
  if (window_) {
    try {
      window_->show();
      window_->focus();
    } catch (...) {
      // The chat still opens, in the window as it is.
    }
  }
  auto destino = destinoDePayload(payload);
  if (destino && tapHandler_) tapHandler_(destino->chatId, destino->messageId);
}

void DesktopNotifier::mostrarInsignia(bool on) {
  badge_ = on;
  if (!iconoDeBandeja_) return;
  try {
    iconoDeBandeja_(on ? kIconoConInsignia : kIconoPlano);
  } catch (...) {
    // The badge is a hint; a tray that cannot change its icon keeps the old one.
  }
}

// 32-bit FNV-1a over UTF-16 units, stable across runs, so a later run can cancel an earlier one's
// notification. The mask clears the sign bit: an empty id leaves 0x811C9DC5, which becomes
// 0x011C9DC5, or 18652613.
int DesktopNotifier::idDeChat(std::string_view chatId) {
  std::uint32_t hash = 0x811C9DC5u;
  glong units = 0;
  gunichar2* utf16 = g_utf8_to_utf16(chatId.data(), static_cast<glong>(chatId.size()), nullptr, &units, nullptr);
  for (glong i = 0; utf16 && i < units; ++i) {
    hash ^= utf16[i];
    hash *= 16777619u;
  }
  g_free(utf16);
  return static_cast<int>(hash & 0x7FFFFFFFu);
}

std::string DesktopNotifier::payloadDe(const std::string& chatId, const std::optional<std::string>& messageId) {
  Json payload = {{"chatId", chatId}};
  if (messageId && !messageId->empty()) payload["messageId"] = *messageId;
  return json::dump(payload);
}

std::optional<DestinoDeAviso> DesktopNotifier::destinoDePayload(const std::optional<std::string>& payload) {
  if (!payload || payload->empty()) return std::nullopt;
  if (auto parsed = json::parse(*payload); parsed && parsed->is_object()) {
    auto chatId = json::asString(json::find(*parsed, "chatId") ? *json::find(*parsed, "chatId") : Json());
    if (chatId && esIdDeChatValido(*chatId)) {
      std::optional<std::string> messageId;
      if (const Json* id = json::find(*parsed, "messageId")) {
        // A bad message id is dropped alone, and the chat still opens.
        if (auto text = json::asString(*id); text && esIdDeChatValido(*text)) messageId = text;
      }
      return DestinoDeAviso{*chatId, messageId};
    }
  }
  // A bare chat id is accepted too: abc leads to chat abc. Text starting with a brace is refused
  // here, so broken or rejected JSON never passes as an id.
  if ((*payload)[0] != '{' && esIdDeChatValido(*payload)) return DestinoDeAviso{*payload, std::nullopt};
  return std::nullopt;
}

}  // namespace zavilo
