#pragma once
// A group's avatar: its photo in the round avatar, or, without a photo but
// with a team colour, a rounded square in that colour with the group's first
// letter (a group icon when the name is blank).

#include <optional>
#include <string>

#include <gtkmm/bin.h>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class AvatarDeGrupo : public Gtk::Bin {
 public:
  // `avatarUrl` is absolute already; `equipoColor` a "#RRGGBB" text.
  AvatarDeGrupo(double radio, std::optional<std::string> avatarUrl, std::optional<std::string> equipoColor,
                const std::string& nombre);
};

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
