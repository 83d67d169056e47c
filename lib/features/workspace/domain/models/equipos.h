#pragma once
// Teams of the organisation: the teams state the teams endpoint returns, a
// team with its members, and the short team reference that task and chat
// maps carry. Reading is tolerant: a missing key or one of another kind gives
// the field's default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// One member of a team.
struct EquipoMiembro {
  std::string userId;
  bool responsable = false;  // "rol" is "responsable"
};

// A team.
struct Equipo {
  std::string id;
  std::string nombre;
  std::string color = "#6E7584";
  std::optional<std::string> descripcion;  // never blank; kept untrimmed
  bool reservado = false;
  std::optional<std::string> chatId;  // the team's own chat
  std::optional<std::string> responsableId;
  std::vector<std::string> responsableIds;
  std::vector<EquipoMiembro> miembros;
  std::int64_t cantidadMiembros = 0;
  bool soyMiembro = false;
  bool soyVisita = false;
  std::int64_t tareasAbiertas = 0;

  static Equipo fromJson(const Json& map);
  // Whether the user leads the team; false without a user id.
  bool esResponsable(std::optional<std::string_view> userId) const;
};

// The teams state of the organisation.
struct EquiposEstado {
  bool habilitado = false;
  bool soyAdmin = false;
  std::optional<std::string> nombre;  // the organisation's name
  bool permitirVisitas = false;
  bool permitirPedidos = false;  // teams may request tasks from one another
  std::vector<Equipo> equipos;

  // The disabled state (nothing set, no teams) unless the value is a map
  // whose "habilitado" is the boolean true.
  static EquiposEstado fromJson(const Json& value);

  std::vector<Equipo> mios() const;   // teams I belong to, in order
  std::vector<Equipo> otros() const;  // the rest, in order
  std::optional<Equipo> porId(std::string_view id) const;
  std::optional<Equipo> porChat(std::optional<std::string_view> chatId) const;
};

// A team named inside another map ("desdeEquipo", "paraEquipo", "visitaDesde").
struct EquipoRef {
  std::string id;
  std::string nombre;  // untrimmed
  std::string color = "#6E7584";

  // Nothing unless the value is a map whose "nombre" is a non-blank text.
  static std::optional<EquipoRef> desde(const Json& value);
};

}  // namespace zavilo
