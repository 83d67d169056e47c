#pragma once
// Pointer events sent straight to a canvas as GDK would deliver them:
// presses, double presses, releases and moves at the canvas' coordinates.

#include <gtkmm/widget.h>

#include "core/utils/posicion_menu.h"

namespace zavilo::testing {

inline void evento(Gtk::Widget& w, GdkEventType tipo, double x, double y, int boton = 1) {
  GdkEvent* e = gdk_event_new(tipo);
  GdkDevice* puntero = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  if (tipo == GDK_MOTION_NOTIFY) {
    e->motion.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
    e->motion.x = e->motion.x_root = x;
    e->motion.y = e->motion.y_root = y;
    e->motion.state = GDK_BUTTON1_MASK;
  } else {
    e->button.window = GDK_WINDOW(g_object_ref(w.get_window()->gobj()));
    e->button.x = e->button.x_root = x;
    e->button.y = e->button.y_root = y;
    e->button.button = boton;
  }
  gdk_event_set_device(e, puntero);
  gtk_widget_event(w.gobj(), e);
  gdk_event_free(e);
}

inline void arrastrar(Gtk::Widget& w, Punto desde, Punto hasta) {
  evento(w, GDK_BUTTON_PRESS, desde.x, desde.y);
  evento(w, GDK_MOTION_NOTIFY, (desde.x + hasta.x) / 2, (desde.y + hasta.y) / 2);
  evento(w, GDK_MOTION_NOTIFY, hasta.x, hasta.y);
  evento(w, GDK_BUTTON_RELEASE, hasta.x, hasta.y);
}

}  // namespace zavilo::testing
