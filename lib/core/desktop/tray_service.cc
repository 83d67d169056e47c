/*
 * Runs the tray icon and decides whether closing the window hides it or lets it go. `init` must
 * set the icon and the menu before it touches the close button, and records that success in
 * `listening_`, which the icon changes and the destructor depend on. From then on tray callbacks
 * and window events reach this one object and act on the window remembered in `init`.
 */
#include "core/desktop/tray_service.h"

#include "core/desktop/desktop_notifier.h"
#include "core/preferences/preferences.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"

namespace zavilo {

TrayService::TrayService(plugins::SystemTray& tray, Preferences& preferences)
    : tray_(tray), preferences_(preferences) {}

TrayService::~TrayService() {
  if (listening_) window_->removeListener(*this);
}

const std::vector<plugins::ItemDeBandeja>& TrayService::menu() {
  static const std::vector<plugins::ItemDeBandeja> items = {
      {"show", "Abrir Zavilo"},
      {"", "", true},
      {"quit", "Salir de Zavilo"},
  };
  return items;
}

Task<> TrayService::init(plugins::WindowManager& window) {
  if (initialised_) co_return;
  // Set before the first suspension, so a second call made while the icon is loading returns at
  // once. A failed start is not tried again.
  initialised_ = true;
  window_ = &window;
  std::exception_ptr failure;
  try {
    co_await tray_.setIcon(DesktopNotifier::kIconoPlano);
    try {
      // The inner try keeps a tooltip failure from reaching the outer handler, which would give up
      // the whole tray.
      tray_.setToolTip("Zavilo");
    } catch (...) {
      // A tray without tooltips is still a tray.
    }
    tray_.setContextMenu(menu());
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    debugLog("", "Sin bandeja del sistema: la X cierra Zavilo. (" + describeError(failure) + ")");
    // Leaving here skips `setPreventClose`, so the close button keeps its normal effect.
    co_return;
  }
  tray_.setListener({
      .primaryPress = [this] { restore(); },
      .secondaryPress = [this] { tray_.popUpContextMenu(); },
      .menuClick =
          [this](const std::string& key) {
            // Only keys of real entries are passed on; the separator and unknown keys do nothing.
            for (const auto& item : menu())
              if (!item.separator && item.key == key) return onTrayMenuItemClick(key);
          },
  });
  listening_ = true;
  window.setPreventClose(true);
  window.addListener(*this);
}

void TrayService::setIcon(const std::string& asset) {
  if (!listening_) return;
  // The tray and the asset are parameters, not captures: the lambda object is gone after this
  // statement, while parameters are kept in the coroutine frame.
  spawn(
      [](plugins::SystemTray& tray, std::string asset) -> Task<> {
        try {
          co_await tray.setIcon(std::move(asset));
        } catch (...) {
          // The old icon stays; the badge is only a hint.
        }
      }(tray_, asset),
      "[bandeja] ");
}

void TrayService::restore() {
  if (!window_) return;
  try {
    window_->show();
    window_->focus();
  } catch (const std::exception& error) {
    debugLog("[bandeja] ", std::string("no se pudo mostrar la ventana: ") + error.what());
  }
}

void TrayService::onTrayMenuItemClick(const std::string& key) {
  if (key == "show") return restore();
  if (key != "quit" || !window_) return;
  try {
    // Prevention is lifted first, so a close event during the exit fails the check in
    // `onWindowClose` and does not hide the window.
    window_->setPreventClose(false);
    tray_.destroy();
    window_->destroy();
  } catch (const std::exception& error) {
    debugLog("[bandeja] ", std::string("no se pudo salir: ") + error.what());
  }
}

void TrayService::onWindowClose() {
  try {
    if (!window_ || !window_->isPreventClose()) return;
    window_->hide();
    avisarLaPrimeraVez();
  } catch (...) {
    // The window is gone already: nothing left to hide.
  }
}

void TrayService::avisarLaPrimeraVez() {
  // A preference that was never stored counts as not yet shown.
  if (preferences_.getBool(kPreferencia).value_or(false)) return;
  // Stored before the notice, so a notice that fails is never shown twice.
  preferences_.setBool(kPreferencia, true);
  if (aviso_) aviso_(kTitulo, kCuerpo);
}

}  // namespace zavilo
