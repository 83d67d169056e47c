/*
 * Shows where a task stands, in two forms built once from a `UbicacionDeTarea`. `EstadoYColumna`
 * is the short one: the state with its icon, and the column beside or under it. `LineaDeEstados`
 * lays out the whole run of states with the current one marked, and becomes a button when given
 * something to do on a tap. Both treat a deleted task apart from its stored state and give
 * assistive tools the full description. Neither follows later changes, so a moved task needs a new
 * widget.
 */
#include "features/tableros/presentation/widgets/ubicacion_de_tarea.h"

#include <gtkmm/button.h>
#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include "core/widgets/color_del_tema.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/reglas_de_columnas.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

constexpr int kIcono = 14;
// What the state line's icon and label are indented by under them.
constexpr int kSangria = kIcono + 6;

enum class Peso { normal, medio, negrita };

// One line in `color`, shrinking with an ellipsis; the colour goes in the
// markup so that no label style of the theme takes it back.
Gtk::Label& texto(const std::string& contenido, Argb color, Peso peso = Peso::normal) {
  auto& etiqueta = *Gtk::make_managed<Gtk::Label>();
  const char* grosor = peso == Peso::negrita ? "bold" : peso == Peso::medio ? "500" : "normal";
  // The content is escaped because a name with "&" or "<" would otherwise break the markup and
  // leave the label empty.
  etiqueta.set_markup("<span foreground='" + hexDe(color) + "' weight='" + grosor + "'>" +
                      Glib::Markup::escape_text(contenido).raw() + "</span>");
  etiqueta.set_ellipsize(Pango::ELLIPSIZE_END);
  etiqueta.set_xalign(0);
  etiqueta.set_single_line_mode(true);
  return etiqueta;
}

}  // namespace

// Compact puts both parts on one row, 4 px apart; otherwise they are stacked with 2 px between
// them.
EstadoYColumna::EstadoYColumna(const UbicacionDeTarea& ubicacion, Opciones opciones)
    : Gtk::Box(opciones.compacta ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, opciones.compacta ? 4 : 2) {
  instalarEstilosDeTablero();
  set_name("estado-y-columna");
  set_halign(Gtk::ALIGN_START);
  const ZaviloColors colores = coloresDelTema(*this);
  // Deletion wins over the state, here and in the icon and name below. Otherwise the state's
  // colour is adjusted against the background the caller gives, since the same widget may sit on
  // different surfaces.
  const Argb color = ubicacion.eliminada ? colores.error
                                         : colores.legible(workflowColor(colores, ubicacion.estado), opciones.fondo);
  auto& estado = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  estado.pack_start(
      iconoDeTablero(ubicacion.eliminada ? "user-trash-symbolic" : iconoDeEstado(ubicacion.estado), kIcono, color),
      Gtk::PACK_SHRINK);
  auto& nombreDelEstado =
      texto(ubicacion.eliminada ? "Eliminada" : std::string(nombre(ubicacion.estado)), color, Peso::negrita);
  nombreDelEstado.set_name("ubicacion-estado");
  estado.pack_start(nombreDelEstado, Gtk::PACK_EXPAND_WIDGET);
  pack_start(estado, Gtk::PACK_SHRINK);
  // No line means no second label at all, so neither a lone "·" nor an empty row appears.
  if (const std::optional<std::string> linea = ubicacion.linea(opciones.mostrarTablero)) {
    auto& columna = texto(opciones.compacta ? "· " + *linea : *linea, colores.inkMuted);
    columna.set_name("ubicacion-columna");
    // Stacked, the column starts under the state's name rather than its icon: 14 px of icon plus
    // the row's 6 px spacing make 20.
    if (!opciones.compacta) columna.set_margin_start(kSangria);
    pack_start(columna, opciones.compacta ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
  }
  get_accessible()->set_name(ubicacion.descripcion());
  show_all_children();
}

LineaDeEstados::LineaDeEstados(const UbicacionDeTarea& ubicacion, std::function<void()> onTap)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0) {
  instalarEstilosDeTablero();
  set_halign(Gtk::ALIGN_START);
  const ZaviloColors colores = coloresDelTema(*this);
  // Empty for a deleted task, for one without a column, and for a column that has no name to show.
  const std::optional<std::string> columnaVisible =
      ubicacion.eliminada || !ubicacion.columna ? std::nullopt : ubicacion.columna->nombreVisible();
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila.set_name("linea-de-estados");
  for (TaskWorkflow estado : kTaskWorkflows) {
    // The arrow goes before every state but the first, so none is left hanging at the end.
    if (estado != kTaskWorkflows.front())
      fila.pack_start(iconoDeTablero("go-next-symbolic", 12, colores.inkMuted), Gtk::PACK_SHRINK);
    const bool actual = !ubicacion.eliminada && estado == ubicacion.estado;
    // Relies on the enum's values rising in the order the states are shown. With the third state
    // current, the first two get a check mark and the later ones an empty circle; a deleted task
    // has neither current nor past states.
    const bool pasado = !ubicacion.eliminada && estado < ubicacion.estado;
    const Argb color = actual ? colores.legible(workflowColor(colores, estado)) : colores.inkMuted;
    auto& nodo = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    nodo.set_name("linea-estado-" + std::string(wireCode(estado)));
    auto& cabeza = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    const char* icono = actual ? iconoDeEstado(estado) : pasado ? "emblem-ok-symbolic" : "radio-symbolic";
    cabeza.pack_start(iconoDeTablero(icono, kIcono, color), Gtk::PACK_SHRINK);
    cabeza.pack_start(texto(std::string(nombre(estado)), color, actual ? Peso::negrita : Peso::medio),
                      Gtk::PACK_EXPAND_WIDGET);
    nodo.pack_start(cabeza, Gtk::PACK_SHRINK);
    // The column belongs to the current state, so its name goes under that node alone, indented
    // past the icon.
    if (actual && columnaVisible) {
      auto& columna = texto(*columnaVisible, colores.ink);
      columna.set_name("linea-columna");
      columna.set_margin_start(kSangria);
      nodo.pack_start(columna, Gtk::PACK_SHRINK);
    }
    fila.pack_start(nodo, Gtk::PACK_SHRINK);
  }
  const std::string descripcion = "Estado: " + ubicacion.descripcion();
  // Without an action the row is plain content, with no arrow or button to suggest that it can be
  // changed.
  if (!onTap) {
    pack_start(fila, Gtk::PACK_SHRINK);
    get_accessible()->set_name(descripcion);
    show_all_children();
    return;
  }
  fila.pack_start(iconoDeTablero("pan-down-symbolic", 14, colores.inkMuted), Gtk::PACK_SHRINK);
  auto& boton = *Gtk::make_managed<Gtk::Button>();
  boton.set_name("linea-de-estados-boton");
  boton.get_style_context()->add_class("zavilo-plano");
  // At least 44 px high, to give a finger enough room.
  boton.set_size_request(-1, 44);
  boton.set_halign(Gtk::ALIGN_START);
  boton.add(fila);
  // The button takes the focus, so it carries the description itself, followed by what pressing it
  // does.
  boton.get_accessible()->set_name(descripcion + ". Cambiar");
  boton.signal_clicked().connect(std::move(onTap));
  pack_start(boton, Gtk::PACK_SHRINK);
  show_all_children();
}

}  // namespace zavilo
