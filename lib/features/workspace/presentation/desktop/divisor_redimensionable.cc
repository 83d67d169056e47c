#include "features/workspace/presentation/desktop/divisor_redimensionable.h"

#include "features/workspace/presentation/pantalla/disposicion.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>
#include <gdkmm/cursor.h>
#include <gdkmm/window.h>

#include <cmath>

namespace zavilo {
namespace {

// What assistive technologies read of a divider: a slider whose value is the
// pane's width in pixels, with the two steps of the arrow keys as actions.
struct AccesibleDelDivisor {
  GtkWidgetAccessible padre;
};
struct AccesibleDelDivisorClass {
  GtkWidgetAccessibleClass padre;
};

DivisorRedimensionable* divisorDe(gpointer accesible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accesible));
  return widget != nullptr ? dynamic_cast<DivisorRedimensionable*>(Glib::wrap(widget)) : nullptr;
}

void valorYTexto(AtkValue* accesible, gdouble* valor, gchar** texto) {
  const DivisorRedimensionable* divisor = divisorDe(accesible);
  const double v = divisor != nullptr ? divisor->valor() : 0;
  if (valor != nullptr) *valor = v;
  if (texto != nullptr) *texto = g_strdup(DivisorRedimensionable::textoDeValor(v).c_str());
}

gdouble incremento(AtkValue*) { return pantalla::kPasoDelDivisor; }

void iniciarValor(AtkValueIface* interfaz) {
  interfaz->get_value_and_text = valorYTexto;
  interfaz->get_increment = incremento;
}

// Action 0 widens like the Right arrow, action 1 narrows like the Left one.
gint cantidadDeAcciones(AtkAction*) { return 2; }

const gchar* nombreDeAccion(AtkAction*, gint i) { return i == 0 ? "increase" : i == 1 ? "decrease" : nullptr; }

const gchar* nombreLocalDeAccion(AtkAction*, gint i) {
  return i == 0 ? "Aumentar" : i == 1 ? "Disminuir" : nullptr;
}

// The value each step leads to, read the same way as the value itself.
const gchar* descripcionDeAccion(AtkAction* accesible, gint i) {
  const DivisorRedimensionable* divisor = divisorDe(accesible);
  if (divisor == nullptr || i < 0 || i > 1) return nullptr;
  const double paso = i == 0 ? pantalla::kPasoDelDivisor : -pantalla::kPasoDelDivisor;
  const std::string texto = DivisorRedimensionable::textoDeValor(divisor->valor() + paso);
  // ATK keeps the text for as long as the caller reads it: one per action.
  auto* guardado = static_cast<std::string*>(g_object_get_data(G_OBJECT(accesible), i == 0 ? "mas" : "menos"));
  if (guardado == nullptr) {
    guardado = new std::string();
    g_object_set_data_full(G_OBJECT(accesible), i == 0 ? "mas" : "menos", guardado,
                           [](gpointer p) { delete static_cast<std::string*>(p); });
  }
  *guardado = texto;
  return guardado->c_str();
}

gboolean hacerAccion(AtkAction* accesible, gint i) {
  DivisorRedimensionable* divisor = divisorDe(accesible);
  if (divisor == nullptr || i < 0 || i > 1) return FALSE;
  if (i == 0) divisor->pasoADerecha();
  else divisor->pasoAIzquierda();
  return TRUE;
}

void iniciarAccion(AtkActionIface* interfaz) {
  interfaz->get_n_actions = cantidadDeAcciones;
  interfaz->get_name = nombreDeAccion;
  interfaz->get_localized_name = nombreLocalDeAccion;
  interfaz->get_description = descripcionDeAccion;
  interfaz->do_action = hacerAccion;
}

GType tipoAccesibleDelDivisor() {
  static const GType tipo = [] {
    const GTypeInfo info{sizeof(AccesibleDelDivisorClass), nullptr, nullptr, nullptr, nullptr, nullptr,
                         sizeof(AccesibleDelDivisor), 0, nullptr, nullptr};
    const GType t = g_type_register_static(GTK_TYPE_WIDGET_ACCESSIBLE, "ZaviloAccesibleDelDivisor", &info,
                                           GTypeFlags(0));
    const GInterfaceInfo valor{reinterpret_cast<GInterfaceInitFunc>(iniciarValor), nullptr, nullptr};
    const GInterfaceInfo accion{reinterpret_cast<GInterfaceInitFunc>(iniciarAccion), nullptr, nullptr};
    g_type_add_interface_static(t, ATK_TYPE_VALUE, &valor);
    g_type_add_interface_static(t, ATK_TYPE_ACTION, &accion);
    return t;
  }();
  return tipo;
}

}  // namespace

std::string DivisorRedimensionable::textoDeValor(double valor) { return std::to_string(std::lround(valor)) + " píxeles"; }

DivisorRedimensionable::DivisorRedimensionable(Opciones opciones)
    : Glib::ObjectBase("ZaviloDivisorRedimensionable"), opciones_(std::move(opciones)) {
  // The class is this widget's own: only dividers read as sliders with steps.
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), tipoAccesibleDelDivisor());
  set_size_request(static_cast<int>(pantalla::kAnchoDelDivisor), -1);
  set_can_focus(true);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::KEY_PRESS_MASK);
  get_style_context()->add_class("zavilo-divisor");
  AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  atk_object_set_role(accesible, ATK_ROLE_SLIDER);
  atk_object_set_name(accesible, opciones_.etiqueta.c_str());

  arrastre_ = Gtk::GestureDrag::create(*this);
  arrastre_->set_button(GDK_BUTTON_PRIMARY);
  arrastre_->signal_drag_begin().connect([this](double, double) { ultimoX_ = 0; });
  arrastre_->signal_drag_update().connect([this](double x, double) {
    const double dx = x - ultimoX_;
    ultimoX_ = x;
    if (dx != 0 && opciones_.alCambiar) opciones_.alCambiar(dx);
  });
  // The swipe reports the release velocity before the drag ends.
  barrido_ = Gtk::GestureSwipe::create(*this);
  barrido_->set_button(GDK_BUTTON_PRIMARY);
  barrido_->signal_swipe().connect([this](double vx, double) { velocidad_ = vx; });
  arrastre_->signal_drag_end().connect([this](double, double) {
    const double velocidad = velocidad_;
    velocidad_ = 0;
    if (opciones_.alTerminar) opciones_.alTerminar(velocidad);
  });
  toques_ = Gtk::GestureMultiPress::create(*this);
  toques_->set_button(GDK_BUTTON_PRIMARY);
  toques_->signal_pressed().connect([this](int n, double, double) {
    grab_focus();
    if (n == 2 && opciones_.alDobleToque) opciones_.alDobleToque();
  });
}

void DivisorRedimensionable::on_realize() {
  Gtk::DrawingArea::on_realize();
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), "col-resize"));
}

void DivisorRedimensionable::ponerValor(double valor) {
  if (valor == valor_) return;
  valor_ = valor;
  const std::string texto = textoDeValor(valor);
  AtkObject* accesible = gtk_widget_get_accessible(GTK_WIDGET(gobj()));
  atk_object_set_description(accesible, texto.c_str());
  g_signal_emit_by_name(accesible, "value-changed", valor, texto.c_str());
}

void DivisorRedimensionable::paso(double dx) {
  if (opciones_.alCambiar) opciones_.alCambiar(dx);
  if (opciones_.alTerminar) opciones_.alTerminar(0);
}

void DivisorRedimensionable::pasoADerecha() { paso(pantalla::kPasoDelDivisor); }
void DivisorRedimensionable::pasoAIzquierda() { paso(-pantalla::kPasoDelDivisor); }

bool DivisorRedimensionable::on_key_press_event(GdkEventKey* evento) {
  if (evento->keyval == GDK_KEY_Left || evento->keyval == GDK_KEY_KP_Left) {
    pasoAIzquierda();
    return true;
  }
  if (evento->keyval == GDK_KEY_Right || evento->keyval == GDK_KEY_KP_Right) {
    pasoADerecha();
    return true;
  }
  return Gtk::DrawingArea::on_key_press_event(evento);
}

bool DivisorRedimensionable::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = get_allocated_width();
  const double alto = get_allocated_height();
  Gdk::RGBA linea = get_style_context()->get_color(get_state_flags());
  cr->set_source_rgba(linea.get_red(), linea.get_green(), linea.get_blue(), has_focus() ? 0.6 : 0.15);
  cr->rectangle(std::floor(ancho / 2), 0, 1, alto);
  cr->fill();
  return true;
}

}  // namespace zavilo
