/*
 * Builds the emoji picker as two stacked views: tabs with their grids, and a search. A tab click
 * goes through `mostrarPestana` to `paginaDe`, which turns recents or catalogue entries into cells
 * and lets `grilla` make their buttons; a search feeds its matches to the same `grilla`. Clicks on
 * cells and on tones both end in `elegir`, which writes the text, stores the recent and calls the
 * pick action. Cells point into the catalogue, so the sources handed in must outlive the picker.
 */
#include "features/workspace/presentation/widgets/emojis/selector_de_emojis.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include "core/desktop/plugins_del_proceso.h"
#include "core/runtime/debug_log.h"
#include "core/utils/curvas.h"
#include "core/utils/utf16.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/pintura.h"
#include "core/widgets/presion_larga.h"
#include "features/workspace/presentation/widgets/emojis/emojis_dibujables.h"
#include "plugins/emoji_picker/emoji_picker.h"

namespace zavilo {
namespace {

constexpr int kColumnas = 8;
constexpr int kAltoDeBarra = 46;
constexpr int kAltoDelIndicador = 3;
constexpr int kAltoInferior = 44;
// Twenty steps of the indicator's 300 ms move.
constexpr Millis kPaso{15};
// A search that matches most of the catalogue shows its first rows only: a
// single letter would otherwise build every emoji at once.
constexpr std::size_t kMaxResultados = 96;

constexpr const char* kCss = R"css(
.zavilo-selector-de-emojis, .zavilo-selector-de-emojis scrolledwindow, .zavilo-selector-de-emojis viewport { background-color: @surface; }
.zavilo-emojis-elevada, .zavilo-emojis-elevada scrolledwindow, .zavilo-emojis-elevada viewport { background-color: @surfaceRaised; }
.zavilo-emojis-elevada button { background-image: none; background-color: @surfaceRaised; color: @inkMuted;
                                border: none; box-shadow: none; text-shadow: none; padding: 4px; min-width: 0; }
.zavilo-emojis-elevada button.zavilo-elegida { color: @primary; }
.zavilo-emojis-elevada separator { background-color: @outline; min-height: 1px; }
button.zavilo-emoji { background-image: none; background-color: transparent; border: none; box-shadow: none;
                      padding: 0; margin: 0; min-width: 0; min-height: 0; }
button.zavilo-emoji:hover { background-color: alpha(@ink, 0.06); }
button.zavilo-emoji label { font-size: 28px; }
label.zavilo-sin-recientes { font-size: 14px; }
)css";

// Spanish names the screen reader gives the tones, "sin tono" first.
constexpr const char* kNombresDeTonos[] = {"sin tono", "tono claro", "tono medio claro", "tono medio",
                                           "tono medio oscuro", "tono oscuro"};

// How far an animation of `kAnimacion` is, eased out.
double avance(std::int64_t transcurrido) {
  // The cast keeps the fraction: 150 ms of the 300 gives 0.5 before easing.
  return salidaCubica(static_cast<double>(transcurrido) / SelectorDeEmojis::kAnimacion.count());
}

// The muted corner mark of an emoji that offers skin tones.
bool marcarTonos(Gtk::Widget& boton, const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto color = buscarColorDelTema(boton, "inkMuted");
  // Returning false lets the other draw handlers run; without the theme colour the mark is left
  // out.
  if (!color) return false;
  const double w = boton.get_allocated_width(), h = boton.get_allocated_height();
  cr->set_source_rgba(color->get_red(), color->get_green(), color->get_blue(), color->get_alpha());
  // A right triangle with legs of 6 px, 3 px away from the bottom right edges. On a 40 by 40
  // button its corners are (37, 31), (37, 37) and (31, 37).
  cr->move_to(w - 3, h - 9);
  cr->line_to(w - 3, h - 3);
  cr->line_to(w - 9, h - 3);
  cr->close_path();
  cr->fill();
  return false;
}

}  // namespace

// Two statics give callers a reference that stays valid for the process: `vacio` while the table
// cannot be read, and `catalogo` once it has been parsed. `catalogo` is filled once and not
// replaced, because cells keep pointers to its emoji. A picker keeps the reference it got when it
// was built.
const CatalogoDeEmojis& catalogoDeGtk() {
  static const CatalogoDeEmojis vacio;
  static std::optional<CatalogoDeEmojis> catalogo;
  if (catalogo) return *catalogo;
  // Until the table is there (no plugin yet, or GTK not started), a later call reads again.
  const auto emojis = pluginDe<plugins::EmojiPicker>(engine::PluginKind::EmojiPicker);
  const std::string_view tabla = emojis ? emojis->emojiTable() : std::string_view();
  if (tabla.empty()) {
    debugLog("[emojis] ", "el escritorio no trae sus datos de emojis");
    return vacio;
  }
  auto leido = leerCatalogoDeEmojis({reinterpret_cast<const std::uint8_t*>(tabla.data()), tabla.size()});
  if (auto* error = std::get_if<std::string>(&leido)) {
    debugLog("[emojis] ", *error);
    return vacio;
  }
  catalogo = std::get<CatalogoDeEmojis>(std::move(leido));
  return *catalogo;
}

// The picker is a managed widget, so the caller has to put it in a container, which then owns it.
Gtk::Widget& construirSelectorDeEmojis(Glib::RefPtr<Gtk::TextBuffer> texto,
                                       std::function<void(const std::string& emoji)> alElegir) {
  FuentesDelSelector fuentes{catalogoDeGtk(), recientesDelSistema(), Clock::system(), EmojisDibujables::compartidos()};
  return *Gtk::make_managed<SelectorDeEmojis>(fuentes, std::move(texto), std::move(alElegir));
}

SelectorDeEmojis::SelectorDeEmojis(FuentesDelSelector fuentes, Glib::RefPtr<Gtk::TextBuffer> texto,
                                   std::function<void(const std::string& emoji)> alElegir)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), fuentes_(fuentes), texto_(std::move(texto)),
      alElegir_(std::move(alElegir)) {
  instalarCss(kCss);
  set_name("selector-de-emojis");
  // A width of -1 sets no minimum; only the height is requested.
  set_size_request(-1, kAlto);
  get_style_context()->add_class("zavilo-selector-de-emojis");

  auto& selector = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  selector.pack_start(barraDeCategorias(), Gtk::PACK_SHRINK);
  paginas_.set_name("emojis-paginas");
  paginas_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  selector.pack_start(paginas_, Gtk::PACK_EXPAND_WIDGET);
  selector.pack_start(barraInferior(), Gtk::PACK_SHRINK);
  vistas_.set_name("emojis-vistas");
  vistas_.add(selector, "selector");
  vistas_.add(vistaDeBusqueda(), "busqueda");
  vistas_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pack_start(vistas_, Gtk::PACK_EXPAND_WIDGET);

  tonos_.set_name("emojis-tonos");
  tonos_.get_style_context()->add_class("zavilo-emojis-elevada");
  // Shown before the first view is chosen, because a GTK stack switches only to a child that is
  // itself visible.
  show_all();
  vistas_.set_visible_child("selector");
  // Builds the recents page alone; the category pages wait for their first click. The indicator
  // already stands at 0, so nothing is animated.
  mostrarPestana(0);
}

Gtk::Widget& SelectorDeEmojis::barraDeCategorias() {
  auto& barra = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  barra.set_name("emojis-categorias");
  barra.set_size_request(-1, kAltoDeBarra);
  barra.get_style_context()->add_class("zavilo-emojis-elevada");
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  fila.set_homogeneous(true);
  auto agregar = [&](const char* icono, const std::string& nombre, const std::string& clave) {
    Gtk::Button& b = botonDeIcono(clave, icono, nombre, 20);
    // Taken before the push, so it is the tab's own position: recents get 0 and the category at
    // position k gets k + 1. `paginaDe` and `celdasDe` undo that shift with `indice - 1`, so
    // recents must stay the first tab added.
    const std::size_t indice = pestanas_.size();
    b.signal_clicked().connect([this, indice] { mostrarPestana(indice); });
    pestanas_.push_back(&b);
    fila.pack_start(b, Gtk::PACK_EXPAND_WIDGET);
  };
  agregar("emoji-recent-symbolic", "Recientes", "emojis-recientes");
  for (const auto& c : categoriasDeEmojis()) agregar(c.icono, c.nombre, "emojis-grupo-" + std::to_string(c.grupo));
  barra.pack_start(fila, Gtk::PACK_EXPAND_WIDGET);
  lineaDelIndicador_.set_size_request(-1, kAltoDelIndicador);
  lineaDelIndicador_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const auto color = buscarColorDelTema(*this, "primary");
    if (!color) return false;
    // One tab's share of the line. With nine tabs on 360 px it is 40 px, and an indicator halfway
    // between tabs 1 and 2, at 1.5, starts at x = 60.
    const double ancho = static_cast<double>(lineaDelIndicador_.get_allocated_width()) / pestanas_.size();
    cr->set_source_rgba(color->get_red(), color->get_green(), color->get_blue(), color->get_alpha());
    cr->rectangle(indicador_ * ancho, 0, ancho, kAltoDelIndicador);
    cr->fill();
    return false;
  });
  barra.pack_start(lineaDelIndicador_, Gtk::PACK_SHRINK);
  barra.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  return barra;
}

Gtk::Widget& SelectorDeEmojis::barraInferior() {
  auto& barra = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  barra.set_name("emojis-barra-inferior");
  barra.set_size_request(-1, kAltoInferior);
  barra.get_style_context()->add_class("zavilo-emojis-elevada");
  Gtk::Button& lupa = botonDeIcono("emojis-abrir-busqueda", "system-search-symbolic", "Buscar emoji", 20);
  lupa.signal_clicked().connect([this] {
    vistas_.set_visible_child("busqueda");
    // Focus can be taken only after the search view is the visible one.
    consulta_.grab_focus();
  });
  barra.pack_start(lupa, Gtk::PACK_SHRINK);
  Gtk::Button& borrar = botonDeIcono("emojis-borrar", "edit-clear-symbolic", "Borrar", 20);
  // Without a text there is nothing to delete from.
  borrar.set_sensitive(static_cast<bool>(texto_));
  // The local button `borrar` hides the method of the same name, hence the explicit `this->`.
  borrar.signal_clicked().connect([this] { this->borrar(); });
  barra.pack_end(borrar, Gtk::PACK_SHRINK);
  return barra;
}

Gtk::Widget& SelectorDeEmojis::vistaDeBusqueda() {
  auto& vista = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  vista.set_name("emojis-busqueda");
  vista.get_style_context()->add_class("zavilo-emojis-elevada");
  resultados_.set_vexpand(true);
  vista.pack_start(resultados_, Gtk::PACK_EXPAND_WIDGET);
  auto& barra = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  barra.set_size_request(-1, kAltoInferior);
  barra.get_style_context()->add_class("zavilo-emojis-elevada");
  Gtk::Button& volver = botonDeIcono("emojis-cerrar-busqueda", "go-previous-symbolic", "Volver", 20);
  volver.signal_clicked().connect([this] {
    // Emptying a typed query fires the change handler below, so `buscar` also replaces the old
    // results before the view is left.
    consulta_.set_text("");
    vistas_.set_visible_child("selector");
  });
  barra.pack_start(volver, Gtk::PACK_SHRINK);
  consulta_.set_name("emojis-consulta");
  consulta_.set_placeholder_text("Buscar emoji");
  consulta_.get_accessible()->set_name("Buscar emoji");
  consulta_.set_has_frame(false);
  consulta_.signal_changed().connect([this] { buscar(); });
  barra.pack_start(consulta_, Gtk::PACK_EXPAND_WIDGET);
  vista.pack_end(barra, Gtk::PACK_SHRINK);
  return vista;
}

// Marks the tab, shows its page and starts the indicator, in that order. `indice` must be a
// position in `pestanas_`, since `paginaDe` uses it to index the categories unchecked.
void SelectorDeEmojis::mostrarPestana(std::size_t indice) {
  for (std::size_t i = 0; i < pestanas_.size(); ++i) {
    auto estilo = pestanas_[i]->get_style_context();
    if (i == indice) estilo->add_class("zavilo-elegida");
    else estilo->remove_class("zavilo-elegida");
  }
  paginas_.set_visible_child(paginaDe(indice));
  moverIndicador(static_cast<double>(indice));
}

// Returns the page of a tab, building it on first use and keeping it in `construidas_`. Only the
// recents page is ever rebuilt, and only when its tab is shown again: a pick made from that page
// merely sets the flag, so the clicked button is not deleted inside its own handler.
Gtk::Widget& SelectorDeEmojis::paginaDe(std::size_t indice) {
  auto it = construidas_.find(indice);
  // Recents picked since their page was built show when it is shown again.
  if (it != construidas_.end() && indice == 0 && recientesViejos_) {
    // Deleting the widget also takes it out of the stack, which frees the name "recientes" for the
    // new page. The map entry has to go with it, or it would point to a deleted widget.
    delete it->second;
    construidas_.erase(it);
    it = construidas_.end();
  }
  if (it != construidas_.end()) return *it->second;
  // The new page reads the stored recents just below, so the flag is cleared here and the next
  // pick sets it again.
  if (indice == 0) recientesViejos_ = false;
  const std::string nombre = indice == 0 ? "Recientes" : categoriasDeEmojis()[indice - 1].nombre;
  Gtk::Widget& pagina = grilla(celdasDe(indice), nombre, indice == 0 ? "Sin emojis recientes" : "");
  paginas_.add(pagina, indice == 0 ? "recientes" : "grupo-" + std::to_string(categoriasDeEmojis()[indice - 1].grupo));
  construidas_[indice] = &pagina;
  return pagina;
}

std::vector<SelectorDeEmojis::Celda> SelectorDeEmojis::celdasDe(std::size_t indice) const {
  std::vector<Celda> celdas;
  if (indice == 0) {
    // A recent missing from the catalogue keeps its stored text and has no emoji, so it offers no
    // tones. A stored tone that `esTono` rejects, such as the 0 that `elegir` writes for none,
    // becomes an empty tone.
    for (const Reciente& r : fuentes_.recientes.leer())
      celdas.push_back({r.texto(), r.nombre, fuentes_.catalogo.buscarPorPuntos(r.puntos),
                        esTono(r.tono) ? std::optional(r.tono) : std::nullopt});
  } else {
    // Bound by reference on purpose: `celdaDe` stores the address of each emoji, and a local copy
    // would leave those pointers dangling.
    const auto& emojis = fuentes_.catalogo.emojis();
    for (std::size_t i : fuentes_.catalogo.delGrupo(categoriasDeEmojis()[indice - 1].grupo))
      celdas.push_back(celdaDe(emojis[i]));
  }
  return celdas;
}

// Makes a scrolling grid of the drawable cells, or a label with `vacia` when none is left. With an
// empty `vacia`, as for categories and searches, an empty grid is returned.
Gtk::Widget& SelectorDeEmojis::grilla(const std::vector<Celda>& celdas, const std::string& nombre,
                                      const std::string& vacia) {
  auto& grilla = *Gtk::make_managed<Gtk::Grid>();
  grilla.set_column_homogeneous(true);
  grilla.set_valign(Gtk::ALIGN_START);
  // Counts placed cells, not those looked at, so an emoji left out makes no gap. The tenth placed
  // cell has n = 9 and lands in column 1, row 1.
  int n = 0;
  for (const Celda& celda : celdas) {
    if (!fuentes_.dibujables.sePuedeDibujar(celda.texto)) continue;
    grilla.attach(botonDeEmoji(celda), n % kColumnas, n / kColumnas);
    ++n;
  }
  if (n == 0 && !vacia.empty()) {
    auto& aviso = *Gtk::make_managed<Gtk::Label>(vacia);
    aviso.set_name("emojis-vacio");
    aviso.get_style_context()->add_class("zavilo-apagado");
    aviso.get_style_context()->add_class("zavilo-sin-recientes");
    // Pages are made after the constructor's `show_all` has run, so each has to be shown here
    // before the stack can switch to it.
    aviso.show();
    return aviso;
  }
  // Columns keep their width when a row is short.
  for (int c = n; c < kColumnas; ++c) grilla.attach(*Gtk::make_managed<Gtk::Box>(), c, 0);
  auto& desplazable = *Gtk::make_managed<Gtk::ScrolledWindow>();
  // Never scrolling sideways makes the picker at least as wide as the eight columns.
  desplazable.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable.get_accessible()->set_name(nombre);
  desplazable.add(grilla);
  desplazable.show_all();
  return desplazable;
}

// Makes the button of one cell. A click picks the cell with its own tone; when the emoji takes
// tones, a long press, the right button and the menu key open the chooser instead.
Gtk::Button& SelectorDeEmojis::botonDeEmoji(const Celda& celda) {
  auto& boton = *Gtk::make_managed<Gtk::Button>(celda.texto);
  boton.set_name("emoji-" + celda.nombre);
  boton.get_style_context()->add_class("zavilo-emoji");
  boton.set_relief(Gtk::RELIEF_NONE);
  boton.set_focus_on_click(false);
  boton.get_accessible()->set_name(celda.nombre);
  const Emoji* emoji = celda.emoji;
  // Stays null for an emoji without tones. The click handler holds a copy, which keeps the long
  // press alive as long as the handler is connected.
  std::shared_ptr<PresionLarga> presion;
  if (emoji && emoji->tomaTonos()) {
    // Connected to run after the button's own drawing, so the mark lies on top.
    boton.signal_draw().connect([&boton](const Cairo::RefPtr<Cairo::Context>& cr) { return marcarTonos(boton, cr); },
                                true);
    presion = std::make_shared<PresionLarga>(boton, fuentes_.reloj, [this, &boton, emoji] { mostrarTonos(boton, *emoji); });
    // Connected ahead of the button's own handler; returning true for button 3 stops the event
    // there, while other buttons go on to the normal click.
    boton.signal_button_press_event().connect(
        [this, &boton, emoji](GdkEventButton* e) {
          if (e->button != 3) return false;
          mostrarTonos(boton, *emoji);
          return true;
        },
        false);
    // The keyboard's menu key reaches the tones too.
    boton.signal_popup_menu().connect([this, &boton, emoji] {
      mostrarTonos(boton, *emoji);
      return true;
    });
  }
  // The press that ended a long press opened the tones: it picks nothing.
  boton.signal_clicked().connect([this, celda, presion] {
    if (presion && presion->tomarClic()) return;
    elegir(celda, celda.tono);
  });
  return boton;
}

// Slides the indicator from wherever it stands, even midway through an earlier move, to the tab
// `destino`. The position comes from the time elapsed, not from a count of steps, so late ticks do
// not lengthen the move.
void SelectorDeEmojis::moverIndicador(double destino) {
  const double desde = indicador_;
  if (desde == destino) return;
  const std::int64_t inicio = fuentes_.reloj.monotonicMs();
  animacion_ = fuentes_.reloj.startPeriodic(kPaso, [this, desde, destino, inicio] {
    const double a = avance(fuentes_.reloj.monotonicMs() - inicio);
    // Going from tab 1 to tab 3 with `a` at 0.5 gives 2.
    indicador_ = desde + (destino - desde) * a;
    lineaDelIndicador_.queue_draw();
    if (a >= 1) animacion_.cancel();
  });
}

void SelectorDeEmojis::mostrarTonos(Gtk::Button& ancla, const Emoji& emoji) {
  // A popover holds a single child, so the row of the previous emoji goes first. On the first
  // opening there is none, and deleting null does nothing.
  delete tonos_.get_child();
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  for (std::size_t i = 0; i < std::size(kNombresDeTonos); ++i) {
    // The names have one entry more than the tones: 0 means no tone and 1 is `kTonos[0]`. Both
    // tables must keep the same order, or the screen reader would announce the wrong tone.
    const std::optional<char32_t> tono = i == 0 ? std::nullopt : std::optional(kTonos[i - 1]);
    Celda celda{emoji.texto(tono), emoji.nombre, &emoji, tono};
    auto& boton = *Gtk::make_managed<Gtk::Button>(celda.texto);
    boton.set_name("emoji-tono-" + std::to_string(i));
    boton.get_style_context()->add_class("zavilo-emoji");
    boton.get_accessible()->set_name(emoji.nombre + ", " + kNombresDeTonos[i]);
    boton.signal_clicked().connect([this, celda, tono] {
      // Closed before the pick, whose action may take the picker away.
      tonos_.popdown();
      elegir(celda, tono);
    });
    fila.pack_start(boton, Gtk::PACK_SHRINK);
  }
  tonos_.add(fila);
  tonos_.set_relative_to(ancla);
  tonos_.set_position(Gtk::POS_TOP);
  fila.show_all();
  tonos_.popup();
}

void SelectorDeEmojis::buscar() {
  // The list returned is separate from the box, so deleting the children does not disturb the
  // loop.
  for (Gtk::Widget* hijo : resultados_.get_children()) delete hijo;
  std::vector<Celda> celdas;
  const auto& emojis = fuentes_.catalogo.emojis();
  for (std::size_t i : fuentes_.catalogo.buscar(consulta_.get_text().raw())) {
    // The limit counts matches before `grilla` drops those the fonts cannot draw. At most 96
    // cells, or 12 rows of 8, are shown, and there may be fewer.
    if (celdas.size() == kMaxResultados) break;
    celdas.push_back(celdaDe(emojis[i]));
  }
  resultados_.pack_start(grilla(celdas, "Resultados", ""), Gtk::PACK_EXPAND_WIDGET);
  resultados_.show_all();
}

// Deletes the last grapheme before the cursor, so an emoji made of several code points goes in one
// click. At the start of the text there is none and nothing happens.
void SelectorDeEmojis::borrar() {
  if (!texto_) return;
  auto cursor = texto_->get_insert()->get_iter();
  const std::string antes = texto_->get_text(texto_->begin(), cursor).raw();
  // A view into `antes`, which must stay alive and unchanged until the length is taken.
  const std::string_view ultimo = utf16::lastGrapheme(antes);
  if (ultimo.empty()) return;
  auto desde = cursor;
  // Text iterators step by characters, not bytes. A thumbs up with a skin tone is 8 bytes of UTF-8
  // but two characters, so the start moves back by 2.
  desde.backward_chars(static_cast<int>(g_utf8_strlen(ultimo.data(), static_cast<gssize>(ultimo.size()))));
  texto_->erase(desde, cursor);
}

void SelectorDeEmojis::elegir(const Celda& celda, std::optional<char32_t> tono) {
  // The tone is applied by the catalogue's emoji; a cell without one gives its text as it stands
  // and ignores `tono`.
  const std::string emoji = celda.emoji ? celda.emoji->texto(tono) : celda.texto;
  if (texto_) texto_->insert_at_cursor(emoji);
  if (celda.emoji) {
    // Stored as base code points plus tone, with 0 for none, which `celdasDe` reads back. A cell
    // without an emoji is not stored.
    fuentes_.recientes.guardar(
        agregarReciente(fuentes_.recientes.leer(), {celda.emoji->puntos, celda.emoji->nombre, tono.value_or(0)}));
    recientesViejos_ = true;
  }
  // Last: the action may close the view that holds this picker.
  if (alElegir_) alElegir_(emoji);
}

}  // namespace zavilo
