#include "widget_support/arnes.h"

#include "widget_support/plugins_del_runner.h"

#include "features/workspace/presentation/contenidos/mapa.h"

#include <atk/atk.h>

#include <cstdio>
#include <cstdlib>

#include <gtkmm/cssprovider.h>
#include <gtkmm/main.h>
#include <gtkmm/stack.h>
#include <gtkmm/stylecontext.h>

#include "core/utils/css_de_tema.h"
#include "support/carpetas_privadas.h"
#include "support/main_loop_pump.h"

namespace zavilo::testing {
namespace {

void recorrer(GtkWidget* w, std::vector<Gtk::Widget*>& salida) {
  salida.push_back(Glib::wrap(w));
  if (GTK_IS_CONTAINER(w)) {
    gtk_container_forall(
        GTK_CONTAINER(w), [](GtkWidget* hijo, gpointer datos) { recorrer(hijo, *static_cast<std::vector<Gtk::Widget*>*>(datos)); },
        &salida);
  }
}

// The GDK window under (x, y) of `ventana` as GDK finds it for a pointer
// event: the deepest mapped window there, topmost first, where a window that
// passes its input through (an overlay's pass-through layer) counts only
// where one of its own windows lies; the point is translated into it. None
// when `ventana` passes the point through.
GdkWindow* ventanaBajo(GdkWindow* ventana, double& x, double& y) {
  if (x < 0 || y < 0 || x >= gdk_window_get_width(ventana) || y >= gdk_window_get_height(ventana)) return nullptr;
  for (GList* l = gdk_window_peek_children(ventana); l; l = l->next) {
    auto* hija = static_cast<GdkWindow*>(l->data);
    if (!gdk_window_is_visible(hija)) continue;
    int hx, hy;
    gdk_window_get_position(hija, &hx, &hy);
    double cx = x - hx, cy = y - hy;
    if (GdkWindow* hallada = ventanaBajo(hija, cx, cy)) {
      x = cx;
      y = cy;
      return hallada;
    }
  }
  return gdk_window_get_pass_through(ventana) ? nullptr : ventana;
}

// The window GDK hands a pointer event of `mascara` to: the first of
// `ventana` and its parents that asked for such events, with the point
// translated into it; none when no window below the toplevel asked.
GdkWindow* ventanaQueLoPide(GdkWindow* ventana, GdkEventMask mascara, double& x, double& y) {
  for (GdkWindow* w = ventana; w; w = gdk_window_get_parent(w)) {
    if (gdk_window_get_events(w) & mascara) return w;
    if (gdk_window_get_window_type(w) == GDK_WINDOW_TOPLEVEL) return nullptr;
    int wx, wy;
    gdk_window_get_position(w, &wx, &wy);
    x += wx;
    y += wy;
  }
  return nullptr;
}

// The GDK window that `widget` receives its own events on: an input-only
// window of its own when it has one, else the one it draws on.
GdkWindow* ventanaPropia(GdkWindow* desde, GtkWidget* widget) {
  gpointer dueno = nullptr;
  gdk_window_get_user_data(desde, &dueno);
  if (dueno == widget) return desde;
  for (GList* l = gdk_window_peek_children(desde); l; l = l->next) {
    if (GdkWindow* hallada = ventanaPropia(static_cast<GdkWindow*>(l->data), widget)) return hallada;
  }
  return nullptr;
}

// Places a pointer event at (x, y) of `ventana`, its root point from where
// the window lies now, from the default pointer.
template <typename Puntero>
void ubicar(GdkEvent* evento, Puntero& puntero, GdkWindow* ventana, double x, double y) {
  puntero.window = GDK_WINDOW(g_object_ref(ventana));
  puntero.send_event = TRUE;
  puntero.time = GDK_CURRENT_TIME;
  puntero.x = x;
  puntero.y = y;
  int ox = 0, oy = 0;
  gdk_window_get_origin(ventana, &ox, &oy);
  puntero.x_root = ox + x;
  puntero.y_root = oy + y;
  gdk_event_set_device(evento, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(ventana))));
}

GdkEvent* eventoDeBoton(GdkEventType tipo, GdkWindow* ventana, double x, double y, int boton) {
  GdkEvent* evento = gdk_event_new(tipo);
  ubicar(evento, evento->button, ventana, x, y);
  evento->button.button = boton;
  return evento;
}

// A move with the first button held, at (x, y) of `ventana` as it lies now.
GdkEvent* eventoDeMovimiento(GdkWindow* ventana, double x, double y) {
  GdkEvent* evento = gdk_event_new(GDK_MOTION_NOTIFY);
  ubicar(evento, evento->motion, ventana, x, y);
  evento->motion.state = GDK_BUTTON1_MASK;
  return evento;
}

// The pointer rests in the screen's far corner, over none of the test's
// windows: without a window manager the window under the pointer takes the
// keyboard focus, so a window shown or resized under it would turn active
// and inactive when the test did not ask (and the workspace screen reloads
// when its window comes back to the front). A test that needs an active
// window makes it so (activarVentana).
void apartarElPuntero() {
  GdkDisplay* display = gdk_display_get_default();
  GdkScreen* screen = gdk_display_get_default_screen(display);
  GdkDevice* puntero = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_device_warp(puntero, screen, gdk_screen_get_width(screen) - 1, gdk_screen_get_height(screen) - 1);
  G_GNUC_END_IGNORE_DEPRECATIONS
  gdk_display_sync(display);
}

}  // namespace

bool iniciarGtk() {
  static const bool listo = [] {
    usarCarpetasPrivadas();
    // Views that keep settings (the emoji picker's recents, GTK's own) keep
    // them in memory: a test never reads or writes the user's.
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    // Maps draw their background only: no test fetches tiles from the
    // internet (a test that wants tiles names its own server).
    contenidos::usarServidorDeTeselas("");
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    apartarElPuntero();
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
    auto css = Gtk::CssProvider::create();
    css->load_from_data(cssDeTema(ZaviloColors::light()));
    Gtk::StyleContext::add_provider_for_screen(Gdk::Screen::get_default(), css,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The desktop as the program reaches it; kept for the whole run.
    new PluginsDelRunner();
    return true;
  }();
  return listo;
}

ConGtk::ConGtk() {
  if (!iniciarGtk()) {
    std::fprintf(stderr, "GTK needs a display: run the widget tests under Xvfb\n");
    std::abort();
  }
}

QuejasDeGtk::QuejasDeGtk(GLogLevelFlags niveles) {
  auto anotar = [](const gchar* dominio, GLogLevelFlags nivel, const gchar* mensaje, gpointer quejas) {
    static_cast<std::vector<std::string>*>(quejas)->push_back(std::string(dominio ? dominio : "") + ": " +
                                                               (mensaje ? mensaje : ""));
    g_log_default_handler(dominio, nivel, mensaje, nullptr);
  };
  for (const char* dominio : {"Gtk", "Gdk", "GLib-GObject", "GLib"})
    manejadores_.emplace_back(dominio, g_log_set_handler(dominio, niveles, anotar, &quejas_));
}

QuejasDeGtk::~QuejasDeGtk() {
  for (const auto& [dominio, manejador] : manejadores_) g_log_remove_handler(dominio.c_str(), manejador);
}

std::string QuejasDeGtk::texto() const {
  std::string salida;
  for (const std::string& queja : quejas_) salida += queja + "\n";
  return salida;
}

ConAnimaciones::ConAnimaciones(bool encendidas) {
  gboolean antes = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-enable-animations", &antes, nullptr);
  antes_ = antes;
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", encendidas ? TRUE : FALSE, nullptr);
}

ConAnimaciones::~ConAnimaciones() {
  g_object_set(gtk_settings_get_default(), "gtk-enable-animations", antes_ ? TRUE : FALSE, nullptr);
}

VentanaDePrueba::VentanaDePrueba(int ancho, int alto) {
  ventana_.set_default_size(ancho, alto);
  ventana_.resize(ancho, alto);
}

VentanaDePrueba::~VentanaDePrueba() {
  ventana_.hide();
  if (Gtk::Widget* hijo = ventana_.get_child()) {
    ventana_.remove();
    delete hijo;
  }
  pumpPending();
}

void VentanaDePrueba::mostrar(Gtk::Widget& vista) {
  ventana_.add(vista);
  vista.show();
  ventana_.show();
  bool dibujada = false;
  auto conexion = vista.signal_draw().connect([&](const Cairo::RefPtr<Cairo::Context>&) {
    dibujada = true;
    return false;
  });
  esperarHasta([&] { return dibujada; });
  conexion.disconnect();
}

void VentanaDePrueba::redimensionar(int ancho, int alto) {
  ventana_.resize(ancho, alto);
  esperarHasta([&] {
    Gtk::Widget* hijo = ventana_.get_child();
    return hijo && hijo->get_allocated_width() == ancho && hijo->get_allocated_height() == alto;
  });
}

bool esperarHasta(const std::function<bool()>& hecho, std::chrono::milliseconds limite) {
  return pumpUntil(hecho, limite);
}

bool esperarVisible(Gtk::Widget& widget) {
  return esperarHasta([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; });
}

void dejarDibujar() {
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    pumpPending();
    gdk_display_sync(gdk_display_get_default());
  }
  pumpPending();
}

bool esperarCuadro(Gtk::Widget& widget) {
  GdkFrameClock* reloj = gtk_widget_get_frame_clock(widget.gobj());
  if (!reloj) return false;
  bool pintado = false;
  const gulong id = g_signal_connect_swapped(reloj, "after-paint", G_CALLBACK(+[](bool* p) { *p = true; }), &pintado);
  widget.queue_draw();
  const bool listo = esperarHasta([&] { return pintado; });
  g_signal_handler_disconnect(reloj, id);
  return listo;
}

namespace {

// Where `widget` lies in its window now, and how big it is.
Gdk::Rectangle lugarEnLaVentana(Gtk::Widget& widget) {
  int x = 0, y = 0;
  widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
  return Gdk::Rectangle(x, y, widget.get_allocated_width(), widget.get_allocated_height());
}

}  // namespace

bool pulsarCuandoEste(const std::function<Gtk::Widget*()>& encontrar,
                      const std::function<bool(Gtk::Widget&)>& listo, int boton) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const auto restante = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
  };
  Gtk::Widget* widget = nullptr;
  const auto hallado = [&] {
    widget = encontrar();
    return widget && widget->get_mapped() && widget->get_allocated_width() > 1 && (!listo || listo(*widget));
  };
  // A first layout may be a passing one (a bar laid out before its window
  // reached its width): the click goes once a painted frame has left the
  // widget where it was, as a person clicks what has come to rest.
  while (restante().count() > 0) {
    if (!esperarHasta(hallado, restante())) return false;
    const Gdk::Rectangle antes = lugarEnLaVentana(*widget);
    esperarCuadro(*widget);
    if (!hallado() || !(lugarEnLaVentana(*widget) == antes)) continue;
    clic(*widget, boton);
    return true;
  }
  return false;
}

bool sinDeslizar(Gtk::Widget& widget) {
  for (Gtk::Widget* w = &widget; w != nullptr; w = w->get_parent()) {
    if (auto* pila = dynamic_cast<Gtk::Stack*>(w); pila != nullptr && pila->get_transition_running()) return false;
  }
  return true;
}

std::vector<Gtk::Widget*> todos(Gtk::Widget& raiz) {
  std::vector<Gtk::Widget*> salida;
  recorrer(raiz.gobj(), salida);
  return salida;
}

std::vector<Gtk::Widget*> alcanzables(Gtk::Widget& raiz) {
  std::vector<Gtk::Widget*> salida{&raiz};
  if (auto* contenedor = dynamic_cast<Gtk::Container*>(&raiz))
    for (Gtk::Widget* hijo : contenedor->get_children())
      for (Gtk::Widget* w : alcanzables(*hijo)) salida.push_back(w);
  return salida;
}

Gtk::Widget* buscar(Gtk::Widget& raiz, std::string_view nombre) {
  for (Gtk::Widget* w : todos(raiz)) {
    if (w->get_name() == Glib::ustring(std::string(nombre)) && w->get_visible()) return w;
  }
  return nullptr;
}

int contar(Gtk::Widget& raiz, std::string_view nombre) {
  int cuantos = 0;
  for (Gtk::Widget* w : todos(raiz)) {
    if (w->get_name() == Glib::ustring(std::string(nombre)) && w->get_visible()) ++cuantos;
  }
  return cuantos;
}

namespace {

// The window a press at (x, y) of `widget` goes to, as the X server and GDK
// send it, with the point translated into it: the window under the point
// that asked for presses, or the nearest of its parents that did. The
// pointer stays grabbed by that window until the button goes up, so the
// moves and the release of that press go there too (or nowhere, when it did
// not ask for them). Null when no window there takes presses.
GdkWindow* ventanaDelApriete(Gtk::Widget& widget, double x, double y, double& vx, double& vy) {
  Gtk::Widget* arriba = widget.get_toplevel();
  int tx = 0, ty = 0;
  widget.translate_coordinates(*arriba, static_cast<int>(x), static_cast<int>(y), tx, ty);
  vx = tx;
  vy = ty;
  GdkWindow* bajo = ventanaBajo(arriba->get_window()->gobj(), vx, vy);
  return bajo ? ventanaQueLoPide(bajo, GDK_BUTTON_PRESS_MASK, vx, vy) : nullptr;
}

void entregar(GdkEvent* evento) {
  gtk_main_do_event(evento);
  gdk_event_free(evento);
}

void enviar(GdkEvent* evento) {
  entregar(evento);
  pumpPending();
}

// Sends `tipos` of `boton` at (x, y) of `widget` to the window that the
// press there goes to, each only when that window asked for it. A click's
// press and release come together, as the display queues them: nothing else
// runs between them (on a loaded machine a long press's real-time timer
// could otherwise fire in between and turn the click into a long press).
// The window the last press went to, and how far the pressed widget's
// origin lies from that window's.
struct Apriete {
  Gtk::Widget* widget = nullptr;
  GdkWindow* ventana = nullptr;
  double dx = 0, dy = 0;
} ultimoApriete;

void botonEn(Gtk::Widget& widget, double x, double y, int boton, std::initializer_list<GdkEventType> tipos) {
  double vx = 0, vy = 0;
  GdkWindow* destino = ventanaDelApriete(widget, x, y, vx, vy);
  if (!destino) return;
  if (ultimoApriete.ventana) g_object_unref(ultimoApriete.ventana);
  ultimoApriete = {&widget, GDK_WINDOW(g_object_ref(destino)), vx - x, vy - y};
  for (GdkEventType tipo : tipos) {
    const GdkEventMask pide = tipo == GDK_BUTTON_PRESS ? GDK_BUTTON_PRESS_MASK : GDK_BUTTON_RELEASE_MASK;
    if (gdk_window_get_events(destino) & pide) entregar(eventoDeBoton(tipo, destino, vx, vy, boton));
  }
  pumpPending();
}

}  // namespace

void clicEn(Gtk::Widget& widget, double x, double y, int boton) {
  botonEn(widget, x, y, boton, {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE});
}

void apretarEn(Gtk::Widget& widget, double x, double y, int boton) {
  botonEn(widget, x, y, boton, {GDK_BUTTON_PRESS});
}

void soltarEn(Gtk::Widget& widget, double x, double y, int boton) {
  botonEn(widget, x, y, boton, {GDK_BUTTON_RELEASE});
}

void soltarDondeSeApreto(Gtk::Widget& widget, double x, double y, int boton) {
  if (!ultimoApriete.ventana || ultimoApriete.widget != &widget) return;
  entregar(eventoDeBoton(GDK_BUTTON_RELEASE, ultimoApriete.ventana, ultimoApriete.dx + x, ultimoApriete.dy + y, boton));
  pumpPending();
}

void moverEn(Gtk::Widget& widget, double x, double y) {
  // The window holding the pointer since the press, found as it was then
  // (what lies over the point now, a dragged piece's copy, takes nothing).
  if (ultimoApriete.ventana && ultimoApriete.widget == &widget)
    enviar(eventoDeMovimiento(ultimoApriete.ventana, ultimoApriete.dx + x, ultimoApriete.dy + y));
}

void arrastrarEn(Gtk::Widget& widget, double x, double y, double dx, double dy, int pasos) {
  double vx = 0, vy = 0;
  GdkWindow* destino = ventanaDelApriete(widget, x, y, vx, vy);
  if (!destino) return;
  const GdkEventMask pide = gdk_window_get_events(destino);
  int ox = 0, oy = 0;
  gdk_window_get_origin(destino, &ox, &oy);
  const double rx = ox + vx, ry = oy + vy;
  enviar(eventoDeBoton(GDK_BUTTON_PRESS, destino, vx, vy, 1));
  // The window may move under the pointer (a strip that scrolls): like the X
  // server, place each move by where the window is now.
  auto enLaVentana = [destino](double x, double y) {
    int ax = 0, ay = 0;
    gdk_window_get_origin(destino, &ax, &ay);
    return std::pair{x - ax, y - ay};
  };
  const bool pideMovimientos = pide & (GDK_POINTER_MOTION_MASK | GDK_BUTTON_MOTION_MASK | GDK_BUTTON1_MOTION_MASK);
  for (int i = 1; pideMovimientos && i <= pasos; ++i) {
    const auto [mx, my] = enLaVentana(rx + dx * i / pasos, ry + dy * i / pasos);
    enviar(eventoDeMovimiento(destino, mx, my));
  }
  const auto [lx, ly] = enLaVentana(rx + dx, ry + dy);
  if (pide & GDK_BUTTON_RELEASE_MASK) enviar(eventoDeBoton(GDK_BUTTON_RELEASE, destino, lx, ly, 1));
}

void ruedaEn(Gtk::Widget& widget, double dy, bool parada) {
  GdkEvent* evento = gdk_event_new(GDK_SCROLL);
  evento->scroll.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  evento->scroll.direction = GDK_SCROLL_SMOOTH;
  evento->scroll.delta_y = dy;
  evento->scroll.is_stop = parada;
  evento->scroll.x = widget.get_allocation().get_x() + 10;
  evento->scroll.y = widget.get_allocation().get_y() + 10;
  GdkSeat* asiento = gdk_display_get_default_seat(gdk_display_get_default());
  gdk_event_set_device(evento, gdk_seat_get_pointer(asiento));
  gtk_main_do_event(evento);
  gdk_event_free(evento);
}

void clic(Gtk::Widget& widget, int boton) {
  clicEn(widget, widget.get_allocated_width() / 2.0, widget.get_allocated_height() / 2.0, boton);
}

void cruzar(Gtk::Widget& widget, bool entrar) {
  cruzarSinEsperar(widget, entrar);
  pumpPending();
}

void cruzarSinEsperar(Gtk::Widget& widget, bool entrar) {
  GdkEvent* evento = gdk_event_new(entrar ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
  GdkWindow* propia = ventanaPropia(widget.get_toplevel()->get_window()->gobj(), widget.gobj());
  evento->crossing.window = GDK_WINDOW(g_object_ref(propia ? propia : widget.get_window()->gobj()));
  evento->crossing.send_event = TRUE;
  evento->crossing.mode = GDK_CROSSING_NORMAL;
  evento->crossing.detail = GDK_NOTIFY_ANCESTOR;
  // Where the pointer is now: just inside on the way in, just outside on
  // the way out, as the display reports it.
  evento->crossing.x = evento->crossing.y = entrar ? 1 : -1;
  gdk_event_set_device(evento, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(evento);
  gdk_event_free(evento);
}

void activarVentana(Gtk::Widget& widget) {
  auto* arriba = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  if (!arriba || arriba->is_active()) return;
  GdkWindow* ventana = arriba->get_window()->gobj();
  GdkEvent* foco = gdk_event_new(GDK_FOCUS_CHANGE);
  foco->focus_change.window = GDK_WINDOW(g_object_ref(ventana));
  foco->focus_change.send_event = TRUE;
  foco->focus_change.in = TRUE;
  gdk_event_set_device(foco, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(ventana))));
  gtk_main_do_event(foco);
  gdk_event_free(foco);
  pumpPending();
}

void tecla(Gtk::Widget& widget, unsigned keyval, unsigned modificadores) {
  GdkWindow* ventana = widget.get_toplevel()->get_window()->gobj();
  GdkKeymap* mapa = gdk_keymap_get_for_display(gdk_window_get_display(ventana));
  GdkKeymapKey* claves = nullptr;
  gint cuantas = 0;
  gdk_keymap_get_entries_for_keyval(mapa, keyval, &claves, &cuantas);
  for (GdkEventType tipo : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* evento = gdk_event_new(tipo);
    evento->key.window = GDK_WINDOW(g_object_ref(ventana));
    evento->key.send_event = TRUE;
    evento->key.time = GDK_CURRENT_TIME;
    evento->key.keyval = keyval;
    evento->key.state = modificadores;
    evento->key.hardware_keycode = cuantas > 0 ? claves[0].keycode : 0;
    gdk_event_set_device(evento, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(ventana))));
    gtk_main_do_event(evento);
    gdk_event_free(evento);
  }
  g_free(claves);
  pumpPending();
}

std::string nombreAccesible(Gtk::Widget& widget) {
  AtkObject* accesible = gtk_widget_get_accessible(widget.gobj());
  const char* nombre = accesible ? atk_object_get_name(accesible) : nullptr;
  return nombre ? nombre : "";
}

std::string descripcionAccesible(Gtk::Widget& widget) {
  AtkObject* accesible = gtk_widget_get_accessible(widget.gobj());
  const char* descripcion = accesible ? atk_object_get_description(accesible) : nullptr;
  return descripcion ? descripcion : "";
}

Gtk::Widget* controlLlamado(Gtk::Widget& raiz, std::string_view nombre) {
  for (Gtk::Widget* w : todos(raiz)) {
    if (w->get_visible() && w->get_can_focus() && nombreAccesible(*w) == nombre) return w;
  }
  return nullptr;
}

std::vector<std::string> interactivosSinNombre(Gtk::Widget& raiz) {
  std::vector<std::string> faltan;
  for (Gtk::Widget* w : todos(raiz)) {
    if (!w->get_visible()) continue;
    const bool interactivo = GTK_IS_BUTTON(w->gobj()) || GTK_IS_ENTRY(w->gobj()) || GTK_IS_SWITCH(w->gobj()) ||
                             GTK_IS_SCALE(w->gobj()) || (w->get_can_focus() && !GTK_IS_LABEL(w->gobj()));
    if (interactivo && nombreAccesible(*w).empty()) {
      faltan.push_back(std::string(G_OBJECT_TYPE_NAME(w->gobj())) + " \"" + std::string(w->get_name()) + "\"");
    }
  }
  return faltan;
}

std::vector<std::string> botonesSinAccion(Gtk::Widget& raiz) {
  std::vector<std::string> faltan;
  for (Gtk::Widget* w : todos(raiz)) {
    AtkObject* accesible = gtk_widget_get_accessible(w->gobj());
    if (!w->get_visible() || atk_object_get_role(accesible) != ATK_ROLE_PUSH_BUTTON) continue;
    if (!ATK_IS_ACTION(accesible) || atk_action_get_n_actions(ATK_ACTION(accesible)) == 0)
      faltan.push_back(std::string(G_OBJECT_TYPE_NAME(w->gobj())) + " \"" + nombreAccesible(*w) + "\"");
  }
  return faltan;
}

bool pulsarComoLectorDePantalla(Gtk::Widget& widget) {
  AtkObject* accesible = gtk_widget_get_accessible(widget.gobj());
  if (!ATK_IS_ACTION(accesible)) return false;
  for (int i = 0; i < atk_action_get_n_actions(ATK_ACTION(accesible)); ++i) {
    const char* nombre = atk_action_get_name(ATK_ACTION(accesible), i);
    if (nombre && std::string_view(nombre) == "click") {
      const bool hecho = atk_action_do_action(ATK_ACTION(accesible), i);
      pumpPending();
      return hecho;
    }
  }
  return false;
}

bool guardarPng(Gtk::Widget& widget, const std::filesystem::path& archivo) {
  const int ancho = widget.get_allocated_width(), alto = widget.get_allocated_height();
  if (ancho <= 0 || alto <= 0) return false;
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, ancho, alto);
  auto cr = Cairo::Context::create(superficie);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  superficie->write_to_png(archivo.string());
  return true;
}

Gdk::RGBA colorEn(Gtk::Widget& widget, int x, int y) {
  const int ancho = widget.get_allocated_width(), alto = widget.get_allocated_height();
  Gdk::RGBA color;
  color.set_rgba(0, 0, 0, 0);
  if (x < 0 || y < 0 || x >= ancho || y >= alto) return color;
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, ancho, alto);
  auto cr = Cairo::Context::create(superficie);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  superficie->flush();
  const unsigned char* p = superficie->get_data() + y * superficie->get_stride() + x * 4;
  const double a = p[3] / 255.0;
  // Cairo keeps premultiplied BGRA in native order.
  if (a > 0) color.set_rgba(p[2] / 255.0 / a, p[1] / 255.0 / a, p[0] / 255.0 / a, a);
  return color;
}

void retratar(Gtk::Widget& widget, const std::string& archivo) {
  const char* carpeta = std::getenv("ZAVILO_CAPTURAS");
  if (!carpeta) return;
  esperarCuadro(widget);
  guardarPng(widget, std::filesystem::path(carpeta) / archivo);
}

}  // namespace zavilo::testing
