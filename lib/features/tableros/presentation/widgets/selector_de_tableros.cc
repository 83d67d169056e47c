/*
 * Draws the board switcher and the title button that opens it, and hands the chosen board back as
 * the result of a navigator layer. The opening coroutine builds one list view, wraps it in a
 * bottom sheet or in a card placed by an anchor rectangle, and suspends until that layer closes. A
 * click on a row and the Enter key both end by closing the layer with the board's id, which is
 * empty for the user's own board. The search text, the visible rows and the selected index live in
 * the list model, and the row buttons are rebuilt from it whenever the text changes. Measuring a
 * named widget is a separate step, so that a caller can pass its rectangle as the anchor.
 */
#include "features/tableros/presentation/widgets/selector_de_tableros.h"

#include <gdkmm/frameclock.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/fixed.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/utils/curvas.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/user_avatar.h"
#include "features/tableros/domain/tableros_recientes.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

constexpr const char* kEstilos = R"(
button.selector-titulo { background-image: none; background-color: transparent; border: none; box-shadow: none;
                         border-radius: 12px; min-height: 44px; padding: 0 8px; }
button.selector-titulo:hover, button.selector-titulo:focus { background-color: @surfaceRaised; }
.selector-tarjeta { background-color: @surface; border: 1px solid @outline; border-radius: 16px; padding: 8px;
                    box-shadow: 0 6px 18px alpha(black, 0.22); }
.selector-hoja { background-color: @surface; border-radius: 20px 20px 0 0; }
.selector-hoja-titulo { font-size: 17px; font-weight: 700; letter-spacing: -0.2px; color: @ink; }
entry.selector-buscar { border-radius: 999px; background-color: @surfaceRaised; border: none; box-shadow: none;
                        font-size: 14px; color: @ink; min-height: 36px; }
.selector-seccion { font-size: 11px; font-weight: 700; letter-spacing: 0.8px; color: @inkMuted; }
button.selector-fila { background-image: none; background-color: transparent; border: none; box-shadow: none;
                       border-radius: 12px; padding: 0 8px; }
button.selector-fila.selector-elegida { background-color: @surfaceRaised; }
button.selector-fila.selector-actual { background-color: alpha(@primary, 0.12); }
button.selector-fila:hover { background-color: @surfaceRaised; }
.selector-fila-nombre { font-size: 14px; font-weight: 600; color: @ink; }
.selector-pie { font-size: 11px; color: @inkMuted; }
.selector-vacio { font-size: 13px; color: @inkMuted; }
.selector-mio { background-color: alpha(@primary, 0.18); border-radius: 999px; }
)";

void instalarEstilos() {
  // The comma expression runs both installs once, the shared board styles first and then this
  // sheet, and leaves true in the static. Later calls find it initialised and do nothing, so any
  // entry point may call this.
  static const bool hecho = (instalarEstilosDeTablero(), instalarCss(kEstilos), true);
  (void)hecho;
}

// The label is managed, so the container it is packed into owns it. It is cut with an ellipsis by
// default; callers whose text must stay whole, such as the open-task count, turn that off
// afterwards.
Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases) {
  auto* label = Gtk::make_managed<Gtk::Label>(contenido);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  return *label;
}

// The board's icon: my board's person on a tinted disc, or the group's avatar.
Gtk::Widget& iconoDelTablero(const Gtk::Widget& contexto, bool miTablero, const std::optional<std::string>& avatarUrl,
                             int lado) {
  if (!miTablero) {
    OpcionesDeAvatar opciones;
    opciones.imageUrl = avatarUrl;
    opciones.icon = "system-users-symbolic";
    // The avatar takes a radius while `lado` is a full side, so a 30 px icon passes 15.
    opciones.radius = lado / 2.0;
    auto* avatar = Gtk::make_managed<UserAvatar>(opciones);
    avatar->set_valign(Gtk::ALIGN_CENTER);
    return *avatar;
  }
  auto* disco = Gtk::make_managed<Gtk::Box>();
  disco->get_style_context()->add_class("selector-mio");
  disco->set_size_request(lado, lado);
  disco->set_valign(Gtk::ALIGN_CENTER);
  disco->set_hexpand(false);
  // The person takes 60 % of the disc, cut to whole pixels: 18 in a disc of 30, 16 in one of 28
  // and 14 in one of 24. The light theme's colour serves as the fallback handed to `colorDelTema`.
  Gtk::Image& persona = iconoDeTablero("avatar-default-symbolic", static_cast<int>(lado * 0.6),
                                       colorDelTema(contexto, "primary", ZaviloColors::light().primary));
  persona.set_halign(Gtk::ALIGN_CENTER);
  disco->set_center_widget(persona);
  return *disco;
}

// My board has no id, so its row is named "selector-tablero-mio"; a group board's row ends in its
// id.
std::string claveDeFila(const FilaDeTablero& fila) { return "selector-tablero-" + fila.id.value_or("mio"); }

// The list of the popup or the sheet: the search field, the sections and,
// in the popup, the keyboard hint.
class ListaDeTablerosVista : public Gtk::Box {
 public:
  ListaDeTablerosVista(ListaDeTableros lista, std::optional<std::string> actual, bool enHoja)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), lista_(std::move(lista)), actual_(std::move(actual)), enHoja_(enHoja) {
    buscar_.set_name("selector-de-tableros-buscar");
    buscar_.set_placeholder_text("Buscar tablero");
    buscar_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
    buscar_.get_style_context()->add_class("selector-buscar");
    buscar_.get_accessible()->set_name("Buscar tablero");
    buscar_.set_activates_default(false);
    // The model is filtered before the rows are rebuilt, because `mostrarFilas` reads only what
    // the model holds at that moment.
    buscar_.signal_changed().connect([this] {
      lista_.buscar(buscar_.get_text());
      mostrarFilas();
    });
    // `alTeclear` runs earlier and takes Enter while there are visible rows, so one key press does
    // not choose twice. This path is left for an activation that handler lets through.
    buscar_.signal_activate().connect([this] { elegirSeleccionada(); });
    // The false connects the handler ahead of the entry's own key handling, which would otherwise
    // use up keys such as Enter and the arrows first. The second connection, on the box, catches
    // keys that a focused row leaves unhandled and that travel up to it.
    buscar_.signal_key_press_event().connect(sigc::mem_fun(*this, &ListaDeTablerosVista::alTeclear), false);
    signal_key_press_event().connect(sigc::mem_fun(*this, &ListaDeTablerosVista::alTeclear), false);
    pack_start(buscar_, Gtk::PACK_SHRINK);

    desplazable_.set_name("selector-de-tableros-lista");
    desplazable_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // The scroller asks for the full height of its rows, so a short list gives a short popup. With
    // no horizontal scrolling, a long name is cut with an ellipsis instead of widening the view.
    desplazable_.set_propagate_natural_height(true);
    desplazable_.add(filas_);
    pack_start(desplazable_, Gtk::PACK_EXPAND_WIDGET);
    vacio_.set_name("selector-de-tableros-vacio");
    vacio_.set_text("Ningún tablero se llama así.");
    vacio_.get_style_context()->add_class("selector-vacio");
    vacio_.property_margin() = 16;
    // The notice must stay out of `show_all`, which would reveal it beside a full list. Its
    // visibility is set by `mostrarFilas` alone.
    vacio_.set_no_show_all(true);
    pack_start(vacio_, Gtk::PACK_SHRINK);
    if (!enHoja_) {
      auto* divisor = Gtk::make_managed<Gtk::Separator>();
      divisor->set_margin_top(6);
      divisor->set_margin_bottom(5);
      pack_start(*divisor, Gtk::PACK_SHRINK);
      Gtk::Label& pie = texto("↑ ↓ elegir · Enter abrir · Ctrl K desde cualquier lado", {"selector-pie"});
      pie.set_margin_start(8);
      pie.set_margin_end(8);
      pack_start(pie, Gtk::PACK_SHRINK);
    }
    // The popup is driven from the keyboard at once; the sheet waits for a tap.
    if (!enHoja_) buscar_.signal_map().connect([this] { buscar_.grab_focus(); });
    mostrarFilas();
    show_all();
  }

  // Only the sheet sets this cap on the scroller's content height. The popup is limited by the
  // height its layer allocates to the card.
  void limitarAlto(int alto) { desplazable_.set_max_content_height(alto); }

 private:
  void mostrarFilas() {
    // `get_children` returns its own vector, so removing rows from the box inside the loop does
    // not disturb the iteration.
    for (Gtk::Widget* hijo : filas_.get_children()) {
      filas_.remove(*hijo);
      destruirLuego(*hijo);
    }
    // These are plain pointers to the rows just removed, so they go before new rows are made.
    // `filaDeTablero` then appends in display order, and the keyboard code relies on position i
    // here being the model's visible row i.
    botones_.clear();
    for (const SeccionDeTableros& seccion : lista_.secciones()) {
      // A section the search left without rows is skipped together with its title. A section
      // without a title still shows its rows.
      if (seccion.filas.empty()) continue;
      if (seccion.titulo) filas_.pack_start(tituloDeSeccion(seccion), Gtk::PACK_SHRINK);
      for (const FilaDeTablero& fila : seccion.filas) filas_.pack_start(filaDeTablero(fila), Gtk::PACK_SHRINK);
    }
    const bool hay = !lista_.visibles().empty();
    desplazable_.set_visible(hay);
    vacio_.set_visible(!hay);
    // The new buttons carry no highlight yet, so the model's current selection is painted on them
    // again.
    marcarSeleccion();
    filas_.show_all();
  }

  // The section must have a title, as it is dereferenced below without a check; `mostrarFilas`
  // calls this only when there is one.
  Gtk::Widget& tituloDeSeccion(const SeccionDeTableros& seccion) {
    auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    caja->set_margin_start(8);
    caja->set_margin_end(8);
    caja->set_margin_top(12);
    caja->set_margin_bottom(4);
    const Argb tenue = colorDelTema(*this, "inkMuted", ZaviloColors::light().inkMuted);
    if (seccion.icono == IconoDeSeccion::fijo) caja->pack_start(iconoDeTablero("view-pin-symbolic", 14, tenue), Gtk::PACK_SHRINK);
    if (seccion.icono == IconoDeSeccion::recientes)
      caja->pack_start(iconoDeTablero("document-open-recent-symbolic", 14, tenue), Gtk::PACK_SHRINK);
    // The uppercase goes through `Glib::ustring` because it works on Unicode characters: "ú"
    // becomes "Ú", where a byte by byte conversion would leave it or break it.
    std::string mayusculas(Glib::ustring(*seccion.titulo).uppercase());
    caja->pack_start(texto(mayusculas, {"selector-seccion"}), Gtk::PACK_SHRINK);
    return *caja;
  }

  Gtk::Widget& filaDeTablero(const FilaDeTablero& fila) {
    auto* boton = Gtk::make_managed<Gtk::Button>();
    boton->set_name(claveDeFila(fila));
    boton->get_style_context()->add_class("selector-fila");
    // Rows are at least 52 px high in the sheet, for fingers, and 44 in the popup. The -1 leaves
    // the width to the layout.
    boton->set_size_request(-1, enHoja_ ? 52 : 44);
    // Two empty optionals compare equal, so with no current id the row of my board is the one
    // marked. With "a" as the current id only a row whose id is "a" is marked, and an id matching
    // no row marks nothing.
    const bool actual = fila.id == actual_;
    if (actual) boton->get_style_context()->add_class("selector-actual");
    auto* contenido = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    contenido->pack_start(iconoDelTablero(*this, fila.miTablero(), fila.avatarUrl, 30), Gtk::PACK_SHRINK);
    Gtk::Label& nombre = texto(fila.nombre, {"selector-fila-nombre"});
    nombre.set_margin_start(12);
    contenido->pack_start(nombre, Gtk::PACK_EXPAND_WIDGET);
    const std::string abiertas = abiertasDeFila(fila.abiertas, fila.miTablero());
    Gtk::Label& cuenta = texto(abiertas, {"tablero-tenue"});
    cuenta.set_margin_start(8);
    // The count is not cut. The name is the expanding, ellipsized child, so it gives up the room
    // when the row is narrow.
    cuenta.set_ellipsize(Pango::ELLIPSIZE_NONE);
    contenido->pack_start(cuenta, Gtk::PACK_SHRINK);
    if (actual) {
      Gtk::Image& marca = iconoDeTablero("object-select-symbolic", 18,
                                         colorDelTema(*this, "primary", ZaviloColors::light().primary));
      marca.set_margin_start(8);
      contenido->pack_start(marca, Gtk::PACK_SHRINK);
    }
    boton->add(*contenido);
    // The button holds a box of several widgets rather than a text label, so it is given one
    // spoken name with the board and its open count. The current board is told apart by the
    // description, not by the name.
    boton->get_accessible()->set_name((fila.miTablero() ? "Mi tablero" : "Tablero de " + fila.nombre) + ", " + abiertas);
    if (actual) boton->get_accessible()->set_description("Tablero actual");
    // The id is copied because `fila` refers to data that need not outlive the rebuild. The
    // captured button pointer holds, since the handler belongs to that same button.
    boton->signal_clicked().connect([boton, id = fila.id] { cerrarSiSigueAbierta(*boton, TableroElegido{id}); });
    botones_.push_back(boton);
    return *boton;
  }

  // The keyboard's row is highlighted in the popup only.
  void marcarSeleccion() {
    // All rows are repainted instead of tracking the previous one, so calling this again or after
    // a rebuild gives the same result.
    for (std::size_t i = 0; i < botones_.size(); ++i) {
      auto estilo = botones_[i]->get_style_context();
      if (!enHoja_ && i == lista_.seleccion()) estilo->add_class("selector-elegida");
      else estilo->remove_class("selector-elegida");
    }
  }

  // Scrolls just far enough to show the selected row. Positions are taken inside `filas_`, the
  // scrolled content, so they share the adjustment's scale. A 44 px row at 440 in a 300 px view
  // scrolled to 100 ends at 484, past 400, so the value becomes 184. Moving up to a row at 88 then
  // sets 88.
  void verSeleccion(bool haciaAbajo) {
    // With no rows, or a selection beyond them, there is nothing to scroll to, and indexing would
    // run past the vector.
    if (lista_.seleccion() >= botones_.size()) return;
    Gtk::Widget& fila = *botones_[lista_.seleccion()];
    int x = 0, y = 0;
    if (!fila.translate_coordinates(filas_, 0, 0, x, y)) return;
    auto ajuste = desplazable_.get_vadjustment();
    const double alto = fila.get_allocated_height(), visible = ajuste->get_page_size();
    if (haciaAbajo && y + alto > ajuste->get_value() + visible) ajuste->set_value(y + alto - visible);
    if (!haciaAbajo && y < ajuste->get_value()) ajuste->set_value(y);
  }

  void elegirSeleccionada() {
    // When the model has no chosen row nothing closes and the switcher stays open.
    const std::optional<FilaDeTablero> fila = lista_.elegida();
    if (fila) cerrarSiSigueAbierta(*this, TableroElegido{fila->id});
  }

  // Answering true stops the key here; false lets GTK carry on, so letters still reach the search
  // entry. It is connected both to the entry and to the box around it.
  bool alTeclear(GdkEventKey* evento) {
    switch (evento->keyval) {
      case GDK_KEY_Escape:
        // The layer is closed without a value, unlike a choice, which passes a `TableroElegido`.
        if (Navegador* navegador = Navegador::de(*this)) navegador->cerrar(*this);
        return true;
      case GDK_KEY_Down:
      case GDK_KEY_Up: {
        const bool abajo = evento->keyval == GDK_KEY_Down;
        // The model moves first, and the highlight and the scroll then read the new selection from
        // it. If it did not move, the key is left to GTK.
        if (!lista_.mover(abajo ? 1 : -1)) return false;
        marcarSeleccion();
        verSeleccion(abajo);
        return true;
      }
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
        if (lista_.visibles().empty()) return false;
        // A row with the focus in the sheet takes its own Enter.
        if (enHoja_ && !buscar_.has_focus()) return false;
        elegirSeleccionada();
        return true;
      default:
        return false;
    }
  }

  ListaDeTableros lista_;
  std::optional<std::string> actual_;
  bool enHoja_;
  Gtk::Entry buscar_;
  Gtk::ScrolledWindow desplazable_;
  Gtk::Box filas_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label vacio_;
  std::vector<Gtk::Button*> botones_;
};

// The desktop popup: the card placed under the title by the switcher's own
// rule, fading in.
class DesplegableDeTableros : public Gtk::Fixed {
 public:
  DesplegableDeTableros(Gtk::Widget& lista, std::optional<Rectangulo> ancla) : ancla_(ancla) {
    set_name("selector-de-tableros-capa");
    tarjeta_.set_name("selector-de-tableros");
    tarjeta_.get_style_context()->add_class("selector-tarjeta");
    tarjeta_.pack_start(lista, Gtk::PACK_EXPAND_WIDGET);
    // The position given to the fixed container is only a placeholder; `on_size_allocate` decides
    // where the card really stands.
    put(tarjeta_, 0, 0);
    if (hayAnimaciones(*this)) {
      tarjeta_.set_opacity(0);
      tarjeta_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& reloj) {
        const gint64 ahora = reloj->get_frame_time();
        // The clock starts at the first frame, not at construction, so time spent before the popup
        // is drawn does not eat into the fade.
        if (inicio_ == 0) inicio_ = ahora;
        // Frame times are in microseconds, so the fade lasts 200 ms: 100 ms after the first frame
        // t is 0.5. Reaching 1 returns false, which removes the callback.
        const double t = std::min(1.0, (ahora - inicio_) / 200000.0);
        tarjeta_.set_opacity(curvaBezier(0.2, 0, 0, 1, t));
        return t < 1.0;
      });
    }
    show_all();
  }

  Gtk::Widget& tarjeta() { return tarjeta_; }

 protected:
  // Replaces the fixed container's own layout. The layer covers the whole area, and the rule
  // answers a place relative to it, so the area's origin is added before the card is allocated.
  void on_size_allocate(Gtk::Allocation& area) override {
    set_allocation(area);
    const Rectangulo lugar = lugarDelDesplegable(area.get_width(), area.get_height(), ancla_);
    const int ancho = std::max(0, static_cast<int>(lugar.ancho));
    int minimo = 0, natural = 0;
    tarjeta_.get_preferred_height_for_width(ancho, minimo, natural);
    // The card is as tall as its content up to the room given, but not below its minimum, since
    // GTK cannot lay a widget out in less. With 480 available, a natural height of 620 gives 480
    // and one of 300 stays 300.
    const int alto = std::max(minimo, std::min(natural, static_cast<int>(lugar.alto)));
    Gtk::Allocation deTarjeta(area.get_x() + static_cast<int>(lugar.x), area.get_y() + static_cast<int>(lugar.y),
                              ancho, alto);
    tarjeta_.size_allocate(deTarjeta);
  }

 private:
  std::optional<Rectangulo> ancla_;
  Gtk::Box tarjeta_{Gtk::ORIENTATION_VERTICAL};
  gint64 inicio_ = 0;
};

// The sheet's frame: handle, title and the list, at most 85 % of the height.
Gtk::Widget& hojaDeTableros(ListaDeTablerosVista& lista, int altoDeVentana) {
  // The height limit for the rows is worked out once, when the sheet opens: a window 800 high
  // leaves them 560, while one of 250 would leave 92 and gets the floor of 120.
  auto* marco = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  marco->set_name("selector-de-tableros");
  marco->get_style_context()->add_class("selector-hoja");
  marco->pack_start(asaDeHoja(), Gtk::PACK_SHRINK);
  Gtk::Label& titulo = texto("Cambiar de tablero", {"selector-hoja-titulo"});
  titulo.property_margin() = 12;
  marco->pack_start(titulo, Gtk::PACK_SHRINK);
  lista.set_margin_start(12);
  lista.set_margin_end(12);
  lista.set_margin_bottom(12);
  marco->pack_start(lista, Gtk::PACK_EXPAND_WIDGET);
  // The rows scroll once the frame would pass 85 % of the window (handle,
  // title and search take about 120 px).
  lista.limitarAlto(std::max(120, altoDeVentana * 85 / 100 - 120));
  marco->show_all();
  return hojaInferior(*marco);
}

}  // namespace

TituloSelectorDeTablero::TituloSelectorDeTablero(Opciones opciones) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {
  instalarEstilos();
  // This name is what `rectDe` can look up to anchor the popup. An empty key leaves the widget's
  // default name.
  if (!opciones.clave.empty()) set_name(opciones.clave);
  // Aligned to the start, the control is only as wide as its content, so a rectangle measured from
  // it is that of the title and not of the whole row.
  set_halign(Gtk::ALIGN_START);
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("selector-de-tableros-titulo");
  boton->get_style_context()->add_class("selector-titulo");
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  fila->pack_start(iconoDelTablero(*this, opciones.esMiTablero, opciones.avatarUrl,
                                   opciones.estilo.tamano >= 20 ? 28 : 24),
                   Gtk::PACK_SHRINK);
  auto* titulo = Gtk::make_managed<Gtk::Label>(opciones.titulo);
  Pango::AttrList atributos;
  // Pango takes both lengths in 1024ths: a size of 17 becomes 17408, and a spacing of -0.2 gives
  // -204.8, cut to -204. The absolute size is in device units, not in points.
  auto tamano = Pango::Attribute::create_attr_size_absolute(opciones.estilo.tamano * PANGO_SCALE);
  auto peso = Pango::Attribute::create_attr_weight(static_cast<Pango::Weight>(opciones.estilo.peso));
  auto espaciado = Pango::Attribute::create_attr_letter_spacing(static_cast<int>(opciones.estilo.espaciado * PANGO_SCALE));
  atributos.insert(tamano);
  atributos.insert(peso);
  atributos.insert(espaciado);
  titulo->set_attributes(atributos);
  titulo->set_ellipsize(Pango::ELLIPSIZE_END);
  titulo->get_style_context()->add_class("zavilo-tinta");
  titulo->set_margin_start(8);
  fila->pack_start(*titulo, Gtk::PACK_SHRINK);
  Gtk::Image& flecha =
      iconoDeTablero("pan-down-symbolic", 22, colorDelTema(*this, "inkMuted", ZaviloColors::light().inkMuted));
  flecha.set_margin_start(4);
  fila->pack_start(flecha, Gtk::PACK_SHRINK);
  boton->add(*fila);
  std::string ayuda = opciones.escritorio ? "Cambiar de tablero (Ctrl K)" : "Cambiar de tablero";
  if (opciones.ayuda) ayuda += "\n" + *opciones.ayuda;
  boton->set_tooltip_text(ayuda);
  boton->get_accessible()->set_name("Cambiar de tablero. Ahora: " + opciones.titulo);
  // An empty `std::function` throws when called, so a title without an action simply ignores the
  // click. The options are a local copy, which is why the callback can be moved out.
  boton->signal_clicked().connect([onTap = std::move(opciones.onTap)] {
    if (onTap) onTap();
  });
  pack_start(*boton, Gtk::PACK_SHRINK);
  // The subtitle is packed beside the button, so it is not part of the tap target.
  if (opciones.subtitulo) {
    Gtk::Label& subtitulo = texto(*opciones.subtitulo, {"tablero-tenue"});
    subtitulo.set_name("selector-de-tableros-abiertas");
    subtitulo.set_ellipsize(Pango::ELLIPSIZE_NONE);
    pack_start(subtitulo, Gtk::PACK_SHRINK);
  }
  show_all();
}

namespace {

// Searches depth first and answers the first match in child order. Requiring it to be mapped skips
// a widget of the same name on a hidden page, though the search still goes on through its
// children.
Gtk::Widget* buscarPorNombre(Gtk::Widget& widget, const std::string& clave) {
  if (widget.get_name() == clave && widget.get_mapped()) return &widget;
  auto* contenedor = dynamic_cast<Gtk::Container*>(&widget);
  if (!contenedor) return nullptr;
  for (Gtk::Widget* hijo : contenedor->get_children())
    if (Gtk::Widget* encontrado = buscarPorNombre(*hijo, clave)) return encontrado;
  return nullptr;
}

}  // namespace

std::optional<Rectangulo> rectDe(const Gtk::Widget& contexto, const std::string& clave) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) return std::nullopt;
  Gtk::Widget* widget = buscarPorNombre(*navegador, clave);
  // GTK reports a width of 1 for a widget that has not been laid out yet, so such a match has no
  // usable rectangle.
  if (!widget || widget->get_allocated_width() <= 1) return std::nullopt;
  int x = 0, y = 0;
  if (!widget->translate_coordinates(*navegador, 0, 0, x, y)) return std::nullopt;
  return Rectangulo{static_cast<double>(x), static_cast<double>(y), static_cast<double>(widget->get_allocated_width()),
                    static_cast<double>(widget->get_allocated_height())};
}

Task<std::optional<TableroElegido>> mostrarSelectorDeTableros(const Gtk::Widget& contexto,
                                                              std::optional<std::string> actual,
                                                              std::optional<Rectangulo> ancla,
                                                              std::vector<GroupBoardSummary> tableros,
                                                              int misAbiertas) {
  TablerosRecientes& recientes = TablerosRecientes::instancia();
  // The recent boards are loaded before their ids are read for the list further down.
  recientes.cargar();
  // `contexto` is used only here, before the coroutine first suspends, so the widget that asked
  // may go away while the switcher is open.
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  instalarEstilos();
  // The layout is chosen once, from the navigator's width at opening. A window resized later keeps
  // the form it opened with.
  const bool enHoja = !AppBreakpoints::isDesktop(navegador->get_allocated_width());
  auto& lista = *Gtk::make_managed<ListaDeTablerosVista>(
      ListaDeTableros(std::move(tableros), misAbiertas, recientes.ids()), std::move(actual), enHoja);
  std::optional<TableroElegido> elegido;
  if (enHoja) {
    elegido = co_await navegador->abrir<TableroElegido>(
        Capa::hoja, hojaDeTableros(lista, navegador->get_allocated_height()),
        {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END});
  } else {
    auto& desplegable = *Gtk::make_managed<DesplegableDeTableros>(lista, ancla);
    // The layer fills the navigator both ways so that the popup can place its card anywhere
    // inside. `cuerpo` points to the card itself, because the widget handed over is the full-size
    // layer.
    elegido = co_await navegador->abrir<TableroElegido>(
        Capa::menu, desplegable,
        {.cierraAlTocarFuera = false, .horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_FILL,
         .cuerpo = &desplegable.tarjeta(), .scrimTransparente = true});
  }
  // Closing without a choice gives no result and my board gives a result without an id; neither is
  // recorded. Both are still returned as they are, so the caller can tell them apart.
  if (elegido && elegido->id) recientes.registrar(*elegido->id);
  co_return elegido;
}

}  // namespace zavilo
