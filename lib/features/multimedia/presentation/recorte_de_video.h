#pragma once
// The rules of sending a video, without widgets: the texts of durations and
// sizes, the strip's geometry and handle moves, the dialog's range with its
// one-second minimum, when playback rewinds, and the result it answers.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/runtime/clock.h"
#include "core/utils/textos_de_medida.h"

namespace zavilo {

// What the send-video dialog answers: the caption and, when the user cut the
// video, the range the server keeps (milliseconds).
struct VideoAEnviar {
  std::string texto;
  std::optional<std::int64_t> recorteDesdeMs;
  std::optional<std::int64_t> recorteHastaMs;
};

// "1:05", "1:02:05"; fractions of a second are dropped.
std::string formatoDeDuracion(Millis duracion);

// The chosen part of a video, in whole milliseconds.
struct TramoDeVideo {
  std::int64_t desdeMs = 0;
  std::int64_t hastaMs = 0;
  bool operator==(const TramoDeVideo&) const = default;
};

// Where things sit on a trim strip of a given width for a video of `totalMs`.
struct GeometriaDeTira {
  static constexpr double kMargen = 16;
  static constexpr double kAlto = 56;
  static constexpr double kCajaDeManija = 44;

  double ancho = 0;
  std::int64_t totalMs = 0;

  // The track between the margins, at least 1 pixel.
  double pista() const;
  double x(std::int64_t ms) const;
  // The handle's 44-pixel touch box, from its left edge.
  double izquierdaDeManija(bool laDeInicio, const TramoDeVideo& tramo) const;
  // The moment a tap `xEnCuadros` pixels into the frames asks for; none while
  // the video has no length.
  std::optional<std::int64_t> momentoDelToque(double xEnCuadros) const;
  // How far a drag of `dx` pixels moves a handle.
  double msDeArrastre(double dx) const;
  // Whether the playhead shows at `posicionMs`.
  static bool cabezalVisible(std::int64_t posicionMs, const TramoDeVideo& tramo);
};

// The range a handle asks for when moved by `msDelta`, before the owner's
// minimum; none while the video has no length.
std::optional<std::pair<double, double>> moverManija(bool laDeInicio, double msDelta, const TramoDeVideo& tramo,
                                                     std::int64_t totalMs);

// The dialog's rules over the preview player's duration.
class ReglasDeEnvioDeVideo {
 public:
  static constexpr std::int64_t kMinimoMs = 1000;
  static constexpr double kProporcionDeRespaldo = 16.0 / 9.0;

  // Trimming needs a ready player and at least two seconds of video.
  static bool sePuedeRecortar(bool listo, std::int64_t duracionMs);
  static bool recortado(bool sePuede, const TramoDeVideo& tramo, std::int64_t duracionMs);
  // Refused only when the size is known and above the server's limit.
  static bool pesaDemasiado(std::optional<std::int64_t> pesoEnBytes, std::int64_t maxUploadBytes);

  // The stored range after the strip asked for (desde, hasta), with the part
  // never shorter than a second; `.second` tells whether the start moved.
  static std::pair<TramoDeVideo, bool> alMoverManijas(const TramoDeVideo& actual, double desdeMs, double hastaMs);

  // How many frame slots the strip shows for the window's width.
  static int cantidadDeCuadros(double anchoDeVentana, double proporcion);

  // Whether playback that reached `posicionMs` pauses and rewinds to the start.
  static bool debeVolverAlInicio(bool sePuede, bool reproduciendo, std::int64_t posicionMs, const TramoDeVideo& tramo);
  // Whether pressing play first seeks to the range's start.
  static bool reproducirDesdeElInicio(bool sePuede, std::int64_t posicionMs, const TramoDeVideo& tramo);

  // The dialog's answer for the caption and the range.
  static VideoAEnviar resultado(std::string texto, bool sePuede, const TramoDeVideo& tramo, std::int64_t duracionMs);
  // The line under the strip.
  static std::string textoDelTramo(bool recortado, const TramoDeVideo& tramo, std::int64_t duracionMs);
  // The refusal shown above the caption.
  static std::string textoDePesaDemasiado(std::int64_t pesoEnBytes, std::int64_t maxUploadBytes);
};

}  // namespace zavilo
