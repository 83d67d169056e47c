#pragma once
// A button with an icon and a text whose icon turns into a 16 by 16 spinner
// while what it started is under way; it is then disabled.

#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

namespace zavilo {

class BotonConEspera : public Gtk::Button {
 public:
  BotonConEspera(const std::string& nombre, const char* icono, const std::string& texto);

  // `texto` is what it reads meanwhile (or after).
  void ponerEsperando(bool esperando, const std::string& texto);
  bool esperando() const { return girando_.get_visible(); }

 private:
  Gtk::Box contenido_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Image icono_;
  Gtk::Spinner girando_;
  Gtk::Label texto_;
};

}  // namespace zavilo
