/*
 * Drives the top-level window around the plugin's view through gtkmm and reports its changes to
 * listeners. Window operations look the window up afresh from the view, and do nothing or answer
 * with a neutral value when there is none. ensureInitialized has to succeed once before GTK's
 * signals are connected and passed on. From then on the signal handlers refresh the cached
 * geometry and state first, and then tell the listeners through notify.
 */
#include "plugins/window_manager/window_manager_plugin.h"

#include "engine/view.h"
#include "plugins/window_manager/window_manager.h"

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace zavilo::plugins {
namespace {

// The view's top-level window, backed by GtkWindow and GDK.
class GtkWindowManager : public WindowManager {
 public:
  // The view is held by reference, so it has to outlive this object.
  explicit GtkWindowManager(engine::View& view) : view_(view) {}
  // The connected handlers capture `this`; left connected, they would run on a dead object if the
  // window outlives it.
  ~GtkWindowManager() override {
    for (sigc::connection& connection : connections_) connection.disconnect();
  }

  void ensureInitialized() override {
    if (initialized_) return;
    Gtk::Window* w = window();
    // Leaves `initialized_` false, so a later call can try again once the view sits in a window.
    if (w == nullptr) return;
    initialized_ = true;
    // Seeds the values onConfigure compares with, so a first configure event that repeats this
    // geometry reports nothing.
    w->get_position(x_, y_);
    w->get_size(width_, height_);
    // The trailing `false` connects ahead of the window's default handler: GTK stops an event at
    // the first handler that returns true, so one connected after it might not be reached.
    connections_.push_back(w->signal_configure_event().connect(
        [this](GdkEventConfigure* event) {
          onConfigure(*event);
          return false;
        },
        false));
    connections_.push_back(w->signal_window_state_event().connect([this](GdkEventWindowState* event) {
      onState(*event);
      return false;
    }));
    // Returning true stops GTK from going on with the close; false lets it proceed.
    connections_.push_back(w->signal_delete_event().connect([this](GdkEventAny*) {
      if (!preventClose_) return false;
      notify(&OyenteDeVentana::onWindowClose);
      return true;
    }));
    connections_.push_back(w->signal_focus_in_event().connect([this](GdkEventFocus*) {
      notify(&OyenteDeVentana::onWindowFocus);
      return false;
    }));
    connections_.push_back(w->signal_focus_out_event().connect([this](GdkEventFocus*) {
      notify(&OyenteDeVentana::onWindowBlur);
      return false;
    }));
  }

  void setTitle(const std::string& title) override {
    if (Gtk::Window* w = window()) w->set_title(title);
  }

  void setMinimumSize(double width, double height, double) override {
    // GTK 3 sizes windows in logical pixels already.
    Gtk::Window* w = window();
    if (w == nullptr) return;
    GdkGeometry geometry{};
    // lround takes halves away from zero: 360.5 becomes 361, where a bare cast would give 360.
    geometry.min_width = static_cast<int>(std::lround(width));
    geometry.min_height = static_cast<int>(std::lround(height));
    gtk_window_set_geometry_hints(w->gobj(), nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }

  double devicePixelRatio() const override {
    const Gtk::Window* w = window();
    return w == nullptr ? 1.0 : w->get_scale_factor();
  }

  Limites getBounds() const override {
    const Gtk::Window* w = window();
    if (w == nullptr) return {};
    int x = 0, y = 0, width = 0, height = 0;
    w->get_position(x, y);
    w->get_size(width, height);
    // Turns position and size into edges: a window at (100, 50) of 800 by 600 gives right 900 and
    // bottom 650.
    return {double(x), double(y), double(x + width), double(y + height)};
  }

  void setBounds(const Limites& bounds) override {
    Gtk::Window* w = window();
    if (w == nullptr) return;
    w->move(static_cast<int>(std::lround(bounds.left)), static_cast<int>(std::lround(bounds.top)));
    // GTK needs a positive size. A rectangle with left 900 and right 100 has width -800 and is
    // resized to 1.
    w->resize(std::max(1, static_cast<int>(std::lround(bounds.width()))),
              std::max(1, static_cast<int>(std::lround(bounds.height()))));
  }

  void show() override {
    if (Gtk::Window* w = window()) w->show();
  }
  void hide() override {
    if (Gtk::Window* w = window()) w->hide();
  }
  void focus() override {
    if (Gtk::Window* w = window()) w->present();
  }
  void maximize() override {
    if (Gtk::Window* w = window()) w->maximize();
  }
  void unmaximize() override {
    if (Gtk::Window* w = window()) w->unmaximize();
  }
  void minimize() override {
    if (Gtk::Window* w = window()) w->iconify();
  }
  void close() override {
    // Tested here as well as in the delete handler, so a held-back close is reported even before
    // that handler is connected.
    if (preventClose_) {
      notify(&OyenteDeVentana::onWindowClose);
      return;
    }
    if (Gtk::Window* w = window()) w->close();
  }
  void setPreventClose(bool prevent) override { preventClose_ = prevent; }
  bool isPreventClose() const override { return preventClose_; }
  void destroy() override {
    // Destroying the widget raises no delete event, so the handler that can hold a close back is
    // not asked.
    if (Gtk::Window* w = window()) gtk_widget_destroy(GTK_WIDGET(w->gobj()));
  }

  void startDragging() override {
    Gtk::Window* w = window();
    if (w == nullptr) return;
    int button = 1, x = 0, y = 0;
    guint32 time = GDK_CURRENT_TIME;
    pointerOfCurrentEvent(*w, button, x, y, time);
    w->begin_move_drag(button, x, y, time);
  }

  void popUpWindowMenu() override {
    Gtk::Window* w = window();
    if (w == nullptr || !w->get_window()) return;
    GdkEvent* event = gtk_get_current_event();
    // Without an event being handled, there is nothing to place the menu by, and no menu opens.
    if (event == nullptr) return;
    // Window managers that do not offer their own menu to a window without
    // decorations (openbox, for one) get ours, with the window's actions.
    if (!gdk_window_show_window_menu(w->get_window()->gobj(), event)) popUpOwnMenu(*w, event);
    // gtk_get_current_event returned a copy, which both menu paths may still read up to here.
    gdk_event_free(event);
  }

  bool isMaximized() const override {
    const Gtk::Window* w = window();
    return w != nullptr && w->is_maximized();
  }
  // Reads the state last cached by onState, so it stays false until a state event has arrived.
  bool isFullScreen() const override { return (state_ & GDK_WINDOW_STATE_FULLSCREEN) != 0; }
  bool isFocused() const override {
    const Gtk::Window* w = window();
    return w != nullptr && w->is_active();
  }
  bool isVisible() const override {
    const Gtk::Window* w = window();
    return w != nullptr && w->get_visible();
  }

  // A listener added twice is told twice for each event; one removal drops both entries.
  void addListener(OyenteDeVentana& listener) override { listeners_.push_back(&listener); }
  void removeListener(OyenteDeVentana& listener) override { std::erase(listeners_, &listener); }

 private:
  // For a view outside a window the topmost ancestor is no Gtk::Window, and the cast yields the
  // null that callers test for.
  Gtk::Window* window() const { return dynamic_cast<Gtk::Window*>(view_.get_toplevel()); }

  // The button and root position of the event being handled, for a move
  // the window system takes over; the pointer's place when there is none.
  static void pointerOfCurrentEvent(Gtk::Window& w, int& button, int& x, int& y, guint32& time) {
    GdkEvent* event = gtk_get_current_event();
    double rootX = 0, rootY = 0;
    // A press of button 3 at (640.7, 20.2) gives 3, 640 and 20. An event with root coordinates but
    // no button, such as a motion, keeps the caller's button.
    if (event != nullptr && gdk_event_get_root_coords(event, &rootX, &rootY)) {
      guint eventButton = 0;
      if (gdk_event_get_button(event, &eventButton)) button = static_cast<int>(eventButton);
      x = static_cast<int>(rootX);
      y = static_cast<int>(rootY);
      time = gdk_event_get_time(event);
    } else if (GdkSeat* seat = gdk_display_get_default_seat(w.get_display()->gobj())) {
      // Fills in the position alone; button and time keep the caller's defaults.
      gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    }
    if (event != nullptr) gdk_event_free(event);
  }

  void popUpOwnMenu(Gtk::Window& w, const GdkEvent* event) {
    // Kept in a member because the menu stays on screen after this method returns; a new one
    // replaces the last.
    menu_ = std::make_unique<Gtk::Menu>();
    menu_->set_name("menu-de-ventana");
    menu_->attach_to_widget(w);
    const bool maximized = w.is_maximized();
    const auto item = [this](const char* label, bool sensitive, std::function<void()> action) {
      auto* entry = Gtk::make_managed<Gtk::MenuItem>(label);
      entry->set_sensitive(sensitive);
      entry->signal_activate().connect(std::move(action));
      menu_->append(*entry);
    };
    item("Restaurar", maximized, [this] { unmaximize(); });
    item("Minimizar", true, [this] { minimize(); });
    item("Maximizar", !maximized, [this] { maximize(); });
    menu_->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
    // Goes through close(), so a held-back close tells the listeners from this menu too.
    item("Cerrar", true, [this] { close(); });
    menu_->show_all();
    menu_->popup_at_pointer(event);
  }

  void onConfigure(const GdkEventConfigure& event) {
    // Both comparisons come before the cache is overwritten. Going from (10, 10) to (40, 10) at
    // the same size reports a move alone; dragging the left edge changes both and reports the move
    // first.
    const bool moved = event.x != x_ || event.y != y_;
    const bool resized = event.width != width_ || event.height != height_;
    x_ = event.x;
    y_ = event.y;
    width_ = event.width;
    height_ = event.height;
    if (moved) notify(&OyenteDeVentana::onWindowMoved);
    if (resized) notify(&OyenteDeVentana::onWindowResized);
  }

  void onState(const GdkEventWindowState& event) {
    // Stored before telling anyone, so isFullScreen answers with the new state inside a handler.
    state_ = event.new_window_state;
    // `changed_mask` holds the bits that flipped, so a maximized window that merely loses focus is
    // not reported as maximized again.
    if ((event.changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0) {
      if ((event.new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0) notify(&OyenteDeVentana::onWindowMaximize);
      else notify(&OyenteDeVentana::onWindowUnmaximize);
    }
    if ((event.changed_mask & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
      if ((event.new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0)
        notify(&OyenteDeVentana::onWindowEnterFullScreen);
      else notify(&OyenteDeVentana::onWindowLeaveFullScreen);
    }
  }

  void notify(void (OyenteDeVentana::*handler)()) {
    // A listener may remove itself while being told.
    const std::vector<OyenteDeVentana*> listeners = listeners_;
    for (OyenteDeVentana* listener : listeners) {
      // Looks in the live list because an earlier handler may have removed this listener, and its
      // pointer may be dead. With A, B and C, if A removes C, only B is still told. One added
      // meanwhile waits for the next event.
      if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) (listener->*handler)();
    }
  }

  engine::View& view_;
  bool initialized_ = false;
  bool preventClose_ = false;
  // Serves to tell moves from resizes in onConfigure; getBounds asks GTK instead.
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  GdkWindowState state_ = GdkWindowState(0);
  std::vector<OyenteDeVentana*> listeners_;
  std::vector<sigc::connection> connections_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace
}  // namespace zavilo::plugins

void window_manager_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GtkWindowManager>(registrar.view()));
}
