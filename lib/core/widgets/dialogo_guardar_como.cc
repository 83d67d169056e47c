/*
 * Installs a coroutine that shows a native save dialog and waits for its response, giving the
 * chosen path or none.
 */
#include "core/widgets/dialogo_guardar_como.h"

#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

#include "features/multimedia/services/guardar_medio.h"

namespace zavilo {

void usarDialogoGuardarComoNativo(Gtk::Window* padre) {
  GuardarMedio::actual().dialogoGuardarComo = [padre](std::string nombre) -> Task<std::optional<std::filesystem::path>> {
    auto dialogo = padre ? Gtk::FileChooserNative::create("Guardar archivo", *padre, Gtk::FILE_CHOOSER_ACTION_SAVE,
                                                          "Guardar", "Cancelar")
                         : Gtk::FileChooserNative::create("Guardar archivo", Gtk::FILE_CHOOSER_ACTION_SAVE,
                                                          "Guardar", "Cancelar");
    dialogo->set_current_name(nombre);
    dialogo->set_do_overwrite_confirmation(true);
    Completion<std::optional<std::filesystem::path>> elegido;
    // The dialog lives in this frame until it answers.
    Gtk::FileChooserNative* vista = dialogo.get();
    // Captures a plain pointer because a counted one, held by the dialog's own handler, would keep
    // the dialog alive for good.
    dialogo->signal_response().connect([vista, elegido](int respuesta) {
      const std::string ruta = respuesta == GTK_RESPONSE_ACCEPT ? vista->get_filename() : std::string();
      // Accepting can still leave no local file name; that counts as none, just like a cancel.
      elegido.resolve(ruta.empty() ? std::nullopt : std::optional<std::filesystem::path>(ruta));
    });
    dialogo->show();
    co_return co_await elegido.task();
  };
}

}  // namespace zavilo
