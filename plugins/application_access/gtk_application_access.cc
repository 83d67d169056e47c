#include "plugins/application_access/application_access_plugin.h"

#include "core/runtime/debug_log.h"
#include "engine/view.h"
#include "plugins/application_access/application_access.h"

#include <gtk/gtk.h>
#include <sigc++/signal.h>

#include <algorithm>

namespace zavilo::plugins {
namespace {

// The application's "command-line" signal. Its first handler answers for
// the whole emission, so this one answers every command line: the
// instance's own (already passed on as the entry arguments) and those that
// later starts hand over.
class GtkApplicationAccess : public ApplicationAccess {
 public:
  explicit GtkApplicationAccess(GApplication* application) : application_(G_APPLICATION(g_object_ref(application))) {
    handler_ = g_signal_connect(application_, "command-line", G_CALLBACK(&GtkApplicationAccess::onCommandLine), this);
  }
  ~GtkApplicationAccess() override {
    g_signal_handler_disconnect(application_, handler_);
    g_object_unref(application_);
  }

  sigc::connection onArguments(OyenteDeArgumentos listener) override { return arguments_.connect(std::move(listener)); }

 private:
  static int onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self) {
    if (!g_application_command_line_get_is_remote(commandLine)) return 0;
    int count = 0;
    char** arguments = g_application_command_line_get_arguments(commandLine, &count);
    std::vector<std::string> forwarded(arguments + std::min(count, 1), arguments + count);
    g_strfreev(arguments);
    debugLog("[application_access] ", "argumentos recibidos de otro arranque: " + std::to_string(forwarded.size()));
    static_cast<GtkApplicationAccess*>(self)->arguments_.emit(forwarded);
    return 0;
  }

  GApplication* application_;
  gulong handler_ = 0;
  sigc::signal<void(const std::vector<std::string>&)> arguments_;
};

}  // namespace
}  // namespace zavilo::plugins

void application_access_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(registrar.view().gobj()));
  GtkApplication* application = GTK_IS_WINDOW(top) ? gtk_window_get_application(GTK_WINDOW(top)) : nullptr;
  if (application == nullptr) {
    // A view outside an application window (a test's) has no command lines to hear.
    zavilo::debugLog("[application_access] ", "la vista no está en una ventana de aplicación");
    return;
  }
  registrar.publish(std::make_shared<zavilo::plugins::GtkApplicationAccess>(G_APPLICATION(application)));
}
