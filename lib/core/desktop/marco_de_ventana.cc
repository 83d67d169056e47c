#include "core/desktop/marco_de_ventana.h"

#include "core/desktop/acciones_de_ventana.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/pintura.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <cmath>

namespace zavilo {
namespace {

constexpr double kLadoDelGlifo = 10;
constexpr double kRadioDelGlifo = 1.5;
constexpr const char* kMarcaIntegrada = "zavilo-marco-integrado";

const char* etiquetaDe(BotonDeVentana::Tipo tipo) {
  switch (tipo) {
    case BotonDeVentana::Tipo::minimizar:
      return "Minimizar";
    case BotonDeVentana::Tipo::maximizar:
      return "Maximizar";
    case BotonDeVentana::Tipo::restaurar:
      return "Restaurar";
    case BotonDeVentana::Tipo::cerrar:
      break;
  }
  return "Cerrar";
}

// Text carets and controls, told apart by what the widget is.
Blanco::Cursor cursorDe(const Gtk::Widget& widget) {
  if (dynamic_cast<const Gtk::Entry*>(&widget) != nullptr || dynamic_cast<const Gtk::TextView*>(&widget) != nullptr)
    return Blanco::Cursor::otro;
  if (const auto* label = dynamic_cast<const Gtk::Label*>(&widget); label != nullptr && label->get_selectable())
    return Blanco::Cursor::otro;
  if (dynamic_cast<const Gtk::Button*>(&widget) != nullptr) return Blanco::Cursor::mano;
  return Blanco::Cursor::flecha;
}

}  // namespace

BotonDeVentana::BotonDeVentana(Tipo tipo, std::function<void()> alPulsar)
    : tipo_(tipo), alPulsar_(std::move(alPulsar)) {
  set_size_request(40, 30);
  set_visible_window(false);
  set_app_paintable(true);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  get_accessible()->set_role(Atk::ROLE_PUSH_BUTTON);
  signal_enter_notify_event().connect([this](GdkEventCrossing*) {
    encima_ = true;
    queue_draw();
    return false;
  });
  signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    encima_ = apretado_ = false;
    queue_draw();
    return false;
  });
  signal_button_press_event().connect([this](GdkEventButton* evento) {
    if (evento->button != 1 || evento->type != GDK_BUTTON_PRESS) return true;
    apretado_ = true;
    queue_draw();
    return true;
  });
  signal_button_release_event().connect([this](GdkEventButton* evento) {
    if (evento->button != 1 || !apretado_) return true;
    apretado_ = false;
    queue_draw();
    if (alPulsar_) alPulsar_();
    return true;
  });
  nombrar();
}

void BotonDeVentana::nombrar() {
  static constexpr const char* kNombres[] = {"ventana-minimizar", "ventana-maximizar", "ventana-maximizar",
                                             "ventana-cerrar"};
  set_name(kNombres[static_cast<int>(tipo_)]);
  get_accessible()->set_name(etiquetaDe(tipo_));
  set_tooltip_text(etiquetaDe(tipo_));
}

void BotonDeVentana::poner(Tipo tipo, bool enfocada) {
  if (tipo == tipo_ && enfocada == enfocada_) return;
  tipo_ = tipo;
  enfocada_ = enfocada;
  nombrar();
  queue_draw();
}

bool BotonDeVentana::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double ancho = get_allocated_width();
  const double alto = get_allocated_height();
  auto estilo = get_style_context();
  // The label colours of the theme: ink, and muted when the window is away.
  Gdk::RGBA tinta = estilo->get_color(Gtk::STATE_FLAG_NORMAL);
  const bool activo = encima_ || apretado_;
  if (activo) {
    cr->begin_new_sub_path();
    cr->arc(ancho / 2, alto / 2, 11, 0, 2 * M_PI);
    if (tipo_ == Tipo::cerrar) cr->set_source_rgba(0xC4 / 255.0, 0x2B / 255.0, 0x1C / 255.0, apretado_ ? 0.85 : 1);
    else cr->set_source_rgba(tinta.get_red(), tinta.get_green(), tinta.get_blue(), apretado_ ? 0.16 : 0.09);
    cr->fill();
  }
  if (activo && tipo_ == Tipo::cerrar) cr->set_source_rgb(1, 1, 1);
  else cr->set_source_rgba(tinta.get_red(), tinta.get_green(), tinta.get_blue(), enfocada_ ? 0.85 : 0.45);
  cr->set_line_width(1);
  const double w = kLadoDelGlifo, h = kLadoDelGlifo;
  cr->translate(std::round((ancho - w) / 2), std::round((alto - h) / 2));
  switch (tipo_) {
    case Tipo::minimizar:
      cr->move_to(0, h / 2 + 0.5);
      cr->line_to(w, h / 2 + 0.5);
      break;
    case Tipo::maximizar:
      trazarRectanguloRedondeado(cr, 0.5, 0.5, w - 1, h - 1, kRadioDelGlifo);
      break;
    case Tipo::restaurar:
      trazarRectanguloRedondeado(cr, 0.5, 2.5, w - 3, h - 3, kRadioDelGlifo);
      cr->move_to(2.5, 2.5);
      cr->line_to(2.5, 0.5);
      cr->line_to(w - 0.5, 0.5);
      cr->line_to(w - 0.5, h - 2.5);
      cr->line_to(w - 2.5, h - 2.5);
      break;
    case Tipo::cerrar:
      cr->move_to(0, 0);
      cr->line_to(w, h);
      cr->move_to(w, 0);
      cr->line_to(0, h);
      break;
  }
  cr->stroke();
  return true;
}

MarcoDeVentana::MarcoDeVentana(Navegador& navegador)
    : botones_(Gtk::ORIENTATION_HORIZONTAL, 0),
      detector_({&AccionesDeVentana::arrastrar, &AccionesDeVentana::dobleClic, &AccionesDeVentana::menuDeVentana}) {
  set_name("marco-de-ventana");
  botones_.set_name("botones-de-ventana");
  sinArrastreDeVentana(botones_);
  minimizar_ = Gtk::make_managed<BotonDeVentana>(BotonDeVentana::Tipo::minimizar, &AccionesDeVentana::minimizar);
  maximizar_ =
      Gtk::make_managed<BotonDeVentana>(BotonDeVentana::Tipo::maximizar, &AccionesDeVentana::alternarMaximizado);
  cerrar_ = Gtk::make_managed<BotonDeVentana>(BotonDeVentana::Tipo::cerrar, &AccionesDeVentana::cerrar);
  botones_.pack_start(*minimizar_, Gtk::PACK_SHRINK);
  botones_.pack_start(*maximizar_, Gtk::PACK_SHRINK);
  botones_.pack_start(*cerrar_, Gtk::PACK_SHRINK);
  botones_.show_all();
  navegador.ranuraDeVentana().pack_start(botones_, Gtk::PACK_SHRINK);
  add(navegador);

  if ((escuchando_ = AccionesDeVentana::servicio()) != nullptr) escuchando_->addListener(*this);
  leerEstado();
}

MarcoDeVentana::~MarcoDeVentana() {
  eventos_.disconnect();
  if (escuchando_ != nullptr) escuchando_->removeListener(*this);
}

void MarcoDeVentana::leerEstado() {
  maximizada_ = AccionesDeVentana::estaMaximizada();
  pantallaCompleta_ = AccionesDeVentana::estaEnPantallaCompleta();
  enfocada_ = AccionesDeVentana::estaEnfocada();
  poner(true);
}

MarcoDeVentana* MarcoDeVentana::de(const Gtk::Widget& widget) {
  for (Gtk::Widget* w = const_cast<Gtk::Widget*>(&widget); w != nullptr; w = w->get_parent())
    if (auto* marco = dynamic_cast<MarcoDeVentana*>(w)) return marco;
  return nullptr;
}

void MarcoDeVentana::poner(bool) {
  if (franja() != franjaAvisada_) {
    franjaAvisada_ = franja();
    signalFranja_.emit();
  }
  botones_.set_visible(!pantallaCompleta_);
  maximizar_->poner(maximizada_ ? BotonDeVentana::Tipo::restaurar : BotonDeVentana::Tipo::maximizar, enfocada_);
  minimizar_->poner(BotonDeVentana::Tipo::minimizar, enfocada_);
  cerrar_->poner(BotonDeVentana::Tipo::cerrar, enfocada_);
}

void MarcoDeVentana::on_realize() {
  Gtk::Bin::on_realize();
  // Every press and move of the window passes here first and goes on. The
  // frame is first realized in the off-screen window that draws the first
  // frame, then again in the real one: it listens to the window it is in now.
  auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (ventana == nullptr || ventana == escuchada_) return;
  eventos_.disconnect();
  escuchada_ = ventana;
  ventana->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  eventos_ = ventana->signal_event().connect([this](GdkEvent* evento) { return alEvento(evento); }, false);
}

ArrastreEnPunto MarcoDeVentana::clasificar(GdkEvent* evento, double y) const {
  Blanco blanco;
  bool cursorVisto = false;
  for (GtkWidget* w = gtk_get_event_widget(evento); w != nullptr; w = gtk_widget_get_parent(w)) {
    Gtk::Widget* widget = Glib::wrap(w);
    // The nearest no-drag marker speaks; an integrated screen above it still
    // sets how deep the drag band reaches.
    if (void* marca = widget->get_data("zavilo-sin-arrastre"); marca != nullptr && !blanco.sinArrastre) {
      blanco.sinArrastre = true;
      blanco.soloBajoLaFranja = GPOINTER_TO_INT(marca) == 2;
      cursorVisto = true;
    }
    if (widget->get_data(kMarcaIntegrada) != nullptr) blanco.integrado = true;
    if (!cursorVisto) {
      blanco.cursor = cursorDe(*widget);
      cursorVisto = blanco.cursor != Blanco::Cursor::flecha;
    }
  }
  return arrastreEnPunto(blanco, y, kBandaBajoLaFranja + franja(), franja());
}

bool MarcoDeVentana::alEvento(GdkEvent* evento) {
  Gtk::Widget* arriba = get_toplevel();
  if (arriba == nullptr || !arriba->get_window()) return false;
  int ox = 0, oy = 0;
  arriba->get_window()->get_origin(ox, oy);
  double rx = 0, ry = 0;
  if (!gdk_event_get_root_coords(evento, &rx, &ry)) return false;
  const double x = rx - ox, y = ry - oy;
  // GTK hands the window the same event more than once; it counts once.
  const VistoUltimo visto{evento, evento->type, gdk_event_get_time(evento), rx, ry};
  if (visto == ultimo_) return false;
  ultimo_ = visto;
  GdkDevice* dispositivo = gdk_event_get_source_device(evento);
  const bool conRaton = dispositivo == nullptr || gdk_device_get_source(dispositivo) == GDK_SOURCE_MOUSE;
  switch (evento->type) {
    case GDK_BUTTON_PRESS: {
      const guint boton = evento->button.button;
      const auto cual = boton == 1   ? DetectorDeArrastre::Boton::primario
                        : boton == 3 ? DetectorDeArrastre::Boton::secundario
                                     : DetectorDeArrastre::Boton::otro;
      detector_.alApretar(0, conRaton, cual, clasificar(evento, y), x, y, evento->button.time);
      break;
    }
    case GDK_MOTION_NOTIFY:
      detector_.alMover(0, x, y);
      break;
    case GDK_BUTTON_RELEASE:
      detector_.alSoltar(0);
      break;
    default:
      break;
  }
  // Never taken: the widget under the pointer gets its event as usual.
  return false;
}

HuecoDeVentana::HuecoDeVentana() { set_name("hueco-de-ventana"); }

void HuecoDeVentana::on_map() {
  Gtk::Bin::on_map();
  queue_resize();
}

void HuecoDeVentana::get_preferred_width_vfunc(int& minimo, int& natural) const {
  minimo = natural = 0;
  if (const Gtk::Widget* hijo = get_child(); hijo != nullptr && hijo->get_visible())
    hijo->get_preferred_width(minimo, natural);
  // Only the natural width holds the inset: a page measured while it slides
  // in from beyond the window's edge would otherwise widen the window.
  natural += lados();
}

void HuecoDeVentana::get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const {
  minimo = natural = 0;
  if (const Gtk::Widget* hijo = get_child(); hijo != nullptr && hijo->get_visible())
    hijo->get_preferred_width_for_height(alto, minimo, natural);
  natural += lados();
}

void HuecoDeVentana::get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const {
  minimo = natural = 0;
  if (const Gtk::Widget* hijo = get_child(); hijo != nullptr && hijo->get_visible())
    hijo->get_preferred_height_for_width(std::max(1, ancho - lados()), minimo, natural);
}

Relleno HuecoDeVentana::medir(int ancho) {
  // In the frame's own coordinates: the window around it may keep margins
  // of its own (the shadow of a window without system decorations).
  MarcoDeVentana* marco = MarcoDeVentana::de(*this);
  int x = 0, y = 0;
  if (marco == nullptr || !translate_coordinates(*marco, 0, 0, x, y)) return {};
  const Rect propio{double(x), double(y), double(x + ancho), double(y + get_allocated_height())};
  return huecoParaControles(propio, rectDeControles(marco->pantallaCompleta(), marco->get_allocated_width()));
}

void HuecoDeVentana::on_size_allocate(Gtk::Allocation& area) {
  set_allocation(area);
  const Relleno nuevo = medir(area.get_width());
  // The room asked for follows the inset: laid out again with it.
  if (nuevo != relleno_) medirDeNuevo();
  relleno_ = nuevo;
  Gtk::Widget* hijo = get_child();
  if (hijo == nullptr || !hijo->get_visible()) return;
  Gtk::Allocation resto(area.get_x() + static_cast<int>(relleno_.izquierda), area.get_y(),
                        std::max(1, area.get_width() - lados()), area.get_height());
  hijo->size_allocate(resto);
}

bool HuecoDeVentana::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A page sliding in moves without being laid out again: where it is drawn
  // tells where it is. One new layout when the inset there differs.
  if (medir(get_allocated_width()) != relleno_) medirDeNuevo();
  return Gtk::Bin::on_draw(cr);
}

void HuecoDeVentana::medirDeNuevo() {
  // Bound to this widget, so a pending one goes with it.
  if (!remedir_.connected()) remedir_ = Glib::signal_idle().connect(sigc::mem_fun(*this, &HuecoDeVentana::alMedir));
}

bool HuecoDeVentana::alMedir() {
  queue_resize();
  return false;
}

MarcoIntegrado::MarcoIntegrado() {
  set_name("marco-integrado");
  // An input window of its own, so a press anywhere on the screen names it
  // on its way up to the frame's drag detector; it never takes the press.
  set_visible_window(false);
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
  set_data(kMarcaIntegrada, GINT_TO_POINTER(1));
}

bool MarcoIntegrado::contiene(const Gtk::Widget& widget) {
  for (const Gtk::Widget* w = &widget; w != nullptr; w = w->get_parent())
    if (dynamic_cast<const MarcoIntegrado*>(w) != nullptr) return true;
  return false;
}

EspacioDeFranja::EspacioDeFranja() {
  set_name("espacio-de-franja");
  set_no_show_all(true);
  // The strip belongs to the frame the page lands in, known once it is placed.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    cambios_.disconnect();
    if (MarcoDeVentana* marco = MarcoDeVentana::de(*this))
      cambios_ = marco->signal_franja().connect(sigc::mem_fun(*this, &EspacioDeFranja::medir));
    medir();
  });
}

void EspacioDeFranja::medir() {
  const MarcoDeVentana* marco = MarcoDeVentana::de(*this);
  const int alto = marco != nullptr && !MarcoIntegrado::contiene(*this) ? static_cast<int>(marco->franja()) : 0;
  // GTK gives a shown widget at least one pixel: none is hidden instead.
  set_size_request(-1, alto);
  set_visible(alto > 0);
}

FranjaDelSemaforo::FranjaDelSemaforo() {
  set_name("franja-del-semaforo");
  set_size_request(-1, kAlto);
}

}  // namespace zavilo
