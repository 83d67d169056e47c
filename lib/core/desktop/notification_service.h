#pragma once
// The freedesktop notification service as the notifier uses it: one shown
// notification per id, replaced when the id is shown again, a click on it
// reported with the payload it was shown with.

#include <functional>
#include <optional>
#include <string>

namespace zavilo {

// The notifications plugin. Every call may throw when the service is away.
class NotificationService {
 public:
  using OnClick = std::function<void(const std::optional<std::string>& payload)>;

  virtual ~NotificationService() = default;

  // Connects to the service; false when the system refused.
  virtual bool init(OnClick onClick) = 0;
  // `body` is markup-safe text already; `payload` comes back on a click.
  virtual void show(int id, const std::string& title, const std::string& body,
                    const std::optional<std::string>& payload) = 0;
  virtual void cancel(int id) = 0;
  virtual void cancelAll() = 0;
};

}  // namespace zavilo
