/*
 * Gives plugins registered later the engine's view and its display. Only a reference to the view
 * is held, so the view must outlive the plugin.
 */
#include "plugins/engine_context/engine_context_plugin.h"

#include "plugins/engine_context/engine_context.h"

namespace zavilo::plugins {
namespace {

class ViewEngineContext : public EngineContext {
 public:
  explicit ViewEngineContext(engine::View& view) : view_(view) {}

  engine::View& view() const override { return view_; }
  Glib::RefPtr<Gdk::Display> display() const override {
    // Asked at each call, so the answer follows the view's window.
    Glib::RefPtr<Gdk::Display> display = view_.get_display();
    return display ? display : Gdk::Display::get_default();
  }

 private:
  engine::View& view_;
};

}  // namespace
}  // namespace zavilo::plugins

void engine_context_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::ViewEngineContext>(registrar.view()));
}
