#pragma once
// The texts and choices of the poll and event bodies, decided without GTK:
// the poll's status line, each option's share, label and faces; the event's
// date line with its state, who is going, its one control and its label.

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "features/workspace/domain/models/encuesta.h"
#include "features/workspace/domain/models/evento.h"

namespace zavilo::contenidos {

// "Encuesta cerrada", "Elegí una o más opciones" or "Elegí una opción".
std::string estadoDeEncuesta(const Encuesta& encuesta, const Clock& reloj);
// count / voters, at most 1; 0 while nobody voted.
double parteDeOpcion(const Encuesta& encuesta, const OpcionDeEncuesta& opcion);
// "<text>: <n> voto(s), <p> %[, elegida por vos]".
std::string etiquetaDeOpcion(const Encuesta& encuesta, const OpcionDeEncuesta& opcion);
// The voters whose faces show: the last three, in list order.
std::vector<VotoDeEncuesta> caritasDeOpcion(const OpcionDeEncuesta& opcion);

// The event's actions as the bubble reports them.
enum class AccionDeEvento { voy, noVoy, talVez, editar, verAsistencia, cancelar };

// "Cancelado · ", "Finalizó · " or nothing before the relative date.
std::string fechaConEstado(const Evento& evento, const Clock& reloj);
// "1 va", "<n> van", or the summary while nobody goes.
std::string textoDeQuienesVan(const AsistenciaDeEvento& asistencia);
// The one control under the event's footer.
enum class ControlDeEvento { ninguno, agregarAlCalendario, editar, respuestas };
ControlDeEvento controlDeEvento(const Evento& evento, bool propio, bool habilitado, const Clock& reloj);
// The card's spoken label, its parts joined by ". ".
std::string etiquetaDeEvento(const Evento& evento, const Clock& reloj);

}  // namespace zavilo::contenidos
