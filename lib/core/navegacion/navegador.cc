/*
 * Keeps pages in a Gtk::Stack and layers (dialogs, sheets, menus, toasts) as overlays above it,
 * each described by an Entrada in rutas_ or capas_. The order of those lists decides what is on
 * top, so entries are listed before their widgets are added and unlisted before they are removed.
 * Back, Esc and outside presses go through cerrarEntrada(), which asks the guard, takes the entry
 * out, signals page changes and answers the waiter last. Removed widgets are hidden at once and
 * deleted when idle.
 */
#include "core/navegacion/navegador.h"

#include <algorithm>

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/window.h>

#include "core/runtime/debug_log.h"

namespace zavilo {

// For a page, contenido and marco are the same widget; for a modal layer marco is the scrim around
// the content. Lookups compare marco. Entries are held by unique_ptr, so a raw pointer to one
// survives sorting and growth of the lists, but not its closing.
struct Navegador::Entrada {
  Capa capa = Capa::ruta;
  Gtk::Widget* contenido = nullptr;  // the caller's widget
  Gtk::Widget* marco = nullptr;      // what sits in the stack or the overlay
  Gtk::Widget* cuerpo = nullptr;     // a press outside it dismisses
  bool modal = false;
  bool cierraAlTocarFuera = false;
  bool raiz = false;
  Responder responder;
  GuardiaDeSalida* guardia = nullptr;
  TransicionDeRuta transicion;
};

namespace {

constexpr const char* kDatoNavegador = "zavilo-navegador";

}  // namespace

// Deletion waits because the call often comes from a handler of the widget itself, such as the
// scrim's press handler closing its own entry. The widget must already be out of its container,
// and nobody else may delete it.
void destruirLuego(Gtk::Widget& widget) {
  widget.hide();
  Glib::signal_idle().connect_once([&widget] { delete &widget; }, Glib::PRIORITY_HIGH_IDLE);
}

Navegador::Navegador() : ranuraDeVentana_(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("navegador");
  get_style_context()->add_class("zavilo-fondo");
  // de() reads this pointer while climbing the parents.
  g_object_set_data(G_OBJECT(gobj()), kDatoNavegador, this);
  pila_.set_name("pila-de-rutas");
  pila_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
  pila_.set_transition_duration(200);
  pila_.show();
  add(pila_);
  ranuraDeVentana_.set_name("ranura-de-ventana");
  ranuraDeVentana_.set_halign(Gtk::ALIGN_END);
  ranuraDeVentana_.set_valign(Gtk::ALIGN_START);
  ranuraDeVentana_.show();
  add_overlay(ranuraDeVentana_);
}

Navegador::~Navegador() {
  vida_.dispose();
  teclaDeVentana_.disconnect();
  // A navigator GTK destroys with its window has lost its object already.
  if (gobj()) g_object_set_data(G_OBJECT(gobj()), kDatoNavegador, nullptr);
  // Whoever still waits for an answer gets none, so no waiter is left hanging.
  std::vector<Responder> pendientes;
  for (auto& entrada : capas_) pendientes.push_back(std::move(entrada->responder));
  for (auto& entrada : rutas_) pendientes.push_back(std::move(entrada->responder));
  capas_.clear();
  rutas_.clear();
  // Both lists are empty by now, so a waiter runs with no half-destroyed entry to find.
  for (auto& responder : pendientes) {
    if (responder) responder(std::any());
  }
}

Navegador* Navegador::de(const Gtk::Widget& widget) {
  // Starts at the widget itself, so a navigator finds itself, and with nested navigators the
  // nearest one wins.
  for (GtkWidget* w = const_cast<GtkWidget*>(widget.gobj()); w; w = gtk_widget_get_parent(w)) {
    if (auto* navegador = static_cast<Navegador*>(g_object_get_data(G_OBJECT(w), kDatoNavegador))) return navegador;
  }
  return nullptr;
}

void Navegador::agregarRuta(Gtk::Widget& pagina, Responder responder, bool raiz, TransicionDeRuta transicion) {
  auto entrada = std::make_unique<Entrada>();
  entrada->transicion = transicion;
  entrada->contenido = entrada->marco = &pagina;
  entrada->modal = true;
  entrada->raiz = raiz;
  entrada->responder = std::move(responder);
  // Listed before it is added, so what joins on being added (a guard) finds
  // its entry.
  rutas_.push_back(std::move(entrada));
  pagina.show();
  // The counter gives each page its own name, as the stack expects, even when one page class is
  // open twice.
  pila_.add(pagina, "ruta-" + std::to_string(siguienteNombre_++));
  mostrarRuta(pagina, transicion.fundido, transicion.entradaMs);
  signalPila_.emit(CambioDePila::push);
}

void Navegador::mostrarRuta(Gtk::Widget& pagina, bool fundido, int duracionMs) {
  if (!fundido) {
    pila_.set_visible_child(pagina);
    return;
  }
  const Gtk::StackTransitionType tipo = pila_.get_transition_type();
  const guint duracion = pila_.get_transition_duration();
  pila_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  pila_.set_transition_duration(static_cast<guint>(duracionMs));
  pila_.set_visible_child(pagina);
  // The stack takes type and duration when the change starts, so the usual values can return at
  // once without altering the running fade.
  pila_.set_transition_type(tipo);
  pila_.set_transition_duration(duracion);
}

void Navegador::ponerRaiz(Gtk::Widget& pagina) { agregarRuta(pagina, nullptr, true); }

void Navegador::reemplazarTodo(Gtk::Widget& raiz) {
  while (!capas_.empty()) cerrarEntrada(*capas_.back(), {}, true);
  // Moved aside so that the new root becomes the only listed page. The old waiters are answered at
  // the end, and one that opens a page opens it over the new root.
  auto viejas = std::move(rutas_);
  rutas_.clear();
  for (auto& entrada : viejas) {
    pila_.remove(*entrada->marco);
    destruirLuego(*entrada->marco);
    signalPila_.emit(CambioDePila::remove);
  }
  pila_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  ponerRaiz(raiz);
  pila_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
  for (auto& entrada : viejas) {
    if (entrada->responder) entrada->responder(std::any());
  }
}

void Navegador::quitarRuta(Gtk::Widget& pagina) {
  // Takes a page from any depth, and only by the page widget itself, not a child. Neither the
  // guard nor the root rule of cerrarEntrada() applies, so this can empty the stack.
  auto it = std::find_if(rutas_.begin(), rutas_.end(), [&](const auto& e) { return e->marco == &pagina; });
  if (it == rutas_.end()) return;
  std::unique_ptr<Entrada> entrada = std::move(*it);
  rutas_.erase(it);
  quitarDeLaVista(*entrada);
  signalPila_.emit(CambioDePila::remove);
  if (entrada->responder) entrada->responder(std::any());
}

std::size_t Navegador::cantidadDeRutas() const { return rutas_.size(); }

void Navegador::mostrar(Capa capa, Gtk::Widget& contenido, OpcionesDeCapa opciones) {
  // Without modal the layer gets no scrim and no waiter, and tope() passes over it, so Esc and
  // back do not close it.
  opciones.modal = false;
  agregarCapa(capa, contenido, opciones, nullptr);
}

void Navegador::agregarCapa(Capa capa, Gtk::Widget& contenido, const OpcionesDeCapa& opciones,
                            Responder responder) {
  auto entrada = std::make_unique<Entrada>();
  entrada->capa = capa;
  entrada->contenido = &contenido;
  // Content larger than its visible card names the card here, so presses around the card count as
  // outside.
  entrada->cuerpo = opciones.cuerpo ? opciones.cuerpo : &contenido;
  entrada->modal = opciones.modal;
  entrada->cierraAlTocarFuera = opciones.cierraAlTocarFuera;
  entrada->responder = std::move(responder);
  contenido.set_halign(opciones.horizontal);
  contenido.set_valign(opciones.vertical);
  contenido.show();
  if (opciones.modal) {
    // The scrim covers everything below and eats its input; a press outside
    // the content dismisses the entry through its guard.
    auto* scrim = Gtk::make_managed<Gtk::EventBox>();
    scrim->set_name("scrim");
    scrim->get_style_context()->add_class(opciones.scrimTransparente ? "zavilo-scrim-transparente" : "zavilo-scrim");
    scrim->add(contenido);
    scrim->show();
    Entrada* cruda = entrada.get();
    scrim->signal_button_press_event().connect([this, cruda, scrim](GdkEventButton* evento) {
      // A press that a window inside the content left unhandled bubbles up
      // here in that window's coordinates: it was inside, whatever they say.
      if (evento->window != scrim->get_window()->gobj()) return true;
      int x = 0, y = 0;
      cruda->marco->translate_coordinates(*cruda->cuerpo, static_cast<int>(evento->x), static_cast<int>(evento->y), x, y);
      // Coordinates are now relative to the body. For a 300 x 200 body at (50, 40), a press at
      // (30, 100) becomes (-20, 60) and is outside; one at x = 350 becomes 300, the first column
      // past the right edge.
      const bool fuera = x < 0 || y < 0 || x >= cruda->cuerpo->get_allocated_width() ||
                         y >= cruda->cuerpo->get_allocated_height();
      if (fuera && cruda->cierraAlTocarFuera) {
        cerrarEntrada(*cruda, {}, false);
      }
      return true;
    });
    entrada->marco = scrim;
  } else {
    entrada->marco = &contenido;
  }
  // Taken before the move below, which leaves entrada null.
  Gtk::Widget& marco = *entrada->marco;
  capas_.push_back(std::move(entrada));
  add_overlay(marco);
  ordenarCapas();
  if (opciones.modal) {
    // Clearing the old focus first makes the search in the content start afresh, so typing no
    // longer reaches the page below.
    if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) ventana->unset_focus();
    contenido.child_focus(Gtk::DIR_TAB_FORWARD);
  }
}

namespace {

// Dialogs, sheets and menus stack in the order they open (a confirmation
// asked from a sheet shows over it); toasts float over all of them.
int rango(Capa capa) {
  switch (capa) {
    case Capa::ruta: return 0;
    case Capa::dialogo:
    case Capa::hoja:
    case Capa::menu: return 1;
    case Capa::toast: return 2;
    case Capa::ventana: break;
  }
  return 3;
}

}  // namespace

void Navegador::ordenarCapas() {
  // A stable sort keeps opening order within a rank: a dialog opened after a toast goes below it,
  // but above an earlier sheet. The window slot goes last and so stays above every layer.
  std::stable_sort(capas_.begin(), capas_.end(),
                   [](const auto& a, const auto& b) { return rango(a->capa) < rango(b->capa); });
  int posicion = 0;
  for (const auto& entrada : capas_) reorder_overlay(*entrada->marco, posicion++);
  reorder_overlay(ranuraDeVentana_, posicion);
}

Navegador::Entrada* Navegador::entradaDe(const Gtk::Widget& widget) const {
  // Climbs from the widget to the first ancestor that is an entry's marco, so any descendant of a
  // page or layer identifies it. A widget outside them all gives null.
  for (const Gtk::Widget* w = &widget; w; w = w->get_parent()) {
    for (const auto* lista : {&capas_, &rutas_}) {
      for (const auto& entrada : *lista) {
        if (entrada->marco == w) return entrada.get();
      }
    }
  }
  return nullptr;
}

Navegador::Entrada* Navegador::tope() const {
  // With a page, a dialog and a toast open, the dialog is the top: toasts are not modal and are
  // skipped. Without a modal layer it is the last page.
  for (auto it = capas_.rbegin(); it != capas_.rend(); ++it) {
    if ((*it)->modal) return it->get();
  }
  return rutas_.empty() ? nullptr : rutas_.back().get();
}

bool Navegador::cerrar(const Gtk::Widget& widget, std::any resultado) {
  Entrada* entrada = entradaDe(widget);
  // Closing with an answer is forced past the guard; descartar() and atras() ask it first.
  return entrada && cerrarEntrada(*entrada, std::move(resultado), true);
}

bool Navegador::descartar(const Gtk::Widget& widget) {
  Entrada* entrada = entradaDe(widget);
  return entrada && cerrarEntrada(*entrada, {}, false);
}

bool Navegador::atras() {
  Entrada* entrada = tope();
  return entrada && cerrarEntrada(*entrada, {}, false);
}

bool Navegador::esTope(const Gtk::Widget& widget) const {
  Entrada* entrada = entradaDe(widget);
  return entrada && entrada == tope();
}

bool Navegador::contiene(const Gtk::Widget& widget) const { return entradaDe(widget) != nullptr; }

void Navegador::ponerGuardia(const Gtk::Widget& widget, GuardiaDeSalida* guardia) {
  // The entry holds one guard, so a second replaces the first. It is a plain pointer, and
  // quitarGuardia() must run before the guard is destroyed.
  if (Entrada* entrada = entradaDe(widget)) entrada->guardia = guardia;
}

void Navegador::quitarGuardia(const GuardiaDeSalida* guardia) {
  for (const auto* lista : {&capas_, &rutas_}) {
    for (const auto& entrada : *lista) {
      if (entrada->guardia == guardia) entrada->guardia = nullptr;
    }
  }
}

bool Navegador::cerrarEntrada(Entrada& entrada, std::any resultado, bool forzar) {
  if (!forzar && entrada.guardia && !entrada.guardia->puedeSalir()) {
    entrada.guardia->salidaRechazada();
    return false;
  }
  const bool esRuta = entrada.capa == Capa::ruta;
  // Holds even when forced: the root page stays while it is the only one, and its waiter is not
  // answered.
  if (esRuta && entrada.raiz && rutas_.size() == 1) {
    debugLog("", "RutaRaiz: se ignoró un pop sobre la pantalla principal.");
    return false;
  }
  auto& lista = esRuta ? rutas_ : capas_;
  auto it = std::find_if(lista.begin(), lista.end(), [&](const auto& e) { return e.get() == &entrada; });
  // Owning the entry here keeps the reference valid after the erase. It leaves the list before the
  // view is updated, because quitarDeLaVista() reads the lists to find what is on top next.
  std::unique_ptr<Entrada> propia = std::move(*it);
  lista.erase(it);
  quitarDeLaVista(*propia);
  if (esRuta) signalPila_.emit(CambioDePila::pop);
  // Answered last: the waiter may open something new at once.
  if (propia->responder) propia->responder(std::move(resultado));
  return true;
}

void Navegador::quitarDeLaVista(Entrada& entrada) {
  if (entrada.capa == Capa::ruta) {
    // The page now last is shown before the old one is removed, with the fade and exit time of the
    // page that leaves. After the last page there is nothing to show.
    if (!rutas_.empty())
      mostrarRuta(*rutas_.back()->marco, entrada.transicion.fundido, entrada.transicion.salidaMs);
    pila_.remove(*entrada.marco);
    destruirLuego(*entrada.marco);
    return;
  }
  Gtk::Container::remove(*entrada.marco);
  destruirLuego(*entrada.marco);
  Entrada* arriba = tope();
  // Hands the keyboard to the modal layer underneath, such as the sheet that asked for a
  // confirmation.
  if (entrada.modal && arriba && arriba->capa != Capa::ruta) arriba->marco->child_focus(Gtk::DIR_TAB_FORWARD);
}

bool Navegador::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The page background of every screen, in the theme's colour.
  get_style_context()->render_background(cr, 0, 0, get_allocated_width(), get_allocated_height());
  return Gtk::Overlay::on_draw(cr);
}

bool Navegador::on_key_press_event(GdkEventKey* evento) {
  // The focused widget goes first, so a control that uses Esc itself keeps it and nothing closes.
  if (Gtk::Overlay::on_key_press_event(evento)) return true;
  if (evento->keyval != GDK_KEY_Escape) return false;
  atras();
  // Esc on the only page is still ours: nothing below may take it.
  return true;
}

bool Navegador::on_focus(Gtk::DirectionType direccion) {
  Entrada* arriba = tope();
  // While a modal layer is open the keyboard stays inside it.
  if (arriba && arriba->capa != Capa::ruta) return arriba->marco->child_focus(direccion);
  return Gtk::Overlay::on_focus(direccion);
}

void Navegador::on_hierarchy_changed(Gtk::Widget* anterior) {
  Gtk::Overlay::on_hierarchy_changed(anterior);
  // Moving to another window must not leave the old window's keys connected.
  teclaDeVentana_.disconnect();
  // Esc with the focus nowhere inside still reaches the navigator.
  if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // The final true connects after the window's own handler, so only keys left unhandled arrive;
    // an Esc already taken with the focus inside does not close a second entry.
    teclaDeVentana_ = ventana->signal_key_press_event().connect(
        [this](GdkEventKey* evento) { return on_key_press_event(evento); }, true);
  }
}

}  // namespace zavilo
