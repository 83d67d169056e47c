#pragma once
// A group's avatar: its photo in the round avatar, or, without a photo but
// with a team colour, a rounded square in that colour with the group's first
// letter (a group icon when the name is blank).

#include <optional>
#include <string>

#include <gtkmm/bin.h>
#include <pangomm/layout.h>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

// The icon of a group without a photo nor a team colour.
inline constexpr const char* kIconoDeGrupo = "system-users-symbolic";

class AvatarDeGrupo : public Gtk::Bin {
 public:
  // `avatarUrl` is absolute already; `equipoColor` a "#RRGGBB" text.
  AvatarDeGrupo(double radio, std::optional<std::string> avatarUrl, std::optional<std::string> equipoColor,
                const std::string& nombre);
};

// Paints the team square of a group without a photo, `radio` from its centre
// (cx, cy): its letter, held by `letra`, or the group icon when `letra` is
// null. `fuente` is the surface's font.
void pintarCuadroDeEquipo(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& letra,
                          Pango::FontDescription fuente, Argb color, double cx, double cy, double radio);

// The team square of a group without a photo.
class CuadroDeEquipo : public Lienzo {
 public:
  CuadroDeEquipo(double radio, Argb color, std::optional<std::string> letra);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  double radio_;
  Argb color_;
  std::optional<std::string> letra_;
};

}  // namespace zavilo
