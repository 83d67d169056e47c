/*
 * Serves ATK's action interface from a list stored on the GTK widget itself.
 * ponerAccionesAccesibles stores the list, and tipoAccesible registers accessible types whose
 * interface functions find it again through the widget on each call. The two halves share only the
 * quark key, so a control with no list, or one already destroyed, reports zero actions.
 */
#include "core/widgets/acciones_accesibles.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>

namespace zavilo {
namespace {

// A control's actions, with the texts of their descriptions kept for as long
// as ATK's callers read them.
struct Acciones {
  std::vector<AccionAccesible> lista;
  std::vector<std::string> descripciones;
};

GQuark claveDeLasAcciones() {
  static const GQuark clave = g_quark_from_static_string("zavilo-acciones-accesibles");
  return clave;
}

// Gives null once the accessible has lost its widget or the widget has no list; the functions
// below turn that into zero, null or FALSE.
Acciones* accionesDe(AtkAction* accesible) {
  GtkWidget* control = gtk_accessible_get_widget(GTK_ACCESSIBLE(accesible));
  return control ? static_cast<Acciones*>(g_object_get_qdata(G_OBJECT(control), claveDeLasAcciones())) : nullptr;
}

// The index comes from outside the program, so it is checked here for the functions that take one.
const AccionAccesible* accionDe(AtkAction* accesible, gint i) {
  const Acciones* a = accionesDe(accesible);
  if (!a || i < 0 || static_cast<std::size_t>(i) >= a->lista.size()) return nullptr;
  return &a->lista[static_cast<std::size_t>(i)];
}

gint cantidad(AtkAction* accesible) {
  const Acciones* a = accionesDe(accesible);
  return a ? static_cast<gint>(a->lista.size()) : 0;
}

const gchar* nombre(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  return accion ? accion->nombre.c_str() : nullptr;
}

const gchar* nombreLocal(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  return accion ? accion->nombreLocal.c_str() : nullptr;
}

const gchar* descripcion(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  if (!accion || !accion->descripcion) return nullptr;
  Acciones& a = *accionesDe(accesible);
  // Resizes only on the first read, since the list keeps its length; later reads leave the other
  // strings in place. A returned pointer holds until the same action's description is read again
  // or the list is replaced.
  a.descripciones.resize(a.lista.size());
  std::string& texto = a.descripciones[static_cast<std::size_t>(i)];
  texto = accion->descripcion();
  return texto.c_str();
}

gboolean hacer(AtkAction* accesible, gint i) {
  const AccionAccesible* accion = accionDe(accesible, i);
  if (!accion || !accion->hacer) return FALSE;
  accion->hacer();
  return TRUE;
}

void iniciarAcciones(AtkActionIface* interfaz) {
  interfaz->get_n_actions = cantidad;
  interfaz->get_name = nombre;
  interfaz->get_localized_name = nombreLocal;
  interfaz->get_description = descripcion;
  interfaz->do_action = hacer;
}

}  // namespace

void ponerAccionesAccesibles(Gtk::Widget& control, std::vector<AccionAccesible> acciones) {
  // Has to be read before the new list is stored, as it tells whether the "destroy" handler is
  // still to be connected. Replacing a list then adds no second handler.
  const bool primeras = g_object_get_qdata(G_OBJECT(control.gobj()), claveDeLasAcciones()) == nullptr;
  // The widget owns the list: storing another one, or null, runs the deleter on the old one.
  g_object_set_qdata_full(G_OBJECT(control.gobj()), claveDeLasAcciones(), new Acciones{std::move(acciones), {}},
                          [](gpointer p) { delete static_cast<Acciones*>(p); });
  // The actions call into the control's C++ side, which goes before its GTK
  // object may: from then on it offers none.
  auto olvidar = +[](GtkWidget* w, gpointer) { g_object_set_qdata(G_OBJECT(w), claveDeLasAcciones(), nullptr); };
  if (primeras) g_signal_connect(control.gobj(), "destroy", G_CALLBACK(olvidar), nullptr);
}

GType tipoAccesible(const std::string& nombre, bool contenedor, bool conAcciones,
                    const std::vector<std::pair<GType, GInterfaceInitFunc>>& otras) {
  // A type name can be registered only once per process. A later call with the same name gets the
  // first type and its other arguments are ignored, so each name must stand for one combination.
  if (const GType hecho = g_type_from_name(nombre.c_str())) return hecho;
  const GType padre = contenedor ? GTK_TYPE_CONTAINER_ACCESSIBLE : GTK_TYPE_WIDGET_ACCESSIBLE;
  // The new type adds no fields of its own, so it takes its parent's class and instance sizes as
  // GObject reports them at run time.
  GTypeQuery medidas;
  g_type_query(padre, &medidas);
  const GTypeInfo info{static_cast<guint16>(medidas.class_size), nullptr, nullptr, nullptr, nullptr, nullptr,
                       static_cast<guint16>(medidas.instance_size), 0, nullptr, nullptr};
  const GType tipo = g_type_register_static(padre, nombre.c_str(), &info, GTypeFlags(0));
  // Interfaces are added straight after registration, before the type has any instance.
  for (const auto& [interfaz, iniciar] : otras) {
    const GInterfaceInfo datos{iniciar, nullptr, nullptr};
    g_type_add_interface_static(tipo, interfaz, &datos);
  }
  if (conAcciones) {
    const GInterfaceInfo datos{reinterpret_cast<GInterfaceInitFunc>(iniciarAcciones), nullptr, nullptr};
    g_type_add_interface_static(tipo, ATK_TYPE_ACTION, &datos);
  }
  return tipo;
}

}  // namespace zavilo
