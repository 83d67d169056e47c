#pragma once
// The full-screen dialog that confirms a video before it is sent: its name,
// size and duration, the preview (or a notice when this desktop cannot play
// it), the trim strip when there is a preview, the caption and the send
// button, refused above the server's upload limit. It answers `VideoAEnviar`,
// or nothing when closed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include "core/runtime/alive.h"
#include "core/widgets/campo_de_varias_lineas.h"
#include "features/multimedia/presentation/recorte_de_video.h"
#include "features/multimedia/presentation/widgets/reproductor_de_previa.h"
#include "features/multimedia/presentation/widgets/tira_de_recorte.h"

namespace zavilo {

// Delivers the strip's frames (encoded pictures) one by one; dropping the
// handle it gives back stops the delivery.
using SacarCuadros = std::function<std::shared_ptr<void>(
    std::string ruta, int cantidad, Millis duracion, std::function<void(std::vector<std::uint8_t>)> alCuadro)>;

class EnviarVideoDialog : public Gtk::Box {
 public:
  // The outside effects, process-wide and replaceable; set on first use.
  struct Servicios {
    CrearReproductor crearReproductor;
    SacarCuadros sacarCuadros;
  };
  static Servicios& servicios();

  static constexpr int kAnchoMaximoDelPie = 640;

  EnviarVideoDialog(std::string ruta, std::string nombre, std::optional<std::int64_t> pesoEnBytes,
                    std::string pieInicial, std::int64_t maxUploadBytes);
  ~EnviarVideoDialog() override;

  // The state the screen shows (for the tests).
  bool sePuedeRecortar() const;
  TramoDeVideo tramo() const { return tramo_; }
  ReproductorDePrevia* reproductor() const { return reproductor_.get(); }
  TiraDeRecorte& tira() { return tira_; }

  void alMoverManijas(double desdeMs, double hastaMs);
  void alternar();
  Task<> enviar();

 protected:
  void on_map() override;

 private:
  Task<> abrir();
  void pedirCuadros();
  void alAvanzar();
  void actualizar();
  std::int64_t duracionMs() const;
  bool pesaDemasiado() const;
  void pausarEIr(Millis destino);

  std::string ruta_;
  std::optional<std::int64_t> peso_;
  std::int64_t maxUploadBytes_;
  std::unique_ptr<ReproductorDePrevia> reproductor_;
  ScopedConnection escucha_;
  std::shared_ptr<void> cuadrosEnCamino_;
  bool listo_ = false;
  bool empezo_ = false;
  std::optional<std::string> aviso_;
  std::vector<std::vector<std::uint8_t>> cuadros_;
  int cantidadDeCuadros_ = 0;
  TramoDeVideo tramo_;

  Gtk::Label nombre_, datos_;
  Gtk::Button cerrar_;
  Gtk::Box centro_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box sinVista_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label textoDelAviso_;
  Gtk::Spinner esperando_;
  // The preview: a tap anywhere plays or pauses; the play sign shows while paused.
  Gtk::EventBox vista_;
  Gtk::Overlay superpuesta_;
  Gtk::Image signoDePlay_;
  Gtk::Box recorte_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Button reproducir_;
  TiraDeRecorte tira_;
  Gtk::Label posicion_, tramoTexto_;
  Gtk::Label pesaDemasiado_;
  CampoDeVariasLineas pie_;
  Gtk::Button enviar_;
  Alive vida_;
};

// Shows the dialog over `contexto`'s navigator on a 60 % black backdrop.
Task<std::optional<VideoAEnviar>> mostrarEnviarVideo(const Gtk::Widget& contexto, std::string nombre,
                                                     std::optional<std::int64_t> pesoEnBytes, std::string ruta,
                                                     std::string pieInicial, std::int64_t maxUploadBytes);

}  // namespace zavilo
