#pragma once
// The look of a letter avatar for surfaces that draw their avatars
// themselves instead of holding avatar widgets (a card drawn as one surface).

#include <cairomm/context.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "core/utils/zavilo_colors.h"

namespace zavilo {

struct OpcionesDeAvatar;

// Paints the letter circle of `opciones` (its letter on its gradient, with
// the soft shadow) centred at (cx, cy), as the avatar's fallback view does.
// `letra` holds the letter's text; its font becomes `fuente` in bold at the
// avatar's size.
void pintarLetraDeAvatar(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& letra,
                         Pango::FontDescription fuente, const OpcionesDeAvatar& opciones, Argb superficie, double cx,
                         double cy, double radio);

}  // namespace zavilo
