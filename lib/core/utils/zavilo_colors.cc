/*
 * Colours travel here as packed ARGB numbers that are split into channels, turned into linear
 * light or HSL, changed and packed again. Readability rests on one chain: contrast compares the
 * luminance of two colours, inkOn picks an ink by it, and legible and RellenoDeEncabezado::de step
 * the HSL lightness until the ratio is reached. The three themes are constants built on first use,
 * and no other state is kept between calls. An author's colour starts as a hash of the key and
 * then passes through legible for the theme in use.
 */
#include "core/utils/zavilo_colors.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glib.h>

namespace zavilo {

// Hex digits count in either case and the top byte is filled in, so "#1FA67A" gives 0xFF1FA67A.
// The size is tested first, which keeps the reads of texto[0] to texto[6] in range.
std::optional<Argb> colorDeTexto(std::string_view texto) {
  if (texto.size() != 7 || texto[0] != '#') return std::nullopt;
  Argb valor = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const int cifra = g_ascii_xdigit_value(texto[i]);
    if (cifra < 0) return std::nullopt;
    valor = valor * 16 + static_cast<Argb>(cifra);
  }
  return 0xFF000000u | valor;
}
Argb colorDeSector(double sector, double c, double x, double m, double alfa) {
  double r = 0, g = 0, b = 0;
  // The cast drops the fraction, and 5 and above share the default branch. With sector 1.5, c 1, x
  // 0.5 and m 0, red takes x and green takes c, which packs as 0xFF80FF00 at full alpha.
  switch (static_cast<int>(sector)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto canal = [](double v) { return static_cast<Argb>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return canal(alfa) << 24 | canal(r + m) << 16 | canal(g + m) << 8 | canal(b + m);
}

namespace {

constexpr Argb kTintaOscura = 0xFF14200F;
constexpr Argb kBlanco = 0xFFFFFFFF;

int canal(Argb color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// Clamps before shifting, since a channel outside 0 to 255 would spill into the bits of its
// neighbours.
Argb argb(int a, int r, int g, int b) {
  auto c = [](int v) { return static_cast<Argb>(std::clamp(v, 0, 255)); };
  return (c(a) << 24) | (c(r) << 16) | (c(g) << 8) | c(b);
}

Argb opaco(Argb color) { return color | 0xFF000000; }

// Undoes the sRGB curve of one channel, because luminance is a weighted sum of linear light.
// Values up to 10 take the straight part, as 10 / 255 is just under 0.03928.
double lineal(int valor) {
  const double c = valor / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminancia(Argb color) {
  return 0.2126 * lineal(canal(color, 16)) + 0.7152 * lineal(canal(color, 8)) + 0.0722 * lineal(canal(color, 0));
}

struct Hsl {
  double h, s, l;
};

Hsl aHsl(Argb color) {
  const double r = canal(color, 16) / 255.0, g = canal(color, 8) / 255.0, b = canal(color, 0) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double delta = max - min;
  Hsl hsl{0, 0, (max + min) / 2};
  // A grey keeps hue and saturation 0. Leaving here also avoids dividing by delta, and by the
  // saturation's divisor below, which is 0 for black and white.
  if (delta == 0) return hsl;
  if (max == r) hsl.h = 60 * std::fmod((g - b) / delta, 6);
  else if (max == g) hsl.h = 60 * ((b - r) / delta + 2);
  else hsl.h = 60 * ((r - g) / delta + 4);
  // fmod keeps the sign of its first argument, so reds with more blue than green come out
  // negative: 0xFFF74553 gives about -4.7, stored as 355.3.
  if (hsl.h < 0) hsl.h += 360;
  hsl.s = delta / (1 - std::abs(2 * hsl.l - 1));
  return hsl;
}

// Inverse of aHsl for hues from 0 to below 360. The result is opaque whatever alpha the colour
// had, as Hsl carries none.
Argb deHsl(const Hsl& hsl) {
  const double chroma = (1 - std::abs(2 * hsl.l - 1)) * hsl.s;
  const double sector = hsl.h / 60;
  const double x = chroma * (1 - std::abs(std::fmod(sector, 2) - 1));
  const double m = hsl.l - chroma / 2;
  double r = 0, g = 0, b = 0;
  if (sector < 1) r = chroma, g = x;
  else if (sector < 2) r = x, g = chroma;
  else if (sector < 3) g = chroma, b = x;
  else if (sector < 4) g = x, b = chroma;
  else if (sector < 5) r = x, b = chroma;
  else r = chroma, b = x;
  auto v = [m](double c) { return static_cast<int>(std::lround((c + m) * 255)); };
  return argb(255, v(r), v(g), v(b));
}

// Each call rounds to 8-bit channels again, so a colour that reaches black or white has lost its
// hue for later calls.
Argb conLuminosidad(Argb color, double paso) {
  Hsl hsl = aHsl(color);
  hsl.l = std::clamp(hsl.l + paso, 0.0, 1.0);
  return deHsl(hsl);
}

// Mixes the stored channel values, alpha included, and drops the fraction: halfway from 0 to 255
// is 127.
Argb mezclar(Argb a, Argb b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t); };
  return argb(m(canal(a, 24), canal(b, 24)), m(canal(a, 16), canal(b, 16)), m(canal(a, 8), canal(b, 8)),
              m(canal(a, 0), canal(b, 0)));
}

Argb conAlfaEscalado(Argb color, double factor) {
  return argb(static_cast<int>(canal(color, 24) * factor), canal(color, 16), canal(color, 8), canal(color, 0));
}

// A side without a colour counts as the other side's colour at alpha 0, so a border fades without
// changing hue: 0x73F79045 halfway to none has alpha 57.
std::optional<Argb> mezclarOpcional(std::optional<Argb> a, std::optional<Argb> b, double t) {
  if (!a && !b) return std::nullopt;
  if (!a) return conAlfaEscalado(*b, t);
  if (!b) return conAlfaEscalado(*a, 1 - t);
  return mezclar(*a, *b, t);
}

}  // namespace

const ZaviloColors& ZaviloColors::light() {
  // Values meet fields by position alone, so their order must follow the declaration of
  // ZaviloColors; two swapped values still compile.
  static const ZaviloColors colors{0xFFF4F5F5, 0xFFFFFFFF, 0xFFE4E7E4, 0xFFDDE3DD, 0xFFFFFFFF, 0xFFFCE6D3, 0xFF171D17,
                                   0xFF4D584F, 0xFFD1D6D1, 0xFFA34A0E, 0xFFFFFFFF, 0xFF288822, 0xFF53F745, 0xFFF79045,
                                   0xFFEA45F7, 0xFF45ACF7, 0xFFFDF52A, 0xFFF74553, 0xFF855D00, 0xFFC80918,
                                   std::nullopt, std::nullopt};
  return colors;
}

const ZaviloColors& ZaviloColors::dark() {
  static const ZaviloColors colors{0xFF171D17, 0xFF1E251E, 0xFF252924, 0xFF2A302A, 0xFF252924, 0xFF3A2A1C, 0xFFE3F2E3,
                                   0xFF9AA69A, 0xFF343C34, 0xFFF79045, 0xFF171D17, 0xFF53F745, 0xFF53F745, 0xFFF79045,
                                   0xFFEA45F7, 0xFF45ACF7, 0xFFFDF52A, 0xFFF74553, 0xFFFDF52A, 0xFFF86570,
                                   std::nullopt, std::nullopt};
  return colors;
}

const ZaviloColors& ZaviloColors::altoContraste() {
  static const ZaviloColors colors{0xFF000000, 0xFF0A0A0A, 0xFF141414, 0xFF1E1E1E, 0xFF141414, 0xFF1A130C, 0xFFFFFFFF,
                                   0xFFB0B0B0, 0xFF333333, 0xFFF79045, 0xFF000000, 0xFF53F745, 0xFF53F745, 0xFFF79045,
                                   0xFFEA45F7, 0xFF45ACF7, 0xFFFDF52A, 0xFFF74553, 0xFFFDF52A, 0xFFF86570,
                                   0x73F79045, 0xFF000000};
  return colors;
}

// This list is positional too. A new token needs its place here, in each theme and in porNombre.
ZaviloColors ZaviloColors::lerp(const ZaviloColors& o, double t) const {
  auto m = [t](Argb a, Argb b) { return mezclar(a, b, t); };
  return {m(background, o.background), m(surface, o.surface), m(surfaceRaised, o.surfaceRaised),
          m(snackbar, o.snackbar), m(bubble, o.bubble), m(bubbleMine, o.bubbleMine), m(ink, o.ink),
          m(inkMuted, o.inkMuted), m(outline, o.outline), m(primary, o.primary), m(onPrimary, o.onPrimary),
          m(success, o.success), m(green, o.green), m(orange, o.orange), m(magenta, o.magenta), m(blue, o.blue),
          m(yellow, o.yellow), m(red, o.red), m(warning, o.warning), m(error, o.error),
          mezclarOpcional(bubbleMineBorder, o.bubbleMineBorder, t),
          mezclarOpcional(chatBackground, o.chatBackground, t)};
}

// The order of the arguments does not matter. The ratio runs from 1 for equal luminance to 21 for
// black and white (1.05 / 0.05), and the added 0.05 keeps the divisor above 0.
double ZaviloColors::contrast(Argb a, Argb b) {
  const double la = luminancia(a), lb = luminancia(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Argb ZaviloColors::inkOn(Argb fill) {
  return contrast(kTintaOscura, fill) >= contrast(kBlanco, fill) ? kTintaOscura : kBlanco;
}

Argb ZaviloColors::legible(Argb color, std::optional<Argb> on, double min) const {
  const Argb fondo = on.value_or(surface);
  const Argb base = opaco(color);
  // The ratio is measured on the opaque form, but a colour that passes comes back as given, alpha
  // included. An adjusted one is opaque.
  if (contrast(base, fondo) >= min) return color;
  // Lightness moves away from the background, and 25 steps of 0.04 span its whole range. The light
  // theme's yellow on white starts near 0.58 and reaches a ratio of 3 after seven steps, near
  // 0.30.
  const double paso = luminancia(fondo) > 0.5 ? -0.04 : 0.04;
  Hsl hsl = aHsl(base);
  for (int intento = 0; intento < 25; ++intento) {
    hsl.l = std::clamp(hsl.l + paso, 0.0, 1.0);
    const Argb candidato = deHsl(hsl);
    if (contrast(candidato, fondo) >= min) return candidato;
  }
  return ink;
}

Argb ZaviloColors::adjuntarFotos() const { return legible(blue); }
Argb ZaviloColors::adjuntarCamara() const { return legible(magenta); }
Argb ZaviloColors::adjuntarAudio() const { return legible(orange); }
Argb ZaviloColors::adjuntarUbicacion() const { return legible(0xFF1FA67A); }
Argb ZaviloColors::adjuntarContacto() const { return legible(0xFF2EC4B6); }
Argb ZaviloColors::adjuntarEncuesta() const { return legible(yellow); }
Argb ZaviloColors::adjuntarSticker() const { return legible(green); }
Argb ZaviloColors::adjuntarEvento() const { return legible(red); }
Argb ZaviloColors::adjuntarDocumento() const { return legible(0xFF9C6CF7); }
Argb ZaviloColors::vencida() const { return legible(red, surfaceRaised, 4.5); }

std::vector<std::pair<std::string_view, Argb>> ZaviloColors::porNombre() const {
  std::vector<std::pair<std::string_view, Argb>> tokens{
      {"background", background}, {"surface", surface},     {"surfaceRaised", surfaceRaised},
      {"snackbar", snackbar},     {"bubble", bubble},       {"bubbleMine", bubbleMine},
      {"ink", ink},               {"inkMuted", inkMuted},   {"outline", outline},
      {"primary", primary},       {"onPrimary", onPrimary}, {"success", success},
      {"green", green},           {"orange", orange},       {"magenta", magenta},
      {"blue", blue},             {"yellow", yellow},       {"red", red},
      {"warning", warning},       {"error", error}};
  if (bubbleMineBorder) tokens.emplace_back("bubbleMineBorder", *bubbleMineBorder);
  if (chatBackground) tokens.emplace_back("chatBackground", *chatBackground);
  return tokens;
}

RellenoDeEncabezado RellenoDeEncabezado::de(Argb color) {
  Argb relleno = opaco(color);
  Argb tinta = ZaviloColors::inkOn(relleno);
  // Only fills with a luminance between about 0.18 and 0.23 miss 4.5 with both inks. Grey
  // 0xFF808080 gets about 4.3 with the dark ink; one step lighter, 0xFF858585 gets about 4.6.
  if (ZaviloColors::contrast(relleno, tinta) >= 4.5) return {relleno, tinta};
  // The direction is chosen once: a fill that flips its ink half-way must not
  // swing back and forth.
  const double paso = tinta == kTintaOscura ? 0.02 : -0.02;
  for (int intento = 0; intento < 50; ++intento) {
    relleno = conLuminosidad(relleno, paso);
    tinta = ZaviloColors::inkOn(relleno);
    if (ZaviloColors::contrast(relleno, tinta) >= 4.5) break;
  }
  return {relleno, tinta};
}

int ColoresDeAutor::indice(std::string_view clave) {
  // The hash runs over UTF-16 code units so every client gives a person the
  // same colour; text that is not valid UTF-8 hashes its valid prefix.
  std::int64_t h = 7;
  glong unidades = 0;
  // GLib allocates the units, so g_free has to release them. A character outside the basic plane
  // counts as two units.
  std::unique_ptr<gunichar2, decltype(&g_free)> utf16(
      g_utf8_to_utf16(clave.data(), static_cast<glong>(clave.size()), nullptr, &unidades, nullptr), &g_free);
  if (!utf16) {
    const gchar* fin = nullptr;
    g_utf8_validate(clave.data(), static_cast<gssize>(clave.size()), &fin);
    return indice(clave.substr(0, static_cast<std::size_t>(fin - clave.data())));
  }
  // The remainder keeps h below 1000003, so the product cannot overflow or turn negative. The key
  // "A" gives 7 * 31 + 65 = 282, and 282 % 8 picks index 2.
  for (glong i = 0; i < unidades; ++i) h = (h * 31 + utf16.get()[i]) % 1000003;
  return static_cast<int>(h % 8);
}

Argb ColoresDeAutor::de(const ZaviloColors& colors, std::string_view clave) {
  // The table needs one entry for each remainder indice can return. Reordering it changes the
  // colours people already have.
  static constexpr Argb kColores[] = {0xFFF79045, 0xFF45ACF7, 0xFFEA45F7, 0xFF53F745,
                                      0xFFF74553, 0xFFFDF52A, 0xFF2EC4B6, 0xFF9B6BF2};
  return colors.legible(kColores[indice(clave)], colors.bubble, 4.5);
}

FondoDeChat FondoDeChat::predeterminado(Brillo brillo) {
  if (brillo == Brillo::oscuro) return {0xFF0E1613, "assets/backgrounds/fondo_chat_oscuro.png"};
  return {0xFFEFEAE2, "assets/backgrounds/fondo_chat_claro.png"};
}

}  // namespace zavilo
