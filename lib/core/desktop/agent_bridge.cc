/*
 * Relays between JSONL files and the links server. After start has made the folders, loaded
 * credentials and restored offsets, a periodic pass rereads the links, rewrites the manifest and
 * runs the new whole lines of each outbox through execute. onMessage works the other way: it
 * appends to inboxes, then posts a read receipt. Offsets advance before the commands run, so a
 * failed post is not retried. The bridge may be destroyed during a network wait, so its coroutines
 * check an alive token before they use members again.
 */
#include "core/desktop/agent_bridge.h"

#include <cstdlib>
#include <exception>

#include "core/desktop/external_ids.h"
#include "core/desktop/private_files.h"
#include "core/runtime/debug_log.h"

namespace zavilo {

namespace {

constexpr std::string_view kTag = "[agente] ";

// UTF-16 units of UTF-8 text: four-byte characters count two, continuation
// bytes nothing. Offsets are kept in these units.
std::int64_t unidades(std::string_view text) {
  std::int64_t count = 0;
  for (unsigned char byte : text) {
    // An "a", a two-byte letter and a four-byte emoji take 7 bytes and count 1 + 1 + 2 = 4 units.
    if ((byte & 0xC0) == 0x80) continue;
    count += byte >= 0xF0 ? 2 : 1;
  }
  return count;
}

// The byte where `units` UTF-16 units of `text` end (the end when beyond).
std::size_t byteDeUnidad(std::string_view text, std::int64_t units) {
  std::size_t at = 0;
  while (at < text.size() && units > 0) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    // An offset that falls inside a four-byte character rounds up past it: units goes from 1 to -1
    // and the loop ends after the whole character, so the result is never in the middle of one.
    units -= byte >= 0xF0 ? 2 : 1;
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  // Blank text must leave here, since substr would throw on npos. The result is a view into the
  // caller's text and must not outlive it.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// A missing key becomes JSON null, so a line relayed to an inbox has the same keys whether or not
// the message had them all.
Json valueOr(const Json& map, const char* key) {
  const Json* value = json::find(map, key);
  return value ? *value : Json();
}

}  // namespace

AgentBridge::AgentBridge(Clock& clock, LinksClient& client, std::optional<std::filesystem::path> home)
    : clock_(clock), client_(client), home_(std::move(home)) {}

AgentBridge& AgentBridge::instance() {
  // Declared before the bridge, which keeps a reference to it: statics are destroyed in reverse
  // order, so the client goes last.
  static SoupLinksClient client;
  static AgentBridge bridge(Clock::system(), client, []() -> std::optional<std::filesystem::path> {
    // An empty variable counts as unset, so an empty HOME falls through to USERPROFILE.
    for (const char* name : {"HOME", "USERPROFILE"})
      if (const char* value = std::getenv(name); value && *value) return std::filesystem::path(value);
    return std::nullopt;
  }());
  return bridge;
}

// Needs home_ to be set, which start checks before anything else can get here. No text gives an
// empty list, while text that is not a JSON object throws; each caller catches that and uses its
// own fallback.
std::vector<AgentBridge::Link> AgentBridge::readLinks() const {
  auto text = private_files::read(*home_ / ".config/zavilo-endpoint/links.json");
  if (!text) return {};
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_object()) throw std::runtime_error("links.json no es un objeto");
  std::vector<Link> links;
  const Json* list = json::find(*parsed, "links");
  if (!list || !list->is_array()) return links;
  for (const Json& entry : *list) {
    if (!entry.is_object()) continue;
    auto id = json::asString(valueOr(entry, "id"));
    // Link ids name files: one that could leave the bridge's folders is skipped.
    if (!id || !esIdDeEnlaceValido(*id)) continue;
    // The credential may be absent: such a link still appears in the manifest and gets inbox
    // lines, but its outbox is not read. A label wins over chatName, and "Chat" remains when
    // neither is there.
    Link link{*id, json::asString(valueOr(entry, "credential")), valueOr(entry, "chatId"), "Chat"};
    if (auto label = json::asString(valueOr(entry, "label"))) {
      link.name = *label;
    } else if (auto chatName = json::asString(valueOr(entry, "chatName"))) {
      link.name = *chatName;
    }
    links.push_back(std::move(link));
  }
  return links;
}

void AgentBridge::start() {
  if (started_ || !home_) return;
  bridge_ = *home_ / ".zavilo/agent-bridge";
  inbox_ = bridge_ / "inbox";
  outbox_ = bridge_ / "outbox";
  private_files::createFolders(*home_, ".zavilo/agent-bridge/inbox");
  private_files::createFolders(*home_, ".zavilo/agent-bridge/outbox");
  // Leaves started_ false when there is no credential, so a later start can try again.
  if (!loadCreds()) return;
  started_ = true;
  // Must come before the first pass: with no offsets each outbox would be read from 0 and its old
  // commands run again.
  loadOutboxOffsets();
  publishManifest();
  poll_ = clock_.startPeriodic(kPeriodo, [this] { spawn(drainOutbox(), std::string(kTag)); });
  // Runs a first pass without waiting for a tick; draining_ keeps it and the timer's passes from
  // overlapping.
  spawn(drainOutbox(), std::string(kTag));
}

// Both containers are built aside and moved in only after a full read, so a missing or broken
// links file leaves the previous credentials in place. drainOutbox ignores the result and goes on
// with those.
bool AgentBridge::loadCreds() {
  try {
    if (!std::filesystem::exists(std::filesystem::symlink_status(*home_ / ".config/zavilo-endpoint/links.json")))
      return false;
    std::vector<std::string> order;
    std::map<std::string, std::string> credentials;
    for (const Link& link : readLinks()) {
      // The first entry with a credential wins for a repeated id. The separate vector keeps the
      // order of the file, which the map would lose.
      if (!link.credential || credentials.contains(link.id)) continue;
      order.push_back(link.id);
      credentials[link.id] = *link.credential;
    }
    credentialOrder_ = std::move(order);
    credentials_ = std::move(credentials);
    return !credentials_.empty();
  } catch (...) {
    return false;
  }
}

// Lists links with or without a credential, and never writes the credential itself.
void AgentBridge::publishManifest() {
  try {
    Json chats = Json::array();
    for (const Link& link : readLinks())
      chats.push_back(Json{{"linkId", link.id}, {"name", link.name}, {"chatId", link.chatId}});
    private_files::replace(bridge_ / "chats.json", json::dump(Json{{"chats", chats}}));
  } catch (...) {
    // The manifest is written again on the next pass.
  }
}

void AgentBridge::loadOutboxOffsets() {
  try {
    auto text = private_files::read(bridge_ / ".outbox-offsets.json");
    auto parsed = text ? json::parse(*text) : std::nullopt;
    // The throw sends a missing and a damaged file down the same path: each outbox is marked as
    // consumed up to its present end.
    if (!parsed || !parsed->is_object()) throw std::runtime_error("sin posiciones");
    offsets_.clear();
    for (const auto& [id, value] : parsed->items())
      if (auto offset = json::asInteger(value); offset && esIdDeEnlaceValido(id)) offsets_[id] = *offset;
  } catch (...) {
    // First run: what already waits in an outbox is never executed.
    offsets_.clear();
    try {
      for (const auto& file : private_files::listFiles(outbox_, ".jsonl")) {
        const std::string id = file.stem().string();
        if (!esIdDeEnlaceValido(id)) continue;
        offsets_[id] = unidades(private_files::read(file).value_or(""));
      }
    } catch (...) {
      // An outbox folder that cannot be listed has nothing to skip.
    }
    saveOutboxOffsets();
  }
}

void AgentBridge::saveOutboxOffsets() {
  Json offsets = Json::object();
  for (const auto& [id, offset] : offsets_) offsets[id] = offset;
  try {
    private_files::replace(bridge_ / ".outbox-offsets.json", json::dump(offsets));
  } catch (...) {
    // Kept in memory; the next change writes them again.
  }
}

Task<> AgentBridge::drainOutbox() {
  // A pass still waiting on the network would otherwise meet the next one on
  // the same lines: one at a time, the timer's tick is skipped meanwhile.
  if (!started_ || draining_) co_return;
  draining_ = true;
  // Taken before the first wait. Once the bridge is gone the pass must return without touching
  // offsets_ or draining_, so the check follows the wait directly.
  const AliveToken alive = alive_.token();
  bool changed = false;
  try {
    loadCreds();
    publishManifest();
    // drainLink takes the id by reference and may still log it after a wait. This copy lives in
    // the coroutine's frame, so the id stays valid even if the bridge is destroyed meanwhile.
    const std::vector<std::string> order = credentialOrder_;
    for (const std::string& linkId : order) {
      co_await drainLink(linkId, changed);
      if (!alive) co_return;
    }
  } catch (const std::exception& error) {
    debugLog(kTag, std::string("falló una pasada: ") + error.what());
  }
  if (changed) saveOutboxOffsets();
  draining_ = false;
}

Task<> AgentBridge::drainLink(const std::string& linkId, bool& changed) {
  std::optional<std::string> text;
  try {
    text = private_files::read(outbox_ / (linkId + ".jsonl"));
  } catch (...) {
    co_return;
  }
  if (!text) co_return;
  const std::int64_t length = unidades(*text);
  // A link without a stored offset gets 0 here, so an outbox that first appears while the bridge
  // runs is read from its beginning.
  std::int64_t& offset = offsets_[linkId];
  // With a stored offset of 40 and a file of 25 units the offset becomes 25, and only text
  // appended after that is run.
  if (length < offset) {
    // Replaced or cut: nothing of it is run, later lines are.
    offset = length;
    changed = true;
    co_return;
  }
  if (length == offset) co_return;
  const std::size_t from = byteDeUnidad(*text, offset);
  const std::size_t lastNewline = text->rfind('\n');
  // Only whole lines: an incomplete last line is read again on the next pass.
  if (lastNewline == std::string::npos || lastNewline < from) co_return;
  // For "A\nB\nC" and offset 2, from is 2 and the last newline is at 3, so this takes "B\n" and
  // the offset becomes 4; "C" waits for its newline.
  const std::string nuevo = text->substr(from, lastNewline + 1 - from);
  // Done before any command runs because offset refers into offsets_, which may no longer exist
  // after a wait.
  offset += unidades(nuevo);
  changed = true;
  const AliveToken alive = alive_.token();
  std::size_t start = 0;
  while (start < nuevo.size() && alive) {
    // The copied text ends in a newline, so find succeeds on each turn and end is never npos.
    const std::size_t end = nuevo.find('\n', start);
    const std::string_view line = trim(std::string_view(nuevo).substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    // Each line has its own try, so one that fails costs only itself and the following ones still
    // run. Valid JSON that is not an object is skipped without a log line.
    try {
      auto command = json::parse(line);
      if (command && command->is_object()) co_await execute(linkId, *command);
    } catch (const std::exception& error) {
      debugLog(kTag, "no se pudo ejecutar una línea de " + linkId + ": " + error.what());
    }
  }
}

// Turns one command into at most one post. An unknown type, or a link without a credential, does
// nothing.
Task<> AgentBridge::execute(const std::string& linkId, const Json& command) {
  auto credential = credentials_.find(linkId);
  if (credential == credentials_.end()) co_return;
  const std::string type = json::text(command, "type");
  if (type == "typing") {
    const Json* isTyping = json::find(command, "isTyping");
    // Typing counts as on unless isTyping is exactly false: absent, null or a number all give
    // true.
    const bool typing = !(isTyping && isTyping->is_boolean() && !isTyping->get<bool>());
    co_await client_.post("/api/links/typing", credential->second, Json{{"isTyping", typing}});
  } else if (type == "send") {
    const std::string text = json::text(command, "text");
    if (text.empty()) co_return;
    Json body = {{"text", text}};
    // The reply id is forwarded as it stands, whatever its JSON type; a null one is left out of
    // the body.
    if (const Json* reply = json::find(command, "replyToId"); reply && !reply->is_null()) body["replyToId"] = *reply;
    co_await client_.post("/api/links/messages", credential->second, std::move(body));
  }
}

// Reads the links file on each call, so a link added after start gets messages at once. One chat
// may match several links, and an id that is not a string matches none.
std::vector<std::string> AgentBridge::linksForChat(const std::string& chatId) const {
  std::vector<std::string> ids;
  try {
    for (const Link& link : readLinks())
      if (link.chatId.is_string() && link.chatId.get<std::string>() == chatId) ids.push_back(link.id);
  } catch (...) {
    return {};
  }
  return ids;
}

// The parameters are taken by value because the coroutine may still be suspended when the caller's
// own strings are gone.
Task<> AgentBridge::onMessage(std::string chatId, Json message) {
  if (!started_) co_return;
  if (const Json* external = json::find(message, "isExternal"); external && json::isTrue(*external)) co_return;
  const std::string line = json::dump(Json{{"chatId", chatId},
                                           {"messageId", valueOr(message, "id")},
                                           {"from", valueOr(message, "sender")},
                                           {"text", valueOr(message, "text")},
                                           {"ts", valueOr(message, "createdAtMs")}}) +
                           "\n";
  const AliveToken alive = alive_.token();
  for (const std::string& linkId : linksForChat(chatId)) {
    if (!alive) co_return;
    // A failed write ends this message's relay; the caller logs it.
    private_files::append(inbox_ / (linkId + ".jsonl"), line);
    auto credential = credentials_.find(linkId);
    // The inbox line is already written here, so a link without a credential gets its message and
    // only misses the receipt.
    if (credential == credentials_.end()) continue;
    try {
      co_await client_.post("/api/links/read", credential->second, std::nullopt);
    } catch (...) {
      // The receipt is a courtesy; the line is in the inbox.
    }
  }
}

}  // namespace zavilo
