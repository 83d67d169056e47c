#pragma once
// The full-window dialog that shows a photo before it goes into a chat: the
// caption, the send button, and the way into the crop view and the marks
// editor. It answers the `ImagenAEnviar` (none when cancelled) and never
// sends anything itself; the edits' rules live in `EdicionDeImagenAEnviar`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "core/media/imagen_a_enviar.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/widgets/campo_de_varias_lineas.h"
#include "features/workspace/presentation/widgets/selectores/texto_largo.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

// The check of a text against the server's length limit before it is sent:
// the text to send, or none when nothing is to be sent. `onBorrar` empties
// the caller's field.
using ConfirmarLargo =
    std::function<Task<std::optional<std::string>>(const Gtk::Widget& contexto, std::string texto,
                                                   std::function<void()> onBorrar)>;

class EnviarImagenDialog : public Gtk::Box, public GuardiaDeSalida {
 public:
  struct Opciones {
    std::vector<std::uint8_t> bytes;
    std::string texto;  // the caption to start with
    ConfirmarLargo confirmarLargo = confirmarLargoDelTexto;
    EdicionDeImagenAEnviar::Operaciones operaciones;  // empty: the image worker
    // Asks the marks editor for a text; empty: its own small dialog.
    std::function<Task<std::optional<std::string>>(Gtk::Widget& contexto, std::string inicial)> pedirTexto;
  };

  static constexpr int kAnchoMaximoDelPie = 640;

  explicit EnviarImagenDialog(Opciones opciones);
  ~EnviarImagenDialog() override;

  const EdicionDeImagenAEnviar& edicion() const { return edicion_; }
  std::string pie() const { return pie_.texto(); }

  bool puedeSalir() const override { return edicion_.puedeSalir(); }
  void salidaRechazada() override;

 protected:
  void on_map() override;

 private:
  void construir();
  Gtk::Widget& barraSuperior();
  Gtk::Widget& filaDeAbajo();
  void actualizar();
  void mostrarModo();
  void unirseAlNavegador();
  void enfocarPie();
  bool alDibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  Task<> enviar();
  Task<> aplicarRecorte(AjusteDeImagen ajuste);
  Task<> aplicarMarcas(std::vector<Anotacion> marcas);

  Opciones opciones_;
  EdicionDeImagenAEnviar edicion_;
  Navegador* navegador_ = nullptr;
  AliveToken vidaNavegador_;
  Alive vida_;

  Gtk::Box normal_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Widget* modo_ = nullptr;  // the crop view or the marks editor, when one shows
  Gtk::Button cerrar_, marcar_, recortar_, enviar_;
  Lienzo vista_;
  Gtk::Spinner ocupado_;
  Gtk::Label error_;
  CampoDeVariasLineas pie_;
};

// Shows the send-image dialog over the whole window of `contexto`, with the
// photo's bytes and `texto` as the starting caption; loads the editor's part
// first. The answer, or none when cancelled.
Task<std::optional<ImagenAEnviar>> mostrarEnviarImagen(Gtk::Widget& contexto, std::vector<std::uint8_t> bytes,
                                                       std::string texto,
                                                       ConfirmarLargo confirmarLargo = confirmarLargoDelTexto);

}  // namespace zavilo
