#pragma once
// The crop view shown in place of the send-image dialog's content: a bar
// (cancel, reset, quarter turn, done), the photo turned under an upright
// crop frame that corners, edges and the inside drag, and the straightening
// wheel below. The geometry lives in `AjusteDeImagen` and the crop rules.

#include <cstdint>
#include <functional>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>

#include "core/media/recorte_en_pantalla.h"
#include "features/workspace/presentation/widgets/dialogs/foto_para_editar.h"

namespace zavilo {

// The straightening wheel: a horizontal drag turns the fine angle, a double
// click levels it. It calls back only with a changed value.
class RuletaDeGiro : public Gtk::DrawingArea {
 public:
  RuletaDeGiro(double grados, std::function<void(double)> alCambiar);
  void ponerValor(double grados);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* evento) override;
  bool on_button_release_event(GdkEventButton* evento) override;
  bool on_motion_notify_event(GdkEventMotion* evento) override;

 private:
  void leer();

  double grados_;
  std::function<void(double)> alCambiar_;
  std::optional<double> ultimaX_;
};

class RecortarImagenView : public Gtk::Box {
 public:
  RecortarImagenView(std::vector<std::uint8_t> imagen, AjusteDeImagen ajuste,
                     std::function<void(AjusteDeImagen)> alListo, std::function<void()> alCancelar);

  const AjusteDeImagen& ajuste() const { return ajuste_; }
  // Whether the photo has arrived from the image worker.
  bool tieneFoto() const { return foto_.imagen() != nullptr; }
  bool hayCambios() const { return !ajuste_.mismoQue(inicial_); }
  // The crop on screen, in the canvas' coordinates.
  Bordes rectEnPantalla() const;

 private:
  void cambiar(AjusteDeImagen nuevo);
  void actualizar();
  Rectangulo caja() const;
  bool alDibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  bool alBajar(GdkEventButton* evento);
  bool alMover(GdkEventMotion* evento);
  bool alSoltar(GdkEventButton* evento);

  AjusteDeImagen inicial_, ajuste_;
  std::function<void(AjusteDeImagen)> alListo_;
  std::function<void()> alCancelar_;
  Agarre agarre_ = Agarre::ninguno;
  Punto ultimo_;

  Gtk::Box barra_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button cancelar_, restablecer_, girar_, listo_;
  Gtk::DrawingArea lienzo_;
  RuletaDeGiro rueda_;
  // Last: it may call back once the rest is built.
  FotoParaEditar foto_;
};

}  // namespace zavilo
