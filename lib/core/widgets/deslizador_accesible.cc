#include "core/widgets/deslizador_accesible.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

namespace zavilo {
namespace {

// What a control's slider reads, with the texts of its actions' descriptions
// kept for as long as ATK's callers read them.
struct Lectura {
  ValorAccesible valor;
  std::vector<std::string> descripciones;
};

GQuark claveDelValor() {
  static const GQuark clave = g_quark_from_static_string("zavilo-valor-accesible");
  return clave;
}

Lectura* lecturaDe(gpointer accesible) {
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accesible));
  return widget ? static_cast<Lectura*>(g_object_get_qdata(G_OBJECT(widget), claveDelValor())) : nullptr;
}

void valorYTexto(AtkValue* accesible, gdouble* valor, gchar** texto) {
  const Lectura* l = lecturaDe(accesible);
  const double actual = l && l->valor.valor ? l->valor.valor() : 0;
  if (valor) *valor = actual;
  if (texto) *texto = l && l->valor.texto ? g_strdup(l->valor.texto(actual).c_str()) : nullptr;
}

AtkRange* rango(AtkValue* accesible) {
  const Lectura* l = lecturaDe(accesible);
  if (!l || !l->valor.conRango) return nullptr;
  return atk_range_new(l->valor.minimo, l->valor.maximo, nullptr);
}

gdouble incremento(AtkValue* accesible) {
  const Lectura* l = lecturaDe(accesible);
  return l ? l->valor.paso : 0;
}

void iniciarValor(AtkValueIface* interfaz) {
  interfaz->get_value_and_text = valorYTexto;
  interfaz->get_range = rango;
  interfaz->get_increment = incremento;
}

const AccionAccesible* accionDe(AtkAction* accesible, gint i) {
  const Lectura* l = lecturaDe(accesible);
  if (!l || i < 0 || static_cast<std::size_t>(i) >= l->valor.acciones.size()) return nullptr;
  return &l->valor.acciones[static_cast<std::size_t>(i)];
}

gint cantidadDeAcciones(AtkAction* accesible) {
  const Lectura* l = lecturaDe(accesible);
  return l ? static_cast<gint>(l->valor.acciones.size()) : 0;
}

const gchar* nombreDeAccion(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  return accion ? accion->nombre.c_str() : nullptr;
}

const gchar* nombreLocalDeAccion(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  return accion ? accion->nombreLocal.c_str() : nullptr;
}

const gchar* descripcionDeAccion(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  if (!accion || !accion->descripcion) return nullptr;
  Lectura& l = *lecturaDe(accesible);
  l.descripciones.resize(l.valor.acciones.size());
  std::string& texto = l.descripciones[static_cast<std::size_t>(i)];
  texto = accion->descripcion();
  return texto.c_str();
}

gboolean hacerAccion(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  if (!accion || !accion->hacer) return FALSE;
  accion->hacer();
  return TRUE;
}

void iniciarAccion(AtkActionIface* interfaz) {
  interfaz->get_n_actions = cantidadDeAcciones;
  interfaz->get_name = nombreDeAccion;
  interfaz->get_localized_name = nombreLocalDeAccion;
  interfaz->get_description = descripcionDeAccion;
  interfaz->do_action = hacerAccion;
}

// One accessible type per kind of control (container or not, with actions
// or not), each derived from what GTK gives that kind.
GType tipoDeDeslizador(bool contenedor, bool conAcciones) {
  static GType tipos[2][2] = {};
  GType& tipo = tipos[contenedor][conAcciones];
  if (tipo != 0) return tipo;
  const GType padre = contenedor ? GTK_TYPE_CONTAINER_ACCESSIBLE : GTK_TYPE_WIDGET_ACCESSIBLE;
  GTypeQuery medidas;
  g_type_query(padre, &medidas);
  const GTypeInfo info{static_cast<guint16>(medidas.class_size), nullptr, nullptr, nullptr, nullptr, nullptr,
                       static_cast<guint16>(medidas.instance_size), 0, nullptr, nullptr};
  const std::string nombre = std::string("ZaviloAccesibleDeslizador") + (contenedor ? "" : "DeWidget") +
                             (conAcciones ? "ConAcciones" : "");
  tipo = g_type_register_static(padre, nombre.c_str(), &info, GTypeFlags(0));
  const GInterfaceInfo valor{reinterpret_cast<GInterfaceInitFunc>(iniciarValor), nullptr, nullptr};
  g_type_add_interface_static(tipo, ATK_TYPE_VALUE, &valor);
  if (conAcciones) {
    const GInterfaceInfo accion{reinterpret_cast<GInterfaceInitFunc>(iniciarAccion), nullptr, nullptr};
    g_type_add_interface_static(tipo, ATK_TYPE_ACTION, &accion);
  }
  return tipo;
}

}  // namespace

void comoDeslizador(Gtk::Widget& control, const std::string& nombre, ValorAccesible valor) {
  const GType tipo = tipoDeDeslizador(GTK_IS_CONTAINER(control.gobj()), !valor.acciones.empty());
  gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(control.gobj()), tipo);
  g_object_set_qdata_full(G_OBJECT(control.gobj()), claveDelValor(), new Lectura{std::move(valor), {}},
                          [](gpointer p) { delete static_cast<Lectura*>(p); });
  // The readers call into the control's C++ side, which goes before its
  // GTK object may: from then on the slider reads nothing.
  auto olvidar = +[](GtkWidget* w, gpointer) { g_object_set_qdata(G_OBJECT(w), claveDelValor(), nullptr); };
  g_signal_connect(control.gobj(), "destroy", G_CALLBACK(olvidar), nullptr);
  AtkObject* accesible = gtk_widget_get_accessible(control.gobj());
  atk_object_set_role(accesible, ATK_ROLE_SLIDER);
  atk_object_set_name(accesible, nombre.c_str());
}

void avisarValor(Gtk::Widget& control) {
  AtkObject* accesible = gtk_widget_get_accessible(control.gobj());
  if (!ATK_IS_VALUE(accesible)) return;
  gdouble valor = 0;
  gchar* texto = nullptr;
  atk_value_get_value_and_text(ATK_VALUE(accesible), &valor, &texto);
  g_signal_emit_by_name(accesible, "value-changed", valor, texto ? texto : "");
  g_free(texto);
}

}  // namespace zavilo
