#pragma once
// A task's history: work people registered on it ("trabajo" entries, with
// text and files) and changes to it ("evento" entries), one page of it as the
// server returns it, and the merge of several sources into one list.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// A file attached to a work entry.
struct AdjuntoDeEntrada {
  std::string id;  // "id", else "mediaUrl"
  std::string mediaUrl;
  std::string name;
  std::string type = "archivo";
  std::optional<std::int64_t> size;  // bytes

  // Nothing when "size" is present and not a number.
  static std::optional<AdjuntoDeEntrada> desdeMapa(const Json& map);
  // "id", "mediaUrl", "name", "type" and "size" when known.
  Json comoMapa() const;
  // Photos and captures, and plain files named like a photo the viewer shows.
  bool esImagen() const;
  bool operator==(const AdjuntoDeEntrada&) const = default;
};

// One entry of a task's history.
struct EntradaDeHistorial {
  std::string id;
  std::string kind = "evento";  // "trabajo" or "evento"
  std::optional<std::string> userId;
  std::string userName;
  std::string text;     // of a work entry
  std::string details;  // of a change
  std::optional<std::int64_t> createdAt;  // epoch milliseconds
  std::optional<std::int64_t> editedAt;
  std::vector<AdjuntoDeEntrada> adjuntos;
  std::string time;  // as shown

  // Reads entries of the history endpoint, of a task's "activityLog" and of
  // the answers to registering and editing work. An entry without "id" gets
  // "viejo:<createdAt>:<userName>:<details>", so the same old entry from two
  // sources is one. Nothing when a time, "size" or "userId" has the wrong kind.
  static std::optional<EntradaDeHistorial> desdeMapa(const Json& map);

  // The text, or for a change without text its details.
  std::string cuerpo() const;
  EntradaDeHistorial conTexto(std::string text, std::int64_t editedAt) const;
  bool operator==(const EntradaDeHistorial&) const = default;
};

// One page of history, in the server's order.
struct PaginaDeHistorial {
  std::vector<EntradaDeHistorial> entradas;
  bool hayMas = false;  // older entries remain
};

// Joins several sources into one list, one entry per id (the most recently
// edited copy wins, the first one met on a tie), leaving out `excluded` ids
// (entries deleted here). Newer entries come first when both have a creation
// time; otherwise the entry met first does.
std::vector<EntradaDeHistorial> juntarHistorial(const std::vector<std::vector<EntradaDeHistorial>>& sources,
                                                const std::set<std::string>& excluded);

}  // namespace zavilo
