#pragma once
// The small pieces every overview screen shares: the first-load bar, the
// error line with its retry, the help line the user closes for good, the
// opener of detail screens, the colour of an availability status and a
// person's avatar ringed in that colour. None keeps state of its own.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/notifier.h"
#include "core/utils/zavilo_colors.h"
#include "features/resumen/domain/color_de_disponibilidad.h"
#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

class MobileWorkspaceController;

// Always 2 pixels high; an indeterminate line only while the overview is
// loading and has never loaded (later refreshes leave it empty).
class InitialLoadBar : public Gtk::Box {
 public:
  explicit InitialLoadBar(MobileWorkspaceController& controller);
  ~InitialLoadBar() override;
  bool mostrando() const { return barra_.get_visible(); }

 private:
  void seguir();
  MobileWorkspaceController& controller_;
  Gtk::ProgressBar barra_;
  ScopedConnection escucha_;
  guint pulso_ = 0;
};

// The message filling the width, then "Reintentar".
class ErrorNotice : public Gtk::Box {
 public:
  ErrorNotice(const std::string& mensaje, std::function<void()> reintentar);
};

// The controller's `error` as an `ErrorNotice` retrying with `refresh`,
// while it holds one; nothing otherwise.
class ErrorDelResumen : public Gtk::Box {
 public:
  explicit ErrorDelResumen(MobileWorkspaceController& controller);

 private:
  void mostrar();
  MobileWorkspaceController& controller_;
  std::optional<std::string> mostrado_;
  ScopedConnection escucha_;
};

// A help line of the personal board until the user closes it; nothing
// (zero size) once closed.
class AyudaDescartable : public Gtk::Box {
 public:
  AyudaDescartable(AyudaDeMiTablero& ayuda, std::string texto);

 private:
  void mostrar();
  AyudaDeMiTablero& ayuda_;
  std::string texto_;
  ScopedConnection escucha_;
};

// A detail screen: above 900 pixels a dialog `ancho` wide and 86% of the
// window high; otherwise a full page. Not awaited.
void openAdaptiveDetail(const Gtk::Widget& contexto, Gtk::Widget& contenido, int ancho);

// The colour of an availability option in the theme of `tema`.
Argb availabilityColor(const Gtk::Widget& tema, const AvailabilityOption& opcion);

// The person's avatar inside a ring in the status colour made legible on
// the page background; the people views' ring unless told otherwise.
class PersonAvatar : public Gtk::Box {
 public:
  PersonAvatar(const AvailabilityPerson& persona, AvailabilityOption opcion, double radio,
               AroDeAvatar aro = kAroDePersona);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  AvailabilityOption opcion_;
  double radio_;
  AroDeAvatar aro_;
};

// A label of the overview's type scale: `tamano` logical pixels, `peso` (400 plain),
// in the ink colour or, with `apagado`, the muted one. Managed.
Gtk::Label& textoDelResumen(const std::string& texto, int tamano, int peso = 400, bool apagado = false);

// `desplazable` inside a pull to refresh that reloads the overview; the
// wrapper (managed) goes where the scroller would have gone.
[[nodiscard]] Gtk::Widget& tirarParaActualizar(Gtk::ScrolledWindow& desplazable, MobileWorkspaceController& controller);

// The width of the screen holding `widget`: its navigator's, else its
// window's.
int anchoDeLaPantalla(const Gtk::Widget& widget);
// True when the window holding `widget` is narrower than 600 pixels.
bool esTelefono(const Gtk::Widget& widget);

}  // namespace zavilo
