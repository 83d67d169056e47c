#pragma once
// Small helpers the right panel and the action dialogs share: styled
// labels and buttons, an icon-and-text row, a header bar with a close
// button, a scrolling column, and the toast a flow shows only while the view
// that started it is still on screen.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <cairomm/context.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegador.h"
#include "core/runtime/task.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/toaster.h"

namespace zavilo {

Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases = {});
Gtk::Button& boton(const std::string& texto, const std::string& nombre, std::initializer_list<const char*> clases = {});

// An icon, a text taking the free width, and an optional trailing widget.
Gtk::Box& filaConIcono(const std::string& icono, const std::string& texto, bool peligrosa = false,
                       Gtk::Widget* final = nullptr);

// Makes a whole row (managed) pressable by mouse, keyboard and assistive
// technologies: a flat button named `nombre` around it.
Gtk::Button& tocable(Gtk::Widget& fila, const std::string& nombre, std::function<void()> alTocar);

// A bar 60 high: the title, then `extras` (may be null), then "Cerrar".
Gtk::Widget& barraConCierre(const std::string& titulo, Gtk::Widget* extras, std::function<void()> alCerrar);

// Where a bottom sheet sits on the sheet layer: full width, at the bottom.
OpcionesDeCapa opcionesDeHoja();

// A person's row, at least 44 high, keyed `clave`: an avatar of radius 16,
// the name on one line ("Sin nombre" when empty) with an optional muted
// detail under it, and `momento` at the end when it is not empty.
Gtk::Box& filaDePersona(const std::string& clave, const std::string& nombre,
                        const std::optional<std::string>& avatarUrl, const std::string& momento,
                        const std::string& detalle = {});

// Shows a detail sheet (message info, votes, attendance): a dialog of at most
// 440 x 640 on a desktop-wide window, else a bottom sheet 85 % of the window
// high. Completes when it closes; `alCerrar` runs then, or when showing fails.
Task<> mostrarHojaDeDetalle(const Gtk::Widget& contexto, Gtk::Widget& hoja, std::function<void()> alCerrar = {});

// A live sheet's body: `contenido` with margins of 16, scrolling inside `hoja`.
void cuerpoDeHojaEnVivo(Gtk::Box& hoja, Gtk::Box& contenido);
// What a live sheet shows once its message is gone.
Gtk::Label& yaNoDisponible(const std::string& texto, const std::string& clave);

// A vertical box inside a scrolled window that scrolls only up and down.
Gtk::ScrolledWindow& conDesplazamiento(Gtk::Widget& contenido);

// Tells a flow, after an await, whether the root its view was shown in is
// still there. The panels rebuild on every change of the controller, so the
// opening widget itself may be gone while its flow's notice still matters;
// like `avisarSiFalla`, a flow reports through the root it started under.
class Montaje {
 public:
  explicit Montaje(const Gtk::Widget& widget);
  bool montado() const { return toaster_ && toaster_->mounted(); }
  const std::optional<Toaster>& toaster() const { return toaster_; }

 private:
  std::optional<Toaster> toaster_;
};

// Shows a toast at the root only while `vista` is still mounted.
void avisar(const Montaje& vista, const std::string& texto, bool error = false);

}  // namespace zavilo
