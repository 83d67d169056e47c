#pragma once
// The contact card that a contact message carries under its "contact" key.

#include <optional>
#include <string>
#include <string_view>

#include "core/utils/json.h"

namespace zavilo {

// A person shared in a chat, as the contact bubble shows it.
struct ContactoCompartido {
  std::string userId;
  std::string name = "Contacto";
  std::optional<std::string> username;
  std::optional<std::string> avatarUrl;
  std::optional<std::string> phone;
  bool isMe = false;
  bool available = true;

  // Texts are kept only when they hold more than blanks (trimmed, repaired).
  static ContactoCompartido fromMap(const Json& map);
  // userId, name, [username], [avatarUrl], [phone], isMe, available.
  Json toMap() const;

  // The bubble offers to write to the person: someone else, available, known.
  bool sePuedeEscribir() const;
  // "@username · phone" from the parts present; nothing without either.
  std::optional<std::string> detalle() const;

  bool operator==(const ContactoCompartido&) const = default;
};

// The fallback text of a contact message: "Contacto: " + name.
std::string textoDeContacto(std::string_view name);

// "👤 Contacto: " + the trimmed name, or "👤 Contacto" without a name.
std::string vistaPreviaDeContacto(std::string_view name);

}  // namespace zavilo
