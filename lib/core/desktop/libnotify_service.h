#pragma once
// The notification service through libnotify on the session bus. A chat's
// notification object is kept and shown again for a newer message, so the
// server replaces it instead of stacking a second one.

#include <map>
#include <memory>

#include "core/desktop/notification_service.h"

typedef struct _NotifyNotification NotifyNotification;

namespace zavilo {

// libnotify behind `NotificationService`; the default action ("Abrir") is the click.
class LibnotifyService : public NotificationService {
 public:
  LibnotifyService() = default;
  ~LibnotifyService() override;
  LibnotifyService(const LibnotifyService&) = delete;
  LibnotifyService& operator=(const LibnotifyService&) = delete;

  bool init(OnClick onClick) override;
  void show(int id, const std::string& title, const std::string& body,
            const std::optional<std::string>& payload) override;
  void cancel(int id) override;
  void cancelAll() override;

 private:
  struct Clicked;
  static void onDefaultAction(NotifyNotification* notification, char* action, void* data);

  OnClick onClick_;
  std::map<int, NotifyNotification*> shown_;
};

}  // namespace zavilo
