#pragma once
// Desktop notifications of incoming messages while the user is not looking at
// the window: one per chat (a newer message replaces it), withdrawn when the
// chat is read or the window gains focus, a badge on the tray icon while any
// is shown, and a click that brings the window forward on that chat.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/desktop/notification_service.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/borrado_de_avisos.h"
#include "features/workspace/presentation/controllers/mensaje_entrante.h"
#include "plugins/window_manager/window_manager.h"

namespace zavilo {

class Preferences;

// Where a notification click leads: a chat, perhaps at one message.
struct DestinoDeAviso {
  std::string chatId;
  std::optional<std::string> messageId;
  bool operator==(const DestinoDeAviso&) const = default;
};

// The process's notifier of new messages.
class DesktopNotifier : public BorradorDeAvisos, private plugins::OyenteDeVentana {
 public:
  using TapHandler = std::function<void(const std::string& chatId, const std::optional<std::string>& messageId)>;
  // Switches the tray icon between the badge and the plain asset.
  using IconoDeBandeja = std::function<void(const std::string& asset)>;

  static constexpr const char* kPreferencia = "zavilo_notificaciones_escritorio";
  static constexpr const char* kIconoPlano = "assets/logo/tray_mono.png";
  static constexpr const char* kIconoConInsignia = "assets/logo/tray_mono_badge.png";

  DesktopNotifier(NotificationService& service, Preferences& preferences);
  ~DesktopNotifier() override;
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // The one notifier of the process, over libnotify and the user's preferences.
  static DesktopNotifier& instance();

  // Once per process: reads the enabled flag, connects to the service and
  // listens to the window's focus. Never throws.
  void init(plugins::WindowManager& window);

  void setTapHandler(TapHandler handler) { tapHandler_ = std::move(handler); }
  void setIconoDeBandeja(IconoDeBandeja icono) { iconoDeBandeja_ = std::move(icono); }

  // Whether a message may notify at all: not mine, not a system line.
  static bool avisaPorMensaje(const Json& message);
  Task<> onIncoming(MensajeEntrante mensaje);
  // A plain notice under the fixed id 0, outside the chats' bookkeeping.
  void avisar(const std::string& title, const std::string& body);
  Task<> borrarChat(std::string chatId) override;
  Task<> borrarChats(std::vector<std::string> chatIds) override;
  // Withdraws everything while the badge is shown; runs on every focus.
  void clear();
  void setActivadas(bool on);
  void alTocarNotificacion(const std::optional<std::string>& payload);

  bool activadas() const { return enabled_; }
  bool aceptadas() const { return accepted_; }
  bool insigniaVisible() const { return badge_; }

  static int idDeChat(std::string_view chatId);
  static std::string payloadDe(const std::string& chatId, const std::optional<std::string>& messageId);
  static std::optional<DestinoDeAviso> destinoDePayload(const std::optional<std::string>& payload);

 private:
  void onWindowFocus() override { clear(); }
  bool ventanaVista();
  void mostrarInsignia(bool on);

  NotificationService& service_;
  Preferences& preferences_;
  plugins::WindowManager* window_ = nullptr;
  TapHandler tapHandler_;
  IconoDeBandeja iconoDeBandeja_;
  bool initialised_ = false;
  bool badge_ = false;
  bool accepted_ = false;
  bool enabled_ = true;
  std::set<std::string> shown_;
  std::set<std::string> clearedOnce_;
};

}  // namespace zavilo
