/*
 * Makes a control answer ATK's value interface from a ValorAccesible stored on its GTK object
 * under a quark. comoDeslizador gives the control's class an accessible type whose interface
 * functions find that record through the accessible's widget, and avisarValor reads through the
 * same interface to announce a change. Without the record, reads give zero, no text and no range.
 */
#include "core/widgets/deslizador_accesible.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

namespace zavilo {
namespace {

GQuark claveDelValor() {
  static const GQuark clave = g_quark_from_static_string("zavilo-valor-accesible");
  return clave;
}

// None once the accessible has lost its widget or the record was dropped on destroy, so each
// reader checks for it.
const ValorAccesible* valorDe(gpointer accesible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accesible));
  return widget ? static_cast<const ValorAccesible*>(g_object_get_qdata(G_OBJECT(widget), claveDelValor())) : nullptr;
}

// Either output may be null. The text is a copy that the caller frees.
void valorYTexto(AtkValue* accesible, gdouble* valor, gchar** texto) {
  const ValorAccesible* v = valorDe(accesible);
  const double actual = v && v->valor ? v->valor() : 0;
  if (valor) *valor = actual;
  if (texto) *texto = v && v->texto ? g_strdup(v->texto(actual).c_str()) : nullptr;
}

AtkRange* rango(AtkValue* accesible) {
  const ValorAccesible* v = valorDe(accesible);
  if (!v || !v->conRango) return nullptr;
  return atk_range_new(v->minimo, v->maximo, nullptr);
}

gdouble incremento(AtkValue* accesible) {
  const ValorAccesible* v = valorDe(accesible);
  return v ? v->paso : 0;
}

void iniciarValor(AtkValueIface* interfaz) {
  interfaz->get_value_and_text = valorYTexto;
  interfaz->get_range = rango;
  interfaz->get_increment = incremento;
}

}  // namespace

void comoDeslizador(Gtk::Widget& control, const std::string& nombre, ValorAccesible valor) {
  const bool contenedor = GTK_IS_CONTAINER(control.gobj());
  const bool conAcciones = !valor.acciones.empty();
  // One accessible type per kind of control (container or not, with steps
  // or not), each derived from what GTK gives that kind.
  const GType tipo = tipoAccesible(std::string("ZaviloAccesibleDeslizador") + (contenedor ? "" : "DeWidget") +
                                       (conAcciones ? "ConAcciones" : ""),
                                   contenedor, conAcciones,
                                   {{ATK_TYPE_VALUE, reinterpret_cast<GInterfaceInitFunc>(iniciarValor)}});
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(control.gobj()), tipo);
  // Moves only the actions out. This has to come before the next statement, which moves the whole
  // record to the heap.
  if (conAcciones) ponerAccionesAccesibles(control, std::move(valor.acciones));
  g_object_set_qdata_full(G_OBJECT(control.gobj()), claveDelValor(), new ValorAccesible(std::move(valor)),
                          [](gpointer p) { delete static_cast<ValorAccesible*>(p); });
  // The readers call into the control's C++ side, which goes before its
  // GTK object may: from then on the slider reads nothing.
  auto olvidar = +[](GtkWidget* w, gpointer) { g_object_set_qdata(G_OBJECT(w), claveDelValor(), nullptr); };
  // Setting the key to null also frees the record, through the deleter given with it above.
  g_signal_connect(control.gobj(), "destroy", G_CALLBACK(olvidar), nullptr);
  // GTK makes the accessible on first request, so the class needs its new type before this call.
  AtkObject* accesible = gtk_widget_get_accessible(control.gobj());
  atk_object_set_role(accesible, ATK_ROLE_SLIDER);
  atk_object_set_name(accesible, nombre.c_str());
}

void avisarValor(Gtk::Widget& control) {
  AtkObject* accesible = gtk_widget_get_accessible(control.gobj());
  // An accessible of another type has no value to read or announce.
  if (!ATK_IS_VALUE(accesible)) return;
  gdouble valor = 0;
  gchar* texto = nullptr;
  atk_value_get_value_and_text(ATK_VALUE(accesible), &valor, &texto);
  g_signal_emit_by_name(accesible, "value-changed", valor, texto ? texto : "");
  g_free(texto);
}

}  // namespace zavilo
