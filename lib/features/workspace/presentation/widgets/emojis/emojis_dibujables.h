#pragma once
// Which emoji the fonts of this desktop draw as one picture. An emoji whose
// sequence is newer than the font comes out as several pictures or empty
// boxes, so the picker leaves it out. Each text is shaped once with Pango, on
// first need, and the answer kept for the process.

#include <string>
#include <unordered_map>

#include <pango/pango.h>

namespace zavilo {

class EmojisDibujables {
 public:
  EmojisDibujables();
  ~EmojisDibujables();
  EmojisDibujables(const EmojisDibujables&) = delete;
  EmojisDibujables& operator=(const EmojisDibujables&) = delete;

  // True when `texto` is shaped into one visible glyph the fonts know.
  bool sePuedeDibujar(const std::string& texto);

  // The one shared by every picker.
  static EmojisDibujables& compartidos();

 private:
  PangoLayout* layout_;
  std::unordered_map<std::string, bool> respuestas_;
};

}  // namespace zavilo
