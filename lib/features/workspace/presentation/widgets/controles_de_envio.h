#pragma once
// The send-state controls of an own message that is still on its way or did
// not go out: the upload ring with its cancel action (drawn over a picture
// or in a card), the round retry button that takes its place when the
// upload failed, and the failure detail dialog. They keep no state and
// decide nothing about sending; the bubble shows them and wires them.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/eventbox.h>
#include <gtkmm/window.h>

#include "core/runtime/notifier.h"
#include "core/widgets/boton_accesible.h"
#include "features/workspace/domain/models/fallo_de_envio.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class CirculoDeSubida : public ConAccesibleDeBoton, public Gtk::EventBox {
 public:
  // Follows `progreso` while it exists, else shows `valor` once. `lado` is
  // the ring's side; over a picture it is drawn on a dimmed disc with a stop
  // square, elsewhere in the accent colour with a cross.
  CirculoDeSubida(std::shared_ptr<ValueNotifier<double>> progreso, double valor, std::function<void()> cancelar,
                  bool sobreImagen, int lado);

  double valor() const { return valor_; }

 private:
  void seguir(double valor);
  bool dibujar(const Cairo::RefPtr<Cairo::Context>& cr);

  std::shared_ptr<ValueNotifier<double>> progreso_;
  double valor_ = 0;
  bool sobreImagen_;
  int lado_;
  double giro_ = 0;  // the spinning arc's start, for the indeterminate ring
  Lienzo dibujo_;
  ScopedConnection escucha_;
  bool girando_ = false;
};

// The round retry button that replaces the ring when an upload failed.
class BotonReintentarEnvio : public ConAccesibleDeBoton, public Gtk::EventBox {
 public:
  BotonReintentarEnvio(std::function<void()> reintentar, bool sobreImagen, int lado);
};

// The failure detail dialog over `padre`: "Quitar", "Reintentar" (when a
// retry may succeed) and "Cerrar"; an action runs after the dialog closed.
void verDetalleDeFallo(Gtk::Window* padre, const std::optional<FalloDeEnvio>& fallo, std::function<void()> reintentar,
                       std::function<void()> quitar);

}  // namespace zavilo
