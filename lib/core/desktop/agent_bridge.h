#pragma once
// The bridge to a local agent program: new messages of linked chats are
// appended to the link's inbox file, and the command lines the program
// appends to the link's outbox file are read every 800 ms and posted to the
// server with the link's credential. The files live in the user's home:
//   ~/.config/zavilo-endpoint/links.json        the program's links
//   ~/.zavilo/agent-bridge/inbox/<link>.jsonl   messages relayed
//   ~/.zavilo/agent-bridge/outbox/<link>.jsonl  commands to run
//   ~/.zavilo/agent-bridge/chats.json           manifest of linked chats
//   ~/.zavilo/agent-bridge/.outbox-offsets.json what was consumed
// Link ids name files, so only safe ones are used; folders are 0700, files
// 0600, and no symbolic link is followed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop/links_client.h"
#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

// The process's agent bridge.
class AgentBridge {
 public:
  static constexpr Millis kPeriodo{800};

  // `home` is the user's home folder, none when unknown (the bridge then
  // never starts).
  AgentBridge(Clock& clock, LinksClient& client, std::optional<std::filesystem::path> home);

  // The one bridge, over "HOME" (else "USERPROFILE") and the GLib clock.
  static AgentBridge& instance();

  // Starts once when the links file holds a credential. A folder that cannot
  // be made reaches the caller.
  void start();
  Task<> onMessage(std::string chatId, Json message);

  bool started() const { return started_; }
  // One pass over the outboxes now; a pass still running makes it a no-op.
  Task<> drainOutbox();

 private:
  struct Link {
    std::string id;
    std::optional<std::string> credential;
    Json chatId;
    std::string name;
  };

  std::vector<Link> readLinks() const;
  bool loadCreds();
  void publishManifest();
  void loadOutboxOffsets();
  void saveOutboxOffsets();
  Task<> drainLink(const std::string& linkId, bool& changed);
  Task<> execute(const std::string& linkId, const Json& command);
  std::vector<std::string> linksForChat(const std::string& chatId) const;

  Clock& clock_;
  LinksClient& client_;
  std::optional<std::filesystem::path> home_;
  std::filesystem::path bridge_, inbox_, outbox_;
  bool started_ = false;
  bool draining_ = false;
  std::vector<std::string> credentialOrder_;
  std::map<std::string, std::string> credentials_;
  std::map<std::string, std::int64_t> offsets_;
  Timer poll_;
  // Passes and relays waiting on the network end quietly once the bridge is gone.
  Alive alive_;
};

}  // namespace zavilo
