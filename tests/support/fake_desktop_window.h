/*
 * Keeps the window's state in public fields that the commands change and the queries read back.
 * The commands also append to `steps` in call order, so a test can check a whole sequence. Events
 * run the stored listeners synchronously, in the order they were added.
 */
#pragma once
// A window double for the desktop services: the test sets what the queries
// answer, fires the focus and close events, and reads what was asked of it.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/desktop/desktop_window.h"

namespace zavilo::testing {

class FakeDesktopWindow : public DesktopWindow {
 public:
  bool isFocused() override {
    // Only the focus and visibility queries fail this way; `isPreventClose` and the commands still
    // work.
    if (queriesFail) throw std::runtime_error("ventana ausente");
    return focused;
  }
  bool isVisible() override {
    if (queriesFail) throw std::runtime_error("ventana ausente");
    return visible;
  }
  void show() override {
    steps.push_back("show");
    visible = true;
  }
  void focus() override {
    steps.push_back("focus");
    focused = true;
  }
  void hide() override {
    steps.push_back("hide");
    visible = false;
    // A hidden window loses focus too, while `show` leaves `focused` as it was.
    focused = false;
  }
  void destroy() override { steps.push_back("destroy"); }
  void setPreventClose(bool on) override {
    steps.push_back(on ? "preventClose:on" : "preventClose:off");
    preventClose = on;
  }
  bool isPreventClose() override { return preventClose; }
  void onFocus(std::function<void()> listener) override { focusListeners.push_back(std::move(listener)); }
  void onClose(std::function<void()> listener) override { closeListeners.push_back(std::move(listener)); }

  // Unlike `focus`, this tells the listeners and logs no step.
  void gainFocus() {
    focused = true;
    for (auto& listener : focusListeners) listener();
  }
  // Changes no state, whatever `preventClose` holds: the listeners decide what follows.
  void pressClose() {
    for (auto& listener : closeListeners) listener();
  }

  bool focused = false;
  bool visible = false;
  bool preventClose = false;
  bool queriesFail = false;
  std::vector<std::string> steps;
  std::vector<std::function<void()>> focusListeners;
  std::vector<std::function<void()>> closeListeners;
};

}  // namespace zavilo::testing
