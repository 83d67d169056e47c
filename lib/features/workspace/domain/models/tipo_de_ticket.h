#pragma once
// Ticket kinds of a task: a plain task or a question, the choice made when a
// task is created from a message, the answer of a question, and the link
// between a question and the task made from its answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// In this order; a task map without "kind" is a `tarea`.
enum class TipoDeTicket { tarea, pregunta };

std::string_view label(TipoDeTicket tipo);     // "Tarea", "Pregunta"
std::string_view wireCode(TipoDeTicket tipo);  // "task", "question"
// `pregunta` when the task map's "kind" is "question", else `tarea`.
TipoDeTicket tipoDeTicketDe(const Json& taskMap);

// The kind and importance chosen when a task is created.
struct EleccionDeTicket {
  TipoDeTicket tipo = TipoDeTicket::tarea;
  bool importante = false;

  // Added to the create-task request: "kind" only for a question,
  // "important" only when important.
  Json camposAlCrear() const;
  // Written into the local copy of the new task: "kind" always, "status"
  // "critical" only when important.
  Json camposDelTicket() const;
};

// The answer of a question, from the task map's "answer".
struct RespuestaDePregunta {
  std::string text;
  std::string byName;  // who answered; may be empty
  std::optional<std::int64_t> atMs;  // when, shown beside the answer when known

  // Nothing unless "answer" is a map whose trimmed text is not empty.
  static std::optional<RespuestaDePregunta> de(const Json& taskMap);
};

// The ticket linked to this one: a task's "question" or a question's "answerTask".
struct TicketEnlazado {
  std::string id;
  std::string title;

  // Nothing unless the value is a map whose "id" is a text.
  static std::optional<TicketEnlazado> de(const Json& value);
};

}  // namespace zavilo
