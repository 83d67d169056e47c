#pragma once
// The full-screen picture viewer on the navigator's dialog layer: one picture
// or a chat's gallery on a dark backdrop, zoom by wheel and double click,
// pan while zoomed, paging by arrows, keys and a one-finger swipe, copy and
// download, and a single click beside the picture that closes it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/gesturezoom.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include "core/media/gestos_del_visor.h"
#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "features/multimedia/services/cargador_de_imagenes.h"

namespace zavilo {

class Navegador;

// One picture of a gallery.
struct ImagenDeGaleria {
  std::string id;
  std::optional<std::string> titulo;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::string> mediaUrl;  // absolute
  std::optional<std::string> cacheKey;
};

// What the clipboard copy is handed: only the keys that have a value.
struct AdjuntoDeImagen {
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::string> path;
  std::optional<std::string> mediaUrl;
};

// The image viewer's outside effects; empty members take the application's own.
struct ServiciosDelVisor {
  Clock* reloj = nullptr;
  CargadorDeImagenes* cargador = nullptr;
  AlmacenDeImagenes* imagenes = nullptr;
  AlmacenDeImagenes* fotosDeBurbuja = nullptr;
  // Puts the picture on the clipboard; `mostrada` is the decoded picture
  // on screen, when there is one. True when it worked.
  std::function<Task<bool>(AdjuntoDeImagen adjunto, GdkPixbuf* mostrada)> copiar;
  // Saves the picture at `url` under the proposed name.
  std::function<void(const Gtk::Widget& contexto, std::string nombre, std::string url)> descargar;
};

// The viewer of one picture or a gallery, with its own state.
class ImageViewerDialog : public Gtk::Overlay {
 public:
  struct Opciones {
    std::optional<std::string> path;
    std::optional<std::vector<std::uint8_t>> bytes;
    std::optional<std::string> mediaUrl;
    std::optional<std::string> cacheKey;
    std::string nombre;
    std::vector<ImagenDeGaleria> galeria;
    std::optional<std::string> idInicial;
  };

  using Servicios = ServiciosDelVisor;

  static constexpr Millis kAnimacion{180};
  static constexpr Millis kEntrada{500};
  // The progress ring a picture with no smaller copy replaces leaves slower.
  static constexpr Millis kSalidaDelIndicador{1000};

  ImageViewerDialog(Opciones opciones, Servicios servicios = {});
  ~ImageViewerDialog() override;

  // Opens the viewer over everything on `navegador`'s dialog layer.
  static ImageViewerDialog& abrir(Navegador& navegador, Opciones opciones, Servicios servicios = {});

  // What the screen shows now (for the tests and the screenshots).
  int indice() const { return galeria_.indice(); }
  const MatrizDeZoom& transformacion() const { return transformacion_; }
  std::string titulo() const;
  bool fallo() const { return fallo_; }
  bool muestraMiniatura() const { return esMiniatura_ && imagen_ != nullptr; }
  bool tieneImagen() const { return imagen_ != nullptr; }
  // How opaque the picture is drawn: below 1 while it fades in.
  double opacidad() const;
  // How opaque the progress ring is: 1 while loading, falling to 0 as the
  // picture arrives.
  double opacidadDelIndicador() const;
  // The picture's box in the view's coordinates, after zoom and pan.
  Rectangulo cajaDeLaImagen() const;

  void pasar(int delta);
  void cerrar();
  void alDobleToque(Punto p);

 protected:
  bool on_key_press_event(GdkEventKey* evento) override;
  void on_map() override;

 private:
  using Pixbuf = std::shared_ptr<GdkPixbuf>;

  const ImagenDeGaleria* actual() const;
  std::optional<std::string> urlActual() const;
  AdjuntoDeImagen adjuntoActual() const;
  Clock& reloj() const;

  void construir();
  void mostrarActual();
  void cargarDeRed(std::string url, std::string clave);
  Task<> esperarRed(PedidoDeImagen pedido, PedidoDeImagen respaldo, std::uint64_t turno);
  Task<> cargarDeBytes(std::vector<std::uint8_t> bytes, std::uint64_t turno);
  Task<> cargarDeArchivo(std::string ruta, std::uint64_t turno);
  // Shows a picture that finished loading (or the failure), fading it in
  // when nothing stood in for it.
  void mostrarCargada(Pixbuf imagen);
  void ponerImagen(Pixbuf imagen, bool miniatura);
  void aparecer();
  // The share of `duracion` passed since the picture began to appear (1 once
  // it stands still).
  double avanceDeLaEntrada(Millis duracion) const;
  void ponerFallo();
  void actualizarControles();
  void animarHacia(MatrizDeZoom destino);
  void pararAnimacion();
  void copiar();
  Task<> copiarAhora();
  void descargar();
  // `evento` places the menu; none: at the pointer (a long press).
  void abrirMenu(GdkEventButton* evento);
  bool sobreLaImagen(Punto p) const;
  void alPellizcar(double factor);
  void alPresionLarga(double x, double y);

  bool alDibujar(const Cairo::RefPtr<Cairo::Context>& cr);
  bool alBajar(GdkEventButton* evento);
  bool alSoltar(GdkEventButton* evento);
  bool alMover(GdkEventMotion* evento);
  bool alRodar(GdkEventScroll* evento);

  Opciones opciones_;
  Servicios servicios_;
  IndiceDeGaleria galeria_;
  MatrizDeZoom transformacion_;

  // The zoom animation: from where it started to its target, eased out.
  MatrizDeZoom animDesde_, animHasta_;
  std::int64_t animInicio_ = 0;
  Timer animTick_;
  std::optional<std::int64_t> entradaDesde_;  // the fade-in under way
  Timer entradaTick_;

  // The current pointer gesture (a mouse drag counts as one pointer).
  bool arrastrando_ = false;
  Punto inicioDelGesto_, ultimoPuntoDelGesto_;
  int maxPunteros_ = 0;
  std::unique_ptr<ToqueParaCerrar> toque_;
  Glib::RefPtr<Gtk::GestureZoom> pellizco_;
  MatrizDeZoom antesDelPellizco_;
  Glib::RefPtr<Gtk::GestureLongPress> presionLarga_;
  std::optional<std::string> urlDelIcono_;

  Pixbuf imagen_;
  bool esMiniatura_ = false;
  bool fallo_ = false;
  std::uint64_t turno_ = 0;  // a late picture of a page left behind is dropped

  Gtk::DrawingArea lienzo_;
  Gtk::Label titulo_;
  Gtk::Label falla_;
  Gtk::Spinner cargando_;
  Gtk::Button anterior_, siguiente_, cerrar_, copiar_, descargar_;
  Alive vida_;
};

}  // namespace zavilo
