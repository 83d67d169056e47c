/*
 * Derives the texts, shares and choices of polls and events from the models, without keeping
 * state. Whatever depends on time takes the clock as a parameter, so the caller decides what "now"
 * is. The event label is built from fechaConEstado and textoDeQuienesVan, which keeps its wording
 * in step with theirs. Poll percentages come from the poll's own porcentaje, while parteDeOpcion
 * computes an unrounded fraction separately.
 */
#include "features/workspace/presentation/contenidos/estructurados.h"

#include <algorithm>

#include "features/workspace/presentation/formularios/fechas_de_formulario.h"

namespace zavilo::contenidos {

std::string estadoDeEncuesta(const Encuesta& e, const Clock& reloj) {
  if (e.cerrada(reloj)) return "Encuesta cerrada";
  return e.multiple ? "Elegí una o más opciones" : "Elegí una opción";
}

double parteDeOpcion(const Encuesta& e, const OpcionDeEncuesta& o) {
  // Guards the division below; with 4 voters, an option with 3 votes gives 0.75.
  if (e.totalVoters <= 0) return 0;
  return std::clamp(static_cast<double>(o.count) / static_cast<double>(e.totalVoters), 0.0, 1.0);
}

std::string etiquetaDeOpcion(const Encuesta& e, const OpcionDeEncuesta& o) {
  std::string texto = o.text + ": " + std::to_string(o.count) + (o.count == 1 ? " voto" : " votos") + ", " +
                      std::to_string(e.porcentaje(o)) + " %";
  if (std::find(e.myVotes.begin(), e.myVotes.end(), o.id) != e.myVotes.end()) texto += ", elegida por vos";
  return texto;
}

std::vector<VotoDeEncuesta> caritasDeOpcion(const OpcionDeEncuesta& o) {
  // With 5 voters the copy starts at index 2; with 3 or fewer it takes them all.
  const std::size_t desde = o.voters.size() > 3 ? o.voters.size() - 3 : 0;
  return {o.voters.begin() + static_cast<std::ptrdiff_t>(desde), o.voters.end()};
}

std::string totalDeVotantes(std::int64_t votantes) {
  if (votantes <= 0) return "Todavía nadie votó";
  if (votantes == 1) return "1 persona votó";
  return std::to_string(votantes) + " personas votaron";
}

bool lidera(const Encuesta& e, const OpcionDeEncuesta& o) {
  std::int64_t mayor = 0;
  for (const auto& otra : e.options) mayor = std::max<std::int64_t>(mayor, otra.count);
  // Without the check above 0, every option of a poll nobody voted in would equal the highest
  // count and lead.
  return o.count > 0 && o.count == mayor;
}

std::string resumenDeOpcion(const Encuesta& e, const OpcionDeEncuesta& o) {
  return std::to_string(o.count) + (o.count == 1 ? " voto" : " votos") + " · " + std::to_string(e.porcentaje(o)) +
         " %";
}

std::optional<std::string> notaDeVotosOcultos(const OpcionDeEncuesta& o) {
  const auto listados = static_cast<std::int64_t>(o.voters.size());
  // Past this line the difference is positive: 5 counted and 3 listed give "+ 2 más (ocultos)".
  if (o.count <= listados) return std::nullopt;
  if (listados == 0) return std::to_string(o.count) + (o.count == 1 ? " voto oculto" : " votos ocultos");
  return "+ " + std::to_string(o.count - listados) + " más (ocultos)";
}

AccionDeEvento accionDeRespuesta(RespuestaDeAsistencia r) {
  switch (r) {
    case RespuestaDeAsistencia::voy: return AccionDeEvento::voy;
    case RespuestaDeAsistencia::noVoy: return AccionDeEvento::noVoy;
    case RespuestaDeAsistencia::talVez: return AccionDeEvento::talVez;
  }
  // Reached only by a value outside the enum; the switch has no default, so compilers can warn
  // when a member is added.
  return AccionDeEvento::voy;
}

std::string claveDeRespuesta(RespuestaDeAsistencia r) { return "evento-responder-" + std::string(wireCode(r)); }

std::string claveDeRespuestaEnDetalle(RespuestaDeAsistencia r) {
  return "detalle-responder-" + std::string(wireCode(r));
}

std::string fechaConEstado(const Evento& e, const Clock& reloj) {
  const std::string fecha = e.fechaRelativa(reloj);
  // Tested before the end, so a cancelled event whose date has passed still reads as cancelled.
  if (e.cancelled) return "Cancelado · " + fecha;
  if (e.terminado(reloj)) return "Finalizó · " + fecha;
  return fecha;
}

std::string textoDeQuienesVan(const AsistenciaDeEvento& a) {
  const auto n = a.cuantosVan();
  if (n == 0) return a.resumen();
  if (n == 1) return "1 va";
  return std::to_string(n) + " van";
}

// The order of the tests decides. Cancellation beats everything, and `habilitado` matters only for
// events without attendance. The owner's check precedes the end check, so an own event keeps its
// edit control after it has finished, while others lose the answer buttons.
ControlDeEvento controlDeEvento(const Evento& e, bool propio, bool habilitado, const Clock& reloj) {
  if (e.cancelled) return ControlDeEvento::ninguno;
  if (!e.attendance) return habilitado ? ControlDeEvento::agregarAlCalendario : ControlDeEvento::ninguno;
  if (propio) return ControlDeEvento::editar;
  if (!e.terminado(reloj)) return ControlDeEvento::respuestas;
  return ControlDeEvento::ninguno;
}

std::string etiquetaDeEvento(const Evento& e, const Clock& reloj) {
  std::string texto = "Evento: " + e.title + ". " + fechaConEstado(e, reloj);
  if (e.place) texto += ". en " + *e.place;
  // A cancelled event leaves out who is going, even when it has attendance.
  if (e.attendance && !e.cancelled) texto += ". " + textoDeQuienesVan(*e.attendance);
  return texto + ". Ver detalle";
}

}  // namespace zavilo::contenidos

namespace zavilo::contenidos {

std::vector<SeccionDeAsistencia> seccionesDeAsistencia(const AsistenciaDeEvento& a) {
  // The table's order is the order on the sheet. Each count comes from the attendance's own
  // methods, not from the size of the list beside it, and the filter below looks only at that
  // count.
  const SeccionDeAsistencia todas[] = {
      {"Van", "asistencia-seccion-yes", a.cuantosVan(), a.going, true},
      {"Tal vez", "asistencia-seccion-maybe", a.cuantosTalVez(), a.maybe, true},
      {"No van", "asistencia-seccion-no", a.cuantosNoVan(), a.notGoing, true},
      {"No respondieron", "asistencia-seccion-pendiente", a.cuantosSinResponder(), a.pending, false},
  };
  std::vector<SeccionDeAsistencia> secciones;
  for (const auto& seccion : todas)
    if (seccion.cuenta >= 1) secciones.push_back(seccion);
  return secciones;
}

std::string diaYHoraDeEvento(const Evento& e) {
  // Only the date's first letter is raised; the time is appended as the event gives it.
  return formularios::primeraMayuscula(e.fechaLarga()) + " · " + e.horaTexto();
}

}  // namespace zavilo::contenidos
