#pragma once
// Web addresses inside text people wrote, and opening them. An address starts
// with "http://" or "https://" (any letter case) and runs to the next white
// space, so punctuation right after it belongs to it. Only web addresses are
// ever opened: any other scheme stays plain text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zavilo {

// One piece of a text: plain, or a web address.
struct PiezaDeTexto {
  std::string texto;
  bool esLink = false;
  bool operator==(const PiezaDeTexto&) const = default;
};

// The text cut into plain pieces and link pieces, in order; no empty pieces.
std::vector<PiezaDeTexto> piezasConLinks(std::string_view texto);

// Pango markup of the text with its addresses as links: escaped pieces, links
// underlined in `color` ("#rrggbb"); as <a> that activate when `tocables`,
// else only drawn as links.
std::string markupConLinks(std::string_view texto, bool tocables, std::string_view color);

// True for an address that parses and whose scheme is http or https.
bool esUrlAbrible(std::string_view url);

// What opens an address: the desktop's default browser once the application
// connects its URL-launcher plugin, a test's recorder in tests; nullptr leaves
// nothing to open with (addresses are then dropped with a log line).
using AbridorDeLinks = std::function<void(const std::string& url)>;
void ponerAbridorDeLinks(AbridorDeLinks abridor);

// Opens the address when it is a web address; anything else, and any failure
// of the opener, is dropped silently.
void abrirUrl(std::string_view url);

}  // namespace zavilo
