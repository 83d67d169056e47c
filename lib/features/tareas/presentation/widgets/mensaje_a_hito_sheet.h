#pragma once
// The form in which a new task takes shape before it exists: title,
// description, subtasks, photos, kind and importance, where it goes, who
// takes it and when it is due; or, given a team request, the team or person
// asked. Compact it is a bottom sheet with one column; on the desktop a
// dialog with a main and a side column. It never talks to the server: it
// closes its layer with a `DatosDeHito` when the user creates the task, and
// with nothing otherwise. Ctrl+Enter creates; unsaved edits are guarded by
// the opener (`ProtegerCambiosSinGuardar` over `hayCambios`).

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/widgets/campo_de_varias_lineas.h"
#include "features/tareas/domain/mensaje_a_hito_estado.h"

namespace zavilo {

namespace hoja_de_hito {
class FotosVista;
class SubtareasVista;
}  // namespace hoja_de_hito

class MensajeAHitoSheet : public Gtk::Box {
 public:
  explicit MensajeAHitoSheet(OpcionesDeMensajeAHito opciones, const Clock& reloj = Clock::system());
  ~MensajeAHitoSheet() override;

  const EstadoDeMensajeAHito& estado() const { return estado_; }
  bool hayCambios() const { return estado_.hayCambios(); }
  // Builds the result and closes the layer with it (the create button and
  // Ctrl+Enter); nothing while it may not be created.
  void crear();
  // The most the whole sheet may take up and down; its body scrolls beyond.
  void ponerAltoMaximo(int alto);

 protected:
  void on_map() override;

 private:
  bool compacta() const { return estado_.opciones().compacta; }
  bool paraEquipo() const { return estado_.opciones().paraEquipo.has_value(); }
  Gtk::Widget& encabezado();
  Gtk::Widget& pie();
  Gtk::Widget& cuerpoDeTarea();
  Gtk::Widget& cuerpoParaEquipo();
  // Input hints, underline, length, the state's text and Ctrl+Enter.
  void prepararCampo(CampoDeVariasLineas& campo, std::string& valor, std::size_t maximo);
  Gtk::Widget& campoTitulo();
  Gtk::Widget& campoDescripcion();
  Gtk::Widget& seccion(const std::string& titulo, Gtk::Widget& contenido, Gtk::Label** etiqueta = nullptr);
  void acomodarColumnas(int ancho);
  // After a choice: every part that follows the state.
  void refrescar();
  // After typing: the labels and the create button.
  void refrescarTextos();
  Task<> elegirFecha();
  Task<> sumarResponsable();
  Task<> pegarImagen();
  bool alTecla(GdkEventKey* evento);

  EstadoDeMensajeAHito estado_;
  const Clock& reloj_;
  Alive vida_;
  bool enfocado_ = false;

  CampoDeVariasLineas titulo_;
  CampoDeVariasLineas descripcion_;
  Gtk::Label etiquetaTitulo_;
  Gtk::Label ayuda_;
  Gtk::Label* etiquetaDestino_ = nullptr;
  Gtk::Box destino_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* seccionDestino_ = nullptr;
  Gtk::Label* etiquetaResponsables_ = nullptr;
  Gtk::Box responsables_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box tipo_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box fechas_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label* etiquetaFotos_ = nullptr;
  hoja_de_hito::FotosVista* fotos_ = nullptr;
  hoja_de_hito::SubtareasVista* subtareas_ = nullptr;
  Gtk::Box para_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Box resumen_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box columnas_{Gtk::ORIENTATION_VERTICAL, 20};
  Gtk::ScrolledWindow desplazable_;
  Gtk::Box* lateral_ = nullptr;
  Gtk::Button* crear_ = nullptr;
};

}  // namespace zavilo
