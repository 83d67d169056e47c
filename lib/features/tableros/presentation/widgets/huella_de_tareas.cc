/*
 * Builds a vertical list of chips, one per task, each painted by hand in its team's colour and
 * activated by touch or keyboard. The constructor makes them all at once and nothing updates them
 * later, so a changed list needs a new widget. Each chip keeps its own copies of the task and the
 * callback, and so does not depend on the vector passed in.
 */
#include "features/tableros/presentation/widgets/huella_de_tareas.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include "core/media/superficie_de_imagen.h"
#include "core/widgets/boton_accesible.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/pintura.h"
#include "features/tableros/presentation/widgets/marcas_de_equipo.h"

namespace zavilo {
namespace {

constexpr double kRadio = 10;

// One task's chip: its team's colour faintly over the surface, edged in it.
Gtk::Widget& huella(const TareaCreada& tarea, const std::function<void(const TareaCreada&)>& onTap) {
  auto& zona = *Gtk::make_managed<ZonaActivable>();
  zona.set_name("huella-" + tarea.id);
  zona.set_visible_window(false);
  zona.set_halign(Gtk::ALIGN_START);
  const ZaviloColors colores = coloresDelTema(zona);
  const Argb equipo = colorDeEquipo(zona, tarea.equipoColor);
  const Argb tinta = colores.legible(equipo, std::nullopt, 4.5);
  // Connected to run before the default handler (the final `false`), and returning false lets
  // drawing go on, so the square and the label are painted over this background.
  zona.signal_draw().connect(
      [&zona, equipo, superficie = colores.surface](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double ancho = zona.get_allocated_width(), alto = zona.get_allocated_height();
        // A 1 px line is centred on its path, so the half pixel inset makes it cover whole pixels:
        // for a width of 120 the path runs from 0.5 to 119.5 and the edge fills the first and last
        // pixel. The path is kept through both fills so that the stroke can reuse it.
        trazarRectanguloRedondeado(cr, 0.5, 0.5, ancho - 1, alto - 1, kRadio);
        usarColor(cr->cobj(), superficie);
        cr->fill_preserve();
        usarColor(cr->cobj(), equipo, 0.08);
        cr->fill_preserve();
        usarColor(cr->cobj(), equipo, 0.25);
        cr->set_line_width(1);
        cr->stroke();
        return false;
      },
      false);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila.set_margin_start(10);
  fila.set_margin_end(10);
  fila.set_margin_top(6);
  fila.set_margin_bottom(6);
  fila.pack_start(*Gtk::make_managed<CuadradoDeEquipo>(tarea.equipoColor.value_or(""), 10), Gtk::PACK_SHRINK);
  const std::string texto = tarea.texto();
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>();
  // The text goes into Pango markup, so it must be escaped: a summary with "&" or "<" would
  // otherwise fail to parse and the label would stay empty.
  etiqueta.set_markup("<span foreground='" + hexDe(tinta) + "' weight='600'>" +
                      Glib::Markup::escape_text(texto).raw() + "</span>");
  etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
  etiqueta.set_single_line_mode(true);
  etiqueta.set_xalign(0);
  fila.pack_start(etiqueta, Gtk::PACK_EXPAND_WIDGET);
  zona.add(fila);
  // Copies `onTap` and `tarea`, whose references end with the constructor call. The same closure
  // serves keyboard and pointer, and an empty callback makes the chip do nothing.
  auto tocar = [onTap, tarea] {
    if (onTap) onTap(tarea);
  };
  activableConTeclado(zona, texto + ": " + tarea.titulo, tocar);
  alTocar(zona, tocar);
  return zona;
}

}  // namespace

HuellaDeTareas::HuellaDeTareas(const std::vector<TareaCreada>& tareas, std::function<void(const TareaCreada&)> onTap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  set_name("huella-de-tareas");
  for (const TareaCreada& tarea : tareas) pack_start(huella(tarea, onTap), Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace zavilo
