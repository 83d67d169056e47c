#pragma once
// The card of a link's preview under a message's text: a loading line with
// the site while the first answer is awaited, then the picture (a wide cover
// or a small thumbnail) with the title, description and site; nothing at all
// when the page has no preview. One request per address, shared through the
// previews' memory; a tap opens the link.

#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>

#include "core/media/vistas_previas.h"
#include "core/runtime/alive.h"
#include "core/runtime/task.h"

namespace zavilo {

class AlmacenDeImagenes;

class VistaPreviaDeEnlace : public Gtk::EventBox {
 public:
  static constexpr int kAnchoMaximo = 360;
  // `imagenes` holds the pictures (none: the application's store); the card
  // is never wider than `ancho` nor than 360.
  VistaPreviaDeEnlace(std::string url, std::function<void()> abrir, AlmacenDeImagenes* imagenes = nullptr,
                      int ancho = kAnchoMaximo, VistasPrevias& vistas = VistasPrevias::compartidas());

  // What it shows now, for the screen's tests.
  enum class Estado { cargando, nada, tarjeta };
  Estado estado() const { return estado_; }

 private:
  void mostrar(const std::optional<VistaPrevia>& vista, bool cargando);
  Gtk::Widget& cargando();
  Gtk::Widget& tarjeta(const VistaPrevia& vista);
  Task<> esperar();

  std::string url_;
  std::function<void()> abrir_;
  AlmacenDeImagenes* imagenes_;
  int ancho_;
  VistasPrevias& vistas_;
  Estado estado_ = Estado::nada;
  Gtk::Box marco_{Gtk::ORIENTATION_VERTICAL, 0};
  Alive alive_;
};

}  // namespace zavilo
