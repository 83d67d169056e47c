#pragma once
// The look of an avatar without a photo for surfaces that draw their
// avatars themselves instead of holding avatar widgets (a card or a chat
// row drawn as one surface): the letter circle, the icon circle and the
// status ring, painted as the avatar widget paints them.

#include <cairomm/context.h>
#include <pangomm/context.h>
#include <pangomm/fontdescription.h>

#include "core/utils/zavilo_colors.h"

namespace zavilo {

struct OpcionesDeAvatar;

// Paints the letter circle of `opciones` (its letter on its gradient, with
// the soft shadow) centred at (cx, cy), as the avatar's fallback view does.
// The letter is laid out on `contexto` in `fuente`, bold at the avatar's size,
// only when its circle is not among those already painted.
void pintarLetraDeAvatar(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Context>& contexto,
                         Pango::FontDescription fuente, const OpcionesDeAvatar& opciones, Argb superficie, double cx,
                         double cy, double radio);

// Paints the icon circle of `opciones` (its icon, a person when none, on its
// tint or on `acento` at 0.15) centred at (cx, cy).
void pintarIconoDeAvatar(const Cairo::RefPtr<Cairo::Context>& cr, const OpcionesDeAvatar& opciones, Argb acento,
                         double cx, double cy, double radio);

// Paints the availability ring of an avatar of `radio` centred at (cx, cy):
// `color` made readable on `superficie`. The content inside it is drawn at
// `avatar::ladoDentroDelAnillo(radio) / 2`.
void pintarAnilloDeEstado(const Cairo::RefPtr<Cairo::Context>& cr, Argb color, Argb superficie, double cx, double cy,
                          double radio);

}  // namespace zavilo
