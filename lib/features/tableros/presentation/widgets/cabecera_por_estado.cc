/*
 * Builds the pager's header and turns input on it into page choices or page drags. `mostrar`
 * rebuilds the row from its parameters: the current state becomes an open section, the others
 * narrow tiles. Clicks go out through `alElegir` and leave the header as it is until the next
 * `mostrar`, while sideways drags go straight to the pager. `mostrarPestana` belongs after
 * `mostrar`, once the tabs are mapped, because it works from allocated sizes. The widget pointers
 * kept between calls point into the row, so they last until the next rebuild.
 */
#include "features/tableros/presentation/widgets/cabecera_por_estado.h"

#include <cmath>

#include <glibmm/main.h>
#include <gtkmm/adjustment.h>
#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/viewport.h>

#include "core/media/superficie_de_imagen.h"
#include "core/utils/curvas.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/paginador.h"
#include "core/widgets/pintura.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

constexpr int kAlto = 48;
constexpr int kAnchoCerrado = 44;

const char* kEstilos = R"(
.nav-pestana, .nav-cerrado, .nav-rotulo { padding: 0 6px; min-height: 0; border: none; box-shadow: none;
  background: none; border-radius: 8px; }
.nav-pestana:hover, .nav-cerrado:hover, .nav-rotulo:hover { background-color: alpha(currentColor, 0.06); }
)";

// Takes Pango markup, so plain text has to pass through `span` first, which escapes it.
Gtk::Label& texto(const std::string& markup) {
  auto& l = *Gtk::make_managed<Gtk::Label>();
  l.set_markup(markup);
  l.set_ellipsize(Pango::ELLIPSIZE_END);
  l.set_single_line_mode(true);
  return l;
}

// Pango markup counts size in 1024ths of a point, so 13 is written as 13312. Escaping lets a
// column name with "&" or "<" show as typed instead of breaking the markup.
std::string span(const std::string& t, Argb color, const char* peso, int tamano = 13) {
  return "<span foreground=\"" + hexDe(color) + "\" weight=\"" + peso + "\" size=\"" + std::to_string(tamano * 1024) +
         "\">" + Glib::Markup::escape_text(t) + "</span>";
}

// A plain button of the header, with its screen-reader label and hint.
Gtk::Button& boton(const std::string& clave, const char* clase, const std::string& nombre, const std::string& ayuda) {
  auto& b = *Gtk::make_managed<Gtk::Button>();
  b.set_name(clave);
  b.set_relief(Gtk::RELIEF_NONE);
  b.set_can_focus(true);
  b.get_style_context()->add_class(clase);
  b.get_accessible()->set_name(nombre);
  if (!ayuda.empty()) b.get_accessible()->set_description(ayuda);
  return b;
}

}  // namespace

// Sets up what survives the rebuilds: the style, the row's margins and the drag gesture. Tiles and
// tabs come later, through `mostrar`.
CabeceraPorEstado::CabeceraPorEstado(Paginador& paginador, Clock& reloj)
    : paginador_(paginador), reloj_(reloj), cuadros_(std::make_unique<CuadrosDeWidget>(*this)) {
  instalarCss(kEstilos);
  set_size_request(-1, kAlto);
  // The box takes input without painting a background of its own.
  set_visible_window(false);
  fila_.set_margin_start(8);
  fila_.set_margin_end(8);
  add(fila_);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK);
  // A sideways drag over the header drags the pages, as on the pages.
  arrastre_ = Gtk::GestureDrag::create(*this);
  // The capture phase runs before the buttons inside see the event, so a drag that begins on a tab
  // can still be claimed here.
  arrastre_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  // A press is not yet a drag: the flag stays down until the sideways threshold is passed, which
  // leaves plain clicks to the buttons.
  arrastre_->signal_drag_begin().connect([this](double, double) { arrastrando_ = false; });
  arrastre_->signal_drag_update().connect([this](double dx, double dy) {
    if (!arrastrando_) {
      // A mostly vertical movement is given up for the rest of the sequence; equal distances on
      // both axes count as vertical.
      if (std::fabs(dy) > Paginador::kUmbral && std::fabs(dy) >= std::fabs(dx)) {
        arrastre_->set_state(Gtk::EVENT_SEQUENCE_DENIED);
        return;
      }
      // Up to the threshold the gesture stays undecided, and the next update is tested again.
      if (std::fabs(dx) <= Paginador::kUmbral || !paginador_.mostrandoPaginas()) return;
      // Claiming takes the sequence away from the button under the pointer, so the end of the drag
      // doesn't also click it.
      arrastre_->set_state(Gtk::EVENT_SEQUENCE_CLAIMED);
      arrastrando_ = true;
      paginador_.empezarArrastre();
    }
    // `dx` counts from the press point, so the first move already includes the distance spent
    // reaching the threshold. The time passed on is 0 when the gesture has no last event.
    const GdkEvent* evento = arrastre_->get_last_event(arrastre_->get_current_sequence());
    paginador_.moverArrastre(dx, evento ? gdk_event_get_time(evento) : 0);
  });
  arrastre_->signal_drag_end().connect([this](double, double) {
    // The exchange clears the flag and tells whether a drag was under way. Whichever of end and
    // cancel comes first closes the drag, so the pager isn't told twice, and a plain click tells
    // it nothing.
    if (std::exchange(arrastrando_, false)) paginador_.terminarArrastre();
  });
  arrastre_->signal_cancel().connect([this](GdkEventSequence*) {
    if (std::exchange(arrastrando_, false)) paginador_.cancelarArrastre();
  });
}

// Stops the frame callback, which captures `this`, before the members it uses are destroyed.
CabeceraPorEstado::~CabeceraPorEstado() { cuadro_.cancel(); }

// Tabs handed out earlier by `pestana` are void after this call.
void CabeceraPorEstado::mostrar(Parametros parametros) {
  p_ = std::move(parametros);
  // The running scroll and the long presses work on the old widgets, so they are dropped before
  // `vaciar` removes those from the row.
  cuadro_.cancel();
  desplazamiento_.reset();
  presiones_.clear();
  porPagina_.clear();
  pestanas_ = nullptr;
  desvanecido_ = nullptr;
  vaciar(fila_);
  set_name(p_.prefijo + "cabecera-por-estado");
  for (const EstadoDeIds& estado : p_.estados) {
    // The open section takes the width the closed tiles leave, and the states keep their order in
    // the list. If none matches `actual`, they are all closed.
    if (estado.estado == p_.actual.estado) fila_.pack_start(abierto(estado), Gtk::PACK_EXPAND_WIDGET);
    else fila_.pack_start(cerrado(estado), Gtk::PACK_SHRINK);
  }
  fila_.show_all();
}

Gtk::Widget& CabeceraPorEstado::cerrado(const EstadoDeIds& estado) {
  const std::string wire(wireCode(estado.estado));
  const Argb color = colorDeEstadoLegible(*this, estado.estado);
  Gtk::Button& b = boton(p_.prefijo + "nav-estado-" + wire, "nav-cerrado", etiquetaDeEstadoCerrado(estado),
                         "Abre " + std::string(nombre(estado.estado)));
  b.set_size_request(kAnchoCerrado, kAlto);
  auto& dibujo = *Gtk::make_managed<Gtk::DrawingArea>();
  const int cantidad = estado.cantidad();
  // Colour and count are copied into the handler, so a new count shows after the next `mostrar`,
  // not after a redraw.
  dibujo.signal_draw().connect([color, cantidad, &dibujo](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double ancho = dibujo.get_allocated_width(), alto = dibujo.get_allocated_height();
    usarColor(cr->cobj(), color);
    // In a drawing 48 pixels high the dot is centred at y = 16, the count starts at 24 and the bar
    // runs from 43 to 46.
    cr->arc(ancho / 2, alto / 2 - 8, 4, 0, 2 * M_PI);
    cr->fill();
    // The bar near the bottom edge, at half strength.
    usarColor(cr->cobj(), color, 0.5);
    trazarRectanguloRedondeado(cr, ancho / 2 - 12, alto - 5, 24, 3, 1.5);
    cr->fill();
    auto capa = dibujo.create_pango_layout(std::to_string(cantidad));
    Pango::FontDescription fuente("Sans Bold 9");
    capa->set_font_description(fuente);
    int tw = 0, th = 0;
    capa->get_pixel_size(tw, th);
    cr->move_to((ancho - tw) / 2, alto / 2);
    auto estilo = dibujo.get_style_context();
    // Read at draw time, so the count follows the theme and the widget's state, unlike the
    // captured colour.
    const Gdk::RGBA tinta = estilo->get_color(estilo->get_state());
    cr->set_source_rgba(tinta.get_red(), tinta.get_green(), tinta.get_blue(), 0.8);
    capa->show_in_cairo_context(cr);
    return true;
  });
  b.add(dibujo);
  // The choice carries the state with no column id, the same page value that the "Todas" tab uses.
  b.signal_clicked().connect([this, e = estado.estado] {
    if (p_.alElegir) p_.alElegir(PaginaNav{e, std::nullopt});
  });
  return b;
}

// Sets `pestanas_` and `desvanecido_` just for a split state. Otherwise they stay null, as
// `mostrar` left them, and `mostrarPestana` and `actualizarDesvanecido` return at once.
Gtk::Widget& CabeceraPorEstado::abierto(const EstadoDeIds& estado) {
  const std::string wire(wireCode(estado.estado));
  const std::string rotuloDeEstado(nombre(estado.estado));
  const Argb color = colorDeEstadoLegible(*this, estado.estado);
  auto& capa = *Gtk::make_managed<Gtk::Overlay>();
  capa.set_name(p_.prefijo + "nav-estado-" + wire);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  capa.add(fila);

  Gtk::Button& rotulo = boton(p_.prefijo + "nav-rotulo-" + wire, "nav-rotulo", etiquetaDeEstadoAbierto(estado), "");
  // Lets screen readers present the state's name as a heading although it is a button.
  rotulo.get_accessible()->set_role(Atk::ROLE_HEADING);
  auto& textos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  textos.pack_start(texto(span(rotuloDeEstado, color, "bold", 15)), Gtk::PACK_SHRINK);
  textos.pack_start(texto(span(std::to_string(estado.cantidad()), colorDelTema(*this, "textMuted", 0xFF777777), "normal")),
                    Gtk::PACK_SHRINK);
  rotulo.add(textos);
  rotulo.signal_clicked().connect([this, e = estado.estado] {
    if (p_.alElegir) p_.alElegir(PaginaNav{e, std::nullopt});
  });
  fila.pack_start(rotulo, Gtk::PACK_SHRINK);

  if (estado.dividido) {
    auto& tabs = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
    tabs.set_name(p_.prefijo + "nav-columnas");
    // Index 0 stands for "Todas" and the columns count from 1. With a single column there is no
    // "Todas" tab, so `pestana` finds nothing for the page without a column id.
    if (estado.columnas.size() >= 2) tabs.pack_start(pestanaDe(estado, {estado.estado, std::nullopt}, 0), Gtk::PACK_SHRINK);
    for (std::size_t i = 0; i < estado.columnas.size(); ++i)
      tabs.pack_start(pestanaDe(estado, {estado.estado, estado.columnas[i].id}, static_cast<int>(i) + 1),
                      Gtk::PACK_SHRINK);
    // Here the button is part of the scrolled row and moves with the tabs; without tabs it stands
    // at the right end.
    if (p_.nuevaColumna) tabs.pack_start(botonNueva(estado.estado), Gtk::PACK_SHRINK);
    // Scrolled only by the program: the wheel over it is refused.
    pestanas_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    // The external policy shows no scrollbar and doesn't force the row to be as wide as its tabs,
    // yet the adjustment can still be moved from code.
    pestanas_->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
    pestanas_->set_can_focus(false);
    // Connected ahead of the default handler, so returning true stops the scroll before it moves
    // the row.
    pestanas_->signal_scroll_event().connect([](GdkEventScroll*) { return true; }, false);
    pestanas_->add(tabs);
    // The tabs take the width they ask for; the row scrolls to the one in view.
    if (auto* vista = dynamic_cast<Gtk::Viewport*>(pestanas_->get_child())) {
      vista->set_hscroll_policy(Gtk::SCROLL_NATURAL);
      vista->set_shadow_type(Gtk::SHADOW_NONE);
    }
    auto& conFade = *Gtk::make_managed<Gtk::Overlay>();
    conFade.add(*pestanas_);
    auto& fade = *Gtk::make_managed<Gtk::DrawingArea>();
    fade.set_halign(Gtk::ALIGN_END);
    fade.signal_draw().connect([this, &fade](const Cairo::RefPtr<Cairo::Context>& cr) {
      // Looked up at each draw, so the fade matches the background after a change of theme.
      const Argb fondo = colorDelTema(*this, "background", ZaviloColors::light().background);
      const double r = ((fondo >> 16) & 0xFF) / 255.0, g = ((fondo >> 8) & 0xFF) / 255.0, b = (fondo & 0xFF) / 255.0;
      auto gradiente = Cairo::LinearGradient::create(0, 0, fade.get_allocated_width(), 0);
      // Both stops share one colour and differ in alpha, so the tabs dissolve into the background
      // without passing through another tint.
      gradiente->add_color_stop_rgba(0, r, g, b, 0);
      gradiente->add_color_stop_rgba(1, r, g, b, 1);
      cr->set_source(gradiente);
      cr->paint();
      return true;
    });
    conFade.add_overlay(fade);
    // Clicks go through the fade to the tab beneath it.
    conFade.set_overlay_pass_through(fade, true);
    desvanecido_ = &fade;
    // The first signal covers scrolling; the second covers new bounds, as when the tabs or the row
    // change width.
    pestanas_->get_hadjustment()->signal_value_changed().connect([this] { actualizarDesvanecido(); });
    pestanas_->get_hadjustment()->signal_changed().connect([this] { actualizarDesvanecido(); });
    conFade.signal_size_allocate().connect([this, &fade](Gtk::Allocation& a) {
      // The fade covers 15% of the row: 60 pixels out of 400.
      fade.set_size_request(static_cast<int>(a.get_width() * 0.15), -1);
      actualizarDesvanecido();
    });
    fila.pack_start(conFade, Gtk::PACK_EXPAND_WIDGET);
  } else {
    // The empty box takes the spare width and so holds the new-column button at the right.
    fila.pack_start(*Gtk::make_managed<Gtk::Box>(), Gtk::PACK_EXPAND_WIDGET);
    if (p_.nuevaColumna) fila.pack_end(botonNueva(estado.estado), Gtk::PACK_SHRINK);
  }

  // The bracket under the open state: a line 6 px above the bottom whose
  // ends curve up into ticks 2 px in from the sides.
  auto& corchete = *Gtk::make_managed<Gtk::DrawingArea>();
  corchete.set_valign(Gtk::ALIGN_END);
  corchete.set_size_request(-1, 14);
  corchete.signal_draw().connect([color, &corchete](const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = corchete.get_allocated_width(), h = corchete.get_allocated_height();
    usarColor(cr->cobj(), color);
    cr->set_line_width(2);
    // At the requested height of 14 the line runs at y = 8 and the ticks rise to y = 2.
    const double y = h - 6, arriba = h - 12;
    cr->move_to(2, arriba);
    cr->curve_to(2, y, 2, y, 8, y);
    cr->line_to(w - 8, y);
    cr->curve_to(w - 2, y, w - 2, y, w - 2, arriba);
    cr->stroke();
    return true;
  });
  capa.add_overlay(corchete);
  // The bracket lies over the title and the tabs; without this it would swallow clicks along their
  // lower edge.
  capa.set_overlay_pass_through(corchete, true);
  return capa;
}

// `indice` must agree with `pagina`: 0 for "Todas", else the column's position counted from 1, so
// index 2 reads `columnas[1]`. A column id paired with index 0 or one past the end makes `at`
// throw.
Gtk::Widget& CabeceraPorEstado::pestanaDe(const EstadoDeIds& estado, const PaginaNav& pagina, int indice) {
  const bool elegida = pagina == p_.actual;
  const bool todas = !pagina.columnaId;
  const ColumnaNav<std::string>* columna = todas ? nullptr : &estado.columnas.at(static_cast<std::size_t>(indice - 1));
  const std::string etiqueta = todas ? etiquetaDeTodas(estado) : etiquetaDePestana(estado, indice);
  const std::string ayuda = !todas && p_.menuDeColumna ? "Mantener apretado para las opciones de la columna" : "";
  Gtk::Button& b = boton(p_.prefijo + "nav-columna-" + pagina.columnaId.value_or("todas"), "nav-pestana", etiqueta, ayuda);
  b.set_size_request(44, kAlto - 8);
  const Argb color = colorDeEstadoLegible(*this, estado.estado);
  const Argb tinta = elegida ? colorDelTema(*this, "textPrimary", 0xFF1C1C1C) : colorDelTema(*this, "textMuted", 0xFF777777);
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto& linea = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  if (columna && columna->entrada) linea.pack_start(iconoDeTablero("go-next-symbolic", 12, color), Gtk::PACK_SHRINK);
  const std::string nombreVisto = todas ? "Todas" : columna->nombre;
  Gtk::Label& nombreDePestana = texto(span(nombreVisto, tinta, elegida ? "bold" : "500"));
  // Whole up to about 140 px, then cut with an ellipsis.
  if (g_utf8_strlen(nombreVisto.c_str(), -1) <= 16) {
    // The length is counted in characters, not bytes: "Diseño" is 6 although it takes 7 bytes in
    // UTF-8.
    nombreDePestana.set_ellipsize(Pango::ELLIPSIZE_NONE);
  } else {
    // Equal minimum and maximum widths hold the label at about 16 characters, however long the
    // name is.
    nombreDePestana.set_width_chars(16);
    nombreDePestana.set_max_width_chars(16);
  }
  linea.pack_start(nombreDePestana, Gtk::PACK_SHRINK);
  // "Todas" has no count of its own; the state's total already stands beside its name.
  if (columna)
    linea.pack_start(texto(span(std::to_string(columna->items.size()), colorDelTema(*this, "textMuted", 0xFF777777),
                                "normal", 11)),
                     Gtk::PACK_SHRINK);
  contenido.pack_start(linea, Gtk::PACK_EXPAND_WIDGET);
  if (elegida) {
    auto& subrayado = *Gtk::make_managed<Gtk::DrawingArea>();
    subrayado.set_name(p_.prefijo + "nav-subrayado");
    subrayado.set_size_request(-1, 3);
    subrayado.signal_draw().connect([color](const Cairo::RefPtr<Cairo::Context>& cr) {
      usarColor(cr->cobj(), color);
      cr->paint();
      return true;
    });
    contenido.pack_end(subrayado, Gtk::PACK_SHRINK);
  }
  b.add(contenido);
  // The page is copied because the argument is a temporary of the caller's loop.
  b.signal_clicked().connect([this, pagina] {
    if (p_.alElegir) p_.alElegir(pagina);
  });
  if (columna && p_.menuDeColumna) {
    // The vector owns the recognisers. Each has its own heap allocation, so the pointer taken
    // below stays valid while the vector grows.
    presiones_.push_back(std::make_unique<PresionLarga>(b, reloj_, [this, &b, id = columna->id] {
      if (p_.menuDeColumna) p_.menuDeColumna(b, id);
    }));
    // The click that ends a long press opens nothing else.
    PresionLarga* presion = presiones_.back().get();
    // Connected ahead of the button's own handler: when `tomarClic` returns true, the release
    // stops here.
    b.signal_button_release_event().connect([presion](GdkEventButton*) { return presion->tomarClic(); }, false);
  }
  porPagina_[pagina.texto()] = &b;
  return b;
}

Gtk::Widget& CabeceraPorEstado::botonNueva(TaskWorkflow estado) {
  auto& b = *Gtk::make_managed<Gtk::Button>();
  b.set_name(p_.prefijo + "nav-nueva-columna");
  b.set_relief(Gtk::RELIEF_NONE);
  b.set_size_request(44, 44);
  b.set_valign(Gtk::ALIGN_CENTER);
  b.set_image(iconoDeTablero("list-add-symbolic", 18));
  // The button shows just an icon, so this text serves as both tooltip and accessible name.
  const std::string ayuda = "Nueva columna en " + std::string(nombre(estado));
  b.set_tooltip_text(ayuda);
  b.get_accessible()->set_name(ayuda);
  b.signal_clicked().connect([this, estado] {
    if (p_.nuevaColumna) p_.nuevaColumna(estado);
  });
  return b;
}

// Null for a page without a tab, such as one of a closed state or of an open state that isn't
// split.
Gtk::Widget* CabeceraPorEstado::pestana(const PaginaNav& pagina) const {
  const auto it = porPagina_.find(pagina.texto());
  return it == porPagina_.end() ? nullptr : it->second;
}

void CabeceraPorEstado::mostrarPestana(bool animar) {
  Gtk::Widget* tab = pestana(p_.actual);
  // An unmapped tab has no usable position yet, so the call does nothing and has to be repeated
  // later.
  if (!pestanas_ || !tab || !tab->get_mapped()) return;
  auto ajuste = pestanas_->get_hadjustment();
  int x = 0, y = 0;
  if (!tab->translate_coordinates(*pestanas_->get_child(), 0, 0, x, y)) return;
  // When the tabs fit the row, the upper bound equals the page size and the limit is 0, which
  // keeps the row at its start.
  const double maximo = std::max(0.0, ajuste->get_upper() - ajuste->get_page_size());
  const double objetivo = std::clamp(x + tab->get_allocated_width() / 2.0 - ajuste->get_page_size() / 2.0, 0.0, maximo);
  // Ends a scroll still running, so that two of them don't write the adjustment in turn.
  cuadro_.cancel();
  if (!animar || !hayAnimaciones(*this) || !cuadros_->dibujando()) {
    ajuste->set_value(objetivo);
    return;
  }
  // Starts from the present position, so a scroll that replaces another goes on from where that
  // one stood.
  desplazamiento_.emplace(ajuste->get_value(), objetivo, 260, curvaEstandar);
  cuadro_ = cuadros_->cadaCuadro([this](std::int64_t ms) {
    if (!desplazamiento_ || !pestanas_) return cuadro_.cancel();
    // Written before the check for the end, so the value of the last step is applied too.
    pestanas_->get_hadjustment()->set_value(desplazamiento_->paso(ms));
    if (desplazamiento_->terminada()) {
      desplazamiento_.reset();
      cuadro_.cancel();
    }
  });
}

void CabeceraPorEstado::actualizarDesvanecido() {
  if (!pestanas_ || !desvanecido_) return;
  auto ajuste = pestanas_->get_hadjustment();
  // With upper 500, page 300 and value 150, 50 pixels remain and the fade shows. At 199.5 just
  // half a pixel remains, within the tolerance, and it hides.
  const bool masALaDerecha = ajuste->get_upper() - ajuste->get_page_size() - ajuste->get_value() > 1;
  // Changing opacity instead of visibility keeps the fade's place, so scrolling starts no new
  // layout.
  desvanecido_->set_opacity(masALaDerecha ? 1 : 0);
}

}  // namespace zavilo
