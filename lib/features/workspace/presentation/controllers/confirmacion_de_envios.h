#pragma once
// How a message this client sent is matched with the server's copy: by its
// temporary id when the server echoes it, or by content when the copy turns
// up in fetched history. Either way the temporary id is remembered, so a late
// echo is not shown twice.

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The temporary ids already confirmed, each with its server id: insertion
// ordered, a repeated note moves to the newest place, and the oldest entry
// leaves once more than `kMaximo` are held.
class RegistroDeConfirmados {
 public:
  static constexpr std::size_t kMaximo = 500;

  void anotar(const std::string& tempId, std::string serverId);
  bool contiene(const std::string& tempId) const { return indice_.contains(tempId); }
  std::optional<std::string> servidorDe(const std::string& tempId) const;
  std::size_t size() const { return orden_.size(); }

 private:
  using Entradas = std::list<std::pair<std::string, std::string>>;
  Entradas orden_;
  std::unordered_map<std::string, Entradas::iterator> indice_;
};

// Whether the server message is the copy of the local pending or failed
// one: the server says it is mine, the kinds agree, and the media (one may be
// the server-relative tail of the other) or the exact text match.
bool esLaCopiaDelServer(const Json& local, const Json& servidor);

// Replaces the pending or failed copies of the chat whose server copy is in
// `tanda`. A copy is only matched to a server message newer than the newest
// confirmed message before the copy, so an old message with the same text is
// never taken for a new send. `alConfirmar` gets each replaced temporary id
// with the server's message. Answers whether any copy was replaced.
bool reconciliarPendientes(Json& chat, const std::vector<Json>& tanda,
                           const std::function<void(const std::string& tempId, const Json& servidor)>& alConfirmar);

}  // namespace zavilo
