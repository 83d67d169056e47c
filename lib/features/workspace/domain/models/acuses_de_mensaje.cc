/*
 * Reads the receipts of a message and splits its recipients into four lists by state. Each
 * recipient has exactly one state, so it appears in exactly one list. The lists are fresh copies,
 * filtered and sorted on every call, and recipients keeps its order.
 */
#include "features/workspace/domain/models/acuses_de_mensaje.h"

#include <algorithm>
#include <functional>

#include "features/workspace/domain/models/tolerant_reading.h"

namespace zavilo {
namespace {

// A missing status, one that is not a text and an unknown word all become sinDatos, so the
// recipient is still listed.
EstadoDeAcuse estadoDe(const Json* value) {
  auto text = value ? json::asString(*value) : std::nullopt;
  if (text == "read") return EstadoDeAcuse::leido;
  if (text == "delivered") return EstadoDeAcuse::entregado;
  if (text == "pending") return EstadoDeAcuse::pendiente;
  return EstadoDeAcuse::sinDatos;
}

std::vector<AcuseDePersona> conEstado(const std::vector<AcuseDePersona>& all, EstadoDeAcuse estado) {
  std::vector<AcuseDePersona> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const auto& r) { return r.estado == estado; });
  return out;
}

// The member pointer chooses which time to sort by. Times 5, none and 9 come out as 9, 5, none;
// equal times keep their earlier order.
std::vector<AcuseDePersona> masRecientePrimero(std::vector<AcuseDePersona> list,
                                               std::optional<std::int64_t> AcuseDePersona::*time) {
  std::stable_sort(list.begin(), list.end(),
                   [&](const auto& a, const auto& b) { return (a.*time).value_or(0) > (b.*time).value_or(0); });
  return list;
}

// Each lowercase key is computed once, not at every comparison. "Ana" and "ana" share a key and
// keep their earlier order.
std::vector<AcuseDePersona> porNombre(std::vector<AcuseDePersona> list) {
  std::vector<std::pair<std::u16string, AcuseDePersona>> keyed;
  keyed.reserve(list.size());
  // std::move(r) is only a cast here: the person is moved while the pair is built, after the key
  // has been read from the name.
  for (auto& r : list) keyed.emplace_back(reading::lowerCaseUtf16(r.name), std::move(r));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<AcuseDePersona> out;
  out.reserve(keyed.size());
  for (auto& [key, r] : keyed) out.push_back(std::move(r));
  return out;
}

}  // namespace

AcuseDePersona AcuseDePersona::fromMap(const Json& map) {
  AcuseDePersona r;
  r.userId = json::text(map, "userId");
  r.name = reading::displayText(json::find(map, "name")).value_or("");
  r.avatarUrl = reading::plainString(json::find(map, "avatarUrl"));
  r.isAgent = json::flag(map, "isAgent");
  const Json* member = json::find(map, "isMember");
  // Only an explicit false marks a former member; a missing or non-boolean value counts as a
  // member.
  r.isMember = !(member && member->is_boolean() && !member->get<bool>());
  r.estado = estadoDe(json::find(map, "status"));
  r.readAt = reading::truncatedNumber(json::find(map, "readAt"));
  r.deliveredAt = reading::truncatedNumber(json::find(map, "deliveredAt"));
  return r;
}

AcusesDeMensaje AcusesDeMensaje::fromMap(const Json& map) {
  AcusesDeMensaje acuses;
  acuses.sentAt = reading::truncatedNumber(json::find(map, "sentAt"));
  for (const Json& item : json::list(map, "recipients"))
    if (item.is_object()) acuses.recipients.push_back(AcuseDePersona::fromMap(item));
  return acuses;
}

std::vector<AcuseDePersona> AcusesDeMensaje::leidos() const {
  return masRecientePrimero(conEstado(recipients, EstadoDeAcuse::leido), &AcuseDePersona::readAt);
}

std::vector<AcuseDePersona> AcusesDeMensaje::entregados() const {
  return masRecientePrimero(conEstado(recipients, EstadoDeAcuse::entregado), &AcuseDePersona::deliveredAt);
}

std::vector<AcuseDePersona> AcusesDeMensaje::pendientes() const {
  return porNombre(conEstado(recipients, EstadoDeAcuse::pendiente));
}

std::vector<AcuseDePersona> AcusesDeMensaje::sinDatos() const {
  return porNombre(conEstado(recipients, EstadoDeAcuse::sinDatos));
}

}  // namespace zavilo
