/*
 * Turns a task, with its raw map, into what the overview shows: card data, progress, activity and
 * empty-section texts, and the columns of the personal board. taskCardData gathers the card in one
 * pass and leaves the people to taskPeople, which matches assignees against the workspace. The
 * column functions give states and own columns one common type, whose key lets the saved order
 * arrange both kinds together.
 */
#include "features/resumen/domain/tareas_del_resumen.h"

#include <algorithm>
#include <cmath>

#include "core/config/api_config.h"
#include "core/utils/utf16.h"
#include "features/tareas/domain/textos_del_ticket.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

std::vector<TaskCardPerson> taskPeople(const MobileTask& tarea, const std::vector<AvailabilityPerson>* personas) {
  std::vector<TaskCardPerson> gente;
  if (personas != nullptr) {
    for (const std::string& id : tarea.assigneeIds) {
      const auto persona = std::find_if(personas->begin(), personas->end(),
                                        [&](const AvailabilityPerson& p) { return p.userId == id; });
      // An id without a known person is skipped here; the loop over names below can still fill its
      // place.
      if (persona == personas->end()) continue;
      gente.push_back({persona->name, ApiConfig::mediaUrl(persona->avatarUrl)});
    }
  }
  for (const std::string& nombre : tarea.assignees) {
    // The number of names is the limit. If ids a and b belong to "Ana" and "Beto" but only a is
    // found, Ana comes with her avatar and Beto is added by name without one. When every id was
    // found, nothing is added.
    if (gente.size() >= tarea.assignees.size()) break;
    const bool yaEsta =
        std::any_of(gente.begin(), gente.end(), [&](const TaskCardPerson& p) { return p.name == nombre; });
    if (!yaEsta) gente.push_back({nombre, std::nullopt});
  }
  return gente;
}

// Fields the task has no value for keep the defaults of TaskCardData, such as the cover photo when
// there are no photos. `ahora` is handed on to the due date's calculation, which yields both the
// text and the overdue flag.
TaskCardData taskCardData(const MobileTask& tarea, const std::vector<AvailabilityPerson>* personas,
                          std::optional<std::int64_t> ahora) {
  const Json& mapa = tarea.raw;
  TaskCardData data;
  data.title = tarea.title;
  data.originLabel = tarea.personal ? std::string("Personal") : tarea.chatName;
  const FechaLimiteVista limite = fechaLimiteDeTarea(mapa, ahora);
  data.dueText = limite.texto;
  data.overdue = limite.vencida;
  data.assignees = taskPeople(tarea, personas);
  // Bounds the progress, so the card gets a fraction from 0 to 1.
  data.progress = std::clamp(tarea.progress, 0.0, 1.0);
  data.checklistDone = tarea.subtasksDone();
  data.checklistTotal = static_cast<int>(tarea.subtasks.size());
  data.critical = tarea.critical;
  data.isQuestion = tipoDeTicketDe(mapa) == TipoDeTicket::pregunta;
  data.answered = RespuestaDePregunta::de(mapa).has_value();
  data.description = json::text(mapa, "notes");
  const std::vector<Json> fotos = fotosDeTarea(mapa);
  if (!fotos.empty()) data.coverPhoto = fotos.front();
  data.photoCount = static_cast<int>(fotos.size());
  if (const auto creador = creadorDeTarea(mapa))
    data.creator = TaskCardPerson{creador->nombre, ApiConfig::mediaUrl(creador->avatarUrl)};
  if (const Json* equipo = json::find(mapa, "desdeEquipo")) data.desdeEquipo = EquipoRef::desde(*equipo);
  return data;
}

std::string textoDeProgreso(const MobileTask& tarea) {
  // Rounds to the nearest whole: 0.456 gives 46. The percentage comes from the task's progress,
  // not from its subtasks, so it need not match the count beside it.
  const std::string p = std::to_string(std::lround(tarea.progress * 100));
  if (tarea.subtasks.empty()) return p + "% completado";
  return p + "% · " + std::to_string(tarea.subtasksDone()) + " de " + std::to_string(tarea.subtasks.size()) +
         " subtareas hechas";
}

std::string encabezadoDeFotos(std::size_t cantidad) {
  // Zero takes the plural form, "Fotos (0)".
  return cantidad == 1 ? std::string("Foto") : "Fotos (" + std::to_string(cantidad) + ")";
}

std::string textoDeActividad(const Json& entrada, std::optional<std::int64_t> ahora) {
  // Trimming removes the joining space when either the user or the details are empty.
  std::string texto(trim(json::text(entrada, "user") + " " + json::text(entrada, "details")));
  const std::string hora = horaDeActividad(entrada, ahora);
  if (!hora.empty()) texto += " · " + hora;
  return texto;
}

// Moves one step along pending, active, completed. The end of the chain gives nullopt, meaning
// there is no state to move to. With no default case, compilers can warn when a new state is left
// out.
std::optional<TaskWorkflow> estadoSiguiente(TaskWorkflow estado) {
  switch (estado) {
    case TaskWorkflow::pending:
      return TaskWorkflow::active;
    case TaskWorkflow::active:
      return TaskWorkflow::completed;
    case TaskWorkflow::completed:
      break;
  }
  return std::nullopt;
}

// The reverse of estadoSiguiente, so pending is the one with no result.
std::optional<TaskWorkflow> estadoAnterior(TaskWorkflow estado) {
  switch (estado) {
    case TaskWorkflow::completed:
      return TaskWorkflow::active;
    case TaskWorkflow::active:
      return TaskWorkflow::pending;
    case TaskWorkflow::pending:
      break;
  }
  return std::nullopt;
}

std::string textoDeSeccionVacia(TaskWorkflow estado, bool conGesto) {
  switch (estado) {
    case TaskWorkflow::pending:
      // This text is the same with or without the gesture.
      return "Nada pendiente. Las tareas que te asignen aparecen acá.";
    case TaskWorkflow::active:
      return conGesto ? "Nada en curso. Mové una tarea pendiente acá cuando la empieces." : "Nada en curso.";
    case TaskWorkflow::completed:
      // Leaves the switch for the shared return below, which gives the function a result on every
      // path.
      break;
  }
  return conGesto ? "Todavía no hay tareas terminadas. Mové una acá cuando la termines."
                  : "Todavía no hay tareas terminadas.";
}

std::string textoDeColumnaPropiaVacia(bool conArrastre) {
  return conArrastre ? "Vacía. Arrastrá una tarea acá para ordenarla a tu manera."
                     : "Vacía. Mantené apretada una tarea para traerla acá.";
}

std::string textoSinTareas(bool conTablerosDeGrupo) {
  return conTablerosDeGrupo ? "Todavía no tenés tareas asignadas. Abrí el tablero de un grupo y tocá \"Yo me "
                              "encargo\" en una tarea para sumarla acá."
                            : "Todavía no tenés tareas asignadas. Cuando te asignen una en un grupo de trabajo, "
                              "aparece acá.";
}

std::string textoVerLas(std::size_t cantidad) { return "Ver las " + std::to_string(cantidad) + " tareas"; }

std::string ColumnaDelTablero::clave() const {
  // The two prefixes keep an own column's id from clashing with a state's code. The key uses the
  // wire code, not the displayed name, so changing a label does not change the key.
  if (estado) return "estado-" + std::string(wireCode(*estado));
  return "propia-" + (propia ? propia->id : std::string());
}

std::string ColumnaDelTablero::nombre() const {
  // The qualifier is needed: inside this method, plain `nombre` finds the member and hides the
  // free function for states.
  if (estado) return std::string(zavilo::nombre(*estado));
  return propia ? propia->nombre : std::string();
}

std::vector<ColumnaDelTablero> columnasDeMiTablero(const std::optional<std::vector<ColumnaPropia>>& columnas,
                                                   OrdenMiTablero& orden) {
  std::vector<ColumnaDelTablero> lista;
  // Each entry sets exactly one of the two optionals, which is what clave and nombre rely on to
  // tell the kinds apart.
  for (TaskWorkflow estado : {TaskWorkflow::pending, TaskWorkflow::active, TaskWorkflow::completed})
    lista.push_back({estado, std::nullopt});
  // Without own columns, the list passed on holds just the three states.
  if (columnas)
    for (const ColumnaPropia& propia : *columnas) lista.push_back({std::nullopt, propia});
  return orden.aplicar<ColumnaDelTablero>(lista, [](const ColumnaDelTablero& c) { return c.clave(); });
}

}  // namespace zavilo
