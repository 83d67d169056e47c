/*
 * Builds the task card and the loose pieces boards use beside it, mostly as drawn surfaces rather
 * than trees of labels. A card holds one drawing, wrapped in a larger body when the data calls for
 * it and in a pulse when a fresh moved mark is taken. The drawing's layout sets the card's height,
 * and its regions answer the tooltip. Taps, long presses and drags share the same pointer, so the
 * tap handler yields to the other two. Headers, badges and the progress bar stand alone and take
 * their colours from the theme or from the column.
 */
#include "features/tableros/presentation/widgets/task_card.h"

#include <cmath>

#include <glibmm/markup.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/tooltip.h>

#include "core/media/superficie_de_imagen.h"
#include "core/theme/cuadros.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/arrastre_en_ventana.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/pintura.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/user_avatar.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/marcas_de_movida.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"

namespace zavilo {
namespace {

constexpr double kPulsoMs = MarcasDeMovida::kPulsoMs;

Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  for (const char* clase : clases) label->get_style_context()->add_class(clase);
  return *label;
}


// Without a text the badge is its icon alone, so the caller has to supply the words some other
// way, as the compact question badge does.
Gtk::Widget& insignia(const char* clase, const std::string& iconoNombre, const std::optional<std::string>& texto) {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  caja->get_style_context()->add_class(clase);
  caja->set_valign(Gtk::ALIGN_START);
  caja->pack_start(iconoDeTablero(iconoNombre, 14), Gtk::PACK_SHRINK);
  if (texto) caja->pack_start(etiqueta(*texto, {"zavilo-negrita"}), Gtk::PACK_SHRINK);
  caja->show_all();
  return *caja;
}

}  // namespace

void showTaskErrorNotice(const Toaster& toaster, std::string texto) {
  toaster.mostrar(std::move(texto), {.duracion = Millis(2500), .error = true});
}

// ---------------------------------------------------------------------------
// The moved pulse

class TaskMovedPulse::Borde : public Lienzo {
 public:
  double valor = 1;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // At 1 the fade is over and nothing is drawn; below it, the opacity is what remains, so 0.25
    // gives a border at 0.75.
    if (valor >= 1) return false;
    // The path is inset by 1 px because the 2 px stroke is centred on it: the border then reaches
    // the edge without being clipped.
    trazarRectanguloRedondeado(cr, 1, 1, get_allocated_width() - 2, get_allocated_height() - 2, 12);
    usarColor(cr->cobj(), colorDelTema(*this, "primary", ZaviloColors::light().primary), 1 - valor);
    cr->set_line_width(2);
    cr->stroke();
    return false;
  }
};

TaskMovedPulse::TaskMovedPulse(Gtk::Widget& contenido, std::int64_t edadMs) {
  add(contenido);
  borde_ = Gtk::make_managed<Borde>();
  cuadros_ = std::make_unique<CuadrosDeWidget>(*this);
  add_overlay(*borde_);
  set_overlay_pass_through(*borde_, true);
  borde_->set_name("tarjeta-pulso");
  // Progress starts at the mark's age, so a card rebuilt midway carries on instead of starting
  // over: 225 ms of 450 gives 0.5. A mark of 600 ms gives more than 1, and the map handler then
  // starts no frames.
  borde_->valor = static_cast<double>(edadMs) / kPulsoMs;
  // Frames come only once the card is on screen.
  signal_map().connect([this] {
    if (borde_->valor >= 1 || cuadro_.isActive()) return;
    // With animations off the border jumps straight to its end, so no half-faded frame stays on
    // screen.
    if (!hayAnimaciones(*this)) {
      borde_->valor = 1;
      borde_->queue_draw();
      return;
    }
    inicio_.reset();
    cuadro_ = cuadros_->cadaCuadro([this](std::int64_t ms) {
      // The first frame sets a start dated back by the progress already made. With 0.5 of 450 ms
      // done and a first frame at 10000, the start is 9775, and the fade ends at 10225.
      if (!inicio_) inicio_ = ms - static_cast<std::int64_t>(borde_->valor * kPulsoMs);
      borde_->valor = std::min(1.0, static_cast<double>(ms - *inicio_) / kPulsoMs);
      borde_->queue_draw();
      if (borde_->valor >= 1) cuadro_.cancel();
    });
  });
}

// The frame callback uses `this` and `borde_`, so it is stopped before either goes.
TaskMovedPulse::~TaskMovedPulse() { cuadro_.cancel(); }

// ---------------------------------------------------------------------------
// The card

TaskCard::TaskCard(const TaskCardData& data, OpcionesDeTarjeta opciones)
    : Glib::ObjectBase("ZaviloTaskCard"), opciones_(std::move(opciones)) {
  instalarEstilosDeTablero();
  set_name("tarjeta-de-tarea");
  set_visible_window(true);
  get_style_context()->add_class("tablero-tarjeta");
  dibujo_ = Gtk::make_managed<DibujoDeTarjeta>(data, opciones_.estado);
  // `dibujo_` stays the drawing itself even when a body wraps it, since the height, the tooltips
  // and `dibujo()` all depend on it.
  Gtk::Widget& cuerpo = CuerpoDeTarjeta::haceFalta(data) ? *Gtk::make_managed<CuerpoDeTarjeta>(*dibujo_)
                                                         : static_cast<Gtk::Widget&>(*dibujo_);
  cuerpo.set_opacity(opciones_.dimmed ? 0.6 : 1);
  // Its parts are drawn, not widgets: the card reads them, and tells their tooltips.
  get_accessible()->set_description(DibujoDeTarjeta::lectura(data));
  set_has_tooltip(true);
  signal_query_tooltip().connect([this](int x, int y, bool teclado, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
    int dx = 0, dy = 0;
    // The pointer arrives in the card's coordinates, while the drawing looks up its regions in its
    // own. Keyboard tooltips have no point to look up and are refused.
    if (teclado || !translate_coordinates(*dibujo_, x, y, dx, dy)) return false;
    const std::optional<std::string> ayuda = dibujo_->ayudaEn(dx, dy);
    if (ayuda) tooltip->set_text(*ayuda);
    return ayuda.has_value();
  });
  // A pulse goes on only where it began.
  const auto edad = opciones_.id ? MarcasDeMovida::delProceso().tomarPulso(*opciones_.id, opciones_.lugar)
                                 : std::nullopt;
  // The card holds a single child: either the pulse with the body inside it, or the body directly.
  if (edad) {
    pulso_ = Gtk::make_managed<TaskMovedPulse>(cuerpo, *edad);
    add(*pulso_);
  } else {
    add(cuerpo);
  }
  if (opciones_.onTap) {
    // A task without a title is still announced, as "Tarea".
    activableConTeclado(*this, data.title.empty() ? "Tarea" : data.title, opciones_.onTap);
    auto toque = Gtk::GestureMultiPress::create(*this);
    toque->set_button(GDK_BUTTON_PRIMARY);
    toque->signal_released().connect([this](int, double, double) {
      // The release that ends a long press or a drag must not also open the task. `presion_` is
      // created after this handler is connected and stays null on cards without a long press, so
      // it is tested at each release.
      if (PresionLarga::presionTomada() || (presion_ && presion_->tomarClic()) || ArrastreEnVentana::piezaEnElAire())
        return;
      opciones_.onTap();
    });
    // The widget does not own its gesture in GTK 3; without this, the gesture would die with the
    // local reference at the end of the constructor.
    mantenerConElWidget(*this, toque);
  }
  if (opciones_.onLongPress) presion_ = std::make_unique<PresionLarga>(*this, Clock::system(), opciones_.onLongPress);
  show_all();
}

TaskCard::~TaskCard() = default;

Gtk::SizeRequestMode TaskCard::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// Minimum and natural are equal, so a parent cannot squeeze the card below its text. The height is
// rounded up to avoid cutting the last row: 83.2 becomes 84.
void TaskCard::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  minimo = natural = static_cast<int>(std::ceil(dibujo_->disposicion(ancho).alto()));
}

// The long press's action is also the menu key's and the secondary click's.
bool TaskCard::on_key_press_event(GdkEventKey* evento) {
  const bool menu = evento->keyval == GDK_KEY_Menu || (evento->keyval == GDK_KEY_F10 && (evento->state & GDK_SHIFT_MASK));
  if (menu && opciones_.onLongPress) {
    opciones_.onLongPress();
    return true;
  }
  return ZonaActivable::on_key_press_event(evento);
}

bool TaskCard::on_button_press_event(GdkEventButton* evento) {
  // A double click also delivers an event of type `GDK_2BUTTON_PRESS`; checking the type keeps
  // that extra event from running the action again.
  if (evento->button == GDK_BUTTON_SECONDARY && evento->type == GDK_BUTTON_PRESS && opciones_.onLongPress) {
    opciones_.onLongPress();
    return true;
  }
  return ZonaActivable::on_button_press_event(evento);
}

// ---------------------------------------------------------------------------
// Column header

// The header's dot and name, drawn: a board shows a header per column, and
// two labels each cost more to style and measure than one layout.
class TaskColumnHeader::NombreDeEncabezado : public Lienzo {
 public:
  NombreDeEncabezado(const std::string& nombre, Argb tinta, bool conPunto)
      : nombre_(nombre), tinta_(tinta), conPunto_(conPunto) {
    set_name("encabezado-nombre");
  }

 protected:
  void get_preferred_width_vfunc(int& minimo, int& natural) const override {
    const int punto =
        conPunto_ ? static_cast<int>(std::ceil(DibujoDeTextos::tamanoDe(capa(punto_, "●")).ancho)) + kHueco : 0;
    // The name can shrink to 24 px beside the dot, where it is cut with an ellipsis; its natural
    // width is the whole name.
    minimo = punto + 24;
    natural = punto + static_cast<int>(std::ceil(DibujoDeTextos::tamanoDe(capa(texto_, nombre_)).ancho));
  }
  void get_preferred_height_vfunc(int& minimo, int& natural) const override {
    minimo = natural = static_cast<int>(std::ceil(DibujoDeTextos::tamanoDe(capa(texto_, nombre_)).alto));
  }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double alto = get_allocated_height();
    double x = 0;
    usarColor(cr->cobj(), tinta_);
    if (conPunto_) {
      const auto& punto = capa(punto_, "●");
      const Tamano t = DibujoDeTextos::tamanoDe(punto);
      cr->move_to(0, (alto - t.alto) / 2);
      punto->show_in_cairo_context(cr);
      x = t.ancho + kHueco;
    }
    const auto& texto = capa(texto_, nombre_);
    // Pango takes the width in its own units, 1024 to a pixel: 120 px with the name starting at 18
    // leaves 102 px, or 104448. The floor of 1 px matters because a negative width would mean no
    // limit and lose the ellipsis.
    texto->set_width(static_cast<int>(std::max(1.0, get_allocated_width() - x) * PANGO_SCALE));
    const Tamano t = DibujoDeTextos::tamanoDe(texto);
    cr->move_to(x, (alto - t.alto) / 2);
    texto->show_in_cairo_context(cr);
    // The same layout serves the measuring methods, which need the name's unrestricted size; a
    // width left set here would shrink the next natural width.
    texto->set_width(-1);
    return true;
  }
  // The layouts hold the old font, so they are dropped and remade at the next measure or draw.
  void on_style_updated() override {
    Lienzo::on_style_updated();
    punto_.reset();
    texto_.reset();
    queue_resize();
  }

 private:
  static constexpr int kHueco = 8;  // the row's spacing the dot had as a label
  // Made at the first measure, in the header's font.
  const Glib::RefPtr<Pango::Layout>& capa(Glib::RefPtr<Pango::Layout>& hecha, const std::string& texto) const {
    if (hecha) return hecha;
    hecha = const_cast<NombreDeEncabezado*>(this)->create_pango_layout(texto);
    // The field's address tells which layout is being made: the name gets bold and an ellipsis,
    // while the dot keeps the plain font.
    if (&hecha == &texto_) {
      Pango::FontDescription fuente = const_cast<NombreDeEncabezado*>(this)->get_style_context()->get_font();
      fuente.set_weight(Pango::WEIGHT_BOLD);
      hecha->set_font_description(fuente);
      hecha->set_ellipsize(Pango::ELLIPSIZE_END);
    }
    return hecha;
  }
  std::string nombre_;
  Argb tinta_;
  bool conPunto_;
  mutable Glib::RefPtr<Pango::Layout> punto_, texto_;
};

TaskColumnHeader::TaskColumnHeader(OpcionesDeEncabezado opciones) : opciones_(std::move(opciones)) {
  instalarEstilosDeTablero();
  // With no window of its own, the header leaves what lies behind it visible outside its rounded
  // corners.
  set_visible_window(false);
  set_app_paintable(true);
  if (opciones_.surfaceKey) set_name(*opciones_.surfaceKey);
  get_accessible()->set_role(Atk::ROLE_HEADING);
  const RellenoDeEncabezado relleno = RellenoDeEncabezado::de(opciones_.color);
  // Room for "#", six digits and the final null. The mask drops the alpha, which would otherwise
  // add digits: 0xFF1A2B3C gives "#1A2B3C".
  char tinta[8];
  std::snprintf(tinta, sizeof tinta, "#%06X", static_cast<unsigned>(relleno.tinta & 0xFFFFFF));
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila.set_size_request(-1, 44);
  fila.property_margin() = 0;
  fila.set_margin_start(12);
  fila.set_margin_end(8);
  // The builder receives the ink so that its widget can match the name, and may return null to add
  // nothing.
  if (opciones_.leading)
    if (Gtk::Widget* antes = opciones_.leading(relleno.tinta)) fila.pack_start(*antes, Gtk::PACK_SHRINK);
  if (opciones_.icon) {
    Gtk::Image& imagen = iconoDeTablero(*opciones_.icon, 16);
    // If no tinted version can be made, the icon keeps its untinted image.
    if (auto pixbuf = iconoTenido(*opciones_.icon, 16, relleno.tinta)) imagen.set(pixbuf);
    fila.pack_start(imagen, Gtk::PACK_SHRINK);
  }
  fila.pack_start(*Gtk::make_managed<NombreDeEncabezado>(opciones_.name, relleno.tinta, !opciones_.icon),
                  Gtk::PACK_EXPAND_WIDGET);
  auto& contador = *Gtk::make_managed<Gtk::Label>();
  contador.set_name("encabezado-contador");
  contador.get_style_context()->add_class("tablero-contador");
  // A pill round its number, not an oval the header's height.
  contador.set_valign(Gtk::ALIGN_CENTER);
  contador.set_markup(std::string("<span foreground=\"") + tinta + "\" weight=\"bold\">" +
                      std::to_string(opciones_.count) + "</span>");
  fila.pack_start(contador, Gtk::PACK_SHRINK);
  if (opciones_.trailing)
    if (Gtk::Widget* despues = opciones_.trailing(relleno.tinta)) fila.pack_start(*despues, Gtk::PACK_SHRINK);
  add(fila);
  get_accessible()->set_name(opciones_.name);
  show_all();
}

bool TaskColumnHeader::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = get_allocated_width(), alto = get_allocated_height(), r = opciones_.topRadius;
  // Traced from the bottom left with only the top corners rounded, so the base meets the column
  // squarely. For a width of 200 and a radius of 16, the arcs are centred at x 16 and x 184.
  cr->move_to(0, alto);
  cr->line_to(0, r);
  cr->arc(r, r, r, M_PI, 1.5 * M_PI);
  cr->arc(ancho - r, r, r, 1.5 * M_PI, 2 * M_PI);
  cr->line_to(ancho, alto);
  cr->close_path();
  usarColor(cr->cobj(), RellenoDeEncabezado::de(opciones_.color).relleno);
  cr->fill();
  // The children are drawn last, over the fill; filling after this call would hide them.
  return Gtk::EventBox::on_draw(cr);
}

// ---------------------------------------------------------------------------
// Badges, bar and avatars

Gtk::Widget& taskPriorityBadge() {
  return insignia("tablero-insignia-importante", "dialog-warning-symbolic", std::string("Importante"));
}

Gtk::Widget& taskQuestionBadge(bool answered, bool compact) {
  const std::string texto = answered ? "Respondida" : "Pregunta";
  Gtk::Widget& badge = insignia("tablero-insignia-pregunta", answered ? "object-select-symbolic" : "dialog-question-symbolic",
                                compact ? std::nullopt : std::optional(texto));
  // The compact badge shows no words, so the tooltip and the accessible name carry them.
  if (compact) {
    badge.set_tooltip_text(texto);
    badge.get_accessible()->set_name(texto);
  }
  return badge;
}

Gtk::Widget& taskProgressBar(double value, int height) {
  class Barra : public Lienzo {
   public:
    explicit Barra(double valor) : valor_(valor) {}

   protected:
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
      const double ancho = get_allocated_width(), alto = get_allocated_height();
      trazarRectanguloRedondeado(cr, 0, 0, ancho, alto, alto / 2);
      usarColor(cr->cobj(), colorDelTema(*this, "outline", ZaviloColors::light().outline));
      cr->fill();
      const double lleno = std::clamp(valor_, 0.0, 1.0) * ancho;
      if (lleno <= 0) return true;
      // The radius never exceeds half the filled width, so a short stretch keeps a valid shape: 4
      // px filled on a bar 10 px high uses 2, not 5.
      trazarRectanguloRedondeado(cr, 0, 0, lleno, alto, std::min(alto / 2, lleno / 2));
      usarColor(cr->cobj(), colorDelTema(*this, "primary", ZaviloColors::light().primary));
      cr->fill();
      return true;
    }

   private:
    double valor_;
  };
  auto* barra = Gtk::make_managed<Barra>(value);
  barra->set_size_request(24, height);
  // The share is read as a whole number, rounded to the nearest: 0.375 is announced as 38.
  barra->get_accessible()->set_name("Avance " + std::to_string(std::lround(value * 100)) + " por ciento");
  return *barra;
}

}  // namespace zavilo
