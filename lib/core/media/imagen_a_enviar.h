#pragma once
// A photo on its way into a chat: the bytes that will be sent and the edits
// (a crop and turn, marks burnt in) made on it before, with the rules that
// keep the two consistent. The send-image dialog shows this state; nothing
// here sends anything.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/media/anotaciones_imagen.h"
#include "core/media/medir_imagen.h"
#include "core/media/recorte_imagen.h"
#include "core/runtime/alive.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

namespace zavilo {

// What the send-image dialog answers: the bytes to send (the very bytes given
// when nothing was edited, PNG otherwise), the trimmed caption, and whether
// the picture was changed.
struct ImagenAEnviar {
  std::vector<std::uint8_t> bytes;
  std::string texto;
  bool editada = false;
};

// The photo being prepared, its mode (normal, cropping, marking), the one
// image operation that may run at a time, and the picture shown of it.
class EdicionDeImagenAEnviar {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // The image operations; empty members run on the image worker.
  struct Operaciones {
    std::function<Task<std::optional<TamanoDeImagen>>(Bytes)> medir;
    std::function<Task<Bytes>(Bytes, AjusteDeImagen)> ajustar;
    std::function<Task<Bytes>(Bytes, std::vector<Anotacion>)> marcar;
    // Decodes the picture shown, covering a `kLadoDeVista` square (never
    // larger than the photo); null when the bytes do not decode.
    std::function<Task<GObjectPtr<GdkPixbuf>>(Bytes)> vista;
  };

  // Wide enough for any window the dialog fills; the decoder scales down
  // before it makes pixels, so a large photo never decodes whole.
  static constexpr int kLadoDeVista = 2048;

  static constexpr const char* kNoSePudoAbrir = "No se pudo abrir la imagen. Elegí otra.";
  static constexpr const char* kNoSePudoRecortarAbrir = "No se pudo abrir la imagen para recortarla.";
  static constexpr const char* kNoSePudoRecortar = "No se pudo recortar la imagen. Se enviará sin recortar.";
  static constexpr const char* kNoSePudoMarcarAbrir = "No se pudo abrir la imagen para marcarla.";
  static constexpr const char* kNoSePudoMarcar = "No se pudieron aplicar las marcas. Se enviará sin ellas.";

  explicit EdicionDeImagenAEnviar(Bytes bytes, Operaciones operaciones = {});

  // The image crops start from, and the one shown and sent.
  const Bytes& base() const { return base_; }
  const Bytes& bytes() const { return bytes_; }
  // `bytes` decoded for the screen, off the main loop: the previous picture
  // stays until the new one is ready; null before the first and when the
  // bytes do not decode.
  GdkPixbuf* vista() const { return vista_.get(); }
  const std::optional<AjusteDeImagen>& ajusteAplicado() const { return ajusteAplicado_; }
  const std::optional<Medida>& tamanoParaMarcas() const { return tamanoParaMarcas_; }
  const std::optional<std::string>& error() const { return error_; }
  bool recortando() const { return recortando_; }
  bool marcando() const { return marcando_; }
  bool ocupado() const { return ocupado_; }
  bool editada() const;
  // The bytes are known to decode: their first picture has arrived. Bytes
  // that do not decode (empty, broken, past the decoder's bounds) are never
  // sent or edited; the error says so.
  bool legible() const { return leida_ && !ilegible_; }
  // Sending waits for a picture that decodes, in the normal mode with no
  // operation running.
  bool puedeEnviar() const { return legible() && !ocupado_ && !recortando_ && !marcando_; }
  // Esc and back close the dialog only from the normal mode.
  bool puedeSalir() const { return !recortando_ && !marcando_; }

  // Each step below does nothing while an operation runs where the rules say
  // so; every continuation after an await gives up once this state is gone.
  Task<> abrirRecorte();
  Task<> aplicarRecorte(AjusteDeImagen ajuste);
  void cancelarRecorte();
  Task<> abrirMarcas();
  Task<> aplicarMarcas(std::vector<Anotacion> marcas);
  void cancelarMarcas();
  // A refused back action leaves the mode it was refused in, dropping its edits.
  void salidaRechazada();

  // Called after every change of what the dialog shows.
  std::function<void()> alCambiar;

 private:
  void avisar();
  // `bytes` are now `nuevos`; the picture shown follows.
  void cambiarBytes(Bytes nuevos);
  // Decodes the picture shown of the current bytes, unless newer bytes come
  // before it is ready.
  Task<> decodificarVista();

  Operaciones ops_;
  Bytes base_, bytes_;
  std::optional<AjusteDeImagen> ajusteAplicado_;
  std::optional<Medida> tamanoParaMarcas_;
  std::optional<std::string> error_;
  bool recortando_ = false, marcando_ = false, ocupado_ = false, marcada_ = false;
  bool leida_ = false, ilegible_ = false;
  int revision_ = 0;  // grows each time `bytes_` changes
  GObjectPtr<GdkPixbuf> vista_;
  Alive vida_;
};

}  // namespace zavilo
