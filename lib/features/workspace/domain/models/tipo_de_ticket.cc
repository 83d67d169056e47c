/*
 * Maps ticket kinds to labels and wire codes, builds the fields for a new task, and reads answers
 * and linked tickets out of task maps. An unreadable kind falls back to a task, while an answer
 * without text or a link without a text id gives nothing.
 */
#include "features/workspace/domain/models/tipo_de_ticket.h"

#include "core/utils/utf16.h"  // trim
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {

std::string_view label(TipoDeTicket tipo) { return tipo == TipoDeTicket::pregunta ? "Pregunta" : "Tarea"; }

std::string_view wireCode(TipoDeTicket tipo) { return tipo == TipoDeTicket::pregunta ? "question" : "task"; }

TipoDeTicket tipoDeTicketDe(const Json& taskMap) {
  const Json* kind = json::find(taskMap, "kind");
  // The type test has to come first, since get_ref throws on a value of another type.
  return kind && kind->is_string() && kind->get_ref<const std::string&>() == "question" ? TipoDeTicket::pregunta
                                                                                         : TipoDeTicket::tarea;
}

Json EleccionDeTicket::camposAlCrear() const {
  Json out = Json::object();
  if (tipo == TipoDeTicket::pregunta) out["kind"] = "question";
  if (importante) out["important"] = true;
  return out;
}

// An important question gives "kind": "question" and "status": "critical" here, where
// camposAlCrear gives "important": true instead of a status.
Json EleccionDeTicket::camposDelTicket() const {
  Json out{{"kind", wireCode(tipo)}};
  if (importante) out["status"] = "critical";
  return out;
}

std::optional<RespuestaDePregunta> RespuestaDePregunta::de(const Json& taskMap) {
  const Json* answer = json::find(taskMap, "answer");
  if (!answer || !answer->is_object()) return std::nullopt;
  RespuestaDePregunta respuesta;
  respuesta.text = std::string(trim(textFormOf(*answer, "text")));
  // Tested after trimming, so an answer of blanks counts as none. The name and time below are
  // optional and never cause a refusal.
  if (respuesta.text.empty()) return std::nullopt;
  respuesta.byName = std::string(trim(textFormOf(*answer, "byName")));
  if (const Json* at = json::find(*answer, "atMs")) respuesta.atMs = integerPart(*at);
  return respuesta;
}

std::optional<TicketEnlazado> TicketEnlazado::de(const Json& value) {
  const Json* id = json::find(value, "id");
  if (!id || !id->is_string()) return std::nullopt;
  return TicketEnlazado{id->get<std::string>(), textFormOf(value, "title")};
}

}  // namespace zavilo
