/*
 * Turns teams JSON into plain records and answers lookups over them. EquiposEstado::fromJson reads
 * the outer state and hands each team map to Equipo::fromJson; both, like EquipoRef::desde, read
 * optional keys through the small helpers at the top. The lookups scan the teams in order and
 * return copies, so changing a result leaves the state as it was.
 */
#include "features/workspace/domain/models/equipos.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr std::string_view kColorPorDefecto = "#6E7584";

std::optional<std::string> textAt(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value ? json::asString(*value) : std::nullopt;
}

// Accepts only numbers stored as integers: 3 is read, while 3.0 or "3" gives nothing and the
// caller's fallback applies.
std::optional<std::int64_t> wholeNumberAt(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  if (!value || !value->is_number_integer()) return std::nullopt;
  return json::asInteger(*value);
}

// Trimming only decides whether the text is blank; the text returned keeps its outer spaces.
std::optional<std::string> nonBlankText(const Json& map, std::string_view key) {
  auto text = textAt(map, key);
  if (!text || trim(*text).empty()) return std::nullopt;
  return text;
}

}  // namespace

Equipo Equipo::fromJson(const Json& map) {
  Equipo equipo;
  equipo.id = json::text(map, "id");
  equipo.nombre = json::text(map, "nombre");
  equipo.color = textAt(map, "color").value_or(std::string(kColorPorDefecto));
  equipo.descripcion = nonBlankText(map, "descripcion");
  equipo.reservado = json::text(map, "visibilidad") == "reservado";
  equipo.chatId = textAt(map, "chatId");
  equipo.responsableId = textAt(map, "responsableId");
  // A list here wins even when it is empty; only without one does the single "responsableId" seed
  // the vector.
  if (const Json* ids = json::find(map, "responsableIds"); ids && ids->is_array()) {
    equipo.responsableIds = json::textList(map, "responsableIds");
  } else if (equipo.responsableId) {
    equipo.responsableIds = {*equipo.responsableId};
  }
  for (const Json& item : json::list(map, "miembros"))
    if (item.is_object())
      equipo.miembros.push_back({json::text(item, "userId"), json::text(item, "rol") == "responsable"});
  // A count in the map wins even if it differs from the list. Without one, the members kept above
  // are counted: three entries, one of them not an object, give 2.
  equipo.cantidadMiembros =
      wholeNumberAt(map, "cantidadMiembros").value_or(static_cast<std::int64_t>(equipo.miembros.size()));
  equipo.soyMiembro = json::flag(map, "soyMiembro");
  equipo.soyVisita = json::flag(map, "soyVisita");
  equipo.tareasAbiertas = wholeNumberAt(map, "tareasAbiertas").value_or(0);
  return equipo;
}

// Checks both fields, because an empty "responsableIds" list beside a "responsableId" leaves the
// vector empty.
bool Equipo::esResponsable(std::optional<std::string_view> userId) const {
  if (!userId) return false;
  return std::find(responsableIds.begin(), responsableIds.end(), *userId) != responsableIds.end() ||
         responsableId == *userId;
}

EquiposEstado EquiposEstado::fromJson(const Json& value) {
  EquiposEstado estado;
  // Returns before reading further, so a disabled state carries no admin flag or teams even if the
  // map holds them.
  if (!value.is_object() || !json::flag(value, "habilitado")) return estado;
  estado.habilitado = true;
  estado.soyAdmin = json::flag(value, "soyAdmin");
  const Json& organizacion = json::map(value, "organizacion");
  estado.nombre = textAt(organizacion, "nombre");
  estado.permitirVisitas = json::flag(organizacion, "permitirVisitas");
  estado.permitirPedidos = json::flag(organizacion, "permitirPedidos");
  for (const Json& item : json::list(value, "equipos"))
    if (item.is_object()) estado.equipos.push_back(Equipo::fromJson(item));
  return estado;
}

std::vector<Equipo> EquiposEstado::mios() const {
  std::vector<Equipo> out;
  std::copy_if(equipos.begin(), equipos.end(), std::back_inserter(out), [](const Equipo& e) { return e.soyMiembro; });
  return out;
}

std::vector<Equipo> EquiposEstado::otros() const {
  std::vector<Equipo> out;
  std::copy_if(equipos.begin(), equipos.end(), std::back_inserter(out), [](const Equipo& e) { return !e.soyMiembro; });
  return out;
}

std::optional<Equipo> EquiposEstado::porId(std::string_view id) const {
  auto it = std::find_if(equipos.begin(), equipos.end(), [&](const Equipo& e) { return e.id == id; });
  return it == equipos.end() ? std::nullopt : std::optional<Equipo>(*it);
}

std::optional<Equipo> EquiposEstado::porChat(std::optional<std::string_view> chatId) const {
  if (!chatId) return std::nullopt;
  // A team without a chat holds an empty optional, which equals no given id, so it can't match.
  auto it = std::find_if(equipos.begin(), equipos.end(), [&](const Equipo& e) { return e.chatId == *chatId; });
  return it == equipos.end() ? std::nullopt : std::optional<Equipo>(*it);
}

std::optional<EquipoRef> EquipoRef::desde(const Json& value) {
  auto nombre = nonBlankText(value, "nombre");
  if (!nombre) return std::nullopt;
  return EquipoRef{json::text(value, "id"), *nombre, textAt(value, "color").value_or(std::string(kColorPorDefecto))};
}

}  // namespace zavilo
