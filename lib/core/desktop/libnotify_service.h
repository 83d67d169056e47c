#pragma once
// The notification service through libnotify on the session bus. A chat's
// notification object is kept and shown again for a newer message, so the
// server replaces it instead of stacking a second one. The daemon's ids are
// kept across runs too: a notification an earlier run left on screen is
// withdrawn by the first cancel of its id, or replaced when the id shows again.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/desktop/ids_de_avisos.h"
#include "core/desktop/notification_service.h"

typedef struct _NotifyNotification NotifyNotification;

namespace zavilo {

// libnotify behind `NotificationService`; the default action ("Abrir") is the click.
class LibnotifyService : public NotificationService {
 public:
  // The daemon's ids are kept below `carpeta`, the user's runtime folder.
  explicit LibnotifyService(std::filesystem::path carpeta) : ids_(std::move(carpeta)) {}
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
  // The daemon that shows our notifications now; empty while none runs.
  const std::string& demonio();
  // Withdraws an earlier run's notification by the daemon's id.
  static void cerrarAnterior(std::uint32_t delDemonio);

  OnClick onClick_;
  std::map<int, NotifyNotification*> shown_;
  IdsDeAvisos ids_;
  std::string demonio_;
};

}  // namespace zavilo
