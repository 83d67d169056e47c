/*
 * Turns the agents endpoints' answers into typed accesses and derives the permission and state
 * texts from them. The answers for a code and for a link both carry an access, read by one shared
 * helper, and are rejected whole when that access cannot be read. The permission depends on the
 * scopes alone; the state text depends on the state and, for a revoked access, on the reason.
 */
#include "features/workspace/domain/models/acceso_delegado.h"

#include <algorithm>

#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

// A missing "acceso", one that is not an object and one that fromMap rejects all end as nothing,
// so callers have a single case to check.
std::optional<AccesoDelegado> accesoDe(const Json& map) {
  const Json* acceso = json::find(map, "acceso");
  return acceso && acceso->is_object() ? AccesoDelegado::fromMap(*acceso) : std::nullopt;
}

}  // namespace

std::optional<AccesoDelegado> AccesoDelegado::fromMap(const Json& map) {
  StrictMapReader reader(map);
  AccesoDelegado acceso;
  acceso.id = textFormOf(map, "id", "null");
  acceso.etiqueta = textFormOf(map, "etiqueta");
  // Without a list the scopes stay empty, which makes the access read-only. Elements are turned
  // into text one by one.
  if (const Json* alcance = reader.list("alcance"))
    for (const Json& scope : *alcance) acceso.alcance.push_back(textForm(scope));
  acceso.estado = textFormOf(map, "estado");
  acceso.creadoEn = reader.integer("creadoEn").value_or(0);
  acceso.canjeadoEn = reader.integer("canjeadoEn");
  acceso.ultimoUso = reader.integer("ultimoUso");
  acceso.revocadoEn = reader.integer("revocadoEn");
  acceso.codigoVenceEn = reader.integer("codigoVenceEn");
  acceso.clienteHost = reader.text("clienteHost");
  acceso.motivo = reader.text("motivo");
  // The count falls back to 0, so chatsDisponible tells the cases apart: "chats": 0 gives 0 and
  // true, a missing key gives 0 and false.
  acceso.chats = reader.integer("chats").value_or(0);
  acceso.chatsDisponible = json::find(map, "chats") != nullptr;
  acceso.chatsTodos = json::flag(map, "chatsTodos");
  acceso.chatsDirectos = json::flag(map, "chatsDirectos");
  acceso.chatsTodosDisponible = json::find(map, "chatsTodos") != nullptr;
  // Any value other than these two keeps the default "codigo" and does not reject the access.
  const Json* origen = json::find(map, "origen");
  if (origen && (*origen == "oauth" || *origen == "link")) acceso.origen = origen->get<std::string>();
  // Asked after the last read through the reader, so a misfit in any of those fields counts.
  if (!reader.ok()) return std::nullopt;
  return acceso;
}

// An empty argument keeps the current value.
AccesoDelegado AccesoDelegado::copyWith(std::optional<std::string> estado_, std::optional<std::int64_t> chats_,
                                        std::optional<bool> chatsDisponible_) const {
  AccesoDelegado out = *this;
  if (estado_) out.estado = std::move(*estado_);
  if (chats_) out.chats = *chats_;
  if (chatsDisponible_) out.chatsDisponible = *chatsDisponible_;
  return out;
}

bool AccesoDelegado::puedeEscribir() const {
  return std::find(alcance.begin(), alcance.end(), "escritura") != alcance.end();
}

bool AccesoDelegado::activo() const { return estado == "activo"; }
bool AccesoDelegado::pendiente() const { return estado == "pendiente"; }
bool AccesoDelegado::desconectable() const { return pendiente() || activo(); }

std::string AccesoDelegado::permisoLegible() const {
  return puedeEscribir() ? "Lee y modifica tareas" : "Solo lee";
}

std::string AccesoDelegado::estadoLegible() const {
  if (estado == "pendiente") return "Esperando el código";
  if (estado == "activo") return "Conectado";
  // An unset motivo never equals "sin_uso", so a revocation without a reason reads "Desconectado".
  if (estado == "revocado") return motivo == "sin_uso" ? "Desconectado por 90 días sin uso" : "Desconectado";
  if (estado == "vencido") return "Código vencido";
  // A state not listed above is shown as it came.
  return estado;
}

std::optional<CodigoDeAgente> CodigoDeAgente::fromMap(const Json& map) {
  auto acceso = accesoDe(map);
  const Json* venceEn = json::find(map, "venceEn");
  // The type is checked first, so a text such as "1500" gives no expiry and the whole answer is
  // rejected.
  auto vence = venceEn && venceEn->is_number() ? integerPart(*venceEn) : std::nullopt;
  if (!acceso || !vence) return std::nullopt;
  return CodigoDeAgente{std::move(*acceso), textFormOf(map, "codigo", "null"), *vence};
}

std::optional<LinkDeAgente> LinkDeAgente::fromMap(const Json& map) {
  auto acceso = accesoDe(map);
  if (!acceso) return std::nullopt;
  return LinkDeAgente{std::move(*acceso), textFormOf(map, "link", "null")};
}

}  // namespace zavilo
