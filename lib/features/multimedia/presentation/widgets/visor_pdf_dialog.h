#pragma once
// The full-screen PDF viewer of a chat's file: it downloads the file, opens it
// on the PDF worker and shows its pages with zoom steps, fit to width, page
// and arrow keys; its top bar has the page counter, the zoom, download and
// opening in another application (a menu of them in narrow windows).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/stack.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "features/multimedia/presentation/widgets/vista_de_pdf.h"
#include "features/multimedia/services/apertura.h"
#include "features/workspace/presentation/widgets/contenidos/tarjeta_de_documento.h"

namespace zavilo {

// What the PDF viewer uses of the outside world; empty members take the
// application's own.
struct ServiciosDelVisorPdf {
  std::function<Task<BytesDeArchivo>(std::string url, AlAvanzarDescarga alAvanzar)> bajar;
  std::function<void(const Gtk::Widget& contexto, std::string nombre, std::string url)> descargar;
  // Opens the file outside: the bytes already held, or none to download.
  std::function<void(const Gtk::Widget& contexto, const BytesDeArchivo* bytes, std::string nombre,
                     std::string url)>
      abrirAfuera;
  Clock* reloj = nullptr;  // of the zoom and page animations; the system's when none
};

class VisorPdfDialog : public Gtk::Box {
 public:
  using Servicios = ServiciosDelVisorPdf;

  static constexpr int kAnchoDeBarraCompleta = 460;

  VisorPdfDialog(std::string url, std::string nombre, Servicios servicios = {});
  ~VisorPdfDialog() override;

  // The state (for the tests and the benchmark).
  bool documentoListo() const { return listo_; }
  bool hayDocumento() const { return listo_ && vista_.listo(); }
  std::optional<std::string> error() const { return error_; }
  std::optional<double> progreso() const { return progreso_; }
  VistaDePdf& vista() { return vista_; }

  void acercar();
  void alejar();
  void ajustarAlAncho();
  void dobleToque(double x, double y);
  Task<> bajar();
  void descargar();
  void abrirAfuera();
  void cerrar();

 protected:
  bool on_key_press_event(GdkEventKey* evento) override;
  void on_map() override;
  void on_size_allocate(Gtk::Allocation& caja) override;
  void alCambiarAnchoDeLaBarra();

 private:
  Task<> abrirDocumento();
  void armarMenu();
  void actualizar();
  void alCambiarVista();
  void irAZoom(double zoom, double px, double py);
  bool cargado() const { return bytes_.has_value() && !error_; }

  std::string url_, nombre_;
  Servicios servicios_;
  std::optional<BytesDeArchivo> bytes_;
  std::optional<std::string> error_;
  std::optional<double> progreso_;
  std::optional<int> paginas_;
  bool listo_ = false;
  bool ilegible_ = false;
  bool empezo_ = false;
  double anchoAnterior_ = 0;
  std::uint64_t turno_ = 0;

  Gtk::Box barra_{Gtk::ORIENTATION_HORIZONTAL, 0};
  NombreDeArchivo titulo_;
  Gtk::Label contador_, textoDeZoom_;
  Gtk::Button cerrar_, alejar_, porcentaje_, acercar_, descargar_, abrirAfuera_;
  Gtk::MenuButton mas_;
  std::vector<Gtk::Widget*> itemsDeZoom_;  // hidden until the bytes are held
  Gtk::Stack cuerpo_;
  Gtk::ProgressBar progresoBarra_;
  Gtk::Label sinVistaTexto_;
  Gtk::Button reintentar_;
  VistaDePdf vista_;
  Timer pulso_;
  Alive vida_;
};

// Pushes the viewer as a full-screen page on `contexto`'s navigator; ends when it closes.
Task<> mostrarVisorPdf(const Gtk::Widget& contexto, std::string nombre, std::string url);

}  // namespace zavilo
