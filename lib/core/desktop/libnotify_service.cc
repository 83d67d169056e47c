#include "core/desktop/libnotify_service.h"

#include <stdexcept>

#include <libnotify/notify.h>

#include "core/runtime/gerror_failure.h"

namespace zavilo {

// What a click needs after the call that showed the notification returned.
struct LibnotifyService::Clicked {
  LibnotifyService* service;
  std::optional<std::string> payload;
};

LibnotifyService::~LibnotifyService() {
  for (auto& [id, notification] : shown_) g_object_unref(notification);
}

bool LibnotifyService::init(OnClick onClick) {
  onClick_ = std::move(onClick);
  return notify_is_initted() || notify_init("Zavilo");
}

void LibnotifyService::onDefaultAction(NotifyNotification*, char*, void* data) {
  auto* clicked = static_cast<Clicked*>(data);
  if (clicked->service->onClick_) clicked->service->onClick_(clicked->payload);
}

void LibnotifyService::show(int id, const std::string& title, const std::string& body,
                            const std::optional<std::string>& payload) {
  if (!notify_is_initted()) throw std::runtime_error("libnotify sin iniciar");
  NotifyNotification*& notification = shown_[id];
  if (notification) {
    notify_notification_update(notification, title.c_str(), body.c_str(), nullptr);
    notify_notification_clear_actions(notification);
  } else {
    notification = notify_notification_new(title.c_str(), body.c_str(), nullptr);
    notify_notification_set_app_name(notification, "Zavilo");
  }
  notify_notification_set_timeout(notification, NOTIFY_EXPIRES_DEFAULT);
  notify_notification_add_action(
      notification, "default", "Abrir", &LibnotifyService::onDefaultAction, new Clicked{this, payload},
      [](void* data) { delete static_cast<Clicked*>(data); });
  GError* error = nullptr;
  if (!notify_notification_show(notification, &error)) throwGError(error);
}

void LibnotifyService::cancel(int id) {
  auto found = shown_.find(id);
  if (found == shown_.end()) {
    // Not shown by this process: a notification left from before carries
    // another server id, which this process cannot name; nothing to send.
    return;
  }
  NotifyNotification* notification = found->second;
  shown_.erase(found);
  GError* error = nullptr;
  const bool closed = notify_notification_close(notification, &error);
  g_object_unref(notification);
  if (!closed) throwGError(error);
}

void LibnotifyService::cancelAll() {
  auto shown = std::move(shown_);
  shown_.clear();
  for (auto& [id, notification] : shown) {
    notify_notification_close(notification, nullptr);
    g_object_unref(notification);
  }
}

}  // namespace zavilo
