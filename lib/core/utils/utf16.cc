/*
 * Measures, cuts, repairs and converts UTF-8 text, counting in UTF-16 units where a length
 * matters, and builds trimming and initials on top. decode reads one code point and underlies
 * validation and repair; forEachBoundary walks graphemes through a per-thread ICU iterator and
 * serves the cutting functions. Functions that return a string_view point into the caller's text,
 * which must outlive the result. Offsets are in bytes throughout.
 */
#include "core/utils/utf16.h"

#include <memory>

#include <glib.h>

#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

namespace zavilo::utf16 {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One decoded step of UTF-8: the code point (or -1 when the bytes are not a
// valid sequence) and how many bytes it took. Encoded surrogates are decoded
// as such so the caller can pair them.
struct Step {
  int codePoint;
  std::size_t size;
};

// `i` must lie inside `s`. The size returned is at least 1 even for bad bytes, so loops that add
// it always advance.
Step decode(std::string_view s, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return {b0, 1};
  std::size_t need;
  int cp;
  int min;
  if ((b0 & 0xE0) == 0xC0) {
    need = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return {-1, 1};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    // The size stops short of the byte that broke the sequence, so that byte is read again as a
    // possible start: E2 41 gives an error of size 1, then "A".
    if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) return {-1, k};
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // `min` rejects overlong forms: C0 80 decodes to 0, which is under 0x80, and is an error of size
  // 2.
  if (cp < min || cp > 0x10FFFF) return {-1, need + 1};
  return {cp, need + 1};
}

bool isHighSurrogate(int cp) { return cp >= 0xD800 && cp <= 0xDBFF; }
bool isLowSurrogate(int cp) { return cp >= 0xDC00 && cp <= 0xDFFF; }

void appendUtf8(std::string& out, int cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct BreakIteratorCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening a break iterator loads ICU's rules; one per thread is reused.
UBreakIterator* characterBreaks() {
  // A failed open is remembered as null, so that thread keeps to the code point fallback without
  // trying again.
  thread_local std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, nullptr, nullptr, 0, &status);
    return std::unique_ptr<UBreakIterator, BreakIteratorCloser>(U_SUCCESS(status) ? it : nullptr);
  }();
  return iterator.get();
}

// Calls `visit(offset)` with each grapheme boundary after the start, in bytes,
// until it answers false. Falls back to code point boundaries without ICU.
template <typename Visit>
void forEachBoundary(std::string_view text, Visit visit) {
  // The thread's iterator is bound to this text during the walk, so `visit` must not start another
  // walk: that would rebind it halfway.
  UErrorCode status = U_ZERO_ERROR;
  UText ut = UTEXT_INITIALIZER;
  UBreakIterator* breaks = characterBreaks();
  if (breaks) {
    // A UText over UTF-8 indexes by bytes, which is why the iterator's boundaries serve as byte
    // offsets unconverted.
    utext_openUTF8(&ut, text.data(), static_cast<int64_t>(text.size()), &status);
    ubrk_setUText(breaks, &ut, &status);
  }
  if (breaks && U_SUCCESS(status)) {
    ubrk_first(breaks);
    for (int32_t b = ubrk_next(breaks); b != UBRK_DONE; b = ubrk_next(breaks))
      if (!visit(static_cast<std::size_t>(b))) break;
  } else {
    for (std::size_t i = 0; i < text.size();) {
      i += decode(text, i).size;
      if (!visit(i)) break;
    }
  }
  // Also reached when nothing was opened; the initialiser leaves `ut` in a state that can be
  // closed.
  utext_close(&ut);
}

}  // namespace

bool isValid(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    Step step = decode(text, i);
    // decode lets encoded surrogates through, so they are refused here; even a matched pair makes
    // the text invalid and sends it to repair.
    if (step.codePoint < 0 || isHighSurrogate(step.codePoint) || isLowSurrogate(step.codePoint))
      return false;
    i += step.size;
  }
  return true;
}

// Valid text is copied as it is. Otherwise each bad sequence or lone surrogate becomes U+FFFD, and
// an encoded pair becomes one character: ED A0 BD ED B8 80 holds D83D and DE00, which join into
// U+1F600.
std::string sanearUtf16(std::string_view text) {
  if (isValid(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    Step step = decode(text, i);
    if (step.codePoint < 0 || isLowSurrogate(step.codePoint)) {
      out += kReplacement;
    } else if (isHighSurrogate(step.codePoint)) {
      Step next = i + step.size < text.size() ? decode(text, i + step.size) : Step{-1, 0};
      if (isLowSurrogate(next.codePoint)) {
        appendUtf8(out, 0x10000 + ((step.codePoint - 0xD800) << 10) + (next.codePoint - 0xDC00));
        i += step.size + next.size;
        continue;
      }
      out += kReplacement;
    } else {
      out.append(text.substr(i, step.size));
    }
    i += step.size;
  }
  return out;
}

// Works from lead bytes alone, without decoding: "é" counts 1 and U+1F600 counts 2. Stray
// continuation bytes count nothing.
std::size_t length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // one unit per code point...
    if ((c & 0xF8) == 0xF0) ++units;  // ...and a second one above the BMP
  }
  return units;
}

// The longest run of whole graphemes within `limit` UTF-16 units. "ab" followed by U+1F600 is 4
// units long; with a limit of 3 the emoji would reach 4, so "ab" is left. A first grapheme longer
// than the limit gives an empty view.
std::string_view cutAt(std::string_view text, std::size_t limit) {
  if (length(text) <= limit) return text;
  std::size_t cut = 0;
  std::size_t units = 0;
  forEachBoundary(text, [&](std::size_t boundary) {
    units += length(text.substr(cut, boundary - cut));
    if (units > limit) return false;
    cut = boundary;
    return true;
  });
  return text.substr(0, cut);
}

std::string_view firstGrapheme(std::string_view text) {
  std::size_t end = 0;
  forEachBoundary(text, [&](std::size_t boundary) {
    end = boundary;
    return false;
  });
  return text.substr(0, end);
}

// Walks the whole text and keeps the last boundary before its end; with a single grapheme there is
// none, so the start stays 0 and the whole text is returned.
std::string_view lastGrapheme(std::string_view text) {
  std::size_t start = 0;
  forEachBoundary(text, [&](std::size_t boundary) {
    if (boundary < text.size()) start = boundary;
    return true;
  });
  return text.substr(start);
}

std::u16string aUtf16(std::string_view text) {
  // One unit per byte is enough room, since no UTF-8 sequence takes more UTF-16 units than it has
  // bytes. Bad sequences become U+FFFD, and a failed conversion gives an empty string.
  std::u16string out(text.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

std::string aUtf8(std::u16string_view text) {
  // Three bytes per unit is the worst case: a surrogate pair spends two units on four bytes.
  std::string out(text.size() * 3, '\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length,
                     reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), 0xFFFD, nullptr,
                     &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

}  // namespace zavilo::utf16

namespace zavilo {

// The byte length of the white space character at `i`, or 0 when there is none. `i` must lie
// inside `s`.
std::size_t whiteSpaceAt(std::string_view s, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  // substr shortens at the end of the text, so a truncated sequence simply compares unequal.
  auto is = [&](std::string_view seq) { return s.substr(i, seq.size()) == seq; };
  if (is("\xC2\x85") || is("\xC2\xA0")) return 2;
  if (c == 0xE1 && is("\xE1\x9A\x80")) return 3;  // U+1680
  if (c == 0xE2 && i + 2 < s.size()) {
    unsigned char c1 = s[i + 1], c2 = s[i + 2];
    if (c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF))
      return 3;                                    // U+2000..200A, 2028, 2029, 202F
    if (c1 == 0x81 && c2 == 0x9F) return 3;        // U+205F
  }
  if (is("\xE3\x80\x80") || is("\xEF\xBB\xBF")) return 3;  // U+3000, U+FEFF
  return 0;
}

std::string_view trim(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t n = whiteSpaceAt(text, start);
    if (n == 0) break;
    start += n;
  }
  std::size_t end = text.size();
  while (end > start) {
    // Walk back to the start of the last code point.
    std::size_t last = end - 1;
    while (last > start && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    std::size_t n = whiteSpaceAt(text, last);
    // The white space must reach exactly to `end`. A space followed by a stray continuation byte
    // walks back to the space, but 1 byte does not cover 2, so the trimming stops.
    if (n == 0 || last + n != end) break;
    end = last;
  }
  return text.substr(start, end - start);
}

std::string enMinusculas(std::string_view text) {
  std::string out;
  // The root locale keeps the result independent of the desktop's language: "I" becomes "i" under
  // Turkish too.
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

std::string primerCaracter(std::string_view text) {
  std::string_view trimmed = trim(text);
  if (trimmed.empty()) return "?";
  return std::string(utf16::firstGrapheme(trimmed));
}

namespace {

// Whether a word of a name starts with a letter or a digit: a note after the
// name ("(vos)"), a dash or an emoji gives no initial.
bool empiezaConLetraOCifra(std::string_view word) {
  const gunichar c = g_utf8_get_char_validated(word.data(), static_cast<gssize>(word.size()));
  // The two excluded values are GLib's answers for an invalid and for an incomplete sequence.
  return c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2) && g_unichar_isalnum(c);
}

}  // namespace

// Takes the first and last words that give an initial, skipping the others: "ana maría lópez"
// gives "AL", and "Ana (vos)" gives "A".
std::string inicialesDe(std::string_view name) {
  std::string_view first, last;
  std::string_view rest = trim(name);
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && whiteSpaceAt(rest, end) == 0) ++end;
    // `rest` is trimmed at each turn, so the word is never empty and the loop always shortens it.
    std::string_view word = rest.substr(0, end);
    if (empiezaConLetraOCifra(word)) {
      if (first.empty()) first = word;
      last = word;
    }
    rest = trim(rest.substr(end));
  }
  if (first.empty()) return "?";
  std::string initials = primerCaracter(first);
  // Compares where the words lie, not what they say: "Ana Ana" gives "AA", while a single word is
  // not counted twice.
  if (last.data() != first.data()) initials += primerCaracter(last);
  std::unique_ptr<gchar, decltype(&g_free)> upper(
      g_utf8_strup(initials.data(), static_cast<gssize>(initials.size())), &g_free);
  return upper ? std::string(upper.get()) : initials;
}

}  // namespace zavilo
