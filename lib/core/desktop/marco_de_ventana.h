#pragma once
// The application's own window frame around the navigator: the three window
// buttons at the top-right corner above every layer, following the window's
// state, and the passive drag detector over the whole window.

#include "core/utils/marco_de_ventana.h"
#include "plugins/window_manager/window_manager.h"

#include <gtkmm/bin.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

namespace zavilo {

class Navegador;

// One 40 x 30 window button with a round background and its glyph.
class BotonDeVentana : public Gtk::EventBox {
 public:
  enum class Tipo { minimizar, maximizar, restaurar, cerrar };

  BotonDeVentana(Tipo tipo, std::function<void()> alPulsar);
  void poner(Tipo tipo, bool enfocada);
  Tipo tipo() const { return tipo_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void nombrar();

  Tipo tipo_;
  bool enfocada_ = true;
  bool encima_ = false;
  bool apretado_ = false;
  std::function<void()> alPulsar_;
};

// The frame; it puts its buttons in the navigator's window slot.
class MarcoDeVentana : public Gtk::Bin, private plugins::OyenteDeVentana {
 public:
  explicit MarcoDeVentana(Navegador& navegador);
  ~MarcoDeVentana() override;

  bool maximizada() const { return maximizada_; }
  bool pantallaCompleta() const { return pantallaCompleta_; }
  bool enfocada() const { return enfocada_; }
  double franja() const { return pantallaCompleta_ ? 0 : kAltoDeFranja; }
  // The frame that holds `widget`, or nullptr outside one.
  static MarcoDeVentana* de(const Gtk::Widget& widget);
  // Emitted when the caption strip appears or goes (full screen).
  sigc::signal<void()>& signal_franja() { return signalFranja_; }

 protected:
  void on_realize() override;

 private:
  void onWindowMaximize() override { poner(maximizada_ = true); }
  void onWindowUnmaximize() override { poner(maximizada_ = false); }
  void onWindowResized() override { leerEstado(); }
  void onWindowEnterFullScreen() override { poner(pantallaCompleta_ = true); }
  void onWindowLeaveFullScreen() override {
    pantallaCompleta_ = false;
    leerEstado();
  }
  void onWindowFocus() override { poner(enfocada_ = true); }
  void onWindowBlur() override { poner(enfocada_ = false); }
  void leerEstado();
  void poner(bool);
  bool alEvento(GdkEvent* evento);
  ArrastreEnPunto clasificar(GdkEvent* evento, double y) const;

  Gtk::Box botones_;
  BotonDeVentana* maximizar_ = nullptr;
  BotonDeVentana* minimizar_ = nullptr;
  BotonDeVentana* cerrar_ = nullptr;
  bool maximizada_ = false;
  bool pantallaCompleta_ = false;
  bool enfocada_ = true;
  plugins::WindowManager* escuchando_ = nullptr;
  DetectorDeArrastre detector_;
  struct VistoUltimo {
    const void* evento = nullptr;
    int tipo = 0;
    guint32 tiempo = 0;
    double x = 0, y = 0;
    bool operator==(const VistoUltimo&) const = default;
  };
  VistoUltimo ultimo_;
  const Gtk::Window* escuchada_ = nullptr;  // only compared, never used
  sigc::connection eventos_;
  sigc::signal<void()> signalFranja_;
  double franjaAvisada_ = kAltoDeFranja;
};

// A screen that draws its own top bar inside the caption strip: it gets no
// space kept for the strip, and the window drags from its top 60 pixels.
class MarcoIntegrado : public Gtk::EventBox {
 public:
  MarcoIntegrado();
  // True when `widget` lies inside one.
  static bool contiene(const Gtk::Widget& widget);
};

// The space a page keeps at its top for the caption strip: the strip's
// height inside a frame, none in full screen, outside a frame or under a
// `MarcoIntegrado`. Pages put it first, above their own top bar.
class EspacioDeFranja : public Gtk::Box {
 public:
  EspacioDeFranja();

 private:
  void medir();

  sigc::connection cambios_;
};

// The desktop rail's first item: a full-width spacer 12 pixels high.
class FranjaDelSemaforo : public Gtk::Box {
 public:
  static constexpr int kAlto = 12;
  FranjaDelSemaforo();
};

// Keeps its child clear of the window buttons: it pads the child by the
// inset that `huecoParaControles` gives for this widget's place in the
// window, and asks for that room too (with no child it is the gap itself).
// The place is measured when laid out and again after every paint, so a
// page that slid in is padded for where it came to rest.
class HuecoDeVentana : public Gtk::Bin {
 public:
  HuecoDeVentana();
  const Relleno& relleno() const { return relleno_; }

 protected:
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int alto, int& minimo, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& area) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  // Placed in the window only once mapped: measured again then.
  void on_map() override;

 private:
  // The inset for this widget's place in the window now, `ancho` wide.
  Relleno medir(int ancho);
  void medirDeNuevo();  // once, after this layout or paint
  bool alMedir();
  int lados() const { return static_cast<int>(relleno_.izquierda + relleno_.derecha); }

  Relleno relleno_;
  sigc::connection remedir_;
};

}  // namespace zavilo
