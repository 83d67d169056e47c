#pragma once
// The application's root: one overlay with the stack of pages at the bottom,
// then the layers of dialogs, sheets, anchored menus and toasts, and the
// window frame's buttons above everything. A modal layer lays a scrim that
// eats input under itself; Esc and back close the topmost layer first. A page
// or layer answers a value when it closes (none when dismissed) as a task.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

// Deletes a managed widget that was taken out of its container (gtkmm leaves
// that to us), after the current event: it may be the one handling it.
void destruirLuego(Gtk::Widget& widget);

// Layers from bottom to top: pages; then dialogs, sheets and anchored menus in
// the order they open; then toasts; the window's buttons above everything.
enum class Capa { ruta, dialogo, hoja, menu, toast, ventana };

// How a layer entry sits: where its content goes and what dismisses it.
struct OpcionesDeCapa {
  bool modal = true;           // lays a scrim and takes the keyboard
  bool cierraAlTocarFuera = true;
  Gtk::Align horizontal = Gtk::ALIGN_CENTER;
  Gtk::Align vertical = Gtk::ALIGN_CENTER;
  // The part whose outside counts as "outside" (default: the content).
  Gtk::Widget* cuerpo = nullptr;
  bool scrimTransparente = false;
};

// How a page comes into view and leaves it: the default slide, or a fade of
// its own lengths (pages that cover the one below rather than follow it).
struct TransicionDeRuta {
  bool fundido = false;
  int entradaMs = 200;
  int salidaMs = 200;
};

// Something that may refuse to let its page or layer close (unsaved edits).
class GuardiaDeSalida {
 public:
  virtual ~GuardiaDeSalida() = default;
  virtual bool puedeSalir() const = 0;
  // A close was refused; the guard may ask and close by itself.
  virtual void salidaRechazada() = 0;
};

// What the stack went through, for observers such as the empty-stack guard.
enum class CambioDePila { push, pop, remove, replace };

class Navegador : public Gtk::Overlay {
 public:
  Navegador();
  ~Navegador() override;

  // The navigator that holds `widget`, or nullptr.
  static Navegador* de(const Gtk::Widget& widget);

  // Pages. `pagina` is a managed widget; the navigator owns it from now on.
  template <typename T = std::monostate>
  Task<std::optional<T>> push(Gtk::Widget& pagina, TransicionDeRuta transicion = {}) {
    Completion<std::optional<T>> fin;
    agregarRuta(pagina, responderCon<T>(fin), false, transicion);
    return fin.task();
  }
  // The bottom page, which refuses to be popped while it is the only one.
  void ponerRaiz(Gtk::Widget& pagina);
  // Replaces every page and closes every layer, leaving `raiz` alone.
  void reemplazarTodo(Gtk::Widget& raiz);
  // Removes one page without popping it (no answer, no guard).
  void quitarRuta(Gtk::Widget& pagina);
  std::size_t cantidadDeRutas() const;

  // Layers. The answer comes when the entry closes.
  template <typename T = std::monostate>
  Task<std::optional<T>> abrir(Capa capa, Gtk::Widget& contenido, OpcionesDeCapa opciones = {}) {
    Completion<std::optional<T>> fin;
    agregarCapa(capa, contenido, opciones, responderCon<T>(fin));
    return fin.task();
  }
  // Puts a non-modal entry (a toast) on its layer; no answer.
  void mostrar(Capa capa, Gtk::Widget& contenido, OpcionesDeCapa opciones);

  // Closes the entry that holds `widget` with `resultado`, whatever its
  // guard says (the guard itself closes this way). False when nothing closed.
  bool cerrar(const Gtk::Widget& widget, std::any resultado = {});
  // Asks the entry holding `widget` to close with none, through its guard (a
  // swipe down on a sheet). False when nothing closed.
  bool descartar(const Gtk::Widget& widget);
  // Esc and back: asks the topmost page or modal layer to close, through its
  // guard. False when nothing closed.
  bool atras();
  // True when the entry holding `widget` is the topmost page or modal layer.
  bool esTope(const Gtk::Widget& widget) const;
  // True when `widget` sits inside a page or a layer of this navigator.
  bool contiene(const Gtk::Widget& widget) const;

  // The guard of the entry holding `widget`.
  void ponerGuardia(const Gtk::Widget& widget, GuardiaDeSalida* guardia);
  // Forgets `guardia` wherever it guards (the guard is going away).
  void quitarGuardia(const GuardiaDeSalida* guardia);

  // Tells a holder of the navigator whether it still exists.
  AliveToken vida() const { return vida_.token(); }

  // The slot for the window frame's buttons, above every layer.
  Gtk::Box& ranuraDeVentana() { return ranuraDeVentana_; }

  sigc::signal<void(CambioDePila)>& signal_pila() { return signalPila_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_key_press_event(GdkEventKey* evento) override;
  bool on_focus(Gtk::DirectionType direccion) override;
  void on_hierarchy_changed(Gtk::Widget* anterior) override;

 private:
  struct Entrada;
  using Responder = std::function<void(std::any)>;

  template <typename T>
  static Responder responderCon(Completion<std::optional<T>> fin) {
    return [fin](std::any valor) {
      if (auto* v = std::any_cast<T>(&valor)) fin.resolve(std::optional<T>(std::move(*v)));
      else fin.resolve(std::optional<T>());
    };
  }

  void agregarRuta(Gtk::Widget& pagina, Responder responder, bool raiz, TransicionDeRuta transicion = {});
  // Shows `pagina` with the transition given, then puts the default back.
  void mostrarRuta(Gtk::Widget& pagina, bool fundido, int duracionMs);
  void agregarCapa(Capa capa, Gtk::Widget& contenido, const OpcionesDeCapa& opciones, Responder responder);
  Entrada* entradaDe(const Gtk::Widget& widget) const;
  Entrada* tope() const;
  bool cerrarEntrada(Entrada& entrada, std::any resultado, bool forzar);
  void quitarDeLaVista(Entrada& entrada);
  void ordenarCapas();

  Gtk::Stack pila_;
  Gtk::Box ranuraDeVentana_;
  std::vector<std::unique_ptr<Entrada>> rutas_;
  std::vector<std::unique_ptr<Entrada>> capas_;  // in stacking order
  sigc::signal<void(CambioDePila)> signalPila_;
  sigc::connection teclaDeVentana_;
  Alive vida_;
  int siguienteNombre_ = 0;
};

}  // namespace zavilo
