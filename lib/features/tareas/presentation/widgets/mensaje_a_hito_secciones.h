#pragma once
// The task sheet's sections whose content follows its state: where the task
// goes (the chosen destination with its list, the several-destinations
// list, the pick list), the assignee chips, the kind and importance chips
// and the due-date chips. Each fills a box from the state; a choice changes
// the state and asks the sheet to show it again.

#include <functional>

#include <gtkmm/box.h>

#include "features/tareas/domain/mensaje_a_hito_estado.h"

namespace zavilo::hoja_de_hito {

// What a section needs of the sheet.
struct Contexto {
  EstadoDeMensajeAHito& estado;
  bool compacta = true;
  std::function<void()> cambio;            // the state changed: show it
  std::function<void()> elegirFecha;       // "Otra fecha": the calendar
  std::function<void()> sumarResponsable;  // "Sumar a alguien": the picker
  std::function<void(std::string)> ponerFecha;
};

// Whether the destination section has anything to show.
bool hayDestino(const EstadoDeMensajeAHito& estado);
void llenarDestino(Gtk::Box& caja, const Contexto& c);
void llenarResponsables(Gtk::Box& caja, const Contexto& c);
void llenarTipo(Gtk::Box& caja, const Contexto& c);
// Icons only in the desktop dialog.
void llenarFechas(Gtk::Box& caja, const Contexto& c);

}  // namespace zavilo::hoja_de_hito
