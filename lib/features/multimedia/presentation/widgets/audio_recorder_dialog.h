#pragma once
// The small recording panel of the demo workspace (no server): it records
// nothing, counts the seconds since it opened with a blinking microphone and
// a level meter that follows the count, and its stop button answers those
// seconds. Dismissed by a tap outside, it answers nothing.

#include <cstdint>
#include <optional>

#include <glibmm/refptr.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class AudioRecorderDialog : public Gtk::Box {
 public:
  // Counts on `clock`; starts when first shown.
  explicit AudioRecorderDialog(Clock& clock);

  std::int64_t segundos() const { return segundos_; }
  // The card: a tap outside it dismisses the panel.
  Gtk::Widget& tarjeta() { return tarjeta_; }

 protected:
  void on_map() override;
  void on_unmap() override;

 private:
  // Back to 0 seconds, with a fresh one-second tick.
  void _start();
  // Closes with the seconds counted so far.
  void _stopAndSend();
  void mostrarSegundos();
  bool dibujarNiveles(const Cairo::RefPtr<Cairo::Context>& cr);

  Clock& clock_;
  std::int64_t segundos_ = 0;
  bool empezo_ = false;
  Timer tic_;
  Glib::RefPtr<Gtk::CssProvider> estilo_;
  Gtk::Box tarjeta_{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Label titulo_;
  Gtk::Image microfono_;
  Lienzo niveles_;
  Gtk::Label leyenda_;
  Gtk::Label tiempo_;
  Gtk::Button parar_;
};

// Shows the panel over `contexto`'s navigator: the seconds when stopped,
// nothing when dismissed (or without a navigator).
Task<std::optional<int>> mostrarGrabadoraDeAudio(const Gtk::Widget& contexto, Clock& clock = Clock::system());

}  // namespace zavilo
