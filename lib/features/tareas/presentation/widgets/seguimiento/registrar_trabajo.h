#pragma once
// "Registrar trabajo": the form at the top of a task's work log. The user
// writes what they did, adds pictures and files (picked or pasted, at most
// 10) and registers them as one entry; the form shows the upload's progress
// and, when the entry is refused, why, with "Reintentar". What was typed or
// added stays until the entry is accepted (the rules live in
// `FormularioDeTrabajo`).

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/widgets/campo_de_varias_lineas.h"
#include "features/tareas/domain/registro_de_trabajo.h"
#include "features/tareas/presentation/widgets/seguimiento/boton_con_espera.h"

namespace zavilo {

class RegistrarTrabajo : public Gtk::Box {
 public:
  using Adjunto = FormularioDeTrabajo::Adjunto;
  // Registers the entry: the trimmed text, the pending attachments (the
  // form's own objects) and where to report the uploads' share done. It
  // fails with the attempt's error.
  using AlRegistrar =
      std::function<Task<>(std::string texto, std::vector<Adjunto> adjuntos, std::function<void(double)> alProgreso)>;

  // Below this width the register button goes to a line of its own.
  static constexpr int kAnchoDeUnaLinea = 520;

  explicit RegistrarTrabajo(AlRegistrar alRegistrar, Clock& reloj = Clock::system());
  ~RegistrarTrabajo() override;

  const FormularioDeTrabajo& formulario() const { return formulario_; }

  // Sends what is written and attached, unless there is nothing or an
  // entry is already on its way.
  void registrar();
  // The desktop's open dialog, offering pictures only or any file.
  Task<> elegir(bool soloImagenes);
  // Adds the clipboard's picture, if it holds one and no text.
  Task<> pegarImagen();

 protected:
  void on_size_allocate(Gtk::Allocation& espacio) override;

 private:
  Task<> correr(FormularioDeTrabajo::Envio envio);
  void sumar(std::vector<Adjunto> nuevos);
  bool alTecla(GdkEventKey* evento);
  void ponerEnUnaLinea(bool unaLinea);
  // Brings every part in line with the form's state.
  void actualizar();
  void mostrarPendientes();

  AlRegistrar alRegistrar_;
  Clock& reloj_;
  FormularioDeTrabajo formulario_;
  bool unaLinea_ = true;

  CampoDeVariasLineas campo_;
  Gtk::Label contador_;
  Gtk::FlowBox& pendientes_;  // managed
  Gtk::ProgressBar progreso_;
  Gtk::Box error_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label textoDeError_;
  Gtk::Button reintentar_;
  Gtk::Box lineaDeAcciones_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box lineaDelBoton_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Button imagen_, archivo_;
  Gtk::Label pista_;
  BotonConEspera boton_{"registrar-trabajo-boton", "object-select-symbolic", "Registrar"};
  Alive vida_;
};

}  // namespace zavilo
