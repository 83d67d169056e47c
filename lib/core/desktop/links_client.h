#pragma once
// The agent bridge's own client for the server's link endpoints: it carries
// a link's credential, never the device token.

#include <memory>
#include <optional>
#include <string>

#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

typedef struct _SoupSession SoupSession;

namespace zavilo {

// POSTs to "<API base URL><path>" with "Authorization: Bearer <credential>".
class LinksClient {
 public:
  virtual ~LinksClient() = default;
  // Fails on a connection error or a status outside 200..299; answers are not read.
  virtual Task<> post(std::string path, std::string credential, std::optional<Json> body) = 0;
};

// `LinksClient` over libsoup, with a 10 s limit to connect.
class SoupLinksClient : public LinksClient {
 public:
  SoupLinksClient();
  Task<> post(std::string path, std::string credential, std::optional<Json> body) override;

 private:
  GObjectPtr<SoupSession> soup_;
};

}  // namespace zavilo
