/*
 * Shows a picture under a square frame and turns the user's drag and zoom into a crop for the
 * sticker upload. The first map starts the decoding; the picture and the space given to the body
 * then produce the frame geometry in `marco_`, and `encuadre_` holds the current offset and zoom
 * inside it. Pointer handlers change `encuadre_` through `ponerEncuadre`, drawing reads it, and
 * the create button closes the layer with the crop made from it. The free functions chain the
 * picker, this page and the upload, and look up their toaster before the first wait.
 */
#include "features/multimedia/presentation/widgets/editor_de_sticker.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdkmm/general.h>
#include <glibmm/main.h>
#include <gtkmm/image.h>

#include <cmath>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/imagen_a_enviar.h"
#include "core/media/pintores_de_edicion.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/elector_de_imagenes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

EditorDeSticker::EditorDeSticker(std::vector<std::uint8_t> bytes)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), bytes_(std::move(bytes)) {
  set_name("editor-de-sticker");
  get_style_context()->add_class("zavilo-fondo");
  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->set_border_width(4);
  auto* cerrar = Gtk::make_managed<Gtk::Button>();
  cerrar->set_name("sticker-cerrar");
  cerrar->set_relief(Gtk::RELIEF_NONE);
  cerrar->set_tooltip_text("Cerrar");
  cerrar->get_accessible()->set_name("Cerrar");
  cerrar->set_image_from_icon_name("window-close-symbolic");
  // Leaves without passing a crop, unlike the create button, which closes the layer with one.
  cerrar->signal_clicked().connect([this] {
    if (auto* n = Navegador::de(*this)) n->descartar(*this);
  });
  auto* titulo = Gtk::make_managed<Gtk::Label>("Crear sticker");
  titulo->set_name("sticker-titulo");
  barra->pack_start(*cerrar, false, false);
  barra->pack_start(*titulo, false, false);
  pack_start(*barra, false, false);

  auto* falla = Gtk::make_managed<Gtk::Label>("No se pudo abrir esa imagen");
  falla->set_name("sticker-fallo");
  falla->get_style_context()->add_class("zavilo-apagado");
  cuerpo_.add(*falla, "fallo");
  cuerpo_.add(esperando_, "esperando");

  marcoVista_.set_name("sticker-marco");
  marcoVista_.set_halign(Gtk::ALIGN_CENTER);
  marcoVista_.set_vexpand(true);
  marcoVista_.set_valign(Gtk::ALIGN_CENTER);
  // A drawing area does not receive pointer events unless it asks for them, and smooth scroll
  // deltas come only with their own mask.
  marcoVista_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                         Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
  marcoVista_.signal_draw().connect(sigc::mem_fun(*this, &EditorDeSticker::dibujar));
  // Only the primary button drags; a press of another button during a drag ends it. The position
  // is stored so that the first motion is measured from the press.
  marcoVista_.signal_button_press_event().connect([this](GdkEventButton* e) {
    arrastrando_ = e->button == 1;
    ultimoX_ = e->x;
    ultimoY_ = e->y;
    return true;
  });
  marcoVista_.signal_button_release_event().connect([this](GdkEventButton*) {
    arrastrando_ = false;
    return true;
  });
  marcoVista_.signal_motion_notify_event().connect([this](GdkEventMotion* e) {
    if (!arrastrando_) return false;
    // Moves by the distance since the last event: with tx at -30 and the pointer going from 100 to
    // 112, the requested tx is -18, which `ponerEncuadre` then limits.
    ponerEncuadre({encuadre_.zoom, encuadre_.tx + e->x - ultimoX_, encuadre_.ty + e->y - ultimoY_});
    ultimoX_ = e->x;
    ultimoY_ = e->y;
    return true;
  });
  marcoVista_.signal_scroll_event().connect([this](GdkEventScroll* e) {
    // Without a frame there is nothing to zoom, so the event is left to the parent widgets.
    if (!marco_) return false;
    double dx = 0, dy = 0;
    if (e->direction == GDK_SCROLL_SMOOTH) gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(e), &dx, &dy);
    else dy = e->direction == GDK_SCROLL_UP ? -1 : 1;
    // One step up gives dy = -1 and a factor of 1.1, one step down gives 1 / 1.1, about 0.91, so
    // equal steps up and down cancel out. Smooth deltas give factors in between, and the pointer
    // position is passed as the point to zoom about.
    ponerEncuadre(marco_->zoomEn(encuadre_, std::pow(1.1, -dy), e->x, e->y));
    return true;
  });
  animadoPildora_.set_name("sticker-animado");
  animadoPildora_.set_text("Sticker animado");
  animadoPildora_.set_margin_top(16);
  auto* pista = Gtk::make_managed<Gtk::Label>("Arrastrá y hacé zoom para elegir qué parte va al sticker.");
  pista->get_style_context()->add_class("zavilo-apagado");
  pista->set_margin_top(8);
  pista->set_line_wrap(true);
  pista->set_justify(Gtk::JUSTIFY_CENTER);
  crear_.set_name("sticker-crear");
  crear_.set_label("Crear sticker");
  crear_.set_image_from_icon_name("object-select-symbolic");
  crear_.set_always_show_image(true);
  crear_.get_style_context()->add_class("zavilo-lleno");
  crear_.set_size_request(-1, 44);
  crear_.set_margin_start(16);
  crear_.set_margin_end(16);
  crear_.set_margin_bottom(16);
  crear_.signal_clicked().connect([this] {
    if (auto* n = Navegador::de(*this)) n->cerrar(*this, recorteActual());
  });
  listoCaja_.pack_start(marcoVista_, true, true);
  listoCaja_.pack_start(animadoPildora_, false, false);
  listoCaja_.pack_start(*pista, false, false);
  listoCaja_.pack_end(crear_, false, false);
  cuerpo_.add(listoCaja_, "listo");
  cuerpo_.set_vexpand(true);
  cuerpo_.signal_size_allocate().connect(sigc::mem_fun(*this, &EditorDeSticker::alDisponer));
  pack_start(cuerpo_, true, true);
  // `show_all` has to come before `actualizar`, since it would show the animated label again after
  // `actualizar` had hidden it.
  show_all();
  actualizar();
}

// Ends the token held by `leerTamanio` and the guarded idle callback, so neither touches the
// widget once it is gone.
EditorDeSticker::~EditorDeSticker() { vida_.dispose(); }

// A widget can be mapped more than once; `empezo_` keeps the decoding to a single run.
void EditorDeSticker::on_map() {
  Gtk::Box::on_map();
  if (empezo_) return;
  empezo_ = true;
  spawn(leerTamanio(), "[stickers] ");
}

// Ends in one of two states, `fallo_` or `imagen_`, and `actualizar` picks the page from them. The
// token is taken before the wait and tested right after it, because the editor may be destroyed
// while the picture decodes.
Task<> EditorDeSticker::leerTamanio() {
  auto vivo = vida_.token();
  // Decoded as the send-image dialog decodes its photo: never larger than
  // any window shows it, and upright. The frame is answered as fractions, so
  // the smaller copy frames the same part of the sent picture, which the
  // sticker maker turns upright the same way before it cuts that part.
  constexpr int kLado = EdicionDeImagenAEnviar::kLadoDeVista;
  auto d = co_await decodificarEnSegundoPlano(bytes_, kLado, kLado);
  if (!vivo) co_return;
  if (!d || gdk_pixbuf_get_width(d->imagen.get()) <= 0) {
    fallo_ = true;
  } else {
    imagen_ = std::move(d->imagen);
    animado_ = d->animada;
  }
  actualizar();
  // The body has usually been laid out by now, and that call returned early for lack of a picture.
  // The frame is therefore built here from the current allocation; after a failure this call
  // returns early too.
  Gtk::Allocation caja = cuerpo_.get_allocation();
  alDisponer(caja);
}

// Builds the frame once there is both a picture and a real allocation; a width of 1 or less counts
// as not laid out yet. An unchanged side returns before anything is reset, so the layout pass that
// follows the size request below keeps the user's framing.
void EditorDeSticker::alDisponer(Gtk::Allocation& caja) {
  if (!imagen_ || caja.get_width() <= 1) return;
  const double lado = MarcoDeSticker::lado(caja.get_width(), caja.get_height());
  // A new frame side puts the picture back, centred at zoom 1.
  if (marco_ && marco_->lado() == lado) return;
  marco_.emplace(lado, gdk_pixbuf_get_width(imagen_.get()), gdk_pixbuf_get_height(imagen_.get()));
  encuadre_ = marco_->inicial();
  // A size asked for while the page is being laid out would wait for the
  // next resize of the window: it is asked for on the next turn.
  Glib::signal_idle().connect_once(vida_.guard([this, lado] {
    marcoVista_.set_size_request(static_cast<int>(lado), static_cast<int>(lado));
    marcoVista_.queue_draw();
  }));
}

// Drags, zooms and outside callers all come through here, so `encuadre_` holds what `limitar`
// accepts. Before the frame exists the request is dropped, not remembered.
void EditorDeSticker::ponerEncuadre(EncuadreDeSticker e) {
  if (!marco_) return;
  encuadre_ = marco_->limitar(e);
  marcoVista_.queue_draw();
}

// Without a frame the answer is a default crop.
RecorteDeSticker EditorDeSticker::recorteActual() const {
  return marco_ ? marco_->recorte(encuadre_) : RecorteDeSticker{};
}

// Failure wins over a picture, and with neither the spinner runs. Call it after changing `fallo_`,
// `imagen_` or `animado_`.
void EditorDeSticker::actualizar() {
  cuerpo_.set_visible_child(fallo_ ? "fallo" : imagen_ ? "listo" : "esperando");
  esperando_.property_active() = !fallo_ && !imagen_;
  animadoPildora_.set_visible(animado_);
}

bool EditorDeSticker::dibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!marco_ || !imagen_) return true;
  const double s = marco_->lado();
  // The checkerboard shows through transparent pictures.
  pintarDamero(cr->cobj(), s, s, colorDelTema(marcoVista_, "surfaceRaised", 0xFFD9D9D9));
  cr->save();
  // Translating before scaling keeps tx and ty in frame pixels. With tx = -40 and a scale of 0.5,
  // picture column 100 lands at -40 + 50 = 10; in the other order it would land at 30.
  cr->translate(encuadre_.tx, encuadre_.ty);
  const double escala = marco_->k() * encuadre_.zoom;
  cr->scale(escala, escala);
  gdk_cairo_set_source_pixbuf(cr->cobj(), imagen_.get(), 0, 0);
  cr->paint();
  // Back to frame coordinates, so that the guides cover the square whatever the zoom is.
  cr->restore();
  pintarGuias(cr->cobj(), s, s, colorDelTema(marcoVista_, "primary", 0xFF45ABF7),
              colorDelTema(marcoVista_, "ink", 0xFF1A1A1A));
  return true;
}

Task<std::optional<RecorteDeSticker>> abrirEditorDeSticker(const Gtk::Widget& contexto,
                                                           std::vector<std::uint8_t> bytes) {
  // `contexto` is used only here, before the wait, so it need not outlive the editor.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  auto* editor = Gtk::make_managed<EditorDeSticker>(std::move(bytes));
  // Over the whole window, above whatever layer asked for it (the sticker
  // panel lives in the emoji menu, which a page would open under).
  OpcionesDeCapa capa;
  capa.cierraAlTocarFuera = false;
  capa.horizontal = Gtk::ALIGN_FILL;
  capa.vertical = Gtk::ALIGN_FILL;
  co_return co_await navegador->abrir<RecorteDeSticker>(Capa::dialogo, *editor, capa);
}

Task<std::optional<std::string>> crearStickerConEditor(const Gtk::Widget& contexto, std::vector<std::uint8_t> bytes,
                                                       WorkspaceController& controller) {
  auto toaster = Toaster::maybeOf(contexto);
  // The editor gets a copy of the bytes because the upload below still needs the original ones.
  auto recorte = co_await abrirEditorDeSticker(contexto, bytes);
  if (!recorte || !toaster || !toaster->mounted()) co_return std::nullopt;
  OpcionesDeToast creando;
  creando.icono = "hourglass-symbolic";
  creando.duracion = Millis(20000);
  toaster->mostrar("Creando el sticker…", creando);
  auto url = co_await controller.stickers().uploadSticker(std::move(bytes), recorte);
  // The upload has already finished, so its address is returned even when there is no longer a
  // place to show a toast.
  if (!toaster->mounted()) co_return url;
  if (url) {
    toaster->mostrar("Sticker guardado en \"Mis stickers\"");
  } else {
    OpcionesDeToast error;
    error.error = true;
    toaster->mostrar("No se pudo crear el sticker con esa imagen", error);
  }
  co_return url;
}

Task<std::optional<std::vector<std::uint8_t>>> elegirImagenParaSticker(const Gtk::Widget& contexto,
                                                                      ElectorDeImagenes& elector) {
  auto toaster = Toaster::maybeOf(contexto);
  auto elegido = co_await elector.elegirImagen(PedidoDeEleccion{});
  // Cancelling is not an error and ends without a toast. A choice without a path, a failed read
  // and an empty file all reach the error toast below.
  if (!elegido) co_return std::nullopt;
  if (elegido->ruta) {
    std::vector<std::uint8_t> bytes;
    try {
      bytes = co_await leerArchivoEnSegundoPlano(*elegido->ruta);
    } catch (const std::system_error&) {
      // Told below, as any picture that cannot be used.
    }
    if (!bytes.empty()) co_return bytes;
  }
  if (toaster && toaster->mounted()) {
    OpcionesDeToast error;
    error.error = true;
    toaster->mostrar("No se pudo usar esa imagen como sticker", error);
  }
  co_return std::nullopt;
}

Task<std::optional<std::string>> elegirYCrearSticker(const Gtk::Widget& contexto, WorkspaceController& controller) {
  // Held here: the picker outlives a controller disposed during the pick.
  std::shared_ptr<ElectorDeImagenes> elector = controller.electorDeImagenes();
  if (!elector) co_return std::nullopt;
  auto toaster = Toaster::maybeOf(contexto);
  auto bytes = co_await elegirImagenParaSticker(contexto, *elector);
  // The missing-picture case has already been told by `elegirImagenParaSticker`, so nothing is
  // shown here.
  if (!bytes || !toaster || !toaster->mounted()) co_return std::nullopt;
  co_return co_await crearStickerConEditor(contexto, std::move(*bytes), controller);
}

}  // namespace zavilo
