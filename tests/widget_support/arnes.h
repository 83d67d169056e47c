#pragma once
// What every widget test needs: GTK started once on the test command's Xvfb,
// a window to build a view in, widgets found by name, synthesized clicks and
// keys that go through GTK's own dispatch, the main loop pumped until a
// condition holds (bounded, never a sleep), accessible names checked, and a
// view rendered to PNG.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glib.h>

#include <gdkmm/rgba.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

namespace zavilo::testing {

// Starts GTK (once), applies the light theme's style sheet and gives the
// process the runner's own plugins, as the program has them; false without a
// display.
bool iniciarGtk();

// First base of a widget-test fixture, so GTK is up before any member is
// built; without a display the program stops with a clear message.
struct ConGtk {
  ConGtk();
};

// Records what GTK, GDK and GLib log at `niveles` while it lives, printed
// as always: a test expects none (a critical is a widget misused).
class QuejasDeGtk {
 public:
  explicit QuejasDeGtk(GLogLevelFlags niveles = G_LOG_LEVEL_CRITICAL);
  ~QuejasDeGtk();
  QuejasDeGtk(const QuejasDeGtk&) = delete;
  QuejasDeGtk& operator=(const QuejasDeGtk&) = delete;

  // Each one as "domain: message", in the order logged.
  const std::vector<std::string>& quejas() const { return quejas_; }
  // All of them, a line each, for a failure's message.
  std::string texto() const;

 private:
  std::vector<std::pair<std::string, guint>> manejadores_;
  std::vector<std::string> quejas_;
};

// The desktop's animations on or off while it lives (tests run without
// them); the tests after it in the same process find the setting as it was.
class ConAnimaciones {
 public:
  explicit ConAnimaciones(bool encendidas = true);
  ~ConAnimaciones();
  ConAnimaciones(const ConAnimaciones&) = delete;
  ConAnimaciones& operator=(const ConAnimaciones&) = delete;

 private:
  bool antes_;
};

// A window of a fixed size holding the view under test.
class VentanaDePrueba {
 public:
  VentanaDePrueba(int ancho = 800, int alto = 600);
  ~VentanaDePrueba();

  // Puts `vista` (managed) in the window, shows it and waits until it is drawn.
  void mostrar(Gtk::Widget& vista);
  // Resizes and waits until the view has the new size.
  void redimensionar(int ancho, int alto);
  Gtk::Window& ventana() { return ventana_; }

 private:
  Gtk::Window ventana_;
};

// Iterates the main loop until `hecho` holds; false after `limite`.
bool esperarHasta(const std::function<bool()>& hecho,
                  std::chrono::milliseconds limite = std::chrono::seconds(5));
// Waits until `widget` is mapped and laid out (new layers get their size at
// the next frame).
bool esperarVisible(Gtk::Widget& widget);
// Lets GTK lay out and draw what is pending.
void dejarDibujar();
// Waits for the next frame of `widget`'s window to be painted: a widget shown
// again after being hidden is laid out only then.
bool esperarCuadro(Gtk::Widget& widget);
// Waits until `encontrar` gives a widget that is laid out where a painted
// frame left it (and `listo` holds for it, when given), then clicks with
// `boton` the very widget it gave in that turn: a view rebuilt meanwhile (its
// controller notified) replaced its widgets, and one found before the wait
// may be gone. False on time-out.
bool pulsarCuandoEste(const std::function<Gtk::Widget*()>& encontrar,
                      const std::function<bool(Gtk::Widget&)>& listo = nullptr, int boton = 1);
// Whether no page above `widget` is still sliding in: a click during the
// slide lands where the widget is going to be, not where it is.
bool sinDeslizar(Gtk::Widget& widget);

// Every widget below `raiz` (itself included), internal children too.
std::vector<Gtk::Widget*> todos(Gtk::Widget& raiz);
// `raiz` and the widgets below it that are among their parent's children,
// as screen readers and the focus chain reach them: not the internal ones
// (a slot's widgets kept aside among them).
std::vector<Gtk::Widget*> alcanzables(Gtk::Widget& raiz);
// The first visible widget named `nombre` below `raiz`, or nullptr.
Gtk::Widget* buscar(Gtk::Widget& raiz, std::string_view nombre);
template <typename W>
W* buscarComo(Gtk::Widget& raiz, std::string_view nombre) {
  return dynamic_cast<W*>(buscar(raiz, nombre));
}
// Every visible widget named `nombre`.
int contar(Gtk::Widget& raiz, std::string_view nombre);

// A press and release of `boton` at (x, y) in `widget`'s own coordinates,
// delivered as a person's click is: to the window under the point that asked
// for presses (or the nearest parent that did; windows of pass-through layers
// let it by), and the release to that same window, only if it asked for
// releases. A widget whose window lies under another's, or that asked for
// nothing, never sees the click.
void clicEn(Gtk::Widget& widget, double x, double y, int boton = 1);
void clic(Gtk::Widget& widget, int boton = 1);  // at its centre
// The press alone, as where a drag starts.
void apretarEn(Gtk::Widget& widget, double x, double y, int boton = 1);
// The release alone, as where a held press ends.
void soltarEn(Gtk::Widget& widget, double x, double y, int boton = 1);
// Lets go through the window that took the press, as the pointer's grab
// does even when the widget has scrolled out of view meanwhile.
void soltarDondeSeApreto(Gtk::Widget& widget, double x, double y, int boton = 1);
// After `apretarEn` on `widget`: a move of the pointer with the primary
// button held to (x, y) of `widget` (a point that may lie outside it), sent
// to the window that took the press, as a drag begun there is held.
void moverEn(Gtk::Widget& widget, double x, double y);
// A press at (x, y) in `widget`, moves to (x + dx, y + dy) in `pasos` steps
// and the release there, all to the window under the press (the pointer's
// implicit grab), as a mouse drag arrives.
void arrastrarEn(Gtk::Widget& widget, double x, double y, double dx, double dy, int pasos = 4);
// A smooth wheel event of `dy` steps over `widget`, as a mouse gives it;
// with `parada`, the touchpad's event that says the fingers lifted.
void ruedaEn(Gtk::Widget& widget, double dy, bool parada = false);
// Pointer entering or leaving `widget`'s window.
void cruzar(Gtk::Widget& widget, bool entrar);
// The same crossing handled at once, leaving the main loop's other work.
void cruzarSinEsperar(Gtk::Widget& widget, bool entrar);
// Gives `widget`'s window the input focus, as a window manager would. Tests
// share one display, so another program's window may hold it; GTK moves the
// focus with the arrow keys only in the active window.
void activarVentana(Gtk::Widget& widget);
// A key press (and release) sent to the toplevel of `widget`, as the keyboard would.
void tecla(Gtk::Widget& widget, unsigned keyval, unsigned modificadores = 0);

std::string nombreAccesible(Gtk::Widget& widget);
std::string descripcionAccesible(Gtk::Widget& widget);
// The first visible widget below `raiz` that can take the keyboard's focus and
// whose accessible name is `nombre`, or nullptr: a control as a keyboard and
// screen-reader user finds it.
Gtk::Widget* controlLlamado(Gtk::Widget& raiz, std::string_view nombre);
// Interactive widgets below `raiz` (buttons, entries, focusable widgets) whose
// accessible name is empty, described for a failure message.
std::vector<std::string> interactivosSinNombre(Gtk::Widget& raiz);
// Widgets below `raiz` that read as buttons but offer assistive technologies
// no action to press them with, described for a failure message.
std::vector<std::string> botonesSinAccion(Gtk::Widget& raiz);
// Presses `widget` as a screen reader does, with its accessible "click"
// action; false when it offers none.
bool pulsarComoLectorDePantalla(Gtk::Widget& widget);

// The colour the realized `widget` paints at (x, y) of its own, rendered
// alone on a transparent surface (alpha 0 where it paints nothing).
Gdk::RGBA colorEn(Gtk::Widget& widget, int x, int y);

// Renders the realized `widget` (with what lies over it) to a PNG file.
bool guardarPng(Gtk::Widget& widget, const std::filesystem::path& archivo);
// For review by eye: `widget` after its next frame, as `archivo` in the
// folder ZAVILO_CAPTURAS names; nothing when it names none.
void retratar(Gtk::Widget& widget, const std::string& archivo);

}  // namespace zavilo::testing
