#pragma once
// What the bars around the open chat's feed show, worked out without GTK:
// the in-chat search bar's count and arrows, the pinned message bar's text,
// menu and expiry timer, the wallpaper behind the chat column, and the
// recording visuals (the live level bars and the pulsing dot's opacity).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/runtime/clock.h"
#include "core/utils/json.h"
#include "core/utils/zavilo_colors.h"

namespace zavilo {

class BusquedaEnChat;

namespace barras {

// --- in-chat search ---

// The search bar's count and arrows: shown only while the trimmed query is
// not blank; "0" without hits, else "<focused + 1>/<hits>".
struct VistaDeBusqueda {
  bool conConteo = false;
  std::string conteo;
  bool flechasActivas = false;
};
VistaDeBusqueda vistaDeBusqueda(const BusquedaEnChat& busqueda);

// The text id of the message at `indice` of `messages`, or none when there
// is no index, it is out of range or the message has no text id.
std::optional<std::string> idEnPosicion(const Json& messages, std::optional<int> indice);

// --- pinned message bar ---

// The pinned text on one line: every line feed becomes a space.
std::string textoEnUnaLinea(std::string_view texto);

// The expiry timer never waits longer than a day; a longer pin re-reads
// itself when the day is over.
inline constexpr Millis kEsperaMaximaDeFijado{24LL * 60 * 60 * 1000};
Millis esperaHastaVencer(std::int64_t venceMs, std::int64_t ahoraMs);

// The expiry a timer was set for, so that a rebuild with the same pin keeps
// the running timer.
class VencimientoProgramado {
 public:
  // True when `vence` differs from the scheduled one (which it becomes):
  // the timer must be cancelled and, with a pin, set again.
  bool cambia(std::optional<std::int64_t> vence);
  // The timer fired: the next rebuild schedules again whatever it reads.
  void olvidar() { programado_.reset(); }

 private:
  std::optional<std::int64_t> programado_;
};

// One entry of the pinned bar's menu.
struct EntradaDeFijado {
  std::string valor;  // "ir" or "desfijar"
  std::string etiqueta;
  std::string clave;  // the view key of its row
};
std::vector<EntradaDeFijado> menuDeFijado(bool puedeDesfijar);

// --- chat wallpaper ---

// What the chat column is painted with.
struct Fondo {
  enum class Tipo { imagen, color, predeterminado };
  Tipo tipo = Tipo::predeterminado;
  std::string imagen;  // the picture's address, for `imagen`
  std::string clave;   // the colour key, for `color`
};
// An image needs a non-empty "value"; a colour takes its "value" or "";
// anything else, and no map, is the default.
Fondo fondoDe(const std::optional<Json>& mapa);

// A known colour key's colour; any other key is the theme's page background.
Argb colorDeClaveDeFondo(std::string_view clave, Argb fondoDePagina);

// The default wallpaper's colour: the theme's own chat background when it
// has one, else the default base colour for the page background's brightness.
Argb colorPredeterminado(Argb fondoDePagina, std::optional<Argb> fondoDeChatDelTema);

// --- recording visuals ---

// One level bar of the live recording strip.
struct BarraEnVivo {
  double x, y, ancho, alto;
  bool operator==(const BarraEnVivo&) const = default;
};
inline constexpr double kAnchoDeBarraEnVivo = 3;
inline constexpr double kPasoDeBarraEnVivo = 5;
inline constexpr double kRadioDeBarraEnVivo = 1.5;
// The newest floor(ancho / 5) levels as bars packed against the right edge,
// each clamp(level, 0.05, 1) of the height, centred.
std::vector<BarraEnVivo> barrasEnVivo(const std::vector<double>& niveles, double ancho, double alto);

// The recording dot fades out and in, 600 ms each way, eased at both ends;
// `transcurridoMs` counts from when it was first shown.
inline constexpr std::int64_t kMedioPulsoMs = 600;
double opacidadDelPunto(std::int64_t transcurridoMs);

}  // namespace barras
}  // namespace zavilo
