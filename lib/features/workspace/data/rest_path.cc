/*
 * Writes REST paths as text, filling the holes of a pattern with encoded ids or appending one
 * encoded query pair.
 */
#include "features/workspace/data/rest_path.h"

#include <stdexcept>

#include "core/network/uri_encoding.h"

namespace zavilo {

std::string fillPath(std::string_view pattern, std::initializer_list<std::string_view> ids) {
  std::string path;
  path.reserve(pattern.size() + 32);
  auto next = ids.begin();
  std::size_t start = 0;
  // For "/api/chats/{}/hide" and the id "a/b", the hole is at 11: "/api/chats/" is copied, then
  // "a%2Fb", and `start` becomes 13, so the tail after the loop is "/hide".
  for (std::size_t hole = pattern.find("{}"); hole != std::string_view::npos; hole = pattern.find("{}", start)) {
    if (next == ids.end()) throw std::invalid_argument("faltan ids para la ruta " + std::string(pattern));
    if (!isUsablePathSegment(*next))
      throw std::invalid_argument("id inválido \"" + encodeComponent(*next) + "\" en la ruta " + std::string(pattern));
    path.append(pattern.substr(start, hole - start));
    path += encodePathSegment(*next++);
    start = hole + 2;
  }
  if (next != ids.end()) throw std::invalid_argument("sobran ids para la ruta " + std::string(pattern));
  path.append(pattern.substr(start));
  return path;
}

std::string withQuery(std::string path, std::string_view key, std::string_view value) {
  // The "?" is added unconditionally, so `path` must not carry a query yet.
  return path + "?" + encodeQuery({{std::string(key), std::string(value)}});
}

}  // namespace zavilo
