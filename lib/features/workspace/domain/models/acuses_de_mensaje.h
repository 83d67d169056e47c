#pragma once
// Who received and who read one of the user's messages, read from the
// answer of the receipts request, for the message information sheet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The state of one recipient's copy.
enum class EstadoDeAcuse { leido, entregado, pendiente, sinDatos };

// One recipient of the message.
struct AcuseDePersona {
  std::string userId;
  std::string name;
  std::optional<std::string> avatarUrl;
  bool isAgent = false;
  bool isMember = true;
  EstadoDeAcuse estado = EstadoDeAcuse::sinDatos;
  std::optional<std::int64_t> readAt;
  std::optional<std::int64_t> deliveredAt;

  static AcuseDePersona fromMap(const Json& map);
};

// The receipts of one message.
struct AcusesDeMensaje {
  std::optional<std::int64_t> sentAt;
  std::vector<AcuseDePersona> recipients;  // map elements of "recipients", in order

  static AcusesDeMensaje fromMap(const Json& map);

  // Read, most recent first (no time counts as 0).
  std::vector<AcuseDePersona> leidos() const;
  // Delivered, most recent first (no time counts as 0).
  std::vector<AcuseDePersona> entregados() const;
  // Pending, by name in any letter case.
  std::vector<AcuseDePersona> pendientes() const;
  // Without a usable state, by name in any letter case.
  std::vector<AcuseDePersona> sinDatos() const;
};

}  // namespace zavilo
