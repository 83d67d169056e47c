#pragma once
// What turning a message (or nothing) into a task shares, without any view:
// the places a task can go, what the task sheet answers, the title,
// description and photo a message suggests, the members several groups have
// in common, the due-date texts, and the texts that report a creation.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/tareas/domain/hito_para_equipo.h"
#include "features/workspace/presentation/controllers/tareas/pedidos_de_tareas.h"
#include "features/workspace/domain/models/tipo_de_ticket.h"
#include "features/workspace/presentation/selectores/calendario.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

// One place a new task can go: the board of a group or of a private chat
// that carries tickets ("" for the personal board). Equal by id.
struct GrupoDestino {
  std::string id;
  std::string nombre;
  std::vector<std::string> miembros;          // display names, offered as assignees
  std::map<std::string, std::string> avatares;  // avatar URL by display name
  bool privado = false;                       // only the two people of the chat see it

  bool operator==(const GrupoDestino& otro) const { return id == otro.id; }

  // The personal board, as a result's destination.
  static const GrupoDestino& miTablero();
  // The label of the personal row of the several-destinations list.
  static const GrupoDestino& soloParaMi();
};

// A photo added in the sheet: its bytes and file extension.
struct FotoParaHito {
  std::string bytes;
  std::string extension;
  bool operator==(const FotoParaHito&) const = default;
};

// What the user chose in the task sheet.
struct DatosDeHito {
  std::string titulo;  // trimmed, never empty
  std::vector<std::string> responsables;
  // "", "Hoy", "Mañana" or a `fechaLimiteDeHito` text.
  std::string fechaLimite;
  // When the due date was chosen: what "Hoy" and "Mañana" mean.
  std::optional<std::int64_t> fechaElegidaMs;
  GrupoDestino destino;
  std::vector<GrupoDestino> destinos;
  bool soloParaMi = false;
  std::optional<std::string> descripcion;  // none: left as it started
  bool incluirFotoDelMensaje = true;
  std::vector<FotoParaHito> fotos;
  std::optional<EquipoDestino> equipo;     // team-request form only
  std::optional<PersonaDeEquipo> persona;  // team-request form only
  EleccionDeTicket ticket;
  std::vector<std::string> subtareas;  // trimmed, non-empty, at most 50
};

// The title a message suggests ("" when it suggests none).
std::string tituloSugeridoParaHito(const Json& message);
// The description a message suggests ("" when it suggests none).
std::string descripcionSugeridaParaHito(const Json& message);
// The photo attachment map of an image message, or none.
std::optional<Json> fotoDelMensajeParaHito(const Json& message);

// The names of the first group's members that every group has, in order.
std::vector<std::string> miembrosEnComun(const std::vector<GrupoDestino>& grupos);

// "Hoy", "Mañana" (the next calendar day), else "7 Mar" or "7 Mar 2027".
std::string fechaLimiteDeHito(const FechaLocal& fecha, std::int64_t ahoraMs,
                              const ZonaHoraria& zona = ZonaHoraria::local());
// The due date as sent: none for no due date; "Hoy" and "Mañana" as the date
// they meant when they were chosen, so the task never reads "Hoy" for ever.
std::optional<std::string> fechaLimiteParaEnviar(const std::string& fechaLimite, std::int64_t elegidaMs,
                                                 const ZonaHoraria& zona = ZonaHoraria::local());

// The controller's creation request of a sheet's result (without its
// origin, workflow or column, which the entry point adds).
NuevaTarea nuevaTareaDe(const DatosDeHito& datos, std::int64_t ahoraMs, const ZonaHoraria& zona = ZonaHoraria::local());

// The error text when photos failed or subtasks went unsaved; none when
// nothing is missing.
std::optional<std::string> textoDeLoQueFalto(int fotosFallidas, int subtareasSinGuardar);
inline constexpr const char* kDescripcionDeLoQueFalto = "La tarea se creó. Agregalas desde su detalle.";
// The second line of "Tarea creada": the private chat's, the personal
// board's (id "") or a group board's.
std::string descripcionDeTareaCreada(const GrupoDestino& destino);
// The name a photo uploaded to a task gets: "foto_<ms>.<extension>".
std::string nombreDeFotoDeHito(std::int64_t ahoraMs, const std::string& extension);
// The extension of an added photo's name: after the last ".", else "png".
std::string extensionDeFoto(const std::string& nombre);

}  // namespace zavilo
