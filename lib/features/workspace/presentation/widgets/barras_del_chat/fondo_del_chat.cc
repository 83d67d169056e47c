/*
 * Paints a colour canvas as the overlay's base and, for picture wallpapers, lays a network image
 * over it, below the chat column. A change of wallpaper in the controller and a change of the
 * canvas size both lead to mostrarImagen, which needs the two of them: the wallpaper's address and
 * a known size. The colour is worked out at each draw, so it needs no stored copy.
 */
#include "features/workspace/presentation/widgets/barras_del_chat/fondo_del_chat.h"

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

#include "core/config/api_config.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/user_avatar.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

FondoDelChat::FondoDelChat(WorkspaceController& controller, AlmacenDeImagenes* almacen)
    : controller_(controller), almacen_(almacen) {
  set_name("fondo-del-chat");
  lienzo_.set_name("fondo-del-chat-color");
  lienzo_.set_hexpand(true);
  lienzo_.set_vexpand(true);
  lienzo_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const Argb c = colorPintado();
    // The colour packs alpha, red, green and blue from the top byte down, and Cairo wants
    // fractions: 0x80FF0000 becomes red 1.0, green and blue 0, alpha 128/255, about 0.5.
    cr->set_source_rgba(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                        ((c >> 24) & 0xFF) / 255.0);
    cr->paint();
    return true;
  });
  add(lienzo_);
  // The picture is asked for at the column's size once it is known, and
  // again when the column changes size.
  lienzo_.signal_size_allocate().connect([this](Gtk::Allocation& zona) {
    // Allocations repeat with the same size, also after the picture itself is added; stopping here
    // avoids asking for it again each time.
    if (zona.get_width() == anchoDeImagen_ && zona.get_height() == altoDeImagen_) return;
    anchoDeImagen_ = zona.get_width();
    altoDeImagen_ = zona.get_height();
    // Adding a child during an allocation would disturb the layout in progress, so the work waits
    // for the idle loop. track_obj drops the call if this widget is destroyed first.
    Glib::signal_idle().connect_once(sigc::track_obj([this] { mostrarImagen(); }, *this));
  });
  lienzo_.show();
  escucha_ = controller_.addListener([this] { seguirAlControlador(); });
  seguirAlControlador();
}

FondoDelChat::~FondoDelChat() = default;

void FondoDelChat::ponerContenido(Gtk::Widget& contenido) {
  add_overlay(contenido);
  contenido.show();
}

Argb FondoDelChat::colorPintado() const {
  const Argb pagina = colorDelTema(*this, "background", ZaviloColors::light().background);
  if (fondo_.tipo == barras::Fondo::Tipo::color) return barras::colorDeClaveDeFondo(fondo_.clave, pagina);
  const bool tiene = buscarColorDelTema(*this, "chatBackground").has_value();
  return barras::colorPredeterminado(pagina, tiene ? std::optional(colorDelTema(*this, "chatBackground", 0))
                                                   : std::nullopt);
}

void FondoDelChat::seguirAlControlador() {
  barras::Fondo nuevo = barras::fondoDe(controller_.activeWallpaper());
  // The controller notifies about much more than wallpapers; without a difference there is no
  // redraw and no new picture request.
  if (nuevo.tipo == fondo_.tipo && nuevo.imagen == fondo_.imagen && nuevo.clave == fondo_.clave) return;
  fondo_ = std::move(nuevo);
  lienzo_.queue_draw();
  mostrarImagen();
}

void FondoDelChat::mostrarImagen() {
  if (fondo_.tipo != barras::Fondo::Tipo::imagen) {
    if (imagen_) {
      // The overlay holds the managed picture, so removing it destroys it and the pointer must be
      // cleared.
      Gtk::Container::remove(*imagen_);
      imagen_ = nullptr;
    }
    return;
  }
  // Before the first allocation there is no size to ask for; the size handler calls again once
  // there is one.
  if (anchoDeImagen_ <= 0 || altoDeImagen_ <= 0) return;
  ImagenDeRed::Opciones opciones;
  opciones.url = ApiConfig::mediaUrl(fondo_.imagen).value_or("");
  opciones.almacen = almacen_ ? almacen_ : &MediaCache::iconos();
  opciones.ancho = anchoDeImagen_;
  opciones.alto = altoDeImagen_;
  opciones.ajuste = ImagenDeRed::Ajuste::cubrir;
  opciones.descripcion = "Fondo del chat";
  if (imagen_) {
    imagen_->mostrar(std::move(opciones));
    return;
  }
  imagen_ = Gtk::make_managed<ImagenDeRed>(std::move(opciones));
  imagen_->set_name("fondo-del-chat-imagen");
  add_overlay(*imagen_);
  // The column may already have been added, so the picture is moved to the bottom of the overlays
  // to stay behind it.
  reorder_overlay(*imagen_, 0);
  set_overlay_pass_through(*imagen_, true);
  imagen_->show();
}

}  // namespace zavilo
