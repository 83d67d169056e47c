/*
 * Draws one line of text and, when there is an action, catches taps on it. `textos()` builds the
 * layout when first needed and `on_draw` only fits it to the allocated width. The input window
 * `entrada_` follows the widget through its life: made on realize, shown on map, moved with each
 * allocation, hidden on unmap and destroyed on unrealize. `poner` can change the name, colour and
 * action at different points of that life and makes up for the steps already passed.
 */
#include "features/workspace/presentation/widgets/remitente_dibujado.h"

#include <cmath>

#include <atkmm/object.h>
#include <gtkmm/stylecontext.h>

#include "core/widgets/color_del_tema.h"
#include "core/widgets/presion_larga.h"

namespace zavilo {
namespace {

// As the label it stands for: 11 px, bold.
constexpr double kLetra = 11;

}  // namespace

struct RemitenteDibujado::Textos {
  Argb color = ZaviloColors::light().primary;
  Pango::FontDescription base;
  Glib::RefPtr<Pango::Layout> nombre;
  int ancho = 0, alto = 0;      // unwrapped
  int anchoDelCorte = 0;        // the ellipsis alone
};

RemitenteDibujado::RemitenteDibujado(std::string nombre, std::optional<Argb> color, std::function<void()> alTocar)
    : Glib::ObjectBase("ZaviloRemitenteDibujado"),
      nombre_(std::move(nombre)),
      color_(color),
      alTocar_(std::move(alTocar)) {
  set_name("burbuja-remitente");
  AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  atk_object_set_role(accesible, ATK_ROLE_LABEL);
  atk_object_set_name(accesible, nombre_.c_str());
}

RemitenteDibujado::~RemitenteDibujado() = default;

RemitenteDibujado::Textos& RemitenteDibujado::textos() {
  if (textos_) return *textos_;
  textos_ = std::make_unique<Textos>();
  Textos& t = *textos_;
  t.color = color_.value_or(coloresDeLaPantalla(*this).primary);
  t.base = get_style_context()->get_font();
  t.nombre = Pango::Layout::create(contextoDeTextos());
  t.nombre->set_font_description(fuenteDe(t.base, kLetra, Pango::WEIGHT_BOLD));
  t.nombre->set_single_paragraph_mode(true);
  // The same layout is measured twice: first with the ellipsis alone, for the least width, then
  // with the name. The second measure overwrites `alto`, so the height is the name's.
  t.nombre->set_text("\u2026");
  t.nombre->get_pixel_size(t.anchoDelCorte, t.alto);
  t.nombre->set_text(nombre_);
  t.nombre->get_pixel_size(t.ancho, t.alto);
  t.nombre->set_ellipsize(Pango::ELLIPSIZE_END);
  return t;
}

std::pair<int, int> RemitenteDibujado::anchosPedidos() const {
  Textos& t = const_cast<RemitenteDibujado*>(this)->textos();
  // The least width must not exceed the natural one: an ellipsis of 9 px and a name of 4 px ask
  // for {4, 4}, a name of 120 px for {9, 120}.
  return {std::min(t.anchoDelCorte, t.ancho), t.ancho};
}

double RemitenteDibujado::altoPara(int) { return textos().alto; }

const Pango::FontDescription* RemitenteDibujado::fuenteDeLosTextos() const {
  return textos_ ? &textos_->base : nullptr;
}

void RemitenteDibujado::soltarTextos() { textos_.reset(); }

void RemitenteDibujado::alRestilarse() { textos_->color = color_.value_or(coloresDeLaPantalla(*this).primary); }

bool RemitenteDibujado::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Textos& t = textos();
  // Pango counts in units of 1/1024 px, so 80 px become 81920. The ellipsizing takes effect only
  // once a width is set.
  t.nombre->set_width(get_allocated_width() * PANGO_SCALE);
  textoEn(cr, t.nombre, t.color, 0, std::floor((get_allocated_height() - t.alto) / 2.0));
  return true;
}

void RemitenteDibujado::poner(std::string nombre, std::optional<Argb> color, std::function<void()> alTocar) {
  // Replaced before the early return below, since two actions cannot be compared: the same name
  // and colour may come with a new one.
  alTocar_ = std::move(alTocar);
  if (get_realized() && !alTocar_) quitarEntrada();
  if (get_realized() && alTocar_ && !entrada_) {
    crearEntrada();
    // `on_map` has already run by now, so the new window has to be shown here.
    if (get_mapped()) gdk_window_show(entrada_);
  }
  if (nombre == nombre_ && color == color_) return;
  color_ = color;
  if (nombre != nombre_) {
    nombre_ = std::move(nombre);
    atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(gobj())), nombre_.c_str());
  }
  olvidarMedidas();
}

void RemitenteDibujado::on_realize() {
  DibujoDeTextos::on_realize();
  if (alTocar_) crearEntrada();
}

void RemitenteDibujado::crearEntrada() {
  const Gtk::Allocation caja = get_allocation();
  GdkWindowAttr atributos{};
  atributos.window_type = GDK_WINDOW_CHILD;
  atributos.wclass = GDK_INPUT_ONLY;
  atributos.x = caja.get_x();
  atributos.y = caja.get_y();
  atributos.width = caja.get_width();
  atributos.height = caja.get_height();
  atributos.event_mask = static_cast<int>(get_events()) | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK;
  // The coordinates are relative to the parent's window, as the allocation is; the two flags make
  // GDK heed `x` and `y`. Registering the window then routes its events to this widget.
  entrada_ = gdk_window_new(gtk_widget_get_parent_window(GTK_WIDGET(gobj())), &atributos, GDK_WA_X | GDK_WA_Y);
  gtk_widget_register_window(GTK_WIDGET(gobj()), entrada_);
}

void RemitenteDibujado::quitarEntrada() {
  // Callers need not know whether there is a window. The pointer is cleared below so that a later
  // unrealize does not destroy it twice.
  if (!entrada_) return;
  gtk_widget_unregister_window(GTK_WIDGET(gobj()), entrada_);
  gdk_window_destroy(entrada_);
  entrada_ = nullptr;
}

void RemitenteDibujado::on_unrealize() {
  quitarEntrada();
  DibujoDeTextos::on_unrealize();
}

void RemitenteDibujado::on_map() {
  DibujoDeTextos::on_map();
  if (entrada_) gdk_window_show(entrada_);
}

void RemitenteDibujado::on_unmap() {
  if (entrada_) gdk_window_hide(entrada_);
  DibujoDeTextos::on_unmap();
}

void RemitenteDibujado::on_size_allocate(Gtk::Allocation& asignacion) {
  DibujoDeTextos::on_size_allocate(asignacion);
  if (entrada_) {
    gdk_window_move_resize(entrada_, asignacion.get_x(), asignacion.get_y(), asignacion.get_width(),
                           asignacion.get_height());
  }
}

bool RemitenteDibujado::on_button_release_event(GdkEventButton* evento) {
  // Returning false lets the release go on to the parents. With an action, a primary release is
  // consumed even when it ends a long press.
  if (evento->button != GDK_BUTTON_PRIMARY || !alTocar_) return false;
  // The end of a long press (a menu opened there) is no tap.
  if (!PresionLarga::presionTomada()) alTocar_();
  return true;
}

}  // namespace zavilo
