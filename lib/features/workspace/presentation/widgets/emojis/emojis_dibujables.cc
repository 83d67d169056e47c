/*
 * Shapes a text with one reused Pango layout and accepts it when no glyph is unknown and exactly
 * one visible glyph remains. The answer is stored under the text, so asking again skips the
 * shaping. Layout and map are plain shared state without a lock.
 */
#include "features/workspace/presentation/widgets/emojis/emojis_dibujables.h"

#include <pango/pangocairo.h>

namespace zavilo {
namespace {

// Glyphs that take room on the line: zero-width joiners and variation
// selectors shape to empty glyphs and do not count.
int glifosVisibles(PangoLayout* layout) {
  int visibles = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
    // Pango gives a null run at the end of a line. In a do-while, `continue` still evaluates the
    // condition, so the iterator moves on.
    if (!run) continue;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& g = run->glyphs->glyphs[i];
      if (g.glyph != PANGO_GLYPH_EMPTY && g.geometry.width > 0) ++visibles;
    }
  } while (pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return visibles;
}

}  // namespace

EmojisDibujables::EmojisDibujables() {
  PangoContext* contexto = pango_font_map_create_context(pango_cairo_font_map_get_default());
  layout_ = pango_layout_new(contexto);
  // The layout holds its own reference to the context.
  g_object_unref(contexto);
}

EmojisDibujables::~EmojisDibujables() { g_object_unref(layout_); }

bool EmojisDibujables::sePuedeDibujar(const std::string& texto) {
  if (auto it = respuestas_.find(texto); it != respuestas_.end()) return it->second;
  pango_layout_set_text(layout_, texto.c_str(), static_cast<int>(texto.size()));
  const bool dibujable = pango_layout_get_unknown_glyphs_count(layout_) == 0 && glifosVisibles(layout_) == 1;
  respuestas_.emplace(texto, dibujable);
  return dibujable;
}

EmojisDibujables& EmojisDibujables::compartidos() {
  static EmojisDibujables dibujables;
  return dibujables;
}

}  // namespace zavilo
