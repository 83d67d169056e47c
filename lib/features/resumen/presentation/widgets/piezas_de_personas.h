#pragma once
// What the people, status and teams screens of the overview share beyond
// the overview's common pieces: their style rules, a status dot, a view
// that builds itself again whenever the overview controller notifies
// (coalesced to one build per main-loop turn) and a page with its top bar.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/notifier.h"
#include "core/widgets/escucha_fina.h"
#include "core/widgets/lienzo.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

class MobileWorkspaceController;

namespace personas_del_resumen {

// Loads the screens' style rules once.
void usarEstilos();
// A label with the given style classes, wrapped unless `unaLinea`.
Gtk::Label& texto(const std::string& contenido, std::initializer_list<const char*> clases = {}, bool unaLinea = false);

// A symbolic icon at `tamano` pixels with an optional style class (its colour).
Gtk::Image& icono(const std::string& nombre, int tamano, const char* clase = nullptr);

// A button of an icon of 16 and a label, named `nombre`, in the style
// `clase`, the icon in `claseDelIcono` when given.
Gtk::Button& botonConIcono(const std::string& nombre, const std::string& etiqueta, const std::string& icono,
                           const char* clase, const char* claseDelIcono = nullptr);

}  // namespace personas_del_resumen

// A round dot of a status colour, made legible on the surface.
class PuntoDeEstado : public Lienzo {
 public:
  PuntoDeEstado(AvailabilityOption opcion, int diametro);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  AvailabilityOption opcion_;
};

// Runs its action once after the current main-loop turn, however often it
// is asked meanwhile; nothing runs once its owner is gone.
class UnaVezLuego {
 public:
  explicit UnaVezLuego(std::function<void()> accion) : accion_(std::move(accion)) {}
  ~UnaVezLuego() { pendiente_.disconnect(); }
  UnaVezLuego(const UnaVezLuego&) = delete;
  UnaVezLuego& operator=(const UnaVezLuego&) = delete;
  void pedir();
  // Forgets a pending run (the action is being run now by other means).
  void cancelar() { pendiente_.disconnect(); }

 private:
  std::function<void()> accion_;
  sigc::connection pendiente_;
};

// Holds the view `construir` makes and makes it again after every change of
// `fuente`, at most once per main-loop turn; with `firma`, only when what it
// gives changed, so a click on the view is not lost to a rebuild that would
// show the same.
class VistaQueSigue : public ContenidoReconstruible {
 public:
  VistaQueSigue(Notifier& fuente, Constructor construir, std::function<std::string()> firma = {});
  // Builds the view again now.
  void reconstruir();

 private:
  void alCambiar();

  std::function<std::string()> firma_;
  std::string ultimaFirma_;
  UnaVezLuego luego_{[this] { alCambiar(); }};
  ScopedConnection escucha_;
};

// Shows `contenido` (managed) in `desplazable` in place of what it showed,
// keeping where the reader had scrolled to.
void reemplazarEn(Gtk::ScrolledWindow& desplazable, Gtk::Widget& contenido);

// A page of its own: the top bar with `titulo` and a back arrow over `cuerpo`.
Gtk::Box& paginaConTitulo(const std::string& titulo, Gtk::Widget& cuerpo, const std::string& nombre);

}  // namespace zavilo
