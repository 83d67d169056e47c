#pragma once
// The one place where server ids enter REST paths. Every id goes in
// percent-encoded as one path segment, so an id holding "/", "?", "#" or ".."
// can never reach another route. An empty id, and an id that is only "." or
// "..", are refused before any request is made: "/api/chats//hide" names a
// route nobody meant, and a dot segment cannot survive the trip at all,
// since URI parsing (GLib's included) decodes "%2E" and then removes the
// segment as a step up the path. So is an id with a control character (a
// NUL included): no server id holds one.

#include <initializer_list>
#include <string>
#include <string_view>

namespace zavilo {

std::string fillPath(std::string_view pattern, std::initializer_list<std::string_view> ids);

// `pattern` with each "{}" replaced, in order, by the next id encoded as a
// path segment: restPath("/api/chats/{}/messages/{}", chatId, messageId).
// Throws std::invalid_argument for an id that is not `isUsablePathSegment`
// (uri_encoding.h), or a count of ids that does not fit the pattern.
template <typename... Ids>
std::string restPath(std::string_view pattern, const Ids&... ids) {
  return fillPath(pattern, {std::string_view(ids)...});
}

// `path` + "?" + key + "=" + the encoded value, for the few deletes whose
// query is part of the path.
std::string withQuery(std::string path, std::string_view key, std::string_view value);

}  // namespace zavilo
