#pragma once
// A video preview player for the send-video dialog: it plays a local file,
// says where it is and notifies every change. This build plays no video
// inside the application, so its factory gives none; tests hand in a fake.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/widget.h>

#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"

namespace zavilo {

class ReproductorDePrevia : public Notifier {
 public:
  virtual Millis duracion() const = 0;
  virtual Millis posicion() const = 0;
  virtual bool reproduciendo() const = 0;
  // Width over height of the picture; 0 or less when unknown.
  virtual double proporcion() const = 0;
  virtual Task<> preparar() = 0;
  virtual Task<> reproducir() = 0;
  virtual Task<> pausar() = 0;
  virtual void irA(Millis posicion) = 0;
  // The view that shows the picture; owned by the player.
  virtual Gtk::Widget& vista() = 0;
};

using CrearReproductor = std::function<Task<std::unique_ptr<ReproductorDePrevia>>(std::string ruta)>;

// The default factory: no preview player on this desktop.
Task<std::unique_ptr<ReproductorDePrevia>> crearReproductorDePrevia(std::string ruta);

}  // namespace zavilo
