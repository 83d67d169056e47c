#pragma once
// The player row of a voice note (and of an audio file in its card): the
// avatar with its microphone badge, play/pause (or the upload control, or a
// spinner while loading) and the waveform with its time line. It keeps no
// playback state: `actualizar` shows a new state, and the note follows a
// playback notifier when it is given one.

#include <functional>
#include <memory>
#include <optional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "core/runtime/notifier.h"
#include "features/workspace/presentation/contenidos/nota_de_voz.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

// The waveform strip: tap or drag along it to seek, the time under it. The
// keyboard and assistive technologies have it as a slider of the seconds
// played: the arrow keys step, Home and End go to either end.
class OndaDeVoz : public Gtk::EventBox {
 public:
  OndaDeVoz(Clock& reloj, std::int64_t duracion, std::function<void(double)> buscar, Gtk::Widget* pie);

  void mostrar(double progreso, const std::string& tiempo);
  double progresoMostrado() const;
  const Gtk::Label& tiempo() const { return tiempo_; }

 protected:
  bool on_button_press_event(GdkEventButton* evento) override;
  bool on_motion_notify_event(GdkEventMotion* evento) override;
  bool on_button_release_event(GdkEventButton* evento) override;
  bool on_key_press_event(GdkEventKey* evento) override;

 private:
  bool dibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  double fraccion(double x) const;
  void alArrastrar();
  std::int64_t segundosMostrados() const;

  std::int64_t duracion_;
  double progreso_ = 0;
  std::string textoDeTiempo_;
  std::optional<double> inicioX_;  // the press, until it becomes a tap or a drag
  bool arrastrando_ = false;
  Gtk::Box columna_{Gtk::ORIENTATION_VERTICAL, 0};
  Lienzo dibujo_;
  Gtk::Box lineaDeTiempo_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label tiempo_;
  contenidos::FrenoDeBusqueda freno_;
};

struct EntradasDeNota {
  Gtk::Widget* avatar = nullptr;  // managed; the sender's picture or a music note
  bool propio = false;
  contenidos::EstadoDeNota estado;
  std::function<void()> onPlay;
  std::function<void()> onPause;
  std::function<void(double)> onSeek;
  Gtk::Widget* controlDeEnvio = nullptr;  // managed; stands where play/pause would
  Gtk::Widget* pie = nullptr;             // managed; at the end of the time line
  double ancho = 300;
  Clock* reloj = nullptr;
  // Read again on every signal of `fuente`.
  Notifier* fuente = nullptr;
  std::function<contenidos::EstadoDeNota()> leer;
};

class NotaDeVoz : public Gtk::Box {
 public:
  explicit NotaDeVoz(EntradasDeNota entradas);

  void actualizar(const contenidos::EstadoDeNota& estado);
  const contenidos::EstadoDeNota& estado() const { return e_.estado; }
  OndaDeVoz& onda() { return *onda_; }

 private:
  void ponerBoton();

  EntradasDeNota e_;
  Gtk::Box centro_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Button boton_;
  Gtk::Spinner spinner_;
  OndaDeVoz* onda_ = nullptr;
  ScopedConnection escucha_;
};

}  // namespace zavilo
