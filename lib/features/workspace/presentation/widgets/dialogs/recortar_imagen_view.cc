/*
 * Shows a photo with a crop frame and a straightening dial, and lets the user drag, turn, reset,
 * accept or cancel. The view holds the current adjustment as a value: buttons, dial and frame
 * drags each compute a new one and pass it to `cambiar`, which stores it, moves the dial and
 * refreshes buttons and canvas. The dial doesn't alter its own angle while dragged; it reports the
 * new one and waits for `ponerValor`. Drawing and hit testing both derive their geometry from the
 * adjustment and the canvas's present size, so a resize needs no bookkeeping.
 */
#include "features/workspace/presentation/widgets/dialogs/recortar_imagen_view.h"

#include <gdkmm/general.h>
#include <gtkmm/image.h>

#include <cmath>
#include <string>

#include "core/media/pintores_de_edicion.h"
#include "features/workspace/presentation/widgets/dialogs/botones_de_barra.h"

namespace zavilo {
namespace {

// Rounds to the nearest whole degree, halves away from zero: 2.5 reads "3 grados" and -0.4 reads
// "0 grados".
std::string grados(double v) { return std::to_string(static_cast<int>(std::lround(v))) + " grados"; }

}  // namespace

RuletaDeGiro::RuletaDeGiro(double grados, std::function<void(double)> alCambiar)
    : grados_(grados), alCambiar_(std::move(alCambiar)) {
  set_name("recorte-ruleta");
  set_size_request(380, 110);
  set_halign(Gtk::ALIGN_CENTER);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  get_accessible()->set_name("Enderezar");
  leer();
}

// Doesn't call `alCambiar_`, so the owner can set the angle from inside that callback without
// starting a loop.
void RuletaDeGiro::ponerValor(double g) {
  grados_ = g;
  leer();
  queue_draw();
}

// Keeps the accessible description in step with the angle, since the dial itself is only painted.
void RuletaDeGiro::leer() { get_accessible()->set_description(grados(grados_)); }

bool RuletaDeGiro::on_button_press_event(GdkEventButton* evento) {
  if (evento->type == GDK_2BUTTON_PRESS) {
    // A double click levels the photo, even when it already is level.
    alCambiar_(0);
    return true;
  }
  ultimaX_ = evento->x;
  return true;
}

bool RuletaDeGiro::on_motion_notify_event(GdkEventMotion* evento) {
  // Empty unless a press came first, so plain hovering doesn't turn the dial.
  if (!ultimaX_) return true;
  const double dx = evento->x - *ultimaX_;
  // Moves on even when no new angle results, so each step counts from the previous event: a press
  // at 100 and moves to 104 and 110 give 4, then 6.
  ultimaX_ = evento->x;
  if (auto nuevo = ValorDeRuleta::arrastrar(grados_, dx)) alCambiar_(*nuevo);
  return true;
}

bool RuletaDeGiro::on_button_release_event(GdkEventButton*) {
  ultimaX_.reset();
  return true;
}

bool RuletaDeGiro::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  pintarRuleta(cr->cobj(), get_allocated_width(), grados_);
  return true;
}

RecortarImagenView::RecortarImagenView(std::vector<std::uint8_t> imagen, AjusteDeImagen ajuste,
                                       std::function<void(AjusteDeImagen)> alListo, std::function<void()> alCancelar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      inicial_(ajuste),
      ajuste_(ajuste),
      alListo_(std::move(alListo)),
      alCancelar_(std::move(alCancelar)),
      rueda_(ajuste.fino(), [this](double g) { cambiar(ajuste_.conFino(g)); }),
      foto_(std::move(imagen), [this] { lienzo_.queue_draw(); }) {
  set_name("recorte-vista");
  botonDeBarra(cancelar_, "recorte-cancelar", "window-close-symbolic", "Cancelar");
  cancelar_.signal_clicked().connect([this] { alCancelar_(); });
  restablecer_.set_name("recorte-restablecer");
  restablecer_.set_label("Restablecer");
  restablecer_.signal_clicked().connect([this] { cambiar(ajuste_.restablecer()); });
  botonDeBarra(girar_, "recorte-girar", "object-rotate-left-symbolic", "Girar");
  girar_.signal_clicked().connect([this] { cambiar(ajuste_.girarCuarto()); });
  botonDeBarra(listo_, "recorte-listo", "emblem-ok-symbolic", "Guardar recorte");
  listo_.get_style_context()->add_class("suggested-action");
  listo_.signal_clicked().connect([this] { alListo_(ajuste_); });
  auto* hueco = Gtk::make_managed<Gtk::Box>();
  hueco->set_hexpand(true);
  barra_.pack_start(cancelar_, Gtk::PACK_SHRINK);
  barra_.pack_start(*hueco, Gtk::PACK_EXPAND_WIDGET);
  barra_.pack_start(restablecer_, Gtk::PACK_SHRINK);
  barra_.pack_start(girar_, Gtk::PACK_SHRINK);
  barra_.pack_start(listo_, Gtk::PACK_SHRINK);
  pack_start(barra_, Gtk::PACK_SHRINK);

  lienzo_.set_name("recorte-lienzo");
  lienzo_.set_vexpand(true);
  lienzo_.set_margin_start(24), lienzo_.set_margin_end(24), lienzo_.set_margin_top(16), lienzo_.set_margin_bottom(16);
  // A drawing area doesn't ask for pointer events by itself; without this mask the three handlers
  // below would not be called.
  lienzo_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  lienzo_.signal_draw().connect(sigc::mem_fun(*this, &RecortarImagenView::alDibujar));
  lienzo_.signal_button_press_event().connect(sigc::mem_fun(*this, &RecortarImagenView::alBajar));
  lienzo_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &RecortarImagenView::alMover));
  lienzo_.signal_button_release_event().connect(sigc::mem_fun(*this, &RecortarImagenView::alSoltar));
  pack_start(lienzo_, Gtk::PACK_EXPAND_WIDGET);
  rueda_.set_margin_bottom(20);
  pack_start(rueda_, Gtk::PACK_SHRINK);
  // Gives the buttons their first state, as no change has passed through `cambiar` yet.
  actualizar();
  show_all_children();
}

void RecortarImagenView::cambiar(AjusteDeImagen nuevo) {
  ajuste_ = nuevo;
  rueda_.ponerValor(ajuste_.fino());
  actualizar();
}

void RecortarImagenView::actualizar() {
  restablecer_.set_sensitive(!ajuste_.sinCambios());
  listo_.set_sensitive(hayCambios());
  listo_.set_tooltip_text(hayCambios() ? "Guardar recorte" : "Sin cambios para guardar");
  listo_.get_accessible()->set_name(hayCambios() ? "Guardar recorte" : "Sin cambios para guardar");
  lienzo_.queue_draw();
}

// Centres the scaled canvas in the space available. With a 400x300 canvas, an 800x800 area and a
// scale of 2, the box is 800x600 at (0, 100).
Rectangulo RecortarImagenView::caja() const {
  const Medida l = ajuste_.lienzo();
  const Medida espacio{static_cast<double>(lienzo_.get_allocated_width()),
                       static_cast<double>(lienzo_.get_allocated_height())};
  const double escala = escalaParaCaber(l, espacio);
  return {(espacio.ancho - l.ancho * escala) / 2, (espacio.alto - l.alto * escala) / 2, l.ancho * escala,
          l.alto * escala};
}

// Maps the crop from canvas units to widget pixels. In a box at (0, 100) with scale 2, a crop
// corner at (50, 30) lands on (100, 160).
Bordes RecortarImagenView::rectEnPantalla() const {
  const Rectangulo c = caja();
  const double e = c.ancho / ajuste_.lienzo().ancho;
  const Bordes& r = ajuste_.recorte();
  return {c.x + r.izquierda * e, c.y + r.arriba * e, c.x + r.derecha * e, c.y + r.abajo * e};
}

bool RecortarImagenView::alDibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Rectangulo c = caja();
  // Before the area has a size the scale would be 0, which cairo rejects as a matrix that can't be
  // inverted.
  if (c.ancho <= 0) return true;
  const double escala = c.ancho / ajuste_.lienzo().ancho;
  if (GdkPixbuf* foto = foto_.imagen()) {
    const double w = gdk_pixbuf_get_width(foto), h = gdk_pixbuf_get_height(foto);
    cr->save();
    // With the origin at the box's centre the photo turns about its middle. Scaling is set after
    // the rotation, so it acts along the photo's own axes.
    cr->translate(c.x + c.ancho / 2, c.y + c.alto / 2);
    cr->rotate(ajuste_.radianes());
    // Divides by the pixbuf's real size, so the decoded resolution doesn't matter: 200 pixels
    // standing for a width of 400 at scale 2 are stretched by 4.
    cr->scale(escala * ajuste_.ancho() / w, escala * ajuste_.alto() / h);
    gdk_cairo_set_source_pixbuf(cr->cobj(), foto, -w / 2, -h / 2);
    cr->paint();
    cr->restore();
  }
  // Painted after `restore`, because the frame is in widget coordinates and must not turn with the
  // photo.
  pintarRecorte(cr->cobj(), lienzo_.get_allocated_width(), lienzo_.get_allocated_height(), rectEnPantalla(),
                agarre_ != Agarre::ninguno);
  return true;
}

bool RecortarImagenView::alBajar(GdkEventButton* evento) {
  // GTK also sends a double-click event after the second plain press; that press has already set
  // the grip, so the extra event is dropped.
  if (evento->type != GDK_BUTTON_PRESS || evento->button != 1) return true;
  agarre_ = queSeAgarra(rectEnPantalla(), {evento->x, evento->y});
  ultimo_ = {evento->x, evento->y};
  lienzo_.queue_draw();
  return true;
}

bool RecortarImagenView::alMover(GdkEventMotion* evento) {
  if (agarre_ == Agarre::ninguno) return true;
  const Punto p{evento->x, evento->y};
  // Worked out afresh on each move, since the adjustment may have changed with the one before.
  const double e = caja().ancho / ajuste_.lienzo().ancho;
  cambiar(arrastrarRecorte(ajuste_, agarre_, {p.x - ultimo_.x, p.y - ultimo_.y}, e));
  // The next move is measured from here, because `ajuste_` already contains this step; keeping the
  // press point would add the same distance again.
  ultimo_ = p;
  return true;
}

bool RecortarImagenView::alSoltar(GdkEventButton*) {
  agarre_ = Agarre::ninguno;
  lienzo_.queue_draw();
  return true;
}

}  // namespace zavilo
