// The yardstick of the start-up benchmark: a plain GTK window of the same
// size, shown as soon as it exists.

#include <gtkmm/application.h>
#include <gtkmm/window.h>

int main(int argc, char** argv) {
  auto app = Gtk::Application::create("com.zavilo.bench.ventana_vacia", Gio::APPLICATION_NON_UNIQUE);
  Gtk::Window ventana;
  ventana.set_default_size(1280, 720);
  return app->run(ventana, argc, argv);
}
