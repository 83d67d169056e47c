/*
 * Draws one picture over a dark backdrop, with zoom, paging, copy and download. mostrarActual() is
 * the hub: it clears the previous picture, picks a source (file, bytes or network) and spawns a
 * loader, whose result goes through ponerImagen() or ponerFallo() before actualizarControles()
 * refreshes the overlay. Loaders carry the turno_ they began with, so a late answer for a picture
 * already paged past is dropped. Pointer, wheel, pinch and double press change transformacion_,
 * which cajaDeLaImagen() turns into the rectangle used for both drawing and hit tests.
 */
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/general.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "core/desktop/portapapeles.h"
#include "core/media/memoria_de_imagenes.h"
#include "core/media/nombres_de_archivo.h"
#include "core/media/primer_cuadro.h"
#include "core/media/trabajador_de_imagenes.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/widgets/ambito_de_foco.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/icono_de_descarga.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/multimedia/services/guardar_medio.h"

namespace zavilo {
namespace {

constexpr Millis kDuracionDeToast{2500};
// About 62 steps a second, since 1000 / 16 = 62.5; both the fade and the zoom animation tick at
// this pace.
constexpr Millis kCuadro{16};
constexpr double kAltoDeLaBanda = 96;

// Moves the one reference from the GObject holder into a shared pointer that drops it at the end.
// A shared_ptr built from a null pointer with a deleter still runs that deleter, hence the test.
std::shared_ptr<GdkPixbuf> compartir(GObjectPtr<GdkPixbuf> p) {
  return std::shared_ptr<GdkPixbuf>(p.release(), [](GdkPixbuf* x) {
    if (x) g_object_unref(x);
  });
}

// A picture held in memory, decoded on the image worker; null when it does not decode.
Task<std::shared_ptr<GdkPixbuf>> decodificarBytes(std::vector<std::uint8_t> bytes) {
  co_return co_await trabajadorDeImagenes().run(
      [bytes = std::move(bytes)] { return compartir(decodificarPrimerCuadro(bytes)); });
}

// A local picture read and decoded off the main loop; none when it cannot be.
Task<std::shared_ptr<GdkPixbuf>> decodificarArchivo(std::string ruta) {
  try {
    auto bytes = co_await leerArchivoEnSegundoPlano(std::move(ruta));
    co_return co_await decodificarBytes(std::move(bytes));
  } catch (const std::system_error&) {
    co_return nullptr;
  }
}

// Prefers the attachment's own bytes, then its file. A picture known just by its address has
// neither, and one that fails to decode gives null; both fall back to the picture on screen. False
// means there was nothing to copy or the clipboard call failed.
Task<bool> copiarAlPortapapeles(AdjuntoDeImagen adjunto, GdkPixbuf* mostrada) {
  std::shared_ptr<GdkPixbuf> imagen;
  if (adjunto.bytes) imagen = co_await decodificarBytes(*adjunto.bytes);
  else if (adjunto.path) imagen = co_await decodificarArchivo(*adjunto.path);
  if (!imagen && mostrada) imagen = compartir(retainGObject(mostrada));
  co_return imagen && copiarCuadroAlPortapapeles(imagen.get());
}

// The coroutine lambda captures nothing and gets its data as parameters, which are kept in the
// coroutine's frame; captures would die with the temporary lambda while the download still waits.
// With no toaster for contexto the download is not started.
void guardarConToasts(const Gtk::Widget& contexto, std::string nombre, std::string url) {
  auto toaster = Toaster::maybeOf(contexto);
  if (!toaster) return;
  auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
  // The toasts of a download outlive the viewer: the adapter goes with the task.
  spawn([](std::shared_ptr<AvisosDelToaster> avisos, std::string nombre, std::string url) -> Task<> {
    co_await guardarMedio(*avisos, std::move(nombre), std::move(url));
  }(avisos, std::move(nombre), std::move(url)),
        "[guardar] ");
}

void estiloOscuro(Gtk::Widget& w, const char* clase) { w.get_style_context()->add_class(clase); }

void botonRedondo(Gtk::Button& b, const char* nombre, const char* icono, const char* tooltip, int tamano) {
  prepararBotonDeIcono(b, nombre, icono, tooltip, tamano);
  estiloOscuro(b, "zavilo-visor-redondo");
}

void prepararBotonDeTexto(Gtk::Button& b, const char* nombre, const char* icono, const char* texto) {
  b.set_name(nombre);
  b.set_label(texto);
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  imagen->set_pixel_size(18);
  b.set_image(*imagen);
  b.set_always_show_image(true);
  estiloOscuro(b, "zavilo-visor-boton");
}

// The viewer's colours are its own: they do not follow the theme.
constexpr const char* kCss = R"(
.zavilo-visor-redondo { background: rgba(0,0,0,0.55); color: white; border-radius: 999px; border: none; padding: 6px; }
.zavilo-visor-boton { background: rgba(0,0,0,0.6); color: white; border: 1px solid rgba(255,255,255,0.25);
  border-radius: 999px; padding: 12px 20px; }
.zavilo-visor-titulo { color: white; font-size: 14px; font-weight: 600; }
.zavilo-visor-falla { color: rgba(255,255,255,0.7); }
)";

}  // namespace

ImageViewerDialog::ImageViewerDialog(Opciones opciones, Servicios servicios)
    : opciones_(std::move(opciones)), servicios_(std::move(servicios)), galeria_([this] {
        // Reads opciones_, so that member must stay declared before galeria_: members are
        // initialised in declaration order.
        std::vector<std::string> ids;
        for (const auto& g : opciones_.galeria) ids.push_back(g.id);
        return IndiceDeGaleria(ids, opciones_.idInicial);
      }()) {
  // Services left empty get the defaults here, so the rest of the class uses these three without
  // testing for null. The clock and the two stores stay optional and are resolved where they are
  // used.
  if (!servicios_.cargador) servicios_.cargador = &CargadorDeImagenes::compartido();
  if (!servicios_.copiar) servicios_.copiar = copiarAlPortapapeles;
  if (!servicios_.descargar) servicios_.descargar = guardarConToasts;
  toque_ = std::make_unique<ToqueParaCerrar>(
      reloj(), [this] { return transformacion_.sinZoom(); }, [this] { cerrar(); });
  construir();
  mostrarActual();
}

ImageViewerDialog::~ImageViewerDialog() {
  // The timer callbacks capture this without a guard, so they are cancelled here; the loaders are
  // covered by the token that vida_ turns off.
  vida_.dispose();
  entradaTick_.cancel();
  toque_->detener();
  animTick_.cancel();
}

ImageViewerDialog& ImageViewerDialog::abrir(Navegador& navegador, Opciones opciones, Servicios servicios) {
  // Managed, so the widget tree owns it: the returned reference is good only while the viewer's
  // layer stays open.
  auto& visor = *Gtk::make_managed<ImageViewerDialog>(std::move(opciones), std::move(servicios));
  OpcionesDeCapa capa;
  capa.cierraAlTocarFuera = false;  // the viewer tells its backdrop from its picture itself
  capa.horizontal = Gtk::ALIGN_FILL;
  capa.vertical = Gtk::ALIGN_FILL;
  capa.scrimTransparente = true;
  spawn(navegador.abrir(Capa::dialogo, visor, capa), "[media] ");
  return visor;
}

Clock& ImageViewerDialog::reloj() const { return servicios_.reloj ? *servicios_.reloj : Clock::system(); }

// A negative index means no gallery item is in use; null then tells the callers to take the single
// picture in opciones_.
const ImagenDeGaleria* ImageViewerDialog::actual() const {
  return galeria_.indice() < 0 ? nullptr : &opciones_.galeria[static_cast<std::size_t>(galeria_.indice())];
}

std::optional<std::string> ImageViewerDialog::urlActual() const {
  // Within a gallery an item without an address gives none; the address in opciones_ is not mixed
  // in, as it may belong to another picture.
  return actual() ? actual()->mediaUrl : opciones_.mediaUrl;
}

std::string ImageViewerDialog::titulo() const {
  return actual() && actual()->titulo ? *actual()->titulo : opciones_.nombre;
}

AdjuntoDeImagen ImageViewerDialog::adjuntoActual() const {
  AdjuntoDeImagen a;
  a.bytes = actual() ? actual()->bytes : opciones_.bytes;
  if (!actual()) a.path = opciones_.path;
  a.mediaUrl = urlActual();
  return a;
}

void ImageViewerDialog::construir() {
  set_name("visor");
  ambitoDeFoco(*this);
  instalarCss(kCss);

  lienzo_.set_name("visor-lienzo");
  lienzo_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                     Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  lienzo_.signal_draw().connect(sigc::mem_fun(*this, &ImageViewerDialog::alDibujar));
  lienzo_.signal_button_press_event().connect(sigc::mem_fun(*this, &ImageViewerDialog::alBajar));
  lienzo_.signal_button_release_event().connect(sigc::mem_fun(*this, &ImageViewerDialog::alSoltar));
  lienzo_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &ImageViewerDialog::alMover));
  lienzo_.signal_scroll_event().connect(sigc::mem_fun(*this, &ImageViewerDialog::alRodar));
  pellizco_ = Gtk::GestureZoom::create(lienzo_);
  pellizco_->signal_begin().connect([this](GdkEventSequence*) {
    pararAnimacion();
    // The gesture reports its scale relative to its start, so the matrix is saved here and
    // alPellizcar() applies the factor to this copy.
    antesDelPellizco_ = transformacion_;
    maxPunteros_ = 2;  // a pinch never pages, however far the fingers travel
  });
  pellizco_->signal_scale_changed().connect(sigc::mem_fun(*this, &ImageViewerDialog::alPellizcar));
  presionLarga_ = Gtk::GestureLongPress::create(lienzo_);
  presionLarga_->signal_pressed().connect(sigc::mem_fun(*this, &ImageViewerDialog::alPresionLarga));
  add(lienzo_);

  falla_.set_name("visor-falla");
  falla_.set_text("No se pudo cargar la imagen");
  falla_.set_margin_start(40), falla_.set_margin_end(40), falla_.set_margin_top(40), falla_.set_margin_bottom(40);
  estiloOscuro(falla_, "zavilo-visor-falla");
  add_overlay(falla_);
  // Passing events through lets presses on the message reach the canvas below; the spinner and the
  // title do the same, while the buttons keep theirs.
  set_overlay_pass_through(falla_, true);

  cargando_.set_name("visor-cargando");
  cargando_.set_size_request(40, 40);
  cargando_.set_halign(Gtk::ALIGN_CENTER), cargando_.set_valign(Gtk::ALIGN_CENTER);
  cargando_.override_color(Gdk::RGBA("rgba(255,255,255,0.7)"));
  add_overlay(cargando_);
  set_overlay_pass_through(cargando_, true);

  titulo_.set_name("visor-titulo");
  titulo_.set_ellipsize(Pango::ELLIPSIZE_END);
  titulo_.set_lines(1);
  titulo_.set_xalign(0);
  titulo_.set_halign(Gtk::ALIGN_FILL), titulo_.set_valign(Gtk::ALIGN_START);
  titulo_.set_margin_start(16), titulo_.set_margin_top(16), titulo_.set_margin_end(72);
  estiloOscuro(titulo_, "zavilo-visor-titulo");
  add_overlay(titulo_);
  set_overlay_pass_through(titulo_, true);

  botonRedondo(anterior_, "visor-anterior", "go-previous-symbolic", "Imagen anterior", 32);
  anterior_.set_halign(Gtk::ALIGN_START), anterior_.set_valign(Gtk::ALIGN_CENTER), anterior_.set_margin_start(8);
  anterior_.signal_clicked().connect([this] { pasar(-1); });
  add_overlay(anterior_);
  botonRedondo(siguiente_, "visor-siguiente", "go-next-symbolic", "Imagen siguiente", 32);
  siguiente_.set_halign(Gtk::ALIGN_END), siguiente_.set_valign(Gtk::ALIGN_CENTER), siguiente_.set_margin_end(8);
  siguiente_.signal_clicked().connect([this] { pasar(+1); });
  add_overlay(siguiente_);

  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_halign(Gtk::ALIGN_CENTER), fila->set_valign(Gtk::ALIGN_END), fila->set_margin_bottom(20);
  prepararBotonDeTexto(copiar_, "visor-copiar", "edit-copy-symbolic", "Copiar imagen");
  copiar_.signal_clicked().connect([this] { copiar(); });
  prepararBotonDeTexto(descargar_, "visor-descargar", "folder-download-symbolic", "Descargar");
  descargar_.signal_clicked().connect([this] { descargar(); });
  fila->pack_start(copiar_, Gtk::PACK_SHRINK);
  fila->pack_start(descargar_, Gtk::PACK_SHRINK);
  fila->show();
  add_overlay(*fila);

  // Overlay children stack in the order they are added, so the close button, added last, is on top
  // where others overlap it.
  botonRedondo(cerrar_, "visor-cerrar", "window-close-symbolic", "Cerrar", 26);
  cerrar_.set_halign(Gtk::ALIGN_END), cerrar_.set_valign(Gtk::ALIGN_START);
  cerrar_.set_margin_top(8), cerrar_.set_margin_end(8);
  cerrar_.signal_clicked().connect([this] { cerrar(); });
  add_overlay(cerrar_);

  show_all_children();
}

void ImageViewerDialog::on_map() {
  Gtk::Overlay::on_map();
  grab_focus();
}

void ImageViewerDialog::actualizarControles() {
  titulo_.set_text(titulo());
  // The viewer takes the keyboard; screen readers name it by its title.
  get_accessible()->set_name(titulo().empty() ? "Imagen" : titulo());
  anterior_.set_visible(galeria_.hayAnterior());
  siguiente_.set_visible(galeria_.haySiguiente());
  descargar_.set_visible(urlActual().has_value());
  // The icon is rebuilt just when the address changes, so a refresh for the same picture keeps the
  // widget with whatever it is showing.
  if (urlActual() && urlActual() != urlDelIcono_) {
    urlDelIcono_ = urlActual();
    descargar_.set_image(*Gtk::make_managed<IconoDeDescarga>(urlDelIcono_, 18, Gdk::RGBA("white")));
  }
  falla_.set_visible(fallo_);
  cargando_.set_visible(!fallo_ && opacidadDelIndicador() > 0);
  cargando_.set_opacity(opacidadDelIndicador());
  if (cargando_.get_visible()) cargando_.start();
  else cargando_.stop();
  lienzo_.queue_draw();
}

void ImageViewerDialog::mostrarActual() {
  // Loads in flight keep the older number: if a picture was asked for with turno_ 3 and the user
  // pages on to turno_ 4, the answer marked 3 is ignored.
  ++turno_;
  // The entrance and the previous picture are cleared before picking a source, since cargarDeRed()
  // may put a thumbnail in at once and that must not be wiped.
  entradaDesde_.reset();
  entradaTick_.cancel();
  imagen_.reset();
  esMiniatura_ = false;
  fallo_ = false;
  const ImagenDeGaleria* item = actual();
  if (!item && opciones_.path) {
    spawn(cargarDeArchivo(*opciones_.path, turno_), "[media] ");
  } else if (const auto& bytes = item ? item->bytes : opciones_.bytes) {
    spawn(cargarDeBytes(*bytes, turno_), "[media] ");
  } else if (auto url = urlActual()) {
    cargarDeRed(*url, (item ? item->cacheKey : opciones_.cacheKey).value_or(""));
  } else {
    ponerFallo();
  }
  actualizarControles();
}

// Prepares the same request against two stores, the second as a fallback, and shows a smaller
// decoded copy meanwhile. That copy is looked up by the exact width and height it was decoded at,
// as the size is part of the request.
void ImageViewerDialog::cargarDeRed(std::string url, std::string clave) {
  AlmacenDeImagenes& imagenes = servicios_.imagenes ? *servicios_.imagenes : MediaCache::imagenes();
  AlmacenDeImagenes& fotos = servicios_.fotosDeBurbuja ? *servicios_.fotosDeBurbuja : MediaCache::fotosDeBurbuja();
  PedidoDeImagen pedido{url, &imagenes, clave, std::nullopt, std::nullopt};
  PedidoDeImagen respaldo{url, &fotos, clave, std::nullopt, std::nullopt};
  // A smaller copy already decoded (the chat's bubble) shows at once.
  if (auto mini = miniaturaEnMemoria(pedido.clave().origen, MemoriaDeImagenes::compartida(),
                                     OriginalesDeImagenes::compartidos())) {
    PedidoDeImagen enMemoria{url, &fotos, clave, mini->clave.ancho, mini->clave.alto};
    if (auto copia = servicios_.cargador->enMemoria(enMemoria)) ponerImagen(copia, true);
  }
  spawn(esperarRed(std::move(pedido), std::move(respaldo), turno_), "[media] ");
}

Task<> ImageViewerDialog::esperarRed(PedidoDeImagen pedido, PedidoDeImagen respaldo, std::uint64_t turno) {
  auto vivo = vida_.token();
  CargadorDeImagenes& cargador = *servicios_.cargador;
  ImagenCompartida imagen;
  try {
    imagen = co_await cargador.cargar(pedido);
  } catch (...) {
  }
  // A failed load, thrown or null, leaves imagen empty. The retry sits outside the handler because
  // co_await is not allowed inside a catch, and a closed viewer does not start it.
  if (!imagen) {
    if (!vivo) co_return;
    try {
      imagen = co_await cargador.cargar(respaldo);
    } catch (...) {
    }
  }
  if (vivo && turno == turno_) mostrarCargada(std::move(imagen));
}

Task<> ImageViewerDialog::cargarDeBytes(std::vector<std::uint8_t> bytes, std::uint64_t turno) {
  auto vivo = vida_.token();
  auto imagen = co_await decodificarBytes(std::move(bytes));
  if (!vivo || turno != turno_) co_return;
  // A picture held in memory shows as soon as it is decoded, without a fade.
  ponerImagen(std::move(imagen), false);
  actualizarControles();
}

Task<> ImageViewerDialog::cargarDeArchivo(std::string ruta, std::uint64_t turno) {
  auto vivo = vida_.token();
  auto imagen = co_await decodificarArchivo(std::move(ruta));
  if (vivo && turno == turno_) mostrarCargada(std::move(imagen));
}

void ImageViewerDialog::mostrarCargada(Pixbuf imagen) {
  // A picture that had no smaller copy standing in for it fades in.
  const bool sinMiniatura = !imagen_;
  if (imagen) ponerImagen(imagen, false);
  else ponerFallo();
  if (imagen && sinMiniatura) aparecer();
  actualizarControles();
}

// Just stores state; the callers go on to actualizarControles(), which redraws. A null picture
// counts as a failed load, so imagen_ and fallo_ do not end up both set.
void ImageViewerDialog::ponerImagen(Pixbuf imagen, bool miniatura) {
  if (!imagen) return ponerFallo();
  imagen_ = std::move(imagen);
  esMiniatura_ = miniatura;
  fallo_ = false;
}

// Runs until the spinner has faded out, so kSalidaDelIndicador sets the length. Clearing
// entradaDesde_ then makes avanceDeLaEntrada() answer 1 for both fades, so a longer kEntrada would
// jump to full opacity at that point.
void ImageViewerDialog::aparecer() {
  entradaDesde_ = reloj().monotonicMs();
  entradaTick_ = reloj().startPeriodic(kCuadro, [this] {
    lienzo_.queue_draw();
    cargando_.set_opacity(opacidadDelIndicador());
    if (avanceDeLaEntrada(kSalidaDelIndicador) >= 1) {
      entradaDesde_.reset();
      entradaTick_.cancel();
      actualizarControles();
    }
  });
}

double ImageViewerDialog::avanceDeLaEntrada(Millis duracion) const {
  // No entrance running counts as finished, so pictures shown without a fade are opaque. For a 200
  // ms duration, 50 ms after the start gives 50 / 200 = 0.25, and 300 ms is clamped to 1.
  if (!entradaDesde_) return 1;
  return std::clamp(static_cast<double>(reloj().monotonicMs() - *entradaDesde_) / duracion.count(), 0.0, 1.0);
}

double ImageViewerDialog::opacidad() const { return avanceDeLaEntrada(kEntrada); }

double ImageViewerDialog::opacidadDelIndicador() const {
  // With no picture yet the spinner is fully visible even though no entrance runs, which would
  // otherwise give 1 - 1 = 0.
  if (!imagen_) return 1;
  return 1 - avanceDeLaEntrada(kSalidaDelIndicador);
}

void ImageViewerDialog::ponerFallo() {
  imagen_.reset();
  fallo_ = true;
}

// Fits the picture in the canvas, centres it, then applies the zoom to corner and size. A 2000 x
// 1000 picture on a 1000 x 800 canvas gives min(0.5, 0.8) = 0.5, so 1000 x 500 at x = 0, y = 150
// before zoom. Without a picture or a canvas size the box is empty.
Rectangulo ImageViewerDialog::cajaDeLaImagen() const {
  const double w = lienzo_.get_allocated_width(), h = lienzo_.get_allocated_height();
  if (!imagen_ || w <= 0 || h <= 0) return {};
  const double iw = gdk_pixbuf_get_width(imagen_.get()), ih = gdk_pixbuf_get_height(imagen_.get());
  const double escala = std::min(w / iw, h / ih);
  const double x = (w - iw * escala) / 2, y = (h - ih * escala) / 2;
  const Punto a = transformacion_.aplicar({x, y});
  return {a.x, a.y, iw * escala * transformacion_.sx, ih * escala * transformacion_.sy};
}

bool ImageViewerDialog::alDibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = lienzo_.get_allocated_width();
  cr->set_source_rgba(0, 0, 0, 0.92);
  cr->paint();
  if (imagen_) {
    const Rectangulo caja = cajaDeLaImagen();
    const double iw = gdk_pixbuf_get_width(imagen_.get()), ih = gdk_pixbuf_get_height(imagen_.get());
    cr->save();
    cr->translate(caja.x, caja.y);
    cr->scale(caja.ancho / iw, caja.alto / ih);
    Gdk::Cairo::set_source_pixbuf(cr, Glib::wrap(imagen_.get(), true), 0, 0);
    cairo_pattern_set_filter(cr->get_source()->cobj(), CAIRO_FILTER_GOOD);
    cr->paint_with_alpha(opacidad());
    cr->restore();
  }
  auto banda = Cairo::LinearGradient::create(0, 0, 0, kAltoDeLaBanda);
  banda->add_color_stop_rgba(0, 0, 0, 0, 0.7);
  banda->add_color_stop_rgba(1, 0, 0, 0, 0);
  cr->set_source(banda);
  cr->rectangle(0, 0, w, kAltoDeLaBanda);
  cr->fill();
  return true;
}

void ImageViewerDialog::pasar(int delta) {
  // A refused step leaves the zoom and the picture as they are. Otherwise a running animation is
  // stopped first, because its next tick would overwrite the identity matrix.
  if (!galeria_.pasar(delta)) return;
  pararAnimacion();
  transformacion_ = MatrizDeZoom::identidad();
  mostrarActual();
}

void ImageViewerDialog::cerrar() {
  toque_->detener();
  cerrarSiSigueAbierta(*this);
}

void ImageViewerDialog::alDobleToque(Punto p) { animarHacia(destinoDeDobleToque(transformacion_, p)); }

void ImageViewerDialog::animarHacia(MatrizDeZoom destino) {
  // Starting from the current matrix lets a new animation take over midway without a jump.
  animDesde_ = transformacion_;
  animHasta_ = destino;
  animInicio_ = reloj().monotonicMs();
  animTick_ = reloj().startPeriodic(kCuadro, [this] {
    const double t = std::min(1.0, static_cast<double>(reloj().monotonicMs() - animInicio_) / kAnimacion.count());
    // The last step takes animHasta_ itself, so rounding in the interpolation leaves no remainder;
    // a late tick is capped by min at t = 1.
    transformacion_ = t >= 1 ? animHasta_ : interpolar(animDesde_, animHasta_, curvaEaseOut(t));
    lienzo_.queue_draw();
    if (t >= 1) animTick_.cancel();
  });
}

void ImageViewerDialog::pararAnimacion() { animTick_.cancel(); }

bool ImageViewerDialog::on_key_press_event(GdkEventKey* evento) {
  // The mask leaves out Caps Lock and Num Lock, so the keys work with those on; combinations with
  // Ctrl, Shift or Alt go to the base class.
  const auto modificadores = evento->state & gtk_accelerator_get_default_mod_mask();
  if (modificadores == 0) {
    switch (evento->keyval) {
      case GDK_KEY_Escape: cerrar(); return true;
      case GDK_KEY_Left: pasar(-1); return true;
      case GDK_KEY_Right: pasar(+1); return true;
      default: break;
    }
  }
  return Gtk::Overlay::on_key_press_event(evento);
}

bool ImageViewerDialog::sobreLaImagen(Punto p) const {
  const Rectangulo caja = cajaDeLaImagen();
  return imagen_ && p.x >= caja.x && p.x < caja.derecha() && p.y >= caja.y && p.y < caja.abajo();
}

bool ImageViewerDialog::alBajar(GdkEventButton* evento) {
  const Punto p{evento->x, evento->y};
  const bool sobreLaImagen = this->sobreLaImagen(p);
  // GDK sends the second ordinary press before GDK_2BUTTON_PRESS, so toque_ has had both presses
  // by now and is not told again. Triple presses are swallowed below.
  if (evento->type == GDK_2BUTTON_PRESS) {
    if (evento->button == 1) alDobleToque(p);
    return true;
  }
  if (evento->type != GDK_BUTTON_PRESS) return true;
  toque_->bajar(p, evento->button == 1);
  if (sobreLaImagen) toque_->sobreLaImagen();
  if (evento->button == 3 && sobreLaImagen) {
    // The menu takes the release: this press must not stay counted as down.
    toque_->cancelarPuntero();
    abrirMenu(evento);
    return true;
  }
  if (evento->button == 1) {
    pararAnimacion();
    arrastrando_ = true;
    // Drags are measured in root coordinates, hit tests and zoom centres in canvas ones.
    // maxPunteros_ goes back to 1 here because a pinch may have left it at 2.
    inicioDelGesto_ = ultimoPuntoDelGesto_ = {evento->x_root, evento->y_root};
    maxPunteros_ = 1;
  }
  return true;
}

bool ImageViewerDialog::alMover(GdkEventMotion* evento) {
  toque_->mover({evento->x, evento->y});
  if (!arrastrando_) return true;
  const Punto ahora{evento->x_root, evento->y_root};
  transformacion_ = transformacion_.desplazada({ahora.x - ultimoPuntoDelGesto_.x, ahora.y - ultimoPuntoDelGesto_.y},
                                               lienzo_.get_allocated_width(), lienzo_.get_allocated_height());
  ultimoPuntoDelGesto_ = ahora;
  lienzo_.queue_draw();
  return true;
}

bool ImageViewerDialog::alSoltar(GdkEventButton* evento) {
  toque_->soltar();
  if (evento->button != 1 || !arrastrando_) return true;
  arrastrando_ = false;
  ultimoPuntoDelGesto_ = {evento->x_root, evento->y_root};
  // Paging is judged on the whole way from press to release, together with the pointer count and
  // the zoom; 0 means stay on this picture.
  if (const int paso = pasoDelGesto(inicioDelGesto_, ultimoPuntoDelGesto_, maxPunteros_, transformacion_.sinZoom()))
    pasar(paso);
  return true;
}

bool ImageViewerDialog::alRodar(GdkEventScroll* evento) {
  double d = 0;
  // One unit of smooth scrolling weighs as much as one wheel click: delta_y 1 gives 50, and -0.5
  // gives -25. Purely sideways scrolling leaves d at 0 and is ignored.
  if (evento->direction == GDK_SCROLL_SMOOTH) d = evento->delta_y * 50;
  else if (evento->direction == GDK_SCROLL_UP) d = -50;
  else if (evento->direction == GDK_SCROLL_DOWN) d = 50;
  if (d == 0) return true;
  pararAnimacion();
  transformacion_ = transformacion_.conRueda({evento->x, evento->y}, d, lienzo_.get_allocated_width(),
                                             lienzo_.get_allocated_height());
  lienzo_.queue_draw();
  return true;
}

void ImageViewerDialog::alPellizcar(double factor) {
  double x = 0, y = 0;
  if (!pellizco_->get_bounding_box_center(x, y)) return;
  // The factor counts from the start of the pinch: reports of 1.2 and then 1.5 mean 1.5 times the
  // saved matrix; applied to the current one they would compound to 1.8.
  transformacion_ = conPellizco(antesDelPellizco_, {x, y}, factor, lienzo_.get_allocated_width(),
                                lienzo_.get_allocated_height());
  lienzo_.queue_draw();
}

void ImageViewerDialog::alPresionLarga(double x, double y) {
  if (!sobreLaImagen({x, y})) return;
  // The menu takes the release: the held press neither closes nor pans.
  toque_->cancelarPuntero();
  arrastrando_ = false;
  // A gesture has no button event to hand over; with null GTK uses the current event to place the
  // menu.
  abrirMenu(nullptr);
}

void ImageViewerDialog::abrirMenu(GdkEventButton* evento) {
  auto* menu = Gtk::make_managed<Gtk::Menu>();
  menu->set_name("visor-menu");
  auto* copiarItem = Gtk::make_managed<Gtk::MenuItem>("Copiar imagen");
  copiarItem->set_name("visor-menu-copiar");
  copiarItem->signal_activate().connect([this] { copiar(); });
  menu->append(*copiarItem);
  if (urlActual()) {
    auto* bajar = Gtk::make_managed<Gtk::MenuItem>("Descargar");
    bajar->set_name("visor-menu-descargar");
    bajar->signal_activate().connect([this] { descargar(); });
    menu->append(*bajar);
  }
  menu->attach_to_widget(*this);
  menu->show_all();
  menu->popup_at_pointer(reinterpret_cast<GdkEvent*>(evento));
}

void ImageViewerDialog::copiar() { spawn(copiarAhora(), "[media] "); }

Task<> ImageViewerDialog::copiarAhora() {
  // The toaster is taken first: the viewer may be closed when the copy ends.
  auto toaster = Toaster::maybeOf(*this);
  // From here on just locals are used, not the viewer, which may have been closed. Without a
  // toaster the copy is still made, silently.
  const bool hecho = co_await servicios_.copiar(adjuntoActual(), imagen_.get());
  if (!toaster) co_return;
  OpcionesDeToast opciones;
  opciones.duracion = kDuracionDeToast;
  if (hecho) {
    opciones.descripcion = "Pegala donde la necesites";
    opciones.icono = "edit-copy-symbolic";
    toaster->mostrar("Imagen copiada", std::move(opciones));
  } else {
    opciones.error = true;
    toaster->mostrar("No se pudo copiar la imagen", std::move(opciones));
  }
}

void ImageViewerDialog::descargar() {
  auto url = urlActual();
  if (!url) return;
  servicios_.descargar(*this, nombreParaGuardar(*url, "image", titulo(), reloj().nowMs()), *url);
}

}  // namespace zavilo
