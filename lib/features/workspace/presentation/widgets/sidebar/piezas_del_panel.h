#pragma once
// The small pieces every sub-panel of the left panel is made of: its style
// sheet, labels, icon buttons, dividers, the desktop header and the rounded
// search pill.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/runtime/task.h"
#include "core/utils/posicion_menu.h"
#include "core/widgets/toaster.h"
#include "core/widgets/vida_de_widgets.h"

namespace zavilo::sidebar {

// Puts the left panel's style sheet on the screen (once).
void instalarEstilo();

Gtk::Label& etiqueta(const std::string& texto, std::initializer_list<const char*> clases = {}, const std::string& nombre = {});
// An icon-only button of the panel, at least 44 px square.
Gtk::Button& botonIcono(const std::string& nombre, const std::string& icono, const std::string& tooltip);
Gtk::Widget& divisor();

// The desktop header of a sub-panel: back arrow ("Atrás") with `onBack`, the
// title, then `acciones`.
Gtk::Widget& encabezado(const std::string& titulo, std::vector<Gtk::Widget*> acciones = {},
                        std::function<void()> onBack = nullptr);

// A rounded tile in the raised surface, tappable as a whole: an accent-tinted
// icon square, the title with its subtitle under it when there is one, and a
// chevron on entries that lead to a page of their own. Settings entries and
// new-chat actions are both made of it.
class TeselaDelPanel : public Gtk::Button {
 public:
  struct Datos {
    std::string icono;
    std::string titulo;
    std::string subtitulo;  // none when empty
    bool conChevron = false;
    std::function<void()> alTocar;
  };
  explicit TeselaDelPanel(Datos datos);
};

// A rounded search field with a search icon and a clear button ("Borrar
// búsqueda") shown while its text is not empty, which calls `alBorrar`. The
// button is made the first time it shows: most panels open with no query.
class PildoraDeBusqueda : public Gtk::Box {
 public:
  PildoraDeBusqueda(Glib::RefPtr<Gtk::EntryBuffer> buffer, const std::string& pista, const std::string& nombre,
                    std::function<void()> alBorrar);

  Gtk::Entry& campo() { return campo_; }
  void mostrarBorrar(bool visible);

 private:
  Gtk::Entry campo_;
  std::function<void()> alBorrar_;
  Gtk::Button* borrar_ = nullptr;
};

// `widget`'s point (x, y) in the coordinates of its navigator.
std::optional<Punto> enNavegador(const Gtk::Widget& widget, double x, double y);

// Shows an error toast (on the overlay taken before the awaited step) with `titulo` and, when given, `descripcion`.
void avisarError(const std::optional<Toaster>& toaster, const std::string& titulo,
                 std::optional<std::string> descripcion = std::nullopt);

}  // namespace zavilo::sidebar

namespace zavilo::sidebar {

// Tells whether a widget still exists, without keeping it alive.
class RefDebil {
 public:
  explicit RefDebil(Gtk::Widget& widget);
  ~RefDebil();
  RefDebil(const RefDebil&) = delete;
  RefDebil& operator=(const RefDebil&) = delete;
  bool vivo() const;

 private:
  mutable GWeakRef ref_;
};

}  // namespace zavilo::sidebar
