#include "features/workspace/presentation/feed/molde_de_fila.h"

#include "features/workspace/domain/models/reacciones_de_mensaje.h"
#include "features/workspace/presentation/contenidos/partes_de_burbuja.h"
#include "features/workspace/presentation/feed/marcado_de_texto.h"

namespace zavilo::feed {

std::optional<MoldeDeFila> moldeDeFila(const Message& m, const FilaDeMensaje& hechos, const DatosDelMolde& datos) {
  if (hechos.forma != FormaDeFila::mensaje || datos.conHuella) return std::nullopt;
  if (m.type != MessageType::user || m.deleted.value_or(false)) return std::nullopt;
  // A failed send carries its retry controls, a task its border and mark,
  // and reactions their pill: each a widget of its own.
  if (m.status == MessageStatus::failed || m.isMilestone.value_or(false)) return std::nullopt;
  if (ReaccionesDeMensaje::desde(m.reactions, m.myReaction).isNotEmpty()) return std::nullopt;
  if (m.forwarded.value_or(false)) return std::nullopt;
  // The text alone, the time on its last line: no link preview, and no
  // long text cut with "Leer más".
  if (contenidos::partesDe(m) != std::vector{contenidos::Parte::texto}) return std::nullopt;
  if (esTextoLargo(m.text) && !datos.textoAbierto) return std::nullopt;
  MoldeDeFila molde;
  molde.propio = m.isMe.value_or(false);
  molde.empiezaGrupo = hechos.empiezaGrupo;
  molde.conRemitente = !molde.propio && hechos.empiezaGrupo && !m.sender.empty();
  molde.conCita = m.replyTo && m.replyTo->is_object();
  molde.citaTocable = molde.conCita && !json::text(*m.replyTo, "id").empty();
  molde.conMenu = datos.conMenu;
  molde.conDia = hechos.nuevoDia && m.createdAtMs.has_value();
  molde.conDivisor = hechos.divisor;
  return molde;
}

}  // namespace zavilo::feed
