/*
 * Draws a message's reactions summary as a title, filter chips and rows of people, and rebuilds
 * that whole body when the live value notifies or the filter changes. mostrarPanelDeReacciones
 * holds the live value, opens the panel through the adaptive menu and disposes the value once the
 * menu has closed; the panel itself keeps only a reference to it. Refiltering and closing by
 * itself both wait for an idle callback guarded by the panel's life token, because each starts
 * inside code that is still using the widgets it would remove.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/panel_de_reacciones.h"

#include <atkmm/object.h>
#include <glibmm/main.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegador.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/ambito_de_foco.h"
#include "features/workspace/presentation/contenidos/reacciones.h"
#include "features/workspace/presentation/seleccion/lector_de_reacciones.h"
#include "features/workspace/presentation/widgets/contenidos/acciones_de_contenido.h"
#include "features/workspace/presentation/widgets/contenidos/reacciones.h"

namespace zavilo {
namespace {

using contenidos::etiquetaDeFiltro;
using contenidos::lineaSinNombre;

constexpr int kAncho = 360;
constexpr int kAltoDeEscritorio = 520;

Gtk::Label& etiqueta(const std::string& texto, const char* nombre, const char* clase) {
  auto& l = *Gtk::make_managed<Gtk::Label>(texto);
  l.set_name(nombre);
  l.set_xalign(0);
  l.set_line_wrap(true);
  l.get_style_context()->add_class(clase);
  return l;
}

}  // namespace

// The panel does not own `vivo`: whoever builds it must keep the live value in existence for as
// long as the panel lives.
PanelDeReacciones::PanelDeReacciones(ReaccionesEnVivo& vivo, std::function<void(const std::string&)> quitar,
                                     std::function<void()> sumar, int altoMaximo)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      vivo_(vivo),
      quitar_(std::move(quitar)),
      sumar_(std::move(sumar)),
      contenido_(Gtk::ORIENTATION_VERTICAL) {
  set_name("panel-de-reacciones");
  ambitoDeFoco(*this);
  auto& scroll = *Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller takes its content's natural height up to `altoMaximo` and scrolls vertically
  // beyond that, so a short list gives a short panel.
  scroll.set_propagate_natural_height(true);
  scroll.set_max_content_height(altoMaximo);
  scroll.add(contenido_);
  pack_start(scroll, Gtk::PACK_EXPAND_WIDGET);
  escucha_ = vivo_.addListener([this] { reconstruir(); });
  reconstruir();
  // Focus waits for the map signal, since the panel is in no window yet while its constructor
  // runs.
  signal_map().connect([this] { grab_focus(); });
}

// Empties the body and builds it again from the present value, so no pointer to a child may be
// kept from one pass to the next.
void PanelDeReacciones::reconstruir() {
  // Managed children go with their removal.
  for (Gtk::Widget* hijo : contenido_.get_children()) contenido_.remove(*hijo);
  const auto& valor = vivo_.valor();
  // With no value or an empty summary the close is only scheduled; the 40 px box gives the layer
  // something to lay out until then.
  if (!valor || !valor->isNotEmpty()) {
    cerrarSolo();
    auto& vacio = *Gtk::manage(new Gtk::Box());
    vacio.set_size_request(-1, 40);
    contenido_.pack_start(vacio, Gtk::PACK_SHRINK);
    contenido_.show_all();
    return;
  }
  const ReaccionesDeMensaje& r = *valor;
  // The filter in force is worked out against the present summary, while `filtro_` keeps what was
  // last tapped.
  const auto filtro = filtroEfectivo(r, filtro_);
  auto& titulo = etiqueta(r.titulo(), "reacciones-titulo", "zavilo-titulo-de-barra");
  titulo.get_accessible()->set_role(Atk::ROLE_HEADING);
  titulo.set_margin_start(16);
  titulo.set_margin_end(16);
  titulo.set_margin_top(16);
  titulo.set_margin_bottom(12);
  contenido_.pack_start(titulo, Gtk::PACK_SHRINK);

  auto& chips = *Gtk::manage(new Gtk::FlowBox());
  chips.set_selection_mode(Gtk::SELECTION_NONE);
  chips.set_column_spacing(8);
  chips.set_row_spacing(8);
  chips.set_margin_start(16);
  chips.set_margin_end(16);
  chips.set_max_children_per_line(12);
  if (sumar_) {
    const std::string texto = r.mia() ? "Cambiar mi reacción" : "Sumar mi reacción";
    auto& icono = *Gtk::make_managed<Gtk::Image>();
    icono.set_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    icono.get_style_context()->add_class("zavilo-apagado");
    auto& chip = *Gtk::make_managed<FiltroDeReaccion>(false, texto, icono, sumar_, texto);
    chip.set_name("sumar-reaccion");
    chips.add(chip);
  }
  auto& todas = *Gtk::make_managed<FiltroDeReaccion>(
      !filtro, etiquetaDeFiltro(r, nullptr), textoDeFiltro("Todas", r.total(), !filtro, false), [this] { filtrar(std::nullopt); });
  todas.set_name("filtro-reaccion-todas");
  chips.add(todas);
  for (const GrupoDeReaccion& g : r.grupos()) {
    // An unset filter equals no emoji, so with nothing chosen the "Todas" chip is the one marked.
    const bool elegido = filtro == g.emoji;
    // The emoji is copied into the closure, as the group belongs to a summary that a later change
    // can replace before the tap.
    auto& chip = *Gtk::make_managed<FiltroDeReaccion>(
        elegido, etiquetaDeFiltro(r, &g), textoDeFiltro(g.emoji, g.count, elegido, true), [this, emoji = g.emoji] { filtrar(emoji); });
    chip.set_name("filtro-reaccion-" + g.emoji);
    chips.add(chip);
  }
  contenido_.pack_start(chips, Gtk::PACK_SHRINK);

  auto& gente = *Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL));
  gente.set_margin_top(8);
  gente.set_margin_bottom(12);
  // Static, so that the reference handed to the rows stays valid after this call returns.
  static const AccionesDeContenido acciones;
  const auto personas = r.personas(filtro);
  for (const PersonaQueReacciono& p : personas) {
    std::function<void()> quitar;
    // Rows of other people, and the user's own where reacting is not allowed, get an empty
    // function.
    if (p.esMia && quitar_) quitar = [q = quitar_, emoji = p.emoji] { q(emoji); };
    gente.pack_start(filaDePersonaQueReacciono(p, acciones, std::move(quitar)), Gtk::PACK_SHRINK);
  }
  if (const auto linea = lineaSinNombre(r.sinNombre(filtro), !personas.empty())) {
    auto& l = etiqueta(*linea, "reacciones-sin-nombre", "zavilo-apagado");
    l.set_margin_start(16);
    l.set_margin_end(16);
    l.set_margin_top(12);
    l.set_margin_bottom(12);
    gente.pack_start(l, Gtk::PACK_SHRINK);
  }
  contenido_.pack_start(gente, Gtk::PACK_SHRINK);
  contenido_.show_all();
}

// Stores the choice at once and redraws later: two taps before the loop is idle both redraw with
// the second filter.
void PanelDeReacciones::filtrar(std::optional<std::string> emoji) {
  filtro_ = std::move(emoji);
  // The chip that was tapped is rebuilt too: not from inside its own click.
  Glib::signal_idle().connect_once([this, vida = vida_.token()] {
    if (vida) reconstruir();
  });
}

// Each rebuild that finds nothing left comes through here; `cerrado_` lets just the first one
// schedule the close.
void PanelDeReacciones::cerrarSolo() {
  if (cerrado_) return;
  cerrado_ = true;
  // After the frame, so that no layer goes while this one is being laid out;
  // a layer opened above (the emoji choice) stays where it is.
  Glib::signal_idle().connect_once(
      [this, vida = vida_.token()] {
        if (!vida) return;
        // The user may have dismissed the layer in the meantime, so the panel must still be in the
        // navigator to be closed.
        if (Navegador* navegador = Navegador::de(*this); navegador && navegador->contiene(*this))
          navegador->cerrar(*this);
      },
      Glib::PRIORITY_LOW);
}

// The coroutine keeps `contexto` and `ancla` as references, so the caller must keep both widgets
// alive while it uses them.
Task<> mostrarPanelDeReacciones(const Gtk::Widget& contexto, std::function<void()> sumar,
                                std::function<void(const std::string& emoji)> quitar, const Gtk::Widget& ancla,
                                const std::vector<Notifier*>& cambios, ReaccionesEnVivo::Lector lector) {
  // Shared by this coroutine and the closure that builds the panel, so the panel's plain reference
  // has an owner behind it.
  auto vivo = std::make_shared<ReaccionesEnVivo>(cambios, std::move(lector));
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return;
  const int altoDePantalla = navegador->get_allocated_height();
  // Off the desktop the limit is 80% of the navigator's height, cut to whole pixels: 701 gives
  // 560.
  const int alto = AppBreakpoints::isDesktop(navegador->get_allocated_width()) ? kAltoDeEscritorio
                                                                                : static_cast<int>(altoDePantalla * 0.8);
  OpcionesDeMenu opciones;
  opciones.ancla = &ancla;
  ConstructorDeMenu constructor = [vivo, sumar, quitar, alto]() -> Gtk::Widget& {
    return *Gtk::make_managed<PanelDeReacciones>(*vivo, quitar, sumar, alto);
  };
  co_await mostrarMenuAdaptativo(contexto, constructor, kAncho, opciones);
  // Comes after the wait because the open panel still reads the value and listens to it.
  vivo->dispose();
}

}  // namespace zavilo
