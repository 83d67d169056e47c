#pragma once
// The texts and choices of the poll and event bodies, decided without GTK:
// the poll's status line, each option's share, label and faces; the event's
// date line with its state, who is going, its one control and its label.

#include <cstdint>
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

// The votes sheet: "Todavía nadie votó", "1 persona votó", "<n> personas votaron".
std::string totalDeVotantes(std::int64_t votantes);
// Whether the option leads: a count above 0 equal to the highest (ties all lead).
bool lidera(const Encuesta& encuesta, const OpcionDeEncuesta& opcion);
// "<n> voto(s) · <p> %".
std::string resumenDeOpcion(const Encuesta& encuesta, const OpcionDeEncuesta& opcion);
// The note when fewer voters are listed than counted: "3 votos ocultos",
// "+ 2 más (ocultos)"; none when all are listed.
std::optional<std::string> notaDeVotosOcultos(const OpcionDeEncuesta& opcion);

// The event's actions as the bubble reports them.
enum class AccionDeEvento { voy, noVoy, talVez, editar, verAsistencia, cancelar };

// The action of an answer, and the keys of the bubble's and the sheet's
// answer buttons: "evento-responder-<code>", "detalle-responder-<code>".
AccionDeEvento accionDeRespuesta(RespuestaDeAsistencia respuesta);
std::string claveDeRespuesta(RespuestaDeAsistencia respuesta);
std::string claveDeRespuestaEnDetalle(RespuestaDeAsistencia respuesta);

// "Cancelado · ", "Finalizó · " or nothing before the relative date.
std::string fechaConEstado(const Evento& evento, const Clock& reloj);
// "1 va", "<n> van", or the summary while nobody goes.
std::string textoDeQuienesVan(const AsistenciaDeEvento& asistencia);
// The one control under the event's footer.
enum class ControlDeEvento { ninguno, agregarAlCalendario, editar, respuestas };
ControlDeEvento controlDeEvento(const Evento& evento, bool propio, bool habilitado, const Clock& reloj);
// The card's spoken label, its parts joined by ". ".
std::string etiquetaDeEvento(const Evento& evento, const Clock& reloj);

// One group of the attendance sheet, shown when its count is at least 1.
struct SeccionDeAsistencia {
  std::string titulo;  // "Van", "Tal vez", "No van", "No respondieron"
  std::string clave;   // "asistencia-seccion-yes", ... "-pendiente"
  std::int64_t cuenta = 0;
  std::vector<PersonaDeAsistencia> personas;
  bool conHora = false;  // answer times are shown (never for the pending)
};
std::vector<SeccionDeAsistencia> seccionesDeAsistencia(const AsistenciaDeEvento& asistencia);
// "Martes 4 de marzo de 2025 · 18:30".
std::string diaYHoraDeEvento(const Evento& evento);

}  // namespace zavilo::contenidos
