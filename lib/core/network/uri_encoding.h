#pragma once
// Percent-encoding of everything the client puts into a server URL: ids in
// REST paths, query values, codes in shareable links.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zavilo {

// Query parameters in the order they are written.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// One URI component: every byte of the whole view except letters, digits
// and - _ . ! ~ * ' ( ) is percent-encoded, so "/", "?", "#", "&", "%" and a
// NUL can never leave it.
std::string encodeComponent(std::string_view text);

// Whether the text holds a control character (C0, DEL or C1).
bool hasControlCharacter(std::string_view text);

// Whether an id can stand as one REST path segment: not empty, not "." or
// "..", and without control characters, which no id of the server holds
// and which servers and proxies cut or refuse.
bool isUsablePathSegment(std::string_view id);

// One REST path segment. Like a component, and "." or ".." are encoded as
// well: a server or proxy would otherwise read them as a step up the path.
std::string encodePathSegment(std::string_view id);

// "key=value&key=value" with every key and value encoded as a component.
std::string encodeQuery(const QueryParameters& parameters);

}  // namespace zavilo
