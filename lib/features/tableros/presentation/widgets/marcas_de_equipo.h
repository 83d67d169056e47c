#pragma once
// The marks of teams on tasks: a square in the team's colour and the
// "Desde <team>" pill of a task another team requested.

#include <optional>
#include <string>

#include <gtkmm/box.h>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/lienzo.h"
#include "features/workspace/domain/models/equipos.h"

namespace zavilo {

// The team colour of a "#RRGGBB" text, or the theme's muted ink.
Argb colorDeEquipo(const Gtk::Widget& contexto, const std::optional<std::string>& texto);

class CuadradoDeEquipo : public Lienzo {
 public:
  CuadradoDeEquipo(std::string color, double size);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string color_;
  double size_;
};

class PastillaDesdeEquipo : public Gtk::Box {
 public:
  explicit PastillaDesdeEquipo(const EquipoRef& equipo);
};

}  // namespace zavilo
