#pragma once
// A rounded text field of several lines that grows with its text between a
// least and a most number of lines (then scrolls), with a hint while it is
// empty and the accent outline while it has the focus. A caption field sends
// with Enter, and Shift+Enter starts a new line.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

namespace zavilo {

class CampoDeVariasLineas : public Gtk::Box {
 public:
  CampoDeVariasLineas(const std::string& pista, int minimoDeLineas, int maximoDeLineas);

  std::string texto() const;
  void ponerTexto(const std::string& texto);
  void enfocar() { vista_.grab_focus(); }
  // The editing view itself, for keys and input hints.
  Gtk::TextView& vista() { return vista_; }
  // A press of Enter without Shift runs `enviar` and goes no further; every
  // other key, Shift+Enter included, reaches the text.
  void enviarConEnter(std::function<void()> enviar);

 protected:
  void on_style_updated() override;

 private:
  void medirLineas();
  void mostrarPista();
  bool alTecla(GdkEventKey* evento);

  int minimo_, maximo_;
  Gtk::Overlay capas_;
  Gtk::ScrolledWindow desplazable_;
  Gtk::TextView vista_;
  Gtk::Label pista_;
  std::function<void()> enviar_;
};

}  // namespace zavilo
