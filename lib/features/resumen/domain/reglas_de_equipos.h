#pragma once
// The rules of the teams views, without GTK: who is in a team as the views
// show them (responsible first, then by name), the texts of a team's card,
// of the desktop summary and of a team's detail, which actions and notice a
// team offers the user, and the lines of a task row.

#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/equipos.h"
#include "features/workspace/domain/models/mobile_task.h"

namespace zavilo {

// A member of a team, with the person of the workspace when there is one.
struct Integrante {
  std::string userId;
  bool responsable = false;
  std::optional<AvailabilityPerson> persona;
  bool conectado() const { return persona && persona->online.value_or(false); }
};

// The team's members that have a person, or are responsible; responsible
// first, then by lower-cased name (none counts as empty).
std::vector<Integrante> personasDe(const Equipo& equipo, const std::vector<AvailabilityPerson>& personas);

// "<n> de <m> conectado(s)", or the server's "<n> integrante(s)" when no
// member is known.
std::string conectadosDeTarjeta(const Equipo& equipo, const std::vector<Integrante>& integrantes);
// The card's third line ("Sos responsable", open tasks, "Reservado" joined
// by " · "); empty when it has no part.
std::string terceraLineaDeTarjeta(const Equipo& equipo, const std::optional<std::string>& miId);
// "<n> equipo(s) · <n> persona(s) · <n> conectada(s)".
std::string resumenDeEquipos(std::size_t equipos, const std::vector<AvailabilityPerson>& personas);
// The detail's line: the description, the member count and who is connected.
std::string descripcionDelDetalle(const Equipo& equipo, const std::vector<Integrante>& integrantes);

// What a team's detail offers the user.
enum class AccionDeGrupo { ninguna, abrirGrupo, abrirGrupoDeVisita, entrarDeVisita };
AccionDeGrupo accionDeGrupo(const Equipo& equipo, const EquiposEstado& estado);
bool puedePedirTarea(const Equipo& equipo, const EquiposEstado& estado);

// The notice under the actions.
enum class AvisoDeEquipo { ninguno, reservado, sinGrupoPropio, sinGrupo, visitasApagadas };
AvisoDeEquipo avisoDeEquipo(const Equipo& equipo, const EquiposEstado& estado);

// A team task row's subtitle: the state, the assignees, the due date.
std::string subtituloDeTarea(const MobileTask& tarea);
// A requested task row's subtitle ("Para <name>", state or "Cerrada", due
// date), and its state-and-column line when it is open and sits in a
// column of a board by state.
struct LineasDePedida {
  std::string subtitulo;
  std::optional<std::string> ubicacion;
};
LineasDePedida lineasDePedida(const MobileTask& tarea);

}  // namespace zavilo
