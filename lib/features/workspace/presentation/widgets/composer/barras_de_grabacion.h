#pragma once
// What the composer shows of a voice note being recorded: the live level
// strip, the recording row inside the field box, the locked bar and the
// preview bar. They read the recorder's state when told to and hand every
// press to the composer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "core/widgets/lienzo.h"

namespace zavilo {

class GrabadoraDeNotas;

// The newest input levels as bars packed against the right edge; 22 high.
class LiveWaveform : public Lienzo {
 public:
  LiveWaveform();
  void ponerNiveles(std::vector<double> niveles);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::vector<double> niveles_;
};

// The presses of the recording bars.
struct PulsacionesDeGrabacion {
  std::function<void()> cancelar;         // "Cancelar" and the locked bar's "Eliminar"
  std::function<void()> detener;          // the locked bar's stop: into the preview
  std::function<void()> reproducir;       // the preview's play
  std::function<void()> enviarPrevia;     // the preview's send
  std::function<void()> descartarPrevia;  // the preview's delete
};

// The recording row, the locked bar and the preview bar of one composer.
class BarrasDeGrabacion {
 public:
  explicit BarrasDeGrabacion(PulsacionesDeGrabacion pulsaciones);

  Gtk::Box& filaGrabando() { return grabando_; }
  Gtk::Box& barraBloqueada() { return bloqueada_; }
  Gtk::Box& barraDePrevia() { return previa_; }

  void actualizar(const GrabadoraDeNotas& grabadora);
  // Desktop input: "Cancelar" is a button; hold mode: a fading hint.
  void ponerModoEscritorio(bool escritorio);

 private:
  PulsacionesDeGrabacion pulsaciones_;
  Gtk::Box grabando_;
  Gtk::Label tiempo_;
  LiveWaveform onda_;
  Gtk::Button* cancelar_ = nullptr;
  Gtk::Label pistaCancelar_;
  Gtk::Box bloqueada_;
  Gtk::Label tiempoBloqueada_;
  LiveWaveform ondaBloqueada_;
  Gtk::Box previa_;
  Gtk::Label tiempoDePrevia_;
  // What the rows show, kept so a notice that changed none of it (most of
  // the controller's, during a take too) leaves them be.
  struct Aspecto {
    int segundos = 0;
    int segundosDePrevia = 0;
    std::vector<double> niveles;
    double queda = 1;  // how far the held microphone is from cancelling
    bool operator==(const Aspecto&) const = default;
  };
  std::optional<Aspecto> mostrado_;
};

}  // namespace zavilo
