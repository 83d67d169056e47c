#pragma once
// The webcam dialog: `ffmpeg` reads the first video device and writes JPEG
// frames to a pipe; the newest frame shows as a live preview with a
// rule-of-thirds grid, and the shutter saves it as a photo in the private
// folder and answers its path. The encoder is killed, and reaped, whenever
// the dialog ends.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "core/media/cuadros_jpeg.h"
#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/procesos.h"
#include "core/runtime/task.h"
#include "core/widgets/lienzo.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace zavilo {

// What the webcam dialog uses of the outside world.
struct OpcionesDeCamara {
  // Starts the encoder; throws when it cannot start.
  using Lanzador = std::function<std::unique_ptr<ProcesoEnVivo>(
      std::vector<std::string> argv, ProcesoEnVivo::AlLeer alLeer, ProcesoEnVivo::AlFallar alFallar)>;

  Clock* reloj = nullptr;         // the system clock when none
  std::filesystem::path carpeta;  // where photos go; the private folder when empty
  Lanzador lanzar;                // a real child process when empty
};

class CameraLiveViewerDialog : public Gtk::Box {
 public:
  using Opciones = OpcionesDeCamara;

  static constexpr Millis kEsperaDeSenal{5000};
  // The encoder's arguments after the program name.
  static const std::vector<std::string>& argumentos();

  explicit CameraLiveViewerDialog(Opciones opciones = {});
  ~CameraLiveViewerDialog() override;

  bool enVivo() const { return vivo_ && !error_; }
  std::optional<std::string> error() const { return error_; }
  bool encoderCorriendo() const { return static_cast<bool>(proceso_); }

  void capturePhoto();
  void cancel();

 protected:
  void on_map() override;

 private:
  void startCamera();
  void alLeer(const std::uint8_t* datos, std::size_t largo);
  void ponerError(std::string texto);
  void matarEncoder();
  void actualizar();
  bool dibujar(const Cairo::RefPtr<Cairo::Context>& cr);

  Opciones opciones_;
  std::unique_ptr<ProcesoEnVivo> proceso_;
  LectorDeCuadrosJpeg lector_;
  std::optional<std::vector<std::uint8_t>> cuadro_;
  GObjectPtr<GdkPixbuf> imagen_;
  bool vivo_ = false;
  bool empezo_ = false;
  std::optional<std::string> error_;
  Timer espera_;

  Gtk::Label enVivoTexto_;
  Gtk::Stack vista_;
  Gtk::Label errorTexto_;
  Gtk::Spinner spinner_;
  Lienzo previa_;
  Gtk::Button cerrar_, disparador_, flash_;
  Gtk::Box hueco_;
  Alive vida_;
};

// Shows the dialog over `contexto`'s navigator; the saved photo's path, or none.
Task<std::optional<std::string>> mostrarCamara(const Gtk::Widget& contexto,
                                               OpcionesDeCamara opciones = {});

}  // namespace zavilo
