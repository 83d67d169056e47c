#include "core/widgets/foco_y_toque.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include "core/widgets/color_del_tema.h"
#include "core/widgets/presion_larga.h"

namespace zavilo {
namespace {

struct Ganchos {
  int suscriptores = 0;
  gulong tecla = 0;
  gulong boton = 0;
  gulong toque = 0;
};

Ganchos& ganchos() {
  static Ganchos g;
  return g;
}

gboolean alTeclear(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  FocoDeTeclado::conTeclado().setValue(true);
  return TRUE;  // keep the hook
}

gboolean alTocar(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  FocoDeTeclado::conTeclado().setValue(false);
  return TRUE;
}

gulong enganchar(const char* senal, GSignalEmissionHook hook) {
  const guint id = g_signal_lookup(senal, GTK_TYPE_WIDGET);
  return g_signal_add_emission_hook(id, 0, hook, nullptr, nullptr);
}

void desenganchar(const char* senal, gulong& gancho) {
  if (gancho) g_signal_remove_emission_hook(g_signal_lookup(senal, GTK_TYPE_WIDGET), gancho);
  gancho = 0;
}

// The 2 px ring in the accent colour that `conEstilo` sees, inside a w x h box.
void pintarAnillo(Gtk::Widget& conEstilo, const Cairo::RefPtr<Cairo::Context>& cr, double w, double h,
                  double radio) {
  const Gdk::RGBA color = rgbaDelTema(conEstilo, "primary", ZaviloColors::light().primary);
  const double r = std::min({radio, w / 2, h / 2});
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->set_line_width(2);
  cr->begin_new_sub_path();
  cr->arc(w - r - 1, r + 1, std::max(0.0, r - 1), -M_PI / 2, 0);
  cr->arc(w - r - 1, h - r - 1, std::max(0.0, r - 1), 0, M_PI / 2);
  cr->arc(r + 1, h - r - 1, std::max(0.0, r - 1), M_PI / 2, M_PI);
  cr->arc(r + 1, r + 1, std::max(0.0, r - 1), M_PI, 3 * M_PI / 2);
  cr->close_path();
  cr->stroke();
}

bool esActivar(guint tecla) { return tecla == GDK_KEY_Return || tecla == GDK_KEY_KP_Enter || tecla == GDK_KEY_space; }

void pedirToques(Gtk::Widget& widget) {
  widget.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&widget)) contenedor->forall(sigc::ptr_fun(&pedirToques));
}

}  // namespace

ValueNotifier<bool>& FocoDeTeclado::conTeclado() {
  static ValueNotifier<bool> modo(false);
  return modo;
}

void FocoDeTeclado::suscribir() {
  Ganchos& g = ganchos();
  if (g.suscriptores++ > 0) return;
  // Emission hooks see every key and pointer press GTK dispatches to any
  // widget, and never consume it.
  g.tecla = enganchar("key-press-event", alTeclear);
  g.boton = enganchar("button-press-event", alTocar);
  g.toque = enganchar("touch-event", alTocar);
}

void FocoDeTeclado::desuscribir() {
  Ganchos& g = ganchos();
  if (g.suscriptores == 0 || --g.suscriptores > 0) return;
  desenganchar("key-press-event", g.tecla);
  desenganchar("button-press-event", g.boton);
  desenganchar("touch-event", g.toque);
}

bool FocoDeTeclado::ganchosInstalados() { return ganchos().tecla != 0; }

AnilloDeFoco::AnilloDeFoco(Gtk::Widget& child, double radio) : radio_(radio) {
  add(child);
  anillo_.set_name("anillo-de-foco");
  anillo_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    pintarAnillo(*this, cr, anillo_.get_allocated_width(), anillo_.get_allocated_height(), radio_);
    return true;
  });
  anillo_.set_no_show_all(true);
  FocoDeTeclado::suscribir();
  modo_ = FocoDeTeclado::conTeclado().addListener([this] { actualizar(); });
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    foco_.disconnect();
    if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) {
      foco_ = ventana->signal_set_focus().connect([this](Gtk::Widget* enfocado) {
        tieneFoco_ = enfocado && (enfocado == this || enfocado->is_ancestor(*this));
        actualizar();
      });
    }
  });
  child.show();
}

AnilloDeFoco::~AnilloDeFoco() {
  foco_.disconnect();
  modo_.disconnect();
  FocoDeTeclado::desuscribir();
}

void AnilloDeFoco::actualizar() {
  const bool visible = tieneFoco_ && FocoDeTeclado::conTeclado().value();
  // The ring joins the overlay the first time it shows: an overlay gives each
  // of its layers a window of its own, and long lists wrap every row in a ring
  // that most rows never show.
  if (visible && !anillo_.get_parent()) {
    add_overlay(anillo_);
    set_overlay_pass_through(anillo_, true);
  }
  anillo_.set_visible(visible);
}

AreaTactil::AreaTactil(Gtk::Widget& child, double minimo, bool soloAlto, bool desborda)
    : zona_{minimo, soloAlto}, desborda_(desborda) {
  set_visible_window(false);
  add(child);
  child.show();
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { anotarse(); });
}

AreaTactil::~AreaTactil() {
  if (lienzo_) lienzo_->quitar(*this);
}

void AreaTactil::anotarse() {
  LienzoTactil* nuevo = nullptr;
  for (Gtk::Widget* w = get_parent(); w; w = w->get_parent()) {
    if ((nuevo = dynamic_cast<LienzoTactil*>(w))) break;
  }
  if (nuevo == lienzo_) return;
  if (lienzo_) lienzo_->quitar(*this);
  lienzo_ = nuevo;
  if (lienzo_) lienzo_->registrar(*this);
}

void AreaTactil::activar() {
  if (auto* boton = dynamic_cast<Gtk::Button*>(get_child())) boton->clicked();
  else toque_.emit();
}

LienzoTactil::LienzoTactil(Gtk::Widget& child) {
  set_name("lienzo-tactil");
  set_visible_window(false);
  add(child);
  child.show();
}

LienzoTactil::~LienzoTactil() {
  // The areas inside outlive this object by a moment while GTK takes the
  // children down: they must not come back to it.
  for (AreaTactil* area : areas_) area->lienzo_ = nullptr;
  areas_.clear();
}

void LienzoTactil::registrar(AreaTactil& area) {
  if (std::find(areas_.begin(), areas_.end(), &area) == areas_.end()) areas_.push_back(&area);
}

void LienzoTactil::quitar(AreaTactil& area) { std::erase(areas_, &area); }

AreaTactil* LienzoTactil::areaEn(double x, double y) {
  if (x < 0 || y < 0 || x >= get_allocated_width() || y >= get_allocated_height()) return nullptr;
  for (AreaTactil* area : areas_) {
    if (!area->get_mapped()) continue;
    int ax = 0, ay = 0;
    if (!translate_coordinates(*area, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), ax, ay)) continue;
    const double w = area->get_allocated_width(), h = area->get_allocated_height();
    if (ax >= 0 && ay >= 0 && ax < w && ay < h) continue;  // its own box: the normal path
    if (!area->zona().acierto({static_cast<double>(ax), static_cast<double>(ay)}, w, h)) continue;
    if (!area->desborda()) {
      // Only inside the parent's own bounds.
      Gtk::Widget* padre = area->get_parent();
      int px = 0, py = 0;
      if (!padre || !translate_coordinates(*padre, static_cast<int>(x), static_cast<int>(y), px, py)) continue;
      if (px < 0 || py < 0 || px >= padre->get_allocated_width() || py >= padre->get_allocated_height()) continue;
    }
    return area;
  }
  return nullptr;
}

bool LienzoTactil::on_button_press_event(GdkEventButton* evento) {
  // Screen coordinates: the press may come from any window inside the canvas.
  int ox = 0, oy = 0;
  get_window()->get_origin(ox, oy);
  const Gtk::Allocation area = get_allocation();
  const double x = evento->x_root - ox - area.get_x(), y = evento->y_root - oy - area.get_y();
  if (evento->button == GDK_BUTTON_PRIMARY) {
    if (AreaTactil* destino = areaEn(x, y)) {
      destino->activar();
      return true;
    }
  }
  return Gtk::EventBox::on_button_press_event(evento);
}

void tocablePorEntero(Gtk::Widget& zona) {
  // Parts make their windows after the zone, asking for what they ask by then.
  zona.signal_realize().connect([&zona] { pedirToques(zona); });
  if (zona.get_realized()) pedirToques(zona);
}

void alTocar(Gtk::EventBox& zona, std::function<void()> accion) {
  tocablePorEntero(zona);
  zona.signal_button_release_event().connect([accion = std::move(accion)](GdkEventButton* evento) {
    if (evento->button != GDK_BUTTON_PRIMARY || !accion) return false;
    // The end of a long press (a menu opened there) is no tap.
    if (!PresionLarga::presionTomada()) accion();
    return true;
  });
}

void activableConTeclado(Gtk::Widget& zona, const std::string& nombre, std::function<void()> accion) {
  comoBoton(zona, nombre, accion);
  zona.set_can_focus(true);
  zona.add_events(Gdk::KEY_PRESS_MASK);
  zona.signal_key_press_event().connect([accion = std::move(accion)](GdkEventKey* e) {
    if (!esActivar(e->keyval) || !accion) return false;
    accion();
    return true;
  });
  anilloAlEnfocar(zona);
}

void anilloAlEnfocar(Gtk::Widget& control) {
  // Drawn after the control's own content; GTK redraws a widget as its focus
  // comes and goes, and counts it visible only after keyboard use.
  control.signal_draw().connect(
      [&control](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (control.has_visible_focus()) {
          pintarAnillo(control, cr, control.get_allocated_width(), control.get_allocated_height(), 8);
        }
        return false;
      },
      true);
}

void manoSobre(Gtk::Button& boton) {
  auto poner = [&boton] {
    if (GdkWindow* ventana = gtk_button_get_event_window(boton.gobj()))
      gdk_window_set_cursor(ventana, Gdk::Cursor::create(boton.get_display(), "pointer")->gobj());
  };
  if (boton.get_realized()) poner();
  boton.signal_realize().connect(poner, true);
}

Punto enLaVentana(const Gtk::Widget& widget, double xPantalla, double yPantalla) {
  const Gtk::Widget* ventana = widget.get_toplevel();
  int ox = 0, oy = 0;
  if (ventana && ventana->get_window()) ventana->get_window()->get_origin(ox, oy);
  return {xPantalla - ox, yPantalla - oy};
}

}  // namespace zavilo
