#pragma once
// The small views the teams screens share: a section header with its
// count, a pill, a person's avatar ringed in their status with its tooltip,
// and a centred notice. All managed.

#include <cstdint>
#include <optional>
#include <string>

#include <gtkmm/widget.h>

#include "features/workspace/domain/models/availability.h"

namespace zavilo {

// The title (16 pt bold) and the count in the muted colour; with `conSangria`
// 20 px side margins (the list level).
Gtk::Widget& seccionDeEquipos(const std::string& titulo, std::optional<std::int64_t> cantidad, bool conSangria);
// "TU EQUIPO" (accent) or "RESERVADO" (neutral).
Gtk::Widget& pastillaDeEquipo(const std::string& texto, bool acento);
// The overview's ringed avatar with the tooltip "<name> · <status>".
Gtk::Widget& avatarConAro(const AvailabilityPerson& persona, const AvailabilityOption& opcion, double radio);
// An icon of 40, a title and a centred text.
Gtk::Widget& mensajeDeEquipos(const std::string& icono, const std::string& titulo, const std::string& texto);

}  // namespace zavilo
