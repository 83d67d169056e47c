#pragma once
// The ids of one chat's messages as the feed keys its rows by them: each
// position's id when no other message has it, and the position of such an
// id. Deriving it reads every message, so the feed keeps one per chat it
// showed lately and follows each new version of that chat's list through
// the change the version names (messages at the end or the start, one
// message replaced or gone), reading only the messages that changed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/mensajes_compartidos.h"

namespace zavilo::feed {

// The id facts of one version of a list of messages.
class IndiceDeMensajes {
 public:
  // Reads the whole list; `version` is the one it belongs to (0 for none).
  explicit IndiceDeMensajes(const Json& mensajes, std::uint64_t version = 0);

  // Follows `nueva` from the version this was built for; false, with this
  // left as it was, when `nueva` was not made from it or names no change
  // that can be followed (read the new list whole then).
  bool seguir(const VersionDeMensajes& nueva);

  std::uint64_t version() const { return version_; }
  std::size_t cantidad() const { return ids_.size(); }
  // The id of the message at `posicion` when it is a text no other message
  // has, else nullptr. The text lives as long as this index stays unchanged.
  const std::string* claveEn(std::size_t posicion) const;
  // The position of an id only one message has.
  std::optional<std::size_t> posicionDe(std::string_view id) const;
  // How many ids only one message has.
  std::size_t unicos() const { return unicos_; }
  // Every text id in message order, repeated and empty ones included.
  std::vector<std::string> ids() const;

 private:
  struct Entrada {
    std::int64_t lugar = 0;  // the position, less `origen_`; meaningful while `veces` is 1
    std::uint32_t veces = 0;
  };
  using Ids = std::unordered_map<std::string, Entrada>;
  using Id = Ids::value_type;
  // Adds the id of the message at `posicion` (none when it is not a text).
  void agregar(std::size_t posicion, const std::string* id);
  // Takes one occurrence of an id away, once its position is gone.
  void quitar(Id* id);
  static bool esClave(const Id& id) { return id.second.veces == 1 && !id.first.empty(); }

  std::uint64_t version_ = 0;
  // Every text id, empty ones included, with how many messages carry it.
  Ids entradas_;
  // Each position's id in `entradas_` (nodes of a map stay where they are
  // until erased), or none for a message whose id is not a text.
  std::deque<Id*> ids_;
  std::int64_t origen_ = 0;  // grows as older messages come in before the first
  std::size_t unicos_ = 0;
};

// The indexes of the few chats the feed showed most recently, each kept
// up to date with the versions of its chat that come in.
class IndicesDeMensajes {
 public:
  explicit IndicesDeMensajes(std::size_t capacidad = 4) : capacidad_(capacidad) {}

  // The index of `lista`: one kept for it, one kept for the version it was
  // made from and followed to it (when nobody else holds it any more), or
  // a new one read whole.
  std::shared_ptr<const IndiceDeMensajes> para(const VersionDeMensajes& lista);

 private:
  std::size_t capacidad_;
  std::list<std::shared_ptr<IndiceDeMensajes>> guardados_;  // most recent first
};

}  // namespace zavilo::feed
