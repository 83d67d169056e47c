/*
 * Turns a team, the workspace's people and the teams state into the member lists, texts, actions
 * and notices of the team views, and a task into the lines of its row. personasDe comes first: its
 * list is what conectadosDeTarjeta and descripcionDelDetalle count connected members from. Texts
 * are built from two helpers, one picking singular or plural and one joining parts with a dot. The
 * functions share no state, and each answer depends on the arguments alone.
 */
#include "features/resumen/domain/reglas_de_equipos.h"

#include <algorithm>
#include <map>

#include "core/utils/json.h"
#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// Exactly 1 takes the singular, so zero reads as a plural: "0 integrantes".
std::string contar(std::int64_t n, const char* singular, const char* plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string unidos(const std::vector<std::string>& partes) {
  std::string texto;
  for (const std::string& parte : partes) {
    // Skipping empty parts lets callers pass a missing value as an empty string without doubling
    // the separator: "A", "" and "B" give "A · B".
    if (parte.empty()) continue;
    if (!texto.empty()) texto += " · ";
    texto += parte;
  }
  return texto;
}

}  // namespace

std::vector<Integrante> personasDe(const Equipo& equipo, const std::vector<AvailabilityPerson>& personas) {
  std::map<std::string, const AvailabilityPerson*> porId;
  // The map points into `personas`, which outlives it here. emplace keeps the first person when a
  // userId is repeated.
  for (const AvailabilityPerson& persona : personas) porId.emplace(persona.userId, &persona);
  std::vector<std::pair<std::u16string, Integrante>> lista;
  for (const EquipoMiembro& miembro : equipo.miembros) {
    Integrante integrante{miembro.userId, miembro.responsable, std::nullopt};
    if (auto hallada = porId.find(miembro.userId); hallada != porId.end()) integrante.persona = *hallada->second;
    // A responsible member stays even when no person matches. Its key is then empty, so it sorts
    // ahead of the named responsible ones.
    if (!integrante.persona && !integrante.responsable) continue;
    // The key is built once per member, before the member is moved into the list. UTF-16 makes the
    // order go by code unit, which differs from UTF-8 byte order for characters outside the basic
    // plane.
    std::u16string clave = utf16::aUtf16(enMinusculas(integrante.persona ? integrante.persona->name : ""));
    lista.emplace_back(std::move(clave), std::move(integrante));
  }
  // Stable, so members with the same role and the same lower-cased name keep the team's order.
  std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) {
    if (a.second.responsable != b.second.responsable) return a.second.responsable;
    return a.first < b.first;
  });
  std::vector<Integrante> salida;
  for (auto& [clave, integrante] : lista) salida.push_back(std::move(integrante));
  return salida;
}

std::string conectadosDeTarjeta(const Equipo& equipo, const std::vector<Integrante>& integrantes) {
  if (integrantes.empty()) return contar(equipo.cantidadMiembros, "integrante", "integrantes");
  const auto conectados = std::count_if(integrantes.begin(), integrantes.end(),
                                        [](const Integrante& i) { return i.conectado(); });
  // The total decides the number too: "1 de 1 conectado", but "1 de 4 conectados".
  const bool uno = conectados == 1 && integrantes.size() == 1;
  return std::to_string(conectados) + " de " + std::to_string(integrantes.size()) + " " +
         (uno ? "conectado" : "conectados");
}

std::string terceraLineaDeTarjeta(const Equipo& equipo, const std::optional<std::string>& miId) {
  std::vector<std::string> partes;
  if (equipo.esResponsable(miId ? std::optional<std::string_view>(*miId) : std::nullopt)) partes.push_back("Sos responsable");
  // For an outsider, a reserved team shows "Reservado" in place of its task count; its own members
  // see the count as usual.
  const bool reservadoAjeno = equipo.reservado && !equipo.soyMiembro;
  if (!reservadoAjeno && equipo.chatId) {
    partes.push_back(equipo.tareasAbiertas == 0 ? "Sin tareas abiertas"
                                                : contar(equipo.tareasAbiertas, "tarea abierta", "tareas abiertas"));
  }
  if (reservadoAjeno) partes.push_back("Reservado");
  return unidos(partes);
}

std::string resumenDeEquipos(std::size_t equipos, const std::vector<AvailabilityPerson>& personas) {
  const auto conectadas = std::count_if(personas.begin(), personas.end(),
                                        [](const AvailabilityPerson& p) { return p.online.value_or(false); });
  return unidos({contar(static_cast<std::int64_t>(equipos), "equipo", "equipos"),
                 contar(static_cast<std::int64_t>(personas.size()), "persona", "personas"),
                 contar(conectadas, "conectada", "conectadas")});
}

std::string descripcionDelDetalle(const Equipo& equipo, const std::vector<Integrante>& integrantes) {
  std::string texto = equipo.descripcion ? *equipo.descripcion + " " : "";
  // Counts the team's own member list, not `integrantes`, which personasDe may have shortened.
  // With 5 members, 3 of them known and 1 connected, the text ends in "5 integrantes, 1
  // conectado."
  const std::int64_t miembros =
      equipo.miembros.empty() ? equipo.cantidadMiembros : static_cast<std::int64_t>(equipo.miembros.size());
  texto += contar(miembros, "integrante", "integrantes");
  if (!integrantes.empty()) {
    const auto conectados = std::count_if(integrantes.begin(), integrantes.end(),
                                          [](const Integrante& i) { return i.conectado(); });
    texto += ", " + contar(conectados, "conectado", "conectados");
  }
  return texto + ".";
}

// The checks run from the closest tie to the loosest, and each action needs a chat. Someone
// already visiting is matched before permitirVisitas is read, so turning visits off does not take
// the group away from them.
AccionDeGrupo accionDeGrupo(const Equipo& equipo, const EquiposEstado& estado) {
  const bool conChat = equipo.chatId.has_value();
  if (equipo.soyMiembro && conChat) return AccionDeGrupo::abrirGrupo;
  if (!equipo.soyMiembro && equipo.soyVisita && conChat) return AccionDeGrupo::abrirGrupoDeVisita;
  if (estado.permitirVisitas && !equipo.soyMiembro && !equipo.reservado && conChat) return AccionDeGrupo::entrarDeVisita;
  return AccionDeGrupo::ninguna;
}

bool puedePedirTarea(const Equipo& equipo, const EquiposEstado& estado) {
  // Members may ask even with permitirPedidos off. A reserved team qualifies without a chatId.
  return (equipo.soyMiembro || estado.permitirPedidos) && (equipo.chatId || equipo.reservado);
}

AvisoDeEquipo avisoDeEquipo(const Equipo& equipo, const EquiposEstado& estado) {
  const bool conChat = equipo.chatId.has_value();
  // Comes before the visitor check, so a visitor of a reserved team gets this notice too.
  if (equipo.reservado && !equipo.soyMiembro) return AvisoDeEquipo::reservado;
  if (equipo.soyMiembro || equipo.soyVisita || (estado.permitirVisitas && !equipo.reservado && conChat))
    return equipo.soyMiembro && !conChat ? AvisoDeEquipo::sinGrupoPropio : AvisoDeEquipo::ninguno;
  // Only users who are neither members nor visitors get here, and the team is not reserved. If it
  // has a chat, the one condition left to have failed above is permitirVisitas.
  return conChat ? AvisoDeEquipo::visitasApagadas : AvisoDeEquipo::sinGrupo;
}

std::string subtituloDeTarea(const MobileTask& tarea) {
  std::string asignados;
  for (const std::string& nombreDe : tarea.assignees) asignados += (asignados.empty() ? "" : ", ") + nombreDe;
  return unidos({std::string(nombre(tarea.workflowState)), asignados, tarea.dueDate});
}

LineasDePedida lineasDePedida(const MobileTask& tarea) {
  const std::optional<EquipoRef> para = EquipoRef::desde(json::map(tarea.raw, "paraEquipo"));
  const std::string destino = "Para " + (para ? para->nombre : tarea.chatName);
  // Either key is enough to close the task.
  const bool cerrada = json::flag(tarea.raw, "closed") || json::flag(tarea.raw, "cerrada");
  const Json& columna = json::map(tarea.raw, "columna");
  // An open task in a column moves its state to the second line, next to the column's name, so the
  // subtitle keeps just the destination and due date. An empty or missing "columna" falls through
  // to the single line below.
  if (!cerrada && columna.is_object() && !columna.empty()) {
    // The state is read again from the raw map: "workflowState" wins and "estado" serves when it
    // is empty. The column's name follows the same pattern with "nombre" and "name".
    const std::string estado = json::text(tarea.raw, "workflowState").empty() ? json::text(tarea.raw, "estado")
                                                                               : json::text(tarea.raw, "workflowState");
    const std::string etiqueta(nombre(parseTaskWorkflow(estado)));
    const std::string nombreDeColumna = json::text(columna, "nombre").empty() ? json::text(columna, "name")
                                                                               : json::text(columna, "nombre");
    return {unidos({destino, tarea.dueDate}), unidos({etiqueta, nombreDeColumna})};
  }
  return {unidos({destino, cerrada ? "Cerrada" : std::string(nombre(tarea.workflowState)), tarea.dueDate}), std::nullopt};
}

}  // namespace zavilo
