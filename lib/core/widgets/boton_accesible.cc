/*
 * Makes widgets that are not buttons read as buttons, in two steps: the class initialiser picks
 * the accessible type for the whole class, and `comoBoton` then gives one widget its name, role
 * and action.
 */
#include "core/widgets/boton_accesible.h"

#include <atk/atk.h>
#include <glib.h>

#include "core/widgets/acciones_accesibles.h"

namespace zavilo {
namespace {

// One initialiser serves both kinds of widget by asking the class being set up whether it is a
// container.
void comoClaseDeBoton(void* clase, void*) {
  auto* widget = static_cast<GtkWidgetClass*>(clase);
  const bool contenedor = g_type_is_a(G_TYPE_FROM_CLASS(clase), GTK_TYPE_CONTAINER);
  gtk_widget_class_set_accessible_type(
      widget, tipoAccesible(contenedor ? "ZaviloAccesibleBoton" : "ZaviloAccesibleBotonDeWidget", contenedor, true));
}

}  // namespace

ConAccesibleDeBoton::ConAccesibleDeBoton() : Glib::ExtraClassInit(comoClaseDeBoton) {}

ZonaActivable::ZonaActivable() : Glib::ObjectBase("ZaviloZonaActivable") {}

void comoBoton(Gtk::Widget& control, const std::string& nombre, std::function<void()> accion) {
  AtkObject* accesible = gtk_widget_get_accessible(control.gobj());
  atk_object_set_name(accesible, nombre.c_str());
  atk_object_set_role(accesible, ATK_ROLE_PUSH_BUTTON);
  // Name and role are already set here, so a widget without actions still reads as a button, but
  // `accion` is dropped.
  if (!ATK_IS_ACTION(accesible)) {
    g_critical("%s reads as a button without its click: its class lacks ConAccesibleDeBoton",
               G_OBJECT_TYPE_NAME(control.gobj()));
    return;
  }
  ponerAccionesAccesibles(control, {{"click", "Pulsar", nullptr, std::move(accion)}});
}

}  // namespace zavilo
