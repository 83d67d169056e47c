#pragma once
// The annotation editor shown in place of the send-image dialog's content:
// the toolbar (cancel, tools, undo, redo, save), the canvas with the photo
// and its marks, the palette of eight colours and a hint for the tool. The
// rules live in `EditorDeMarcas`; this view draws them and feeds them input.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include "core/media/editor_de_marcas.h"
#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/utils/zavilo_colors.h"
#include "features/workspace/presentation/widgets/dialogs/foto_para_editar.h"

namespace zavilo {

class AnotarImagenView : public Gtk::Box {
 public:
  struct Opciones {
    std::vector<std::uint8_t> bytes;
    Medida tamano;  // the photo's pixels
    std::function<void(std::vector<Anotacion>)> onGuardar;
    std::function<void()> onCancelar;
    // Asks for a text; none when cancelled. Empty: the small text dialog.
    std::function<Task<std::optional<std::string>>(Gtk::Widget& contexto, std::string inicial)> pedirTexto;
  };

  static constexpr int kAnchoDeUnaFila = 480;

  AnotarImagenView(Opciones opciones, const ZaviloColors& colores = ZaviloColors::light());
  ~AnotarImagenView() override;

  const EditorDeMarcas& editor() const { return editor_; }
  // The eight colours, in palette order.
  const std::vector<Argb>& paleta() const { return paleta_; }
  bool enDosFilas() const { return dosFilas_; }
  // Whether the photo has arrived from the image worker.
  bool tieneFoto() const { return foto_.imagen() != nullptr; }

 protected:
  bool on_key_press_event(GdkEventKey* evento) override;
  void on_map() override;
  void on_size_allocate(Gtk::Allocation& espacio) override;

 private:
  void construirBarra();
  void ordenarBarra(bool dosFilas);
  void construirPaleta();
  void actualizar();
  Rectangulo cajaDeLaFoto() const;
  Punto enLaFoto(double x, double y) const;
  bool alDibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  bool alBajar(GdkEventButton* evento);
  bool alMover(GdkEventMotion* evento);
  bool alSoltar(GdkEventButton* evento);
  Task<> pedirTexto(PedidoDeTexto pedido);

  Opciones opciones_;
  const ZaviloColors& colores_;
  std::vector<Argb> paleta_;
  EditorDeMarcas editor_;

  // A press becomes a drag once it moves past the desktop's threshold.
  std::optional<Punto> presion_;
  bool arrastre_ = false;
  bool dosFilas_ = false;

  Gtk::Box fila1_{Gtk::ORIENTATION_HORIZONTAL, 4}, fila2_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Box herramientas_{Gtk::ORIENTATION_HORIZONTAL, 4}, historia_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Box hueco1_, hueco2_;
  Gtk::Button cancelar_, deshacer_, rehacer_, listo_;
  std::vector<Gtk::ToggleButton*> botonesDeHerramienta_;
  Gtk::DrawingArea lienzo_;
  Gtk::FlowBox paletaCaja_;
  std::vector<Gtk::ToggleButton*> botonesDeColor_;
  Gtk::Label pista_;
  bool actualizando_ = false;
  // Last: it may call back once the rest is built.
  FotoParaEditar foto_;
  Alive vida_;
};

}  // namespace zavilo
