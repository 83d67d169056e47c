/*
 * Shows a link's preview as a loading line, a card or nothing. The constructor draws what the
 * previews' memory already holds and, if the address has no answer yet, starts a coroutine that
 * draws again when one arrives. Both go through `mostrar`, which refills the frame and sets the
 * state that visibility and the tap handler depend on. The card's layout follows the shape worked
 * out from the preview's data.
 */
#include "features/workspace/presentation/widgets/contenidos/vista_previa_de_enlace.h"

#include <gtkmm/image.h>
#include <gtkmm/spinner.h>

#include <algorithm>

#include "core/widgets/imagen_de_red.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/workspace/presentation/contenidos/tarjetas.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"

namespace zavilo {
namespace {

constexpr double kProporcionDePortada = 2.2;

Gtk::Widget& lineaDeSitio(const std::string& sitio, bool conIcono) {
  auto& linea = contenidos::fila(4);
  if (conIcono) {
    auto* icono = Gtk::make_managed<Gtk::Image>();
    icono->set_from_icon_name("insert-link-symbolic", Gtk::ICON_SIZE_MENU);
    icono->set_pixel_size(14);
    linea.pack_start(*icono, false, false);
  }
  auto& texto = contenidos::rotulo(sitio, {"zc-apagado"});
  texto.set_name("vista-previa-sitio");
  linea.pack_start(texto, true, true);
  return linea;
}

}  // namespace

// The width is clamped to 0..360, so 500 becomes 360 and -5 becomes 0. `vistas` is kept by
// reference and must outlive the widget.
VistaPreviaDeEnlace::VistaPreviaDeEnlace(std::string url, std::function<void()> abrir, AlmacenDeImagenes* imagenes,
                                         int ancho, VistasPrevias& vistas)
    : url_(std::move(url)),
      abrir_(std::move(abrir)),
      imagenes_(imagenes),
      ancho_(std::clamp(ancho, 0, kAnchoMaximo)),
      vistas_(vistas) {
  contenidos::instalarEstiloDeContenidos();
  set_name("vista-previa-de-enlace");
  // The event box still receives clicks but paints no background of its own.
  set_visible_window(false);
  // Shown only with something in it, whatever shows the bubble.
  set_no_show_all(true);
  marco_.get_style_context()->add_class("zc-vista-previa");
  marco_.set_halign(Gtk::ALIGN_START);
  add(marco_);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  // Takes only the primary button, and only over a finished card with a callback. In the other
  // cases it returns false, so the event goes on to the widgets around it.
  signal_button_release_event().connect([this](GdkEventButton* e) {
    if (e->button != 1 || estado_ != Estado::tarjeta || !abrir_) return false;
    abrir_();
    return true;
  });
  // A known address is drawn at once and starts no request, even when the answer was that there is
  // no preview; then nothing shows and no spinner flashes.
  const bool sabe = vistas_.yaSabe(url_);
  mostrar(vistas_.lista(url_), !sabe);
  if (!sabe) spawn(esperar(), "[vista-previa] ");
}

Task<> VistaPreviaDeEnlace::esperar() {
  // The token is taken before the wait because the widget may be destroyed meanwhile. After the
  // await it must be checked before any member is touched.
  auto vivo = alive_.token();
  auto vista = co_await vistas_.de(url_);
  if (!vivo) co_return;
  // Without a preview in the answer, the memory is asked once more. Passing false ends the loading
  // state in either case, leaving a card or nothing.
  mostrar(vista ? vista : vistas_.lista(url_), false);
}

void VistaPreviaDeEnlace::mostrar(const std::optional<VistaPrevia>& vista, bool enCarga) {
  // `get_children` returns a copy of the list, so removing inside the loop does not disturb it.
  for (Gtk::Widget* hijo : marco_.get_children()) marco_.remove(*hijo);
  // A preview at hand wins over the loading flag; the spinner appears only when there is nothing
  // better to draw.
  if (enCarga && !vista) {
    estado_ = Estado::cargando;
    marco_.pack_start(cargando(), false, false);
  } else if (vista) {
    estado_ = Estado::tarjeta;
    marco_.pack_start(tarjeta(*vista), false, false);
  } else {
    estado_ = Estado::nada;
  }
  // The widget is marked no-show-all, so an outer `show_all` does not reach in here: the frame's
  // new children are shown by hand, then the widget itself according to the state.
  marco_.show_all();
  set_visible(estado_ != Estado::nada);
}

Gtk::Widget& VistaPreviaDeEnlace::cargando() {
  auto& linea = contenidos::fila(8);
  linea.set_name("vista-previa-cargando");
  linea.set_border_width(10);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(14, 14);
  spinner->start();
  linea.pack_start(*spinner, false, false);
  linea.pack_start(lineaDeSitio(contenidos::dominioDeEnlace(url_), false), true, true);
  return linea;
}

Gtk::Widget& VistaPreviaDeEnlace::tarjeta(const VistaPrevia& vista) {
  auto& textos = contenidos::columna(0);
  if (vista.titulo) textos.pack_start(contenidos::rotulo(*vista.titulo, {"zc-titulo"}, 2), false, false);
  if (vista.descripcion) {
    textos.pack_start(contenidos::rotulo(*vista.descripcion, {"zc-detalle"}, 2), false, false, 2);
  }
  textos.pack_start(lineaDeSitio(contenidos::sitioDe(vista, url_), true), false, false, 3);
  // Dereferences the picture's address, so it may be called only for the shapes that have one;
  // `sinImagen` never calls it.
  auto imagen = [&](int ancho, int alto) -> Gtk::Widget& {
    ImagenDeRed::Opciones opciones;
    opciones.url = *vista.urlDeImagen();
    opciones.almacen = imagenes_ ? imagenes_ : &MediaCache::imagenes();
    // The cache key is built from the preview's page address, not from the picture's.
    opciones.claveDeCache = "vista_previa_" + vista.url;
    opciones.ancho = ancho;
    opciones.alto = alto;
    return *Gtk::make_managed<ImagenDeRed>(std::move(opciones));
  };
  const auto forma = contenidos::formaDe(vista);
  auto& caja = contenidos::columna(0);
  caja.set_size_request(ancho_, -1);
  switch (forma) {
    case contenidos::FormaDeVistaPrevia::sinImagen:
      caja.set_name("vista-previa-sin-imagen");
      textos.set_border_width(10);
      caja.pack_start(textos, false, false);
      break;
    case contenidos::FormaDeVistaPrevia::miniatura: {
      caja.set_name("vista-previa-miniatura");
      auto& fila = contenidos::fila(0);
      fila.pack_start(imagen(72, 72), false, false);
      textos.set_margin_start(10);
      textos.set_margin_end(10);
      textos.set_margin_top(8);
      textos.set_margin_bottom(8);
      fila.pack_start(textos, true, true);
      caja.pack_start(fila, false, false);
      break;
    }
    case contenidos::FormaDeVistaPrevia::portada:
      caja.set_name("vista-previa-portada");
      // The height is truncated to whole pixels: 360 / 2.2 = 163.6 gives 163.
      caja.pack_start(imagen(ancho_, static_cast<int>(ancho_ / kProporcionDePortada)), false, false);
      textos.set_margin_start(10);
      textos.set_margin_end(10);
      textos.set_margin_top(8);
      textos.set_margin_bottom(10);
      caja.pack_start(textos, false, false);
      break;
  }
  // Set on the outer widget, the one that takes the tap; a preview without a title is announced by
  // its site.
  get_accessible()->set_name(vista.titulo.value_or(contenidos::sitioDe(vista, url_)));
  return caja;
}

}  // namespace zavilo
