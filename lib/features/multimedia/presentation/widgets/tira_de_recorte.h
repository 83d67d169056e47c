#pragma once
// The strip that chooses the part of a video to send: the frames, the parts
// outside the range dimmed, the range framed between two handles and the
// playhead. It keeps no range of its own: it draws what it is given and asks
// its owner for every change.

#include <cstdint>
#include <functional>
#include <vector>

#include <gdkmm/rgba.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/fixed.h>

#include "features/multimedia/presentation/recorte_de_video.h"

namespace zavilo {

// One handle of the strip: a focusable slider with a grip outside the range.
class ManijaDeRecorte : public Gtk::DrawingArea {
 public:
  ManijaDeRecorte(bool laDeInicio, std::function<void(double dx)> alArrastrar, std::function<void(int)> alPaso);
  bool laDeInicio() const { return laDeInicio_; }
  // The accessible value texts.
  void ponerValores(const std::string& valor, const std::string& mas, const std::string& menos);
  void ponerColores(Gdk::RGBA acento, Gdk::RGBA sobreAcento);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_key_press_event(GdkEventKey* evento) override;
  bool on_button_press_event(GdkEventButton* evento) override;
  bool on_motion_notify_event(GdkEventMotion* evento) override;
  bool on_button_release_event(GdkEventButton* evento) override;
  void on_realize() override;

 private:
  bool laDeInicio_;
  std::function<void(double)> alArrastrar_;
  std::function<void(int)> alPaso_;
  Gdk::RGBA acento_, sobreAcento_;
  bool arrastrando_ = false;
  double ultimoX_ = 0;
};

class TiraDeRecorte : public Gtk::Fixed {
 public:
  struct Datos {
    Millis duracion{0};
    TramoDeVideo tramo;
    std::vector<std::vector<std::uint8_t>> cuadros;
    int cantidadDeCuadros = 0;
    Millis posicion{0};
  };
  using AlCambiar = std::function<void(double desdeMs, double hastaMs)>;
  using AlTocar = std::function<void(Millis)>;

  TiraDeRecorte(AlCambiar alCambiar, AlTocar alTocar);

  // Draws `datos` from now on.
  void mostrar(Datos datos);
  void ponerColores(Gdk::RGBA acento, Gdk::RGBA sobreAcento);
  const Datos& datos() const { return datos_; }
  ManijaDeRecorte& manija(bool laDeInicio) { return laDeInicio ? inicio_ : fin_; }
  GeometriaDeTira geometria() const;

 protected:
  void on_size_allocate(Gtk::Allocation& caja) override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;

 private:
  void colocar();
  void mover(bool laDeInicio, double msDelta);
  bool dibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  bool alSoltarEnCuadros(GdkEventButton* evento);
  std::string decir(std::int64_t ms) const;

  AlCambiar alCambiar_;
  AlTocar alTocar_;
  Datos datos_;
  Gdk::RGBA acento_, sobreAcento_;
  Gtk::DrawingArea fondo_;
  Gtk::Box cabezal_;
  ManijaDeRecorte inicio_, fin_;
  int ancho_ = 0;
};

}  // namespace zavilo
