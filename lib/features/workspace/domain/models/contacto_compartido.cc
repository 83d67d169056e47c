/*
 * Reads a shared contact card, writes it back and words it for the bubble and the chat preview.
 * Reading never rejects a card: unusable optional texts become absent and a missing name keeps its
 * default. The derived answers, such as whether the person can be written to, are computed from
 * the fields on each call.
 */
#include "features/workspace/domain/models/contacto_compartido.h"

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// A text with something other than blanks, trimmed and repaired.
std::optional<std::string> texto(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  if (!value || !value->is_string()) return std::nullopt;
  // The trimmed view points into the string held by the map; the repair then yields a text of its
  // own, so the card does not depend on the map.
  std::string_view trimmed = trim(value->get_ref<const std::string&>());
  if (trimmed.empty()) return std::nullopt;
  return utf16::sanearUtf16(trimmed);
}

void putOptional(Json& map, std::string_view key, const std::optional<std::string>& value) {
  if (value) map[std::string(key)] = *value;
}

}  // namespace

ContactoCompartido ContactoCompartido::fromMap(const Json& map) {
  ContactoCompartido card;
  card.userId = json::text(map, "userId");
  // A missing or blank name leaves the default "Contacto" in place.
  if (auto name = texto(map, "name")) card.name = std::move(*name);
  card.username = texto(map, "username");
  card.avatarUrl = texto(map, "avatarUrl");
  card.phone = texto(map, "phone");
  card.isMe = json::flag(map, "isMe");
  const Json* available = json::find(map, "available");
  // Available unless the map says exactly false, so a card without the key can still be written
  // to.
  card.available = !(available && available->is_boolean() && !available->get<bool>());
  return card;
}

Json ContactoCompartido::toMap() const {
  Json map = Json::object();
  map["userId"] = userId;
  map["name"] = name;
  putOptional(map, "username", username);
  putOptional(map, "avatarUrl", avatarUrl);
  putOptional(map, "phone", phone);
  map["isMe"] = isMe;
  map["available"] = available;
  return map;
}

bool ContactoCompartido::sePuedeEscribir() const { return !isMe && available && !userId.empty(); }

std::optional<std::string> ContactoCompartido::detalle() const {
  std::string out;
  if (username && !username->empty()) out = "@" + *username;
  // The separator is added only after a username: "ana" and "555" give "@ana · 555", a phone alone
  // gives "555".
  if (phone && !phone->empty()) out += (out.empty() ? "" : " · ") + *phone;
  if (out.empty()) return std::nullopt;
  return out;
}

std::string textoDeContacto(std::string_view name) { return "Contacto: " + std::string(name); }

std::string vistaPreviaDeContacto(std::string_view name) {
  // Blanks count as no name here, so the preview does not end in a dangling colon; textoDeContacto
  // inserts the name as given.
  std::string_view trimmed = trim(name);
  if (trimmed.empty()) return "👤 Contacto";
  return "👤 Contacto: " + std::string(trimmed);
}

}  // namespace zavilo
