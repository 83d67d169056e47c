#pragma once
// The one asynchronous image view of the screens (avatars, photos, stickers,
// previews): the file through its picture store, decoded on the image worker
// at the size it is shown, kept in the byte-bounded memory of decoded
// pictures. It takes its final size from the start, so nothing moves when the
// picture arrives, and keeps showing the previous picture while a new one
// loads.

#include <chrono>
#include <optional>
#include <string>


#include "core/runtime/alive.h"
#include "features/multimedia/services/cargador_de_imagenes.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class ImagenDeRed : public Lienzo {
 public:
  // How the picture fills its box.
  enum class Ajuste { cubrir, contener, llenar };

  struct Opciones {
    std::string url;                    // absolute media URL
    AlmacenDeImagenes* almacen = nullptr;
    std::string claveDeCache;           // empty: the URL
    int ancho = 0;                      // logical pixels of the box
    int alto = 0;
    // Decode size in physical pixels; none: the box's width on the decode
    // ladder at the screen's scale.
    std::optional<int> anchoDeDecodificacion;
    std::optional<int> altoDeDecodificacion;
    Ajuste ajuste = Ajuste::cubrir;
    std::string descripcion;            // the accessible name
    // A picture that arrives fades in over the previous one (or the
    // placeholder) this long; none when the desktop asks for no animations.
    std::chrono::milliseconds fundido{0};
  };

  explicit ImagenDeRed(Opciones opciones, CargadorDeImagenes& cargador = CargadorDeImagenes::compartido());
  ~ImagenDeRed() override;

  // Shows another picture; the current one stays until it arrives.
  void mostrar(Opciones opciones);

  bool tieneImagen() const { return static_cast<bool>(imagen_); }
  bool fallo() const { return fallo_; }
  // The decoded picture shown now (physical pixels), or null.
  GdkPixbuf* imagen() const { return imagen_.get(); }

  // Emitted when a picture arrived, or when loading it failed.
  sigc::signal<void()>& signal_lista() { return lista_; }
  sigc::signal<void()>& signal_fallo() { return falloSenal_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;

 private:
  PedidoDeImagen pedido() const;
  void cargar();
  void poner(ImagenCompartida imagen);
  void pintar(const Cairo::RefPtr<Cairo::Context>& cr, GdkPixbuf* imagen, double alfa) const;
  void pararFundido();
  Task<> esperar(PedidoDeImagen pedido, std::uint64_t turno);

  CargadorDeImagenes& cargador_;
  Opciones opciones_;
  ImagenCompartida imagen_;
  ImagenCompartida anterior_;  // under the new picture while it fades in
  double opacidad_ = 1.0;
  std::int64_t inicioDelFundido_ = 0;  // frame time in microseconds
  guint fundido_ = 0;                  // tick callback while fading
  bool fallo_ = false;
  std::uint64_t turno_ = 0;  // a late answer for an older picture is dropped
  sigc::signal<void()> lista_;
  sigc::signal<void()> falloSenal_;
  Alive alive_;
};

}  // namespace zavilo
