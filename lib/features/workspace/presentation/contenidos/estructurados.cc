#include "features/workspace/presentation/contenidos/estructurados.h"

#include <algorithm>

namespace zavilo::contenidos {

std::string estadoDeEncuesta(const Encuesta& e, const Clock& reloj) {
  if (e.cerrada(reloj)) return "Encuesta cerrada";
  return e.multiple ? "Elegí una o más opciones" : "Elegí una opción";
}

double parteDeOpcion(const Encuesta& e, const OpcionDeEncuesta& o) {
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
  const std::size_t desde = o.voters.size() > 3 ? o.voters.size() - 3 : 0;
  return {o.voters.begin() + static_cast<std::ptrdiff_t>(desde), o.voters.end()};
}

std::string fechaConEstado(const Evento& e, const Clock& reloj) {
  const std::string fecha = e.fechaRelativa(reloj);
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
  if (e.attendance && !e.cancelled) texto += ". " + textoDeQuienesVan(*e.attendance);
  return texto + ". Ver detalle";
}

}  // namespace zavilo::contenidos
