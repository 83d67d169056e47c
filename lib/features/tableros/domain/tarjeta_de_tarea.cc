/*
 * Flattens a task map into the values its card shows. milestoneCardData reads the task's fields
 * and looks in the chat's members for the avatars, because assignees are stored as names.
 * Checklist counts are gathered there, and progressLabel later decides between them and the
 * percentage.
 */
#include "features/tableros/domain/tarjeta_de_tarea.h"

#include <cmath>

#include "core/config/api_config.h"
#include "core/utils/utf16.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/tareas/domain/textos_del_ticket.h"

namespace zavilo {
namespace {

// Trims and lowercases, so that "Ana " and "ana" are taken as the same member.
std::string clave(std::string_view nombre) { return enMinusculas(trim(nombre)); }

std::optional<std::string> avatarDeMiembro(const Json& chat, std::string_view nombre) {
  for (const Json& miembro : json::list(chat, "members")) {
    if (clave(json::text(miembro, "name")) != clave(nombre)) continue;
    const std::string url = json::text(miembro, "avatarUrl");
    // The first member with a matching name decides: without an avatar the search ends here, even
    // if a namesake further on has one.
    if (url.empty()) return std::nullopt;
    // A URL that does not start with "http" is treated as a path on the API server and gets its
    // base in front.
    return url.starts_with("http") ? url : ApiConfig::baseUrl() + url;
  }
  return std::nullopt;
}

}  // namespace

std::string TaskCardData::progressLabel() const {
  // Without checklist items the stored fraction is shown, rounded: 0.456 gives 46%. With items the
  // label is a count such as 2/5, and `progress` is ignored.
  if (checklistTotal < 1) return std::to_string(std::lround(progress * 100)) + "%";
  return std::to_string(checklistDone) + "/" + std::to_string(checklistTotal);
}

TaskCardData milestoneCardData(const Json& chat, const Json& task, std::optional<std::int64_t> ahora) {
  TaskCardData data;
  data.title = json::text(task, "title");
  data.description = json::text(task, "notes");
  const FechaLimiteVista limite = fechaLimiteDeTarea(task, ahora);
  data.dueText = limite.texto;
  data.overdue = limite.vencida;
  for (const Json& nombre : json::list(task, "assignees"))
    if (auto texto = json::asString(nombre)) data.assignees.push_back({*texto, avatarDeMiembro(chat, *texto)});
  data.progress = json::real(task, "progress");
  for (const Json& subtarea : json::list(task, "checklist")) {
    ++data.checklistTotal;
    if (json::flag(subtarea, "isDone")) ++data.checklistDone;
  }
  data.critical = json::text(task, "status") == "critical";
  data.isQuestion = tipoDeTicketDe(task) == TipoDeTicket::pregunta;
  data.answered = RespuestaDePregunta::de(task).has_value();
  const std::vector<Json> deFotos = fotosDeTarea(task);
  // The first photo becomes the cover; the check matters because front() needs a non-empty list.
  if (!deFotos.empty()) data.coverPhoto = deFotos.front();
  data.photoCount = static_cast<int>(deFotos.size());
  if (const auto creador = creadorDeTarea(task)) {
    data.creator = TaskCardPerson{creador->nombre, ApiConfig::mediaUrl(creador->avatarUrl)};
  }
  if (const Json* equipo = json::find(task, "desdeEquipo")) data.desdeEquipo = EquipoRef::desde(*equipo);
  return data;
}

}  // namespace zavilo
