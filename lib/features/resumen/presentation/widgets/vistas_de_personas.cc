/*
 * Shows the people the user can see, with the state the controller gives for each, as a paged grid
 * and as a scrolling desktop panel. Both containers work alike: a controller notice requests a
 * rebuild through `luego_`, and `construir` drops any pending request, reads the controller again
 * and makes new cards. The page number, row height and column count live in the containers, not in
 * the cards, so they carry over from one build to the next. A tap on a card opens that person, and
 * both containers share the same placeholder when nobody else is listed.
 */
#include "features/resumen/presentation/widgets/vistas_de_personas.h"

#include <glibmm/main.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include "core/widgets/boton_de_icono.h"
#include "core/widgets/vida_de_widgets.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/resumen/domain/reglas_de_personas.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/mi_estado_escritorio.h"
#include "features/resumen/presentation/widgets/pantalla_de_persona.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/selector_de_mi_estado.h"

namespace zavilo {
namespace {

using personas_del_resumen::icono;
using personas_del_resumen::texto;

constexpr const char* kTag = "[personas] ";
// A swipe shorter than this is no page turn.
constexpr double kBarridoMinimo = 60;

}  // namespace

// The state is read once, when the tile is built, so a change shows only after the owner builds a
// new tile. The accessible name joins person and state, so that both are announced as one button.
PersonTile::PersonTile(const AvailabilityPerson& persona, const AvailabilityOption& opcion,
                       std::function<void()> alTocar) {
  personas_del_resumen::usarEstilos();
  set_name("persona-" + persona.userId);
  get_style_context()->add_class("resumen-tocable");
  get_accessible()->set_name(persona.name + ", " + opcion.name);
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  columna->set_border_width(4);
  columna->set_valign(Gtk::ALIGN_CENTER);
  columna->pack_start(*Gtk::make_managed<PersonAvatar>(persona, opcion, 29), Gtk::PACK_SHRINK);
  Gtk::Label& nombre = texto(persona.name, {"resumen-nombre-13"}, true);
  nombre.set_xalign(0.5);
  nombre.set_justify(Gtk::JUSTIFY_CENTER);
  nombre.set_margin_top(7);
  columna->pack_start(nombre, Gtk::PACK_SHRINK);
  Gtk::Label& estado = texto(opcion.name, {"resumen-bajada-11"});
  estado.set_xalign(0.5);
  estado.set_justify(Gtk::JUSTIFY_CENTER);
  // The line limit works only together with ellipsizing: a long state name wraps to a second line
  // and is then cut, which keeps the tile's height bounded.
  estado.set_lines(2);
  estado.set_ellipsize(Pango::ELLIPSIZE_END);
  estado.set_max_width_chars(14);
  estado.set_margin_top(3);
  columna->pack_start(estado, Gtk::PACK_SHRINK);
  add(*columna);
  signal_clicked().connect(std::move(alTocar));
}

PersonaEscritorio::PersonaEscritorio(const AvailabilityPerson& persona, const AvailabilityOption& opcion,
                                     std::function<void()> alTocar) {
  personas_del_resumen::usarEstilos();
  set_name("persona-escritorio-" + persona.userId);
  get_style_context()->add_class("resumen-tocable");
  get_style_context()->add_class("resumen-tarjeta-12");
  get_accessible()->set_name(persona.name + ", " + opcion.name);
  set_size_request(-1, 76);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_margin_start(12);
  fila->set_margin_end(12);
  fila->pack_start(*Gtk::make_managed<PersonAvatar>(persona, opcion, 20), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  textos->pack_start(texto(persona.name, {"resumen-nombre-14"}, true), Gtk::PACK_SHRINK);
  textos->pack_start(texto(opcion.name, {"resumen-bajada-125"}, true), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  fila->pack_end(icono("go-next-symbolic", 18, "resumen-apagado"), Gtk::PACK_SHRINK);
  add(*fila);
  signal_clicked().connect(std::move(alTocar));
}

// While loading, only the waiting label is returned and `onNewChat` goes unused; otherwise the
// callback moves into the empty state's button. Either way the widget is managed, so the caller
// has to place it in a container.
Gtk::Widget& PeopleEmpty(bool loading, std::function<void()> onNewChat) {
  if (loading) {
    Gtk::Label& cargando = texto("Cargando personas…", {"zavilo-apagado"});
    cargando.set_name("personas-cargando");
    cargando.set_xalign(0.5);
    cargando.set_valign(Gtk::ALIGN_CENTER);
    return cargando;
  }
  OpcionesDeEstadoVacio opciones;
  opciones.icono = "system-users-symbolic";
  opciones.titulo = "Todavía no hay personas";
  opciones.mensaje = "Acá vas a ver la disponibilidad de tus contactos y de la gente de tus grupos.";
  opciones.accion = "Agregar un contacto";
  opciones.iconoDeAccion = "contact-new-symbolic";
  opciones.alAccionar = std::move(onNewChat);
  auto* vacio = Gtk::make_managed<EmptyState>(std::move(opciones));
  vacio->set_name("vacio-personas");
  vacio->set_valign(Gtk::ALIGN_CENTER);
  return *vacio;
}

// ---------------------------------------------------------------------------
// The phone and tablet grid

PeopleGrid::PeopleGrid(MobileWorkspaceController& controller, AbrirChat onOpenChat, std::function<void()> onNewChat)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      onOpenChat_(std::move(onOpenChat)),
      onNewChat_(std::move(onNewChat)) {
  personas_del_resumen::usarEstilos();
  set_name("personas-grilla");
  // Notices go through `luego_` instead of calling `construir` here; the first build below is the
  // direct one.
  escucha_ = controller_.addListener([this] { luego_.pedir(); });
  construir();
}

// The card shows the state from `controller_.shown`, like the other people's tiles, and a tap
// starts the state chooser as a spawned task. It isn't updated in place: the next `construir`
// replaces it.
Gtk::Widget& PeopleGrid::tarjetaMiEstado(const AvailabilityPerson& yo) {
  const AvailabilityOption mio = controller_.shown(yo);
  auto* tarjeta = Gtk::make_managed<Gtk::Button>();
  tarjeta->set_name("personas-mi-estado");
  tarjeta->get_style_context()->add_class("resumen-tocable");
  tarjeta->get_style_context()->add_class("resumen-tarjeta");
  tarjeta->set_margin_start(16);
  tarjeta->set_margin_end(16);
  tarjeta->set_margin_top(12);
  tarjeta->set_margin_bottom(8);
  tarjeta->get_accessible()->set_name("Mi estado, " + mio.name);
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  fila->set_border_width(12);
  fila->pack_start(*Gtk::make_managed<PersonAvatar>(yo, mio, 22), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  textos->pack_start(texto("Mi estado", {"zavilo-negrita"}, true), Gtk::PACK_SHRINK);
  textos->pack_start(texto(mio.name, {"resumen-bajada-13"}, true), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  fila->pack_end(icono("pan-down-symbolic", 20, "resumen-apagado"), Gtk::PACK_SHRINK);
  tarjeta->add(*fila);
  MobileWorkspaceController* c = &controller_;
  tarjeta->signal_clicked().connect([tarjeta, c] { spawn(chooseStatus(*tarjeta, *c), kTag); });
  return *tarjeta;
}

// Lays out one page in rows of three, filled from left to right. Index 4, for example, lands in
// column 1 of row 1.
Gtk::Widget& PeopleGrid::pagina(const std::vector<AvailabilityPerson>& personas) {
  auto* grilla = Gtk::make_managed<Gtk::Grid>();
  grilla->set_column_homogeneous(true);
  grilla->set_row_spacing(4);
  grilla->set_column_spacing(6);
  grilla->set_margin_start(12);
  grilla->set_margin_end(12);
  grilla->set_margin_top(4);
  grilla->set_margin_bottom(12);
  grilla->set_valign(Gtk::ALIGN_START);
  MobileWorkspaceController* c = &controller_;
  for (std::size_t i = 0; i < personas.size(); ++i) {
    const AvailabilityPerson& persona = personas[i];
    // The lambda holds its own copy of the person, because `personas` is gone long before a tap
    // can come.
    auto* tile = Gtk::make_managed<PersonTile>(persona, controller_.shown(persona), [this, c, persona] {
      abrirPersona(*this, *c, persona, onOpenChat_);
    });
    // Until `ajustarFilas` has measured the pager, a row asks for 126 pixels. Later builds start
    // from the last measured height, so the tiles don't jump after each notice.
    tile->set_size_request(-1, altoDeFila_ > 0 ? altoDeFila_ : 126);
    grilla->attach(*tile, static_cast<int>(i % 3), static_cast<int>(i / 3));
  }
  return *grilla;
}

// Fits the rows to the height the pager really got. Setting size requests causes another
// allocation, which calls this method again; the comparison with `altoDeFila_` ends that cycle
// once the height is stable. All pages are updated, including the hidden ones, so turning a page
// shows no resize.
void PeopleGrid::ajustarFilas() {
  if (!paginador_) return;
  const int alto = static_cast<int>(PaginasDePersonas::altoDeFila(paginador_->get_allocated_height()));
  if (alto == altoDeFila_) return;
  altoDeFila_ = alto;
  for (Gtk::Widget* pagina : paginador_->get_children()) {
    if (auto* grilla = dynamic_cast<Gtk::Grid*>(pagina)) {
      for (Gtk::Widget* tile : grilla->get_children()) tile->set_size_request(-1, alto);
    }
  }
}

void PeopleGrid::irA(std::size_t pagina) {
  // With no pages, `paginas_ - 1` would wrap around to a huge unsigned number, so this check must
  // come before the clamp.
  if (!paginador_ || paginas_ == 0) return;
  pagina = std::min(pagina, paginas_ - 1);
  // The direction compares the target with the page still showing, so it has to be set before
  // `pagina_` changes.
  paginador_->set_transition_type(pagina > pagina_ ? Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT
                                                   : Gtk::STACK_TRANSITION_TYPE_SLIDE_RIGHT);
  pagina_ = pagina;
  mostrarPagina();
}

void PeopleGrid::mostrarPagina() {
  paginador_->set_visible_child("pagina-" + std::to_string(pagina_));
  // The page text and the two arrows are created together, and only when there is more than one
  // page, so this one check covers all three pointers.
  if (!numero_) return;
  numero_->set_text(PaginasDePersonas::texto(pagina_, paginas_));
  anterior_->set_sensitive(pagina_ > 0);
  siguiente_->set_sensitive(pagina_ + 1 < paginas_);
}

void PeopleGrid::construir() {
  // This build already reads the latest data, so a request still waiting would only repeat it.
  luego_.cancelar();
  vaciar(*this);
  // These pointers refer to children just removed. They must be null before anything else runs,
  // since `ajustarFilas`, `irA` and `mostrarPagina` test them, and the empty case below returns
  // without setting them again.
  paginador_ = nullptr;
  anterior_ = siguiente_ = nullptr;
  numero_ = nullptr;
  if (std::optional<AvailabilityPerson> yo = controller_.me()) pack_start(tarjetaMiEstado(*yo), Gtk::PACK_SHRINK);

  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabecera->set_margin_start(20);
  cabecera->set_margin_end(20);
  cabecera->set_margin_top(8);
  cabecera->set_margin_bottom(8);
  cabecera->pack_start(texto("Personas", {"resumen-titulo-16"}, true), Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& actualizar = botonDeIcono("personas-actualizar", "view-refresh-symbolic", "Actualizar estados", 20);
  // The button follows the loading flag only as of this build; it changes again when a notice
  // leads to a rebuild.
  actualizar.set_sensitive(!controller_.loading());
  MobileWorkspaceController* c = &controller_;
  actualizar.signal_clicked().connect([c] { spawn(c->refresh(), kTag); });
  cabecera->pack_end(actualizar, Gtk::PACK_SHRINK);
  pack_start(*cabecera, Gtk::PACK_SHRINK);

  const std::vector<AvailabilityPerson> otras = otrasPersonas(controller_.people());
  paginas_ = PaginasDePersonas::cantidad(otras.size());
  if (otras.empty()) {
    pack_start(PeopleEmpty(controller_.loading(), onNewChat_), Gtk::PACK_EXPAND_WIDGET);
    show_all();
    return;
  }
  // Keeps the reader on the same page across rebuilds, unless the list has shrunk. On page index 2
  // with only two pages left, the result is index 1. The empty list has already returned above,
  // before this subtraction.
  pagina_ = std::min(pagina_, paginas_ - 1);
  paginador_ = Gtk::make_managed<Gtk::Stack>();
  paginador_->set_name("personas-paginas");
  paginador_->set_transition_duration(200);
  paginador_->set_hhomogeneous(true);
  for (std::size_t p = 0; p < paginas_; ++p)
    paginador_->add(pagina(PaginasDePersonas::de(otras, p)), "pagina-" + std::to_string(p));
  // Row heights are changed from an idle callback, because new size requests made in the middle of
  // an allocation may be lost. The pager or the whole grid can go away before the idle runs:
  // `vida` covers the grid, and the null check in `ajustarFilas` covers the pager.
  paginador_->signal_size_allocate().connect([this](Gtk::Allocation&) {
    Glib::signal_idle().connect_once([this, vida = vidaDelWidget(*this)] {
      if (vida) ajustarFilas();
    });
  });
  // A horizontal swipe turns the page; presses still reach the tiles.
  auto arrastre = Gtk::GestureDrag::create(*paginador_);
  // In the capture phase the gesture sees the events before the tile buttons do; otherwise a
  // button could claim the press and the swipe would never be noticed.
  arrastre->set_propagation_phase(Gtk::PHASE_CAPTURE);
  arrastre->signal_drag_end().connect([this](double dx, double dy) {
    // The move must be at least 60 pixels and no less horizontal than vertical. A drag of (-80,
    // 20) goes to the next page, (80, 20) to the previous one, while (-80, 100) and (40, 0) do
    // nothing.
    if (std::abs(dx) < kBarridoMinimo || std::abs(dx) < std::abs(dy)) return;
    if (dx < 0 && pagina_ + 1 < paginas_) irA(pagina_ + 1);
    if (dx > 0 && pagina_ > 0) irA(pagina_ - 1);
  });
  // The widget doesn't own its gesture in GTK 3, so without this the last reference would end with
  // `construir` and swipes would stop working.
  mantenerConElWidget(*paginador_, arrastre);
  pack_start(*paginador_, Gtk::PACK_EXPAND_WIDGET);
  paginador_->show_all();

  if (paginas_ > 1) {
    auto* paginas = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    paginas->set_halign(Gtk::ALIGN_CENTER);
    paginas->set_margin_bottom(8);
    anterior_ = &botonDeIcono("personas-pagina-anterior", "go-previous-symbolic", "Página anterior");
    anterior_->signal_clicked().connect([this] {
      // The page index is unsigned: subtracting at 0 would wrap, and the clamp in `irA` would then
      // jump to the last page. The next button needs no such check, as `irA` limits it.
      if (pagina_ > 0) irA(pagina_ - 1);
    });
    siguiente_ = &botonDeIcono("personas-pagina-siguiente", "go-next-symbolic", "Página siguiente");
    siguiente_->signal_clicked().connect([this] { irA(pagina_ + 1); });
    numero_ = &texto("", {"resumen-bajada-13"}, true);
    numero_->set_name("personas-pagina-texto");
    paginas->pack_start(*anterior_, Gtk::PACK_SHRINK);
    paginas->pack_start(*numero_, Gtk::PACK_SHRINK);
    paginas->pack_start(*siguiente_, Gtk::PACK_SHRINK);
    pack_start(*paginas, Gtk::PACK_SHRINK);
  }
  show_all();
  // Turns the animation off so that a rebuild returns to the current page without sliding; `irA`
  // sets a direction again for real page turns. The page is chosen after `show_all` because a
  // stack can only switch to a visible child.
  paginador_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  mostrarPagina();
}

// ---------------------------------------------------------------------------
// The desktop panel

DesktopPeoplePanel::DesktopPeoplePanel(MobileWorkspaceController& controller, AbrirChat onOpenChat,
                                       std::function<void()> onNewChat)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      onOpenChat_(std::move(onOpenChat)),
      onNewChat_(std::move(onNewChat)) {
  personas_del_resumen::usarEstilos();
  set_name("personas-panel");
  escucha_ = controller_.addListener([this] { luego_.pedir(); });
  // The number of columns follows the panel's width.
  signal_size_allocate().connect([this](Gtk::Allocation& asignacion) {
    // Only a change in the number of columns asks for a rebuild, not every pixel of a resize. The
    // request also keeps the children from being replaced during the allocation itself.
    if (columnasDelPanel(asignacion.get_width()) != columnas_) luego_.pedir();
  });
  construir();
}

void DesktopPeoplePanel::construir() {
  luego_.cancelar();
  // The constructor's build runs before the panel has a real width. The size handler corrects the
  // count after the first allocation if it differs.
  columnas_ = columnasDelPanel(get_allocated_width());
  // The scrolled window is made once and stays; later builds replace only the column inside it.
  if (!desplazable_) {
    desplazable_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    desplazable_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
    pack_start(*desplazable_, Gtk::PACK_EXPAND_WIDGET);
  }

  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  columna->set_margin_top(8);
  // Sorting, counts and cards all use this same function, so they agree on the state of each
  // person.
  const EstadoMostrado mostrado = [this](const AvailabilityPerson& p) { return controller_.shown(p); };
  if (controller_.me()) {
    auto* control = Gtk::make_managed<MiEstadoEscritorio>(controller_);
    control->set_margin_start(24);
    control->set_margin_end(24);
    control->set_margin_bottom(24);
    columna->pack_start(*control, Gtk::PACK_SHRINK);
  }
  const std::vector<AvailabilityPerson> ordenadas = ordenDelPanel(otrasPersonas(controller_.people()), mostrado);
  auto* resumen = Gtk::make_managed<Gtk::FlowBox>();
  resumen->set_selection_mode(Gtk::SELECTION_NONE);
  resumen->set_column_spacing(12);
  resumen->set_row_spacing(8);
  // A flow box stops at seven children per line by default, which could break the title and counts
  // into lines even when there is room.
  resumen->set_max_children_per_line(30);
  resumen->set_margin_start(24);
  resumen->set_margin_end(24);
  resumen->set_margin_bottom(16);
  Gtk::Label& titulo = texto("Personas · " + std::to_string(ordenadas.size()), {"resumen-titulo-16"}, true);
  titulo.set_name("personas-panel-titulo");
  resumen->add(titulo);
  for (const ConteoDeEstado& conteo : conteosPorEstado(ordenadas, mostrado))
    resumen->add(*Gtk::make_managed<ConteoEstado>(conteo.opcion, conteo.cantidad));
  // The flow box wraps each child in a focusable item of its own. Turning that off keeps keyboard
  // focus from stopping on plain text, and it must run after all items are added.
  for (Gtk::Widget* hijo : resumen->get_children()) hijo->set_can_focus(false);
  columna->pack_start(*resumen, Gtk::PACK_SHRINK);

  if (ordenadas.empty()) {
    Gtk::Widget& vacio = PeopleEmpty(controller_.loading(), onNewChat_);
    vacio.set_size_request(-1, 320);
    columna->pack_start(vacio, Gtk::PACK_SHRINK);
  } else {
    auto* grilla = Gtk::make_managed<Gtk::Grid>();
    grilla->set_name("personas-panel-grilla");
    grilla->set_column_homogeneous(true);
    grilla->set_row_spacing(12);
    grilla->set_column_spacing(12);
    grilla->set_margin_start(24);
    grilla->set_margin_end(24);
    grilla->set_margin_bottom(24);
    MobileWorkspaceController* c = &controller_;
    for (std::size_t i = 0; i < ordenadas.size(); ++i) {
      const AvailabilityPerson& persona = ordenadas[i];
      // As in the paged grid, the person is copied into the lambda, since `ordenadas` ends with
      // this method.
      auto* tarjeta = Gtk::make_managed<PersonaEscritorio>(
          persona, mostrado(persona), [this, c, persona] { openPerson(*this, *c, persona, onOpenChat_); });
      // Cards fill row by row using the count from the start of this build: with three columns,
      // index 5 goes to column 2 of row 1.
      grilla->attach(*tarjeta, static_cast<int>(i) % columnas_, static_cast<int>(i) / columnas_);
    }
    columna->pack_start(*grilla, Gtk::PACK_SHRINK);
  }
  reemplazarEn(*desplazable_, *columna);
  show_all();
}

}  // namespace zavilo
