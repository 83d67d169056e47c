// Availability and presence: the option each person chose, who is online,
// and what is shown beside a person or a direct chat. A list fetched while
// realtime changes arrived is fetched again rather than applied over them.

#include <utility>

#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

// Keeps each person's chosen option in availabilityByUser and who is connected in _onlineUsers,
// and combines the two only when something is shown. The fetch hands its list to
// updateAvailabilityPeople, which rebuilds the options and, if the list speaks of it, the online
// set. Lookups for a user, for oneself or for a chat all go through availabilityOf, which passes
// the stored option through shownWhen with the online state; the colour methods take their result
// from there. A refresh empties the online set first, so old entries don't outlive it.
Task<> WorkspaceController::refreshAvailability() {
  _onlineUsers.clear();
  co_await _fetchAvailability();
}

Task<> WorkspaceController::_fetchAvailability() {
  if (!conectado() || _disposed) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  // Repeats while realtime changes keep arriving during the fetch: the
  // newest change is never overwritten by an older list.
  for (;;) {
    // Read before the request goes out. If it is 5 here and a realtime change makes it 6
    // meanwhile, the answer is dropped and the next round starts from 6.
    const std::int64_t version = _availabilityVersion;
    std::vector<AvailabilityPerson> personas;
    try {
      // The overview repository must outlive the request it makes.
      MobileWorkspaceRepository movil = repo->mobile();
      personas = co_await movil.people();
    } catch (...) {
      debugLog("[disponibilidad] ", "no se pudo traer la lista: " + textoDelError(std::current_exception()));
      // A failure ends the loop without another try; the options already in memory stay.
      co_return;
    }
    if (!vivo) co_return;
    if (_availabilityVersion == version) {
      updateAvailabilityPeople(personas);
      co_return;
    }
  }
}

void WorkspaceController::updateAvailabilityPeople(const std::vector<AvailabilityPerson>& personas) {
  if (_disposed) return;
  // Cleared first, so a list that marks nobody as self leaves no id from an earlier list.
  _miIdDeDisponibilidad.reset();
  for (const AvailabilityPerson& persona : personas) {
    if (persona.isSelf) {
      _miIdDeDisponibilidad = persona.userId;
      break;
    }
  }
  availabilityByUser.clear();
  bool alguienDiceSiEsta = false;
  for (const AvailabilityPerson& persona : personas) {
    availabilityByUser.insert_or_assign(persona.userId, persona.availability);
    alguienDiceSiEsta = alguienDiceSiEsta || persona.online.has_value();
  }
  // One person with an online value is enough to rebuild the set, and those without one then count
  // as offline: A true and B unset gives only A. If nobody has a value, the list says nothing
  // about presence and the set is kept.
  if (alguienDiceSiEsta) {
    _onlineUsers.clear();
    for (const AvailabilityPerson& persona : personas) {
      if (persona.online.value_or(false)) _onlineUsers.insert(persona.userId);
    }
  }
  notifyListeners();
}

// The user's own id also counts as online while the socket is connected, even when the set doesn't
// have it.
bool WorkspaceController::_isOnline(const std::string& userId) const {
  if (_onlineUsers.count(userId)) return true;
  return userId == myUserId() && isConnected;
}

// Empty means the person is unknown or no id was given, which is not the same as a known person
// who is offline: that one still gets an option from shownWhen.
std::optional<AvailabilityOption> WorkspaceController::availabilityOf(const std::optional<std::string>& userId) const {
  if (!userId) return std::nullopt;
  auto opcion = availabilityByUser.find(*userId);
  if (opcion == availabilityByUser.end()) return std::nullopt;
  return opcion->second.shownWhen(_isOnline(*userId));
}

std::optional<WorkspaceController::ColorArgb> WorkspaceController::_availabilityColor(
    const std::optional<AvailabilityOption>& opcion) {
  return opcion ? opcion->argb() : std::nullopt;
}

std::optional<WorkspaceController::ColorArgb> WorkspaceController::availabilityColorOf(
    const std::optional<std::string>& userId) const {
  return _availabilityColor(availabilityOf(userId));
}

std::optional<AvailabilityOption> WorkspaceController::myAvailability() const { return availabilityOf(myUserId()); }

std::optional<WorkspaceController::ColorArgb> WorkspaceController::myAvailabilityColor() const {
  return _availabilityColor(myAvailability());
}

std::optional<AvailabilityOption> WorkspaceController::availabilityForChat(const Json& chat) const {
  return availabilityOf(_availabilityUserIdForChat(chat));
}

std::optional<WorkspaceController::ColorArgb> WorkspaceController::availabilityColorForChat(const Json& chat) const {
  return _availabilityColor(availabilityForChat(chat));
}

// Goes by the online value inside the person's own entry, not by _onlineUsers; a missing value
// counts as offline.
AvailabilityOption WorkspaceController::shownAvailability(const AvailabilityPerson& persona) const {
  return persona.availability.shownWhen(persona.online.value_or(false));
}

// Groups and broadcasts have no single person to show. Otherwise peerUserId wins, then the user's
// own id for a self chat, and last the first member who isn't the user: with _perfilId "u1" and
// members "u1" and "u2", the answer is "u2".
std::optional<std::string> WorkspaceController::_availabilityUserIdForChat(const Json& chat) const {
  if (json::flag(chat, "isGroup") || json::flag(chat, "isBroadcast")) return std::nullopt;
  if (const Json* peer = json::find(chat, "peerUserId"); peer && peer->is_string()) return peer->get<std::string>();
  if (json::flag(chat, "isSelf")) return _perfilId ? _perfilId : _miIdDeDisponibilidad;
  for (const Json& miembro : json::list(chat, "members")) {
    if (!miembro.is_object()) continue;
    const Json* id = json::find(miembro, "id");
    std::optional<std::string> texto = id ? json::asString(*id) : std::nullopt;
    if (texto && texto != _perfilId) return texto;
  }
  return std::nullopt;
}

}  // namespace zavilo
