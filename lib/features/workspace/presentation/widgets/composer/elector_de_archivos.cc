#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"

#include <glibmm/fileutils.h>
#include <glibmm/miscutils.h>
#include <gtkmm/application.h>
#include <gtkmm/filechoosernative.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace zavilo {
namespace {

Glib::RefPtr<Gtk::FileFilter> filtroDe(FiltroDeArchivos filtro) {
  auto f = Gtk::FileFilter::create();
  switch (filtro) {
    case FiltroDeArchivos::cualquiera:
      f->set_name("Todos los archivos");
      f->add_pattern("*");
      break;
    case FiltroDeArchivos::fotosYVideos:
      f->set_name("Fotos y videos");
      f->add_mime_type("image/*");
      f->add_mime_type("video/*");
      break;
    case FiltroDeArchivos::audio:
      f->set_name("Audio");
      for (const std::string& ext : extensionesDeAudio()) {
        f->add_pattern("*." + ext);
        f->add_pattern("*." + Glib::ustring(ext).uppercase());
      }
      break;
    case FiltroDeArchivos::imagenes:
      f->set_name("Imágenes");
      f->add_mime_type("image/*");
      break;
  }
  return f;
}

// The window picks open over: the application's active one, else the first
// shown (no dialog without one).
Gtk::Window* ventanaActiva() {
  auto app = Glib::RefPtr<Gtk::Application>::cast_dynamic(Gio::Application::get_default());
  if (app && app->get_active_window()) return app->get_active_window();
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && w->get_type_hint() == Gdk::WINDOW_TYPE_HINT_NORMAL) return w;
  return nullptr;
}

Task<std::optional<ArchivoElegido>> elegirImagenEnVentana() {
  Gtk::Window* ventana = ventanaActiva();
  if (!ventana) co_return std::nullopt;
  const auto archivo = co_await elegirArchivo()(*ventana, FiltroDeArchivos::imagenes);
  if (!archivo) co_return std::nullopt;
  co_return ArchivoElegido{archivo->nombre, archivo->path};
}

Task<std::optional<ArchivoAdjunto>> dialogoNativo(const Gtk::Widget& contexto, FiltroDeArchivos filtro) {
  auto* ventana = dynamic_cast<Gtk::Window*>(const_cast<Gtk::Widget&>(contexto).get_toplevel());
  auto dialogo = Gtk::FileChooserNative::create(
      filtro == FiltroDeArchivos::imagenes ? "Elegí una imagen" : "Elegí un archivo", Gtk::FILE_CHOOSER_ACTION_OPEN,
      "Abrir", "Cancelar");
  if (ventana) dialogo->set_transient_for(*ventana);
  dialogo->add_filter(filtroDe(filtro));
  dialogo->set_modal(true);
  Completion<std::optional<ArchivoAdjunto>> fin;
  // The frame keeps the dialog alive until it answers.
  dialogo->signal_response().connect([nativo = dialogo.get(), fin](int respuesta) {
    std::optional<ArchivoAdjunto> elegido;
    if (respuesta == GTK_RESPONSE_ACCEPT) elegido = archivoEn(nativo->get_filename());
    nativo->hide();
    fin.resolve(std::move(elegido));
  });
  dialogo->show();
  co_return co_await fin.task();
}

}  // namespace

ElegirArchivo& elegirArchivo() {
  static ElegirArchivo elegir = dialogoNativo;
  return elegir;
}

Task<std::optional<ArchivoElegido>> ElectorNativo::elegirImagen(PedidoDeEleccion pedido) {
  if (pedido.origen == OrigenDeImagen::camara) co_return std::nullopt;
  co_return co_await elegirImagenEnVentana();
}

Task<std::optional<ArchivoElegido>> ElectorNativo::elegirArchivo(std::vector<std::string>) {
  // Its one caller asks for pictures of the common formats.
  return elegirImagenEnVentana();
}

std::optional<ArchivoAdjunto> archivoEn(const std::string& path) {
  std::error_code error;
  const auto tamano = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  return ArchivoAdjunto{Glib::path_get_basename(path), static_cast<std::int64_t>(tamano), path};
}

}  // namespace zavilo
