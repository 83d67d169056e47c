#pragma once
// What the task sheet needs to ask another team, or one person of a team,
// for a task: the teams offered, the message quoted, where the request
// starts, and the choice of team or person the sheet makes over them.

#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/equipos.h"

namespace zavilo {

// A person of a team.
struct PersonaDeEquipo {
  std::string userId;
  std::string nombre;
  bool operator==(const PersonaDeEquipo&) const = default;
};

// A team a task can be requested from.
struct EquipoDestino {
  std::string id;
  std::string nombre;
  std::string color = "#6E7584";
  std::optional<std::string> chatId;  // its group chat
  std::vector<PersonaDeEquipo> personas;
  bool esMio = false;
  bool operator==(const EquipoDestino&) const = default;
};

// The message a request quotes, as texts.
struct MensajeCitado {
  std::string sender;
  std::string texto;
  std::string chat;
  std::string hora;
};

// The input of the sheet's team-request form.
struct TareaParaEquipo {
  std::vector<EquipoDestino> equipos;
  std::optional<MensajeCitado> citado;
  std::optional<std::string> chatNombre;  // the chat the request starts from
  std::string chatId;
  std::optional<EquipoRef> desde;  // the requesting team
  std::string preseleccionId;
  bool equipoFijo = false;
};

// The team-or-person choice of the request form.
class EleccionDeEquipo {
 public:
  explicit EleccionDeEquipo(TareaParaEquipo pedido);

  const TareaParaEquipo& pedido() const { return pedido_; }
  const std::optional<EquipoDestino>& equipo() const { return equipo_; }
  const std::optional<PersonaDeEquipo>& persona() const { return persona_; }
  bool paraPersona() const { return paraPersona_; }
  bool verEquipos() const { return verEquipos_; }
  bool verPersonas() const { return verPersonas_; }

  void ponerParaPersona(bool si) { paraPersona_ = si; }
  void alternarVerEquipos() { verEquipos_ = !verEquipos_; }
  void alternarVerPersonas() { verPersonas_ = !verPersonas_; }
  // A person not in that team is let go.
  void elegirEquipo(const EquipoDestino& equipo);
  // The team follows the person when it does not hold them.
  void elegirPersona(const PersonaDeEquipo& persona);

  // The people of the teams offered (only the fixed team's when there is
  // one), one per user id, a later namesake id taking the earlier's place,
  // sorted by lower-cased name.
  std::vector<PersonaDeEquipo> personas() const;
  std::vector<EquipoDestino> equiposDe(const PersonaDeEquipo& persona) const;
  // The requesting team, when it is not the chosen one.
  std::optional<EquipoRef> desdeVisible() const;
  // The chosen person's name in person mode, else the team's, else "".
  std::string paraQuien() const;
  // The person the request names: only in person mode.
  std::optional<PersonaDeEquipo> personaElegida() const { return paraPersona_ ? persona_ : std::nullopt; }
  // Whether the choice is complete (a team, and a person in person mode).
  bool completa() const;

  // The lines of what will be recorded, in order.
  std::string lineaDeAsignacion() const;
  std::optional<std::string> lineaDeAviso() const;

 private:
  TareaParaEquipo pedido_;
  std::optional<EquipoDestino> equipo_;
  std::optional<PersonaDeEquipo> persona_;
  bool paraPersona_ = false;
  bool verEquipos_ = false;
  bool verPersonas_ = false;
};

}  // namespace zavilo
