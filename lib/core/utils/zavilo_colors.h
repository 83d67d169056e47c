#pragma once
// The colour tokens every screen draws with, one constant per theme, and the
// contrast helpers that keep coloured text readable on all three themes.
// Colours are 32-bit ARGB, as the design writes them.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zavilo {

using Argb = std::uint32_t;

// "#RRGGBB" as an opaque colour; none for anything else.
std::optional<Argb> colorDeTexto(std::string_view texto);

// The last step of HSV and HSL to RGB: the hue's sector (0 to below 6), the
// chroma c, the sector's second component x and the offset m that every
// channel gets; channels clamped to 0..1.
Argb colorDeSector(double sector, double c, double x, double m, double alfa = 1);

// The 22 named colours of one theme; the last two exist only in high contrast.
struct ZaviloColors {
  Argb background, surface, surfaceRaised, snackbar, bubble, bubbleMine, ink, inkMuted, outline,
      primary, onPrimary, success, green, orange, magenta, blue, yellow, red, warning, error;
  std::optional<Argb> bubbleMineBorder;
  std::optional<Argb> chatBackground;

  static const ZaviloColors& light();
  static const ZaviloColors& dark();
  static const ZaviloColors& altoContraste();

  // Every token interpolated towards `other` at t (0 gives this, 1 gives other).
  ZaviloColors lerp(const ZaviloColors& other, double t) const;

  // WCAG 2 contrast ratio, alpha ignored.
  static double contrast(Argb a, Argb b);
  // Dark ink 0xFF14200F or white, whichever reads better on `fill`.
  static Argb inkOn(Argb fill);
  // `color` made readable on `on` (default `surface`) with at least `min`.
  Argb legible(Argb color, std::optional<Argb> on = std::nullopt, double min = 3) const;

  // Icon colours of the attachment menu.
  Argb adjuntarFotos() const;
  Argb adjuntarCamara() const;
  Argb adjuntarAudio() const;
  Argb adjuntarUbicacion() const;
  Argb adjuntarContacto() const;
  Argb adjuntarEncuesta() const;
  Argb adjuntarSticker() const;
  Argb adjuntarEvento() const;
  Argb adjuntarDocumento() const;
  // Overdue dates.
  Argb vencida() const;

  // The tokens by name, in their fixed order (absent optional ones left out).
  std::vector<std::pair<std::string_view, Argb>> porNombre() const;

  bool operator==(const ZaviloColors&) const = default;
};

// Opaque fill of a coloured header and the ink that reads on it.
struct RellenoDeEncabezado {
  Argb relleno;
  Argb tinta;
  static RellenoDeEncabezado de(Argb color);
};

// The stable colour of a message author (by id, or by name when there is none).
struct ColoresDeAutor {
  static int indice(std::string_view clave);
  static Argb de(const ZaviloColors& colors, std::string_view clave);
};

enum class Brillo { claro, oscuro };

// The default chat background: a base colour under a tiled picture.
struct FondoDeChat {
  Argb color;
  std::string_view asset;
  double escala = 2;
  double opacidad = 0.4;
  static FondoDeChat predeterminado(Brillo brillo);
};

// Layout class of a window by its width in logical pixels.
struct AppBreakpoints {
  static bool isDesktop(int ancho) { return ancho > 900; }
  static bool isTablet(int ancho) { return ancho >= 600 && ancho <= 900; }
};

// Font size of message text: 14 in the desktop layout, else 15.
inline int tamanoMensaje(int anchoDeVentana) { return AppBreakpoints::isDesktop(anchoDeVentana) ? 14 : 15; }

}  // namespace zavilo
