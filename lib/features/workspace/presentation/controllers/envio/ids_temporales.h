#pragma once
// The temporary ids of outgoing messages and the strictly increasing
// millisecond stamps behind them. A temporary id is the local copy's "id",
// the envelope's "clientTempId" and the key of the message's queue place,
// timer and upload; two sends in the same millisecond must never share one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/runtime/clock.h"

namespace zavilo {

// The next stamp of a strictly increasing series: `ahoraMs` when it is past
// `ultimoMs`, else one past it (two calls in one millisecond, or a wall
// clock set back). Stores the result in `ultimoMs`.
std::int64_t siguienteMarca(std::int64_t ahoraMs, std::int64_t& ultimoMs);

// The epoch milliseconds a temporary id starts with ("<ms>" or "<ms>-<n>"),
// or nothing for another id.
std::optional<std::int64_t> momentoDelIdTemporal(std::string_view id);

class IdsTemporales {
 public:
  explicit IdsTemporales(const Clock& reloj) : reloj_(reloj) {}

  // A text: "<ms>", with a strictly increasing ms.
  std::string deTexto();
  // Every other kind: "<ms>-<n>", n counting from 0.
  std::string conSecuencia();
  // A poll of the demo workspace: "poll-<ms>-<n>".
  std::string deEncuestaDeDemo();

 private:
  std::int64_t siguiente();

  const Clock& reloj_;
  std::int64_t ultimoMs_ = 0;
  std::int64_t secuencia_ = 0;
};

}  // namespace zavilo
