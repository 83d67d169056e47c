/*
 * Lets a person draw over a photo: a toolbar and a palette choose the tool and colour, and a
 * canvas shows the photo with its marks. Buttons, pointer and keys are translated into calls on
 * `editor_`, which holds the marks, the selection and the undo state; actualizar then copies that
 * state back to the widgets and asks for a redraw. Pointer positions reach the editor relative to
 * the photo's on-screen box, the same one alDibujar paints in. Work that finishes later, such as
 * asking for a text, checks `vida_` before touching the view.
 */
#include "features/workspace/presentation/widgets/dialogs/anotar_imagen_view.h"

#include "core/widgets/color_del_tema.h"

#include <gdk/gdkkeysyms.h>
#include <gdkmm/general.h>
#include <glibmm/main.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/media/superficie_de_imagen.h"
#include "core/widgets/boton_de_icono.h"
#include "features/workspace/presentation/widgets/dialogs/botones_de_barra.h"
#include "features/workspace/presentation/widgets/dialogs/dialogo_de_texto.h"
#include "core/media/pintar_anotaciones.h"

namespace zavilo {
namespace {

// On-screen distances: how far the selection frame stands outside a mark's bounds, and the radius
// of the corner handles.
constexpr double kMarcoDeSeleccion = 6;
constexpr double kRadioDeManija = 7;

struct Herramienta {
  const char* tooltip;
  const char* nombre;
  const char* icono;
  HerramientaMarca herramienta;
};
// The order here is the order of the buttons, and actualizar pairs each button with its entry by
// index.
constexpr Herramienta kHerramientas[] = {
    {"Lápiz", "marca-lapiz", "document-edit-symbolic", HerramientaMarca::lapiz},
    {"Rectángulo", "marca-rectangulo", "media-playback-stop-symbolic", HerramientaMarca::rectangulo},
    {"Círculo", "marca-circulo", "media-record-symbolic", HerramientaMarca::circulo},
    {"Texto", "marca-texto", "insert-text-symbolic", HerramientaMarca::texto},
};

// The hint for a tool; the rectangle and the circle share the default one because both are moved
// and resized the same way.
const char* pistaPara(HerramientaMarca h) {
  switch (h) {
    case HerramientaMarca::lapiz: return "Arrastrá para dibujar.";
    case HerramientaMarca::texto: return "Tocá donde va el texto. Tocá un texto para editarlo.";
    default: return "Arrastrá para dibujar la figura. Agarrala del borde para moverla, o de una esquina para agrandarla.";
  }
}

}  // namespace

// The editor starts with the palette's first colour, so the closing call to actualizar shows that
// swatch as chosen. The photo's bytes are moved out of `opciones_` and must not be read from there
// afterwards; the photo's callback redraws the canvas.
AnotarImagenView::AnotarImagenView(Opciones opciones, const ZaviloColors& colores)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      opciones_(std::move(opciones)),
      colores_(colores),
      paleta_{colores.red, colores.yellow, colores.green, colores.blue, colores.magenta, colores.orange,
              0xffffffff, 0xff000000},
      editor_(colores.red),
      foto_(std::move(opciones_.bytes), [this] { lienzo_.queue_draw(); }) {
  // Filling in the default here lets pedirTexto call it without checking for an empty function.
  if (!opciones_.pedirTexto) opciones_.pedirTexto = pedirTextoDeMarca;
  set_name("marca-vista");
  set_can_focus(true);
  get_accessible()->set_name("Dibujar y marcar");
  construirBarra();
  lienzo_.set_name("marca-lienzo");
  lienzo_.set_vexpand(true);
  lienzo_.set_margin_start(16), lienzo_.set_margin_end(16), lienzo_.set_margin_top(8), lienzo_.set_margin_bottom(8);
  // GTK delivers these pointer events only to widgets that ask for them.
  lienzo_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  lienzo_.signal_draw().connect(sigc::mem_fun(*this, &AnotarImagenView::alDibujar));
  lienzo_.signal_button_press_event().connect(sigc::mem_fun(*this, &AnotarImagenView::alBajar));
  lienzo_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &AnotarImagenView::alMover));
  lienzo_.signal_button_release_event().connect(sigc::mem_fun(*this, &AnotarImagenView::alSoltar));
  pack_start(lienzo_, Gtk::PACK_EXPAND_WIDGET);
  construirPaleta();
  pista_.set_name("marca-pista");
  // A minimum height for up to two lines, so the canvas above doesn't jump when a change of tool
  // brings a longer or shorter hint.
  pista_.set_size_request(-1, 40);
  pista_.set_lines(2);
  pista_.set_line_wrap(true);
  pista_.set_ellipsize(Pango::ELLIPSIZE_END);
  pista_.set_justify(Gtk::JUSTIFY_CENTER);
  pista_.override_color(Gdk::RGBA("rgba(255,255,255,0.65)"));
  pack_start(pista_, Gtk::PACK_SHRINK);
  actualizar();
  show_all_children();
}

// Ends the life that the delayed toolbar change and a pending text answer check, so neither
// reaches a destroyed view.
AnotarImagenView::~AnotarImagenView() { vida_.dispose(); }

void AnotarImagenView::construirBarra() {
  botonDeBarra(cancelar_, "marca-cancelar", "window-close-symbolic", "Cancelar");
  cancelar_.set_label("Cancelar");
  cancelar_.signal_clicked().connect([this] {
    if (opciones_.onCancelar) opciones_.onCancelar();
  });
  for (const auto& h : kHerramientas) {
    auto* b = Gtk::make_managed<Gtk::ToggleButton>();
    botonDeBarra(*b, h.nombre, h.icono, h.tooltip);
    // Pressing the tool already in use unchecks its button. The editor then keeps its tool, and
    // actualizar checks the button again, so one tool stays chosen.
    b->signal_toggled().connect([this, b, herramienta = h.herramienta] {
      if (actualizando_) return;
      if (b->get_active()) editor_.elegirHerramienta(herramienta);
      actualizar();
    });
    herramientas_.pack_start(*b, Gtk::PACK_SHRINK);
    botonesDeHerramienta_.push_back(b);
  }
  botonDeBarra(deshacer_, "marca-deshacer", "edit-undo-symbolic", "Deshacer");
  deshacer_.signal_clicked().connect([this] {
    editor_.deshacer();
    actualizar();
  });
  botonDeBarra(rehacer_, "marca-rehacer", "edit-redo-symbolic", "Rehacer");
  rehacer_.signal_clicked().connect([this] {
    editor_.rehacer();
    actualizar();
  });
  historia_.pack_start(deshacer_, Gtk::PACK_SHRINK);
  historia_.pack_start(rehacer_, Gtk::PACK_SHRINK);
  botonDeBarra(listo_, "marca-listo", "emblem-ok-symbolic", "Guardar edición");
  listo_.get_style_context()->add_class("suggested-action");
  // GTK hides a button's image beside a label unless told: the check shows
  // in both rows, with or without "Guardar".
  listo_.set_always_show_image(true);
  listo_.signal_clicked().connect([this] {
    // The caller gets its own copy: later edits here never reach it.
    if (opciones_.onGuardar) opciones_.onGuardar(std::vector<Anotacion>(editor_.marcas()));
  });
  hueco1_.set_hexpand(true);
  hueco2_.set_hexpand(true);
  fila2_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(fila1_, Gtk::PACK_SHRINK);
  pack_start(fila2_, Gtk::PACK_SHRINK);
  ordenarBarra(false);
}

// Rebuilds the toolbar from the same member widgets. A GTK widget can have only one parent, so
// both rows are emptied before anything is packed again; removal doesn't destroy these widgets
// because they are members, not managed.
void AnotarImagenView::ordenarBarra(bool dosFilas) {
  dosFilas_ = dosFilas;
  for (Gtk::Box* fila : {&fila1_, &fila2_}) {
    for (Gtk::Widget* hijo : fila->get_children()) fila->remove(*hijo);
  }
  fila1_.pack_start(cancelar_, Gtk::PACK_SHRINK);
  fila1_.pack_start(hueco1_, Gtk::PACK_EXPAND_WIDGET);
  if (dosFilas) {
    // Short of room: save says its name and the tools get their own row.
    fila1_.pack_start(historia_, Gtk::PACK_SHRINK);
    listo_.set_label("Guardar");
    fila1_.pack_start(listo_, Gtk::PACK_SHRINK);
    fila2_.pack_start(herramientas_, Gtk::PACK_SHRINK);
    fila2_.show();
  } else {
    fila1_.pack_start(herramientas_, Gtk::PACK_SHRINK);
    historia_.set_margin_start(16);
    fila1_.pack_start(historia_, Gtk::PACK_SHRINK);
    fila1_.pack_start(hueco2_, Gtk::PACK_EXPAND_WIDGET);
    // The C function accepts a null label, which gtkmm's string parameter can't express. It takes
    // away the "Guardar" set by the two-row layout and leaves the icon alone.
    gtk_button_set_label(listo_.gobj(), nullptr);
    fila1_.pack_start(listo_, Gtk::PACK_SHRINK);
    fila2_.hide();
  }
  historia_.set_margin_start(dosFilas ? 0 : 16);
  fila1_.show_all();
}

void AnotarImagenView::on_size_allocate(Gtk::Allocation& espacio) {
  // A width exactly at the limit still gets one row.
  const bool dosFilas = espacio.get_width() < kAnchoDeUnaFila;
  if (dosFilas != dosFilas_) {
    // Rearranging during allocation would re-enter it: wait for the next turn.
    Glib::signal_idle().connect_once(vida_.guard([this, dosFilas] {
      ordenarBarra(dosFilas);
      // Brings a new allocation, which compares again; if the width changed while this call was
      // waiting, that pass puts the layout right.
      queue_resize();
    }));
  }
  Gtk::Box::on_size_allocate(espacio);
}

void AnotarImagenView::construirPaleta() {
  paletaCaja_.set_name("marca-paleta");
  paletaCaja_.set_halign(Gtk::ALIGN_CENTER);
  // The toggle buttons carry the choice, so the flow box's own selection is turned off.
  paletaCaja_.set_selection_mode(Gtk::SELECTION_NONE);
  paletaCaja_.set_column_spacing(8);
  paletaCaja_.set_row_spacing(8);
  // Allows the whole palette on one line when there is room; on a narrower view the swatches wrap.
  paletaCaja_.set_max_children_per_line(paleta_.size());
  paletaCaja_.set_homogeneous(true);
  for (std::size_t i = 0; i < paleta_.size(); ++i) {
    auto* b = Gtk::make_managed<Gtk::ToggleButton>();
    b->set_name("marca-color-" + std::to_string(i));
    b->get_accessible()->set_name("Color " + std::to_string(i + 1));
    b->set_size_request(30, 30);
    // Each swatch has its own provider because its background differs. Added to the button's own
    // style context, the "button" rule applies to this swatch alone.
    auto css = Gtk::CssProvider::create();
    css->load_from_data("button { background: " + hexDe(paleta_[i]) +
                        "; border-radius: 999px; min-width: 30px; min-height: 30px; padding: 0;"
                        " border: 1.5px solid rgba(255,255,255,0.4); }"
                        " button:checked { border: 3px solid " + hexDe(colores_.primary) + "; }");
    b->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    b->signal_toggled().connect([this, b, color = paleta_[i]] {
      if (actualizando_) return;
      if (b->get_active()) editor_.elegirColor(color);
      actualizar();
    });
    paletaCaja_.add(*b);
    b->get_parent()->set_can_focus(false);  // the swatch itself takes the focus
    botonesDeColor_.push_back(b);
  }
  pack_start(paletaCaja_, Gtk::PACK_SHRINK);
}

// Copies the editor's state to the widgets; call it after each change to the editor. set_active
// emits the toggled signal, so `actualizando_` makes those handlers return at once. Without it
// they would treat the update as a press and call back in here.
void AnotarImagenView::actualizar() {
  actualizando_ = true;
  for (std::size_t i = 0; i < botonesDeHerramienta_.size(); ++i)
    botonesDeHerramienta_[i]->set_active(kHerramientas[i].herramienta == editor_.herramienta());
  for (std::size_t i = 0; i < botonesDeColor_.size(); ++i)
    botonesDeColor_[i]->set_active(paleta_[i] == editor_.colorActual());
  actualizando_ = false;
  deshacer_.set_sensitive(editor_.puedeDeshacer());
  rehacer_.set_sensitive(editor_.puedeRehacer());
  pista_.set_text(pistaPara(editor_.herramienta()));
  lienzo_.queue_draw();
}

void AnotarImagenView::on_map() {
  Gtk::Box::on_map();
  // The view takes the focus as soon as it appears, so undo and delete keys work before the first
  // click.
  grab_focus();
}

// The photo's box within the canvas: as large as fits, centred, with its proportions kept. An 800
// x 600 canvas and a 1600 x 900 photo give scales of 0.5 and 0.67; the smaller wins, so the box is
// 800 x 450 at (0, 75). A small photo is enlarged the same way. A size of zero or less gives an
// empty box, which alDibujar doesn't paint.
Rectangulo AnotarImagenView::cajaDeLaFoto() const {
  const double w = lienzo_.get_allocated_width(), h = lienzo_.get_allocated_height();
  if (opciones_.tamano.ancho <= 0 || opciones_.tamano.alto <= 0) return {};
  const double escala = std::min(w / opciones_.tamano.ancho, h / opciones_.tamano.alto);
  const double aw = opciones_.tamano.ancho * escala, ah = opciones_.tamano.alto * escala;
  return {(w - aw) / 2, (h - ah) / 2, aw, ah};
}

// Moves the origin to the photo's corner: with the box at (0, 75), the canvas point (100, 125)
// becomes (100, 50). Nothing is clamped, so a pointer outside the photo gives negative or
// oversized coordinates.
Punto AnotarImagenView::enLaFoto(double x, double y) const {
  const Rectangulo c = cajaDeLaFoto();
  return {x - c.x, y - c.y};
}

bool AnotarImagenView::alDibujar(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Rectangulo c = cajaDeLaFoto();
  if (c.ancho <= 0 || c.alto <= 0) return true;
  // Repeated on each draw because the box changes with the window, and the editor receives its
  // points in this same scale.
  editor_.ponerTamanoEnPantalla({c.ancho, c.alto});
  cr->save();
  cr->translate(c.x, c.y);
  // Keeps marks, frame and handles from being painted beyond the photo's edges.
  cr->rectangle(0, 0, c.ancho, c.alto);
  cr->clip();
  // Null while there is no decoded image; the marks are painted all the same.
  if (GdkPixbuf* foto = foto_.imagen()) {
    cr->save();
    // Scaled from the pixbuf's own size, which needn't equal `tamano`, so the image fills the box
    // in either case.
    cr->scale(c.ancho / gdk_pixbuf_get_width(foto), c.alto / gdk_pixbuf_get_height(foto));
    gdk_cairo_set_source_pixbuf(cr->cobj(), foto, 0, 0);
    cr->paint();
    cr->restore();
  }
  const Medida enPantalla{c.ancho, c.alto};
  pintarAnotaciones(cr->cobj(), enPantalla, editor_.marcas());
  const auto elegida = editor_.elegidaParaMostrar();
  if (elegida && *elegida < editor_.marcas().size()) {
    const Anotacion& marca = editor_.marcas()[*elegida];
    const Bordes b = limitesEnPantalla(marca, enPantalla);
    usarColor(cr->cobj(), colores_.primary);
    cr->set_line_width(1.5);
    // For bounds from 100 to 150 the frame starts at 94 and is 62 wide: 6 more on each side.
    cr->rectangle(b.izquierda - kMarcoDeSeleccion, b.arriba - kMarcoDeSeleccion, b.ancho() + 2 * kMarcoDeSeleccion,
                  b.alto() + 2 * kMarcoDeSeleccion);
    cr->stroke();
    // Only figures can be resized, so other marks get the frame without handles. The handles sit
    // on the corners of the bounds, inside the frame.
    if (std::holds_alternative<Figura>(marca)) {
      for (Punto p : {Punto{b.izquierda, b.arriba}, Punto{b.derecha, b.arriba}, Punto{b.izquierda, b.abajo},
                      Punto{b.derecha, b.abajo}}) {
        cr->arc(p.x, p.y, kRadioDeManija, 0, 2 * std::numbers::pi);
        usarColor(cr->cobj(), colores_.primary);
        // Keeps the circle's path after filling, so the white ring can be stroked along it.
        cr->fill_preserve();
        cr->set_source_rgb(1, 1, 1);
        cr->set_line_width(2);
        cr->stroke();
      }
    }
  }
  cr->restore();
  return true;
}

bool AnotarImagenView::alBajar(GdkEventButton* evento) {
  // A double click also sends its own event type after the plain presses; skipping it keeps one
  // press from counting twice.
  if (evento->type != GDK_BUTTON_PRESS || evento->button != 1) return true;
  grab_focus();
  // Only remembers the point. Whether this is a tap or a drag isn't known until the pointer moves
  // far enough or the button is released.
  presion_ = enLaFoto(evento->x, evento->y);
  arrastre_ = false;
  return true;
}

bool AnotarImagenView::alMover(GdkEventMotion* evento) {
  if (!presion_) return true;
  const Punto p = enLaFoto(evento->x, evento->y);
  if (!arrastre_) {
    const int umbral = Gtk::Settings::get_default()->property_gtk_dnd_drag_threshold().get_value();
    // With a threshold of 8, a move of (3, 4) is 5 long and still a tap, while (6, 8) is 10 and
    // starts the drag. Once started, it stays a drag even if the pointer comes back.
    if (std::hypot(p.x - presion_->x, p.y - presion_->y) <= umbral) return true;
    arrastre_ = true;
    // The drag begins at the press, not where the threshold was crossed, so a figure's corner lies
    // where the person pressed.
    editor_.alEmpezar(*presion_);
  }
  editor_.alMover(p);
  actualizar();
  return true;
}

bool AnotarImagenView::alSoltar(GdkEventButton* evento) {
  if (!presion_ || evento->button != 1) return true;
  presion_.reset();
  // A drag is closed in the editor; a press that never became one is a tap, which may return a
  // request for text.
  if (arrastre_) {
    arrastre_ = false;
    editor_.alTerminar();
  } else if (auto pedido = editor_.alTocar(enLaFoto(evento->x, evento->y))) {
    spawn(pedirTexto(*pedido), "[media] ");
  }
  actualizar();
  return true;
}

// Runs on after the click handler has returned, so the request is held by value. The life token is
// taken before the wait, while the view certainly exists.
Task<> AnotarImagenView::pedirTexto(PedidoDeTexto pedido) {
  auto vivo = vida_.token();
  auto respuesta = co_await opciones_.pedirTexto(*this, pedido.inicial);
  // An answer that comes after the editor closed has nowhere to go.
  if (!vivo) co_return;
  editor_.alResponderTexto(pedido, respuesta);
  actualizar();
}

bool AnotarImagenView::on_key_press_event(GdkEventKey* evento) {
  TeclaDeEditor t;
  // Lowercasing makes Z with Shift or Caps Lock the same key as z; Shift is passed on separately
  // so the editor can still tell the combinations apart.
  const guint tecla = gdk_keyval_to_lower(evento->keyval);
  if (tecla == GDK_KEY_Delete || tecla == GDK_KEY_BackSpace) t.cual = TeclaDeEditor::Cual::borrar;
  else if (tecla == GDK_KEY_z) t.cual = TeclaDeEditor::Cual::z;
  else if (tecla == GDK_KEY_y) t.cual = TeclaDeEditor::Cual::y;
  t.control = evento->state & GDK_CONTROL_MASK;
  t.meta = evento->state & (GDK_META_MASK | GDK_SUPER_MASK);
  t.shift = evento->state & GDK_SHIFT_MASK;
  if (editor_.alTeclear(t)) {
    actualizar();
    return true;
  }
  // Keys the editor doesn't use go on to GTK's usual handling.
  return Gtk::Box::on_key_press_event(evento);
}

}  // namespace zavilo
