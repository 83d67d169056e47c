#pragma once
// Text helpers for what people read. Texts are UTF-8 in memory, but limits are
// counted in UTF-16 code units (as the server and other clients count them) and
// cuts fall on grapheme boundaries so an emoji or an accent is never split.

#include <cstddef>
#include <string>
#include <string_view>

namespace zavilo::utf16 {

// Repairs text that came from outside: surrogate pairs encoded one half at a
// time are joined into their character; lone surrogates and any other invalid
// UTF-8 become U+FFFD. Valid text comes back unchanged.
std::string sanearUtf16(std::string_view text);

// True when the text is valid UTF-8 without encoded surrogates.
bool isValid(std::string_view text);

// Length in UTF-16 code units of valid UTF-8 text.
std::size_t length(std::string_view text);

// The longest prefix of at most `limit` UTF-16 units that ends on a grapheme
// boundary.
std::string_view cutAt(std::string_view text, std::size_t limit);

// The first grapheme cluster of the text (empty for the empty text).
std::string_view firstGrapheme(std::string_view text);
// The last grapheme cluster of the text (empty for the empty text): what one
// press of a delete key removes, a whole emoji sequence included.
std::string_view lastGrapheme(std::string_view text);

// Conversions between UTF-8 and UTF-16; invalid sequences become U+FFFD.
std::u16string aUtf16(std::string_view text);
std::string aUtf8(std::u16string_view text);

}  // namespace zavilo::utf16

namespace zavilo {

// The byte length of the Unicode white space code point at byte `i`, or 0.
std::size_t whiteSpaceAt(std::string_view text, std::size_t i);

// Text without leading and trailing Unicode white space.
std::string_view trim(std::string_view text);

// The text in lower case, letter by letter (accents kept: "Árbol" gives
// "árbol"); invalid bytes become U+FFFD.
std::string enMinusculas(std::string_view text);

// The first grapheme cluster of the trimmed text, or "?" when it is empty.
std::string primerCaracter(std::string_view text);

// Initials of a name: the first characters of its first and last words that
// start with a letter or a digit, in upper case ("Ana María López" and "Ana
// Torres (vos)" give "AL" and "AT"); "?" when no word does.
std::string inicialesDe(std::string_view name);

}  // namespace zavilo
