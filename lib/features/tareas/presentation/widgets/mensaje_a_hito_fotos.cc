/*
 * Shows a task's photos as a strip of thumbnails and takes in new pictures from the file chooser.
 * The strip keeps no list of its own: a picked picture goes out through agregar_, a removal
 * through quitar_, and the thumbnails change when mostrar is called with the new list. Picking,
 * reading and decoding run as coroutines, so the strip's alive token is looked at again after each
 * wait.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_fotos.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include "core/config/api_config.h"
#include "core/media/decodificar_a_tamano.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/widgets/imagen_de_red.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"

namespace zavilo::hoja_de_hito {
namespace {

constexpr const char* kTag = "[tareas] ";

// The bytes may be a JSON binary value or an array of numbers. Entries that are not integers are
// skipped, and a map without "bytes", or with another type there, gives an empty vector.
std::vector<std::uint8_t> bytesDe(const Json& foto) {
  const Json* bytes = json::find(foto, "bytes");
  if (!bytes) return {};
  if (bytes->is_binary()) return {bytes->get_binary().begin(), bytes->get_binary().end()};
  std::vector<std::uint8_t> datos;
  if (bytes->is_array()) {
    for (const Json& b : *bytes)
      if (auto n = json::asInteger(b)) datos.push_back(static_cast<std::uint8_t>(*n));
  }
  return datos;
}

// A thumbnail of bytes, decoded on the image worker.
Task<> mostrarBytes(Gtk::Image& imagen, AliveToken vida, std::vector<std::uint8_t> bytes, int lado) {
  GObjectPtr<GdkPixbuf> cuadro = co_await decodificarATamanoEnSegundoPlano(std::move(bytes), lado, lado);
  if (!vida || !cuadro) co_return;
  // The wrapper takes a reference of its own (the true), because cuadro gives up its reference
  // when the coroutine ends.
  imagen.set(Glib::wrap(cuadro.get(), true));
}

}  // namespace

FotosVista::FotosVista(bool compacta, Agregar agregar, Quitar quitar)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      compacta_(compacta),
      agregar_(std::move(agregar)),
      quitar_(std::move(quitar)) {
  set_name("hito-fotos-tira");
  pack_start(fotos_, Gtk::PACK_SHRINK);
  auto& elegirBoton = *Gtk::make_managed<Gtk::Button>();
  elegirBoton.set_name("hito-agregar-foto");
  auto& icono = *Gtk::make_managed<Gtk::Image>();
  icono.set_from_icon_name("camera-photo-symbolic", Gtk::ICON_SIZE_BUTTON);
  elegirBoton.set_image(icono);
  elegirBoton.set_tooltip_text("Agregar foto");
  elegirBoton.get_accessible()->set_name("Agregar foto");
  elegirBoton.set_size_request(compacta_ ? 56 : 64, compacta_ ? 56 : 64);
  elegirBoton.set_valign(Gtk::ALIGN_CENTER);
  elegirBoton.signal_clicked().connect([this] { spawn(elegir(), kTag); });
  // The button sits beside fotos_, not in it, so rebuilding the thumbnails leaves it in place.
  pack_start(elegirBoton, Gtk::PACK_SHRINK);
  show_all();
}

void FotosVista::mostrar(const std::vector<Json>& fotos) {
  const int lado = compacta_ ? 56 : 64;
  rehacer(fotos_, [&](Gtk::Box& caja) {
    for (std::size_t i = 0; i < fotos.size(); ++i) {
      const Json& foto = fotos[i];
      auto& capas = *Gtk::make_managed<Gtk::Overlay>();
      capas.set_name("hito-foto-" + std::to_string(i));
      const std::string url = json::text(foto, "mediaUrl");
      const std::string descripcion = json::text(foto, "name", "Foto");
      // When a map has both an address and bytes, the address wins and the bytes are not decoded.
      if (!url.empty()) {
        auto& imagen = *Gtk::make_managed<ImagenDeRed>(ImagenDeRed::Opciones{
            .url = ApiConfig::mediaUrl(url).value_or(url), .ancho = lado, .alto = lado, .descripcion = descripcion});
        capas.add(imagen);
      } else {
        auto& imagen = *Gtk::make_managed<Gtk::Image>();
        imagen.set_size_request(lado, lado);
        imagen.get_accessible()->set_name(descripcion);
        capas.add(imagen);
        spawn(mostrarBytes(imagen, vida_.token(), bytesDe(foto), lado), kTag);
      }
      auto& quitar = *Gtk::make_managed<Gtk::Button>();
      // The name follows the position, and rehacer gives the focus back by name. With three photos
      // and the focus on the remove button of photo 1, a list shown again without that photo puts
      // the focus on the next one, which is now number 1.
      quitar.set_name("hito-quitar-foto-" + std::to_string(i));
      quitar.set_image_from_icon_name("window-close-symbolic");
      quitar.set_tooltip_text("Quitar foto");
      quitar.get_accessible()->set_name("Quitar foto");
      quitar.set_halign(Gtk::ALIGN_END);
      quitar.set_valign(Gtk::ALIGN_START);
      // The map is copied into the handler because fotos is the caller's list, which need not
      // outlive this call.
      quitar.signal_clicked().connect([this, foto] { quitar_(foto); });
      capas.add_overlay(quitar);
      caja.pack_start(capas, Gtk::PACK_SHRINK);
    }
  });
}

Task<> FotosVista::elegir() {
  AliveToken vida = vida_.token();
  const std::optional<ArchivoAdjunto> archivo = co_await elegirArchivo()(FiltroDeArchivos::imagenes);
  // No file chosen, or one without a path, ends here with nothing added.
  if (!vida || !archivo || !archivo->path) co_return;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = co_await leerArchivoEnSegundoPlano(*archivo->path);
  } catch (const std::exception& error) {
    // A failed read leaves the strip as it was: it is logged, and agregar_ is not called.
    debugLog(kTag, std::string("no se pudo leer la foto: ") + error.what());
    co_return;
  }
  if (!vida) co_return;
  agregar_(std::string(bytes.begin(), bytes.end()), archivo->nombre, "foto");
}

}  // namespace zavilo::hoja_de_hito
