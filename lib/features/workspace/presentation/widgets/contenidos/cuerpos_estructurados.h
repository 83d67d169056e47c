#pragma once
// The structured bodies of a bubble, each exactly as wide as it is given:
// the shared contact, the poll with its options and "Ver votos", the event
// card with its one control, and the location with its map. They keep no
// state and do nothing themselves: every tap goes to a callback.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "features/workspace/domain/models/contacto_compartido.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/ubicacion.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"

namespace zavilo {

Gtk::Widget& burbujaDeContacto(const ContactoCompartido& contacto, double ancho, const AccionesDeContenido& acciones);

// `votar` is off (none) while the message is pending or failed.
Gtk::Widget& burbujaDeEncuesta(const Encuesta& encuesta, bool propio, Gtk::Widget* pie, double ancho,
                               const AccionesDeContenido& acciones, bool votar);

// "Voy", "No voy" and "Tal vez" of equal width, the current answer marked;
// each keyed by `clave`. Without `alResponder` they are disabled.
Gtk::Widget& filaDeRespuestas(std::optional<RespuestaDeAsistencia> actual,
                              const std::function<std::string(RespuestaDeAsistencia)>& clave,
                              std::function<void(RespuestaDeAsistencia)> alResponder);

Gtk::Widget& burbujaDeEvento(const Evento& evento, bool propio, bool habilitado, Gtk::Widget* pie, double ancho,
                             const AccionesDeContenido& acciones);

Gtk::Widget& burbujaDeUbicacion(const Ubicacion& ubicacion, double ancho, const AccionesDeContenido& acciones);

}  // namespace zavilo
