#pragma once
// The pieces of a desktop board's header: the header itself (normal or
// compact), the panoramic toggle and the "Columna" button.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include "core/runtime/notifier.h"

namespace zavilo {

struct MargenesDeCabecera {
  int izquierda = 24, arriba = 12, derecha = 16, abajo = 12;
};

class CabeceraDeTablero : public Gtk::Box {
 public:
  // `botones` go on the right in order; the compact form has 12/4 margins
  // and never shows `bajada`.
  CabeceraDeTablero(Gtk::Widget& titulo, std::optional<std::string> bajada, std::vector<Gtk::Widget*> botones,
                    bool compacta, MargenesDeCabecera margenNormal = {});
};

// Toggles the panoramic flag; selected while it is on.
class BotonPanoramico : public Gtk::Button {
 public:
  explicit BotonPanoramico(ValueNotifier<bool>& panoramico);

 private:
  void mostrar();
  ValueNotifier<bool>& panoramico_;
  ScopedConnection escucha_;
};

// The outlined "Columna" button; callers give its name.
Gtk::Button& botonNuevaColumnaDeCabecera(const std::string& nombre, std::function<void()> accion);

}  // namespace zavilo
