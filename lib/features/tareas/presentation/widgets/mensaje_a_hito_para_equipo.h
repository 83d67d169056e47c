#pragma once
// The task sheet's request form: the "Para" section (a team or one person,
// their selectors and lists), the box that says what the request records,
// and the quoted message.

#include <gtkmm/box.h>

#include "features/tareas/presentation/widgets/mensaje_a_hito_secciones.h"

namespace zavilo::hoja_de_hito {

void llenarPara(Gtk::Box& caja, const Contexto& c);
void llenarResumen(Gtk::Box& caja, const EstadoDeMensajeAHito& estado, bool compacta);
Gtk::Widget& mensajeCitado(const MensajeCitado& citado);

}  // namespace zavilo::hoja_de_hito
