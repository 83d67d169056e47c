/*
 * Keeps a request's chosen team and person consistent while either one changes, and derives the
 * texts shown for them. The constructor presets a team; from then on elegirEquipo may drop the
 * person and elegirPersona may move the team, both deciding membership by user id. The remaining
 * methods only read that state, and paraPersona_ decides whether a held person counts.
 */
#include "features/tareas/domain/hito_para_equipo.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

bool tiene(const EquipoDestino& equipo, const std::string& userId) {
  return std::any_of(equipo.personas.begin(), equipo.personas.end(),
                     [&](const PersonaDeEquipo& p) { return p.userId == userId; });
}

}  // namespace

EleccionDeEquipo::EleccionDeEquipo(TareaParaEquipo pedido) : pedido_(std::move(pedido)) {
  for (const EquipoDestino& equipo : pedido_.equipos) {
    if (equipo.id == pedido_.preseleccionId) {
      equipo_ = equipo;
      break;
    }
  }
  // An unknown or unmatched preselection falls back to the first team offered, so equipo_ starts
  // empty only when no team is offered.
  if (!equipo_ && !pedido_.equipos.empty()) equipo_ = pedido_.equipos.front();
}

void EleccionDeEquipo::elegirEquipo(const EquipoDestino& equipo) {
  equipo_ = equipo;
  verEquipos_ = false;
  if (persona_ && !tiene(equipo, persona_->userId)) persona_.reset();
}

void EleccionDeEquipo::elegirPersona(const PersonaDeEquipo& persona) {
  persona_ = persona;
  verPersonas_ = false;
  const std::vector<EquipoDestino> suyos = equiposDe(persona);
  // A team that already holds the person is kept even if others do too: with teams A and B both
  // holding them and B chosen, B stays; with C chosen, the choice moves to A.
  const bool enElElegido = equipo_ && std::any_of(suyos.begin(), suyos.end(), [&](const EquipoDestino& e) {
                             return e.id == equipo_->id;
                           });
  if (!enElElegido) {
    if (suyos.empty()) equipo_.reset();
    else equipo_ = suyos.front();
  }
}

std::vector<PersonaDeEquipo> EleccionDeEquipo::personas() const {
  std::vector<PersonaDeEquipo> todas;
  auto sumar = [&todas](const EquipoDestino& equipo) {
    for (const PersonaDeEquipo& persona : equipo.personas) {
      auto igual = std::find_if(todas.begin(), todas.end(),
                                [&](const PersonaDeEquipo& p) { return p.userId == persona.userId; });
      // Overwriting in place keeps one entry per user id: if team A lists u1 as "Ana" and team B
      // lists u1 as "Ana P.", only "Ana P." remains.
      if (igual != todas.end()) *igual = persona;
      else todas.push_back(persona);
    }
  };
  if (pedido_.equipoFijo && equipo_) {
    sumar(*equipo_);
  } else {
    for (const EquipoDestino& equipo : pedido_.equipos) sumar(equipo);
  }
  std::stable_sort(todas.begin(), todas.end(), [](const PersonaDeEquipo& a, const PersonaDeEquipo& b) {
    return utf16::aUtf16(enMinusculas(a.nombre)) < utf16::aUtf16(enMinusculas(b.nombre));
  });
  return todas;
}

std::vector<EquipoDestino> EleccionDeEquipo::equiposDe(const PersonaDeEquipo& persona) const {
  std::vector<EquipoDestino> suyos;
  for (const EquipoDestino& equipo : pedido_.equipos) {
    if (tiene(equipo, persona.userId)) suyos.push_back(equipo);
  }
  return suyos;
}

std::optional<EquipoRef> EleccionDeEquipo::desdeVisible() const {
  if (!pedido_.desde) return std::nullopt;
  if (equipo_ && pedido_.desde->id == equipo_->id) return std::nullopt;
  return pedido_.desde;
}

std::string EleccionDeEquipo::paraQuien() const {
  // A person picked earlier stays in persona_ when person mode is switched off, so both conditions
  // are needed.
  if (paraPersona_ && persona_) return persona_->nombre;
  return equipo_ ? equipo_->nombre : std::string();
}

bool EleccionDeEquipo::completa() const { return equipo_ && (!paraPersona_ || persona_); }

std::string EleccionDeEquipo::lineaDeAsignacion() const {
  if (paraPersona_ && persona_) return "queda asignada a " + persona_->nombre + " y anotado que la pediste vos";
  return "queda anotado que la pediste vos";
}

std::optional<std::string> EleccionDeEquipo::lineaDeAviso() const {
  if (!equipo_) return std::nullopt;
  // Two groups are named only when a message is quoted, the starting chat has a name and the
  // team's chat is a different one; a team without a chat also counts as different.
  const bool enDosGrupos = pedido_.citado && equipo_->chatId != std::optional<std::string>(pedido_.chatId) &&
                           pedido_.chatNombre.has_value();
  if (enDosGrupos) return "se avisa en este grupo y en el de " + equipo_->nombre;
  return "se avisa en el grupo de " + equipo_->nombre;
}

}  // namespace zavilo
