#include "features/auth/data/pairing_waiter.h"

#include "core/auth/session_store.h"
#include "core/network/api_exception.h"
#include "core/network/log_redaction.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/main_loop.h"
#include "core/utils/json.h"

namespace zavilo {
namespace {

constexpr std::string_view kTag = "[auth] ";

// Close codes of a socket that ended without the server's close frame.
constexpr int kNoCloseFrame = 0;
constexpr int kAbnormalClosure = 1006;

// Saves the linked session and then completes the wait; a later link saves
// again but the wait is already complete.
Task<> saveLinkedSession(SessionStore& session, std::string token, Completion<> done, AliveToken alive) {
  try {
    co_await session.save(std::move(token), "");
  } catch (const std::exception& e) {
    debugLog(kTag, std::string("no se pudo guardar la sesión vinculada: ") + e.what());
    co_return;
  }
  if (alive) done.resolve();
}

}  // namespace

PairingWaiter::PairingWaiter(const ChannelConnector& connector, const std::string& url, SessionStore& session)
    : session_(session) {
  debugLog(kTag, "esperando la vinculación en " + redactSecrets(url));
  try {
    channel_ = connector(url);
  } catch (const std::exception& e) {
    onLost(e.what());
    return;
  }
  WebSocketChannel::Events events;
  events.refused = alive_.guard([this](const std::string& error) { onLost(error); });
  events.error = alive_.guard([this](const std::string& error) { onLost(error); });
  events.text = alive_.guard([this](std::string text) { onFrame(text); });
  events.ended = alive_.guard([this](int code) {
    if (code == kNoCloseFrame || code == kAbnormalClosure) onLost("cortado sin aviso del servidor");
  });
  channel_->open(std::move(events));
}

PairingWaiter::~PairingWaiter() { stop(); }

Task<> PairingWaiter::cancel() {
  stop();
  co_return;
}

void PairingWaiter::stop() {
  alive_.dispose();
  if (channel_) {
    channel_->close(1000);
    channel_.reset();
  }
  // Ended on a later turn: whoever waits must not run inside our teardown.
  if (!done_.isDone()) postToMainLoop([done = done_] { done.cancel(); });
}

void PairingWaiter::onFrame(const std::string& text) {
  // Anything else on this socket, a frame that is not JSON included, is
  // not for us and changes nothing.
  auto frame = json::parse(text);
  if (!frame || json::text(*frame, "type") != "device.linked") return;
  const Json* value = json::find(json::map(*frame, "payload"), "token");
  auto token = value ? json::asString(*value) : std::nullopt;
  if (!token) return;
  spawn(saveLinkedSession(session_, *token, done_, alive_.token()), std::string(kTag));
}

void PairingWaiter::onLost(const std::string& reason) {
  if (done_.isDone()) return;
  debugLog(kTag, "se perdió el socket de vinculación: " + redactSecrets(reason));
  done_.reject(std::make_exception_ptr(ApiException(std::nullopt, "Conexión perdida")));
}

}  // namespace zavilo
