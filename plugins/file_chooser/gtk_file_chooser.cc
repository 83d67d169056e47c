/*
 * Shows GTK's native file dialogs and turns their response signal into tasks a caller can await.
 * Each call builds a dialog over the view's window, connects a handler, shows the dialog and
 * suspends; the handler reads the choice, hides the dialog and resolves the completion. The view
 * is held by reference and must outlive the plugin.
 */
#include "plugins/file_chooser/file_chooser_plugin.h"

#include "engine/view.h"
#include "plugins/file_chooser/file_chooser.h"

#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

namespace zavilo::plugins {
namespace {

// GtkFileChooserNative over the view's window.
class GtkFileChooser : public FileChooser {
 public:
  explicit GtkFileChooser(engine::View& view) : view_(view) {}

  Task<std::optional<std::string>> openFile(DialogoDeArchivo dialogo) override {
    co_return co_await respuesta(crearParaAbrir(dialogo));
  }

  Task<std::vector<std::string>> openFiles(DialogoDeArchivo dialogo) override {
    auto nativo = crearParaAbrir(dialogo);
    nativo->set_select_multiple(true);
    Completion<std::vector<std::string>> elegidos;
    // The handler holds a plain pointer because a counted one, stored in the dialog's own signal,
    // would keep the dialog alive for good. The local nativo in the suspended frame owns it
    // meanwhile.
    nativo->signal_response().connect([dialogo = nativo.get(), elegidos](int respuesta) {
      std::vector<std::string> rutas;
      // Any response other than accept leaves the list empty, which callers read as cancelled.
      if (respuesta == GTK_RESPONSE_ACCEPT) {
        for (const std::string& ruta : dialogo->get_filenames())
          if (!ruta.empty()) rutas.push_back(ruta);
      }
      dialogo->hide();
      elegidos.resolve(std::move(rutas));
    });
    nativo->show();
    co_return co_await elegidos.task();
  }

  Task<std::optional<std::string>> saveFile(DialogoDeArchivo dialogo) override {
    auto nativo = crear(dialogo, Gtk::FILE_CHOOSER_ACTION_SAVE);
    nativo->set_current_name(dialogo.nombrePropuesto);
    nativo->set_do_overwrite_confirmation(true);
    co_return co_await respuesta(nativo);
  }

 private:
  Glib::RefPtr<Gtk::FileChooserNative> crearParaAbrir(const DialogoDeArchivo& dialogo) {
    auto nativo = crear(dialogo, Gtk::FILE_CHOOSER_ACTION_OPEN);
    if (dialogo.filtro) {
      auto filtro = Gtk::FileFilter::create();
      filtro->set_name(dialogo.filtro->nombre);
      for (const std::string& tipo : dialogo.filtro->tipos) filtro->add_mime_type(tipo);
      for (const std::string& patron : dialogo.filtro->patrones) filtro->add_pattern(patron);
      nativo->add_filter(filtro);
    }
    return nativo;
  }

  Glib::RefPtr<Gtk::FileChooserNative> crear(const DialogoDeArchivo& dialogo, Gtk::FileChooserAction accion) {
    auto nativo = Gtk::FileChooserNative::create(dialogo.titulo, accion, dialogo.aceptar, dialogo.cancelar);
    // For a view outside any window get_toplevel returns the topmost widget it has, so the cast
    // and the toplevel check are both needed; the dialog then opens without a parent.
    if (auto* ventana = dynamic_cast<Gtk::Window*>(view_.get_toplevel()); ventana && ventana->get_is_toplevel()) {
      nativo->set_transient_for(*ventana);
    }
    nativo->set_modal(true);
    return nativo;
  }

  // The chosen path once the dialog answers; the caller's frame keeps the
  // dialog alive until then.
  static Task<std::optional<std::string>> respuesta(Glib::RefPtr<Gtk::FileChooserNative> nativo) {
    Completion<std::optional<std::string>> elegido;
    nativo->signal_response().connect([dialogo = nativo.get(), elegido](int respuesta) {
      // An accepted file without a local path gives an empty string, which ends as no value, just
      // like a cancelled dialog.
      const std::string ruta = respuesta == GTK_RESPONSE_ACCEPT ? dialogo->get_filename() : std::string();
      dialogo->hide();
      elegido.resolve(ruta.empty() ? std::nullopt : std::optional<std::string>(ruta));
    });
    nativo->show();
    co_return co_await elegido.task();
  }

  engine::View& view_;
};

}  // namespace
}  // namespace zavilo::plugins

void file_chooser_plugin_register_with_registrar(zavilo::engine::PluginRegistrar& registrar) {
  registrar.publish(std::make_shared<zavilo::plugins::GtkFileChooser>(registrar.view()));
}
