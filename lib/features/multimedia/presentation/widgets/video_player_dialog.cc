/*
 * Fetches a chat video through a replaceable service and hands the local file to the desktop's
 * player, showing only a waiting or a failure panel meanwhile. The work starts the first time the
 * widget is mapped: abrirAfuera sets the flags abriendo_ and fallo_, and actualizar turns them
 * into visible panels. Success closes the dialog; failure leaves it up with a download button,
 * whose saving runs apart from the dialog's life. mostrarVideo is the way in and wraps the dialog
 * in a deferred loader.
 */
#include "features/multimedia/presentation/widgets/video_player_dialog.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>

#include "core/media/ejecutables.h"
#include "core/media/nombres_de_archivo.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/carga_diferida.h"
#include "core/runtime/clock.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"
#include "features/multimedia/services/guardar_medio.h"
#include "features/multimedia/services/media_cache.h"

namespace zavilo {
namespace {

// GLib allocates the URI, so the unique_ptr frees it with g_free once it is copied into the
// result. A path that is not absolute gives null, and the exception ends in abrirAfuera's catch as
// an ordinary failure.
std::string uriDe(const std::filesystem::path& ruta) {
  std::unique_ptr<gchar, decltype(&g_free)> uri(g_filename_to_uri(ruta.c_str(), nullptr, nullptr), g_free);
  if (!uri) throw std::runtime_error("la ruta no da una dirección de archivo");
  return uri.get();
}

}  // namespace

VideoPlayerDialog::Servicios& VideoPlayerDialog::servicios() {
  static Servicios servicios{
      [](std::string url) { return CacheDeMedios::compartida().cachedMediaPath(std::move(url)); },
      [](const std::string& uri) {
        // An unset function counts as "not opened", which leads to the failure panel instead of a
        // throw from calling an empty std::function.
        const auto& abrir = GuardarMedio::actual().abrirConElSistema;
        return abrir && abrir(uri);
      }};
  return servicios;
}

VideoPlayerDialog::VideoPlayerDialog(std::string url, std::optional<std::string> texto)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), url_(std::move(url)), texto_(std::move(texto)) {
  set_name("video-reproductor");
  for (auto m : {&Gtk::Widget::set_margin_start, &Gtk::Widget::set_margin_end, &Gtk::Widget::set_margin_top,
                 &Gtk::Widget::set_margin_bottom})
    (this->*m)(16);
  cerrar_.set_name("video-cerrar");
  cerrar_.set_tooltip_text("Cerrar");
  cerrar_.get_accessible()->set_name("Cerrar");
  auto* x = Gtk::make_managed<Gtk::Image>();
  x->set_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  x->set_pixel_size(28);
  cerrar_.set_image(*x);
  cerrar_.set_relief(Gtk::RELIEF_NONE);
  cerrar_.set_halign(Gtk::ALIGN_END);
  cerrar_.signal_clicked().connect([this] {
    if (auto* n = Navegador::de(*this)) n->cerrar(*this);
  });
  pack_start(cerrar_, false, false);

  abriendoCaja_.set_size_request(-1, 200);
  abriendoCaja_.set_valign(Gtk::ALIGN_CENTER);
  auto* abriendo = Gtk::make_managed<Gtk::Label>("Abriendo el video en el reproductor del equipo…");
  abriendo->set_name("video-abriendo");
  abriendoCaja_.pack_start(spinner_, false, false);
  abriendoCaja_.pack_start(*abriendo, false, false);

  auto* fallo = Gtk::make_managed<Gtk::Label>("No se pudo reproducir el video");
  fallo->set_name("video-fallo");
  fallo->set_opacity(0.7);
  descargar_.set_name("video-descargar");
  descargar_.set_label("Descargar");
  auto* flecha = Gtk::make_managed<Gtk::Image>();
  flecha->set_from_icon_name("folder-download-symbolic", Gtk::ICON_SIZE_BUTTON);
  flecha->set_pixel_size(18);
  descargar_.set_image(*flecha);
  descargar_.set_always_show_image(true);
  descargar_.set_halign(Gtk::ALIGN_CENTER);
  descargar_.signal_clicked().connect([this] { descargar(); });
  falloCaja_.set_valign(Gtk::ALIGN_CENTER);
  falloCaja_.set_border_width(40);
  falloCaja_.pack_start(*fallo, false, false);
  falloCaja_.pack_start(descargar_, false, false);

  pack_start(abriendoCaja_, true, true);
  pack_start(falloCaja_, true, true);
  auto estilo = Gtk::CssProvider::create();
  estilo->load_from_data("label { color: white; } spinner { color: #53F745; }");
  for (Gtk::Widget* w : {static_cast<Gtk::Widget*>(abriendo), static_cast<Gtk::Widget*>(fallo),
                         static_cast<Gtk::Widget*>(&spinner_)})
    w->get_style_context()->add_provider(estilo, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // show_all reveals both panels, so actualizar has to come after it; with both flags still false
  // it hides the two.
  show_all();
  actualizar();
}

// Tokens taken from vida_ read false from here on, which is how a suspended abrirAfuera learns
// that it must not touch the members.
VideoPlayerDialog::~VideoPlayerDialog() { vida_.dispose(); }

void VideoPlayerDialog::on_map() {
  Gtk::Box::on_map();
  // GTK maps a widget again each time it is hidden and shown; the flag keeps the video from being
  // fetched and launched twice.
  if (empezo_) return;
  empezo_ = true;
  spawn(abrirAfuera(), "[video] ");
}

Task<> VideoPlayerDialog::abrirAfuera() {
  // The token lives in the coroutine's frame, not in the dialog, so it can still be read after the
  // dialog is destroyed.
  auto vivo = vida_.token();
  abriendo_ = true;
  actualizar();
  bool ok = false;
  try {
    auto ruta = co_await servicios().bajar(url_);
    if (!ruta) throw std::runtime_error("no se pudo bajar el video");
    // Nothing is launched for a dialog the user already closed.
    if (!vivo || !Navegador::de(*this)) co_return;
    // Opening a program with the system could run it, so it is refused here and the user is left
    // with the download button.
    if (archivoEjecutable(*ruta)) throw std::runtime_error("el archivo es un programa: solo se puede guardar");
    ok = servicios().abrirConElSistema(uriDe(*ruta));
  } catch (...) {
    debugLog("[video] ", "no se pudo abrir afuera: " + describeError(std::current_exception()));
    ok = false;
  }
  // Checked again because the catch above is also reached when the download fails after the dialog
  // is gone; everything below uses members.
  if (!vivo) co_return;
  if (ok) {
    cerrarSiSigueAbierta(*this);
    co_return;
  }
  abriendo_ = false;
  fallo_ = true;
  actualizar();
}

void VideoPlayerDialog::descargar() {
  auto toaster = Toaster::maybeOf(*this);
  if (!toaster) return;
  auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
  std::string nombre = nombreParaGuardar(url_, "video", texto_, Clock::system().nowMs());
  // The values go in as parameters, which are copied into the coroutine's frame; captures would
  // die with this temporary lambda at the first suspension. The shared avisos thus lasts until the
  // saving ends, even if the dialog closes earlier.
  spawn([](std::shared_ptr<AvisosDelToaster> avisos, std::string nombre, std::string url) -> Task<> {
    co_await guardarMedio(*avisos, std::move(nombre), std::move(url));
  }(avisos, std::move(nombre), url_),
        "[guardar] ");
}

void VideoPlayerDialog::actualizar() {
  abriendoCaja_.set_visible(abriendo_);
  spinner_.property_active() = abriendo_;
  falloCaja_.set_visible(fallo_);
}

Task<> mostrarVideo(const Gtk::Widget& contexto, std::string url, std::optional<std::string> texto) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  auto* dialogo = Gtk::make_managed<CargaDiferida>(
      bibReproductorDeVideo(), [url = std::move(url), texto = std::move(texto)]() -> Gtk::Widget& {
        // The lambda is not mutable, so url and texto are copied into the dialog and the captured
        // values stay intact if the builder runs again.
        return *Gtk::make_managed<VideoPlayerDialog>(url, texto);
      });
  OpcionesDeCapa opciones;
  opciones.horizontal = Gtk::ALIGN_FILL;
  opciones.vertical = Gtk::ALIGN_FILL;
  co_await navegador->abrir(Capa::dialogo, *dialogo, opciones);
}

}  // namespace zavilo
