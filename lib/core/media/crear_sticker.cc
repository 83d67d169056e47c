/*
 * Makes stickers from picture bytes: still ones become 256-pixel PNGs, animations become 192-pixel
 * GIFs. crearSticker decodes the picture, picks a square with cuadradoDeSticker and cuts it with
 * cuadradoA from the still, or from the frames gathered by cuadrosDe. giflib supplies only the
 * stored frame durations, while gdk-pixbuf composes the frames. Long animations are thinned, and
 * the time of skipped frames is added to those kept. crearSticker returns an empty optional on
 * failure.
 */
#include "core/media/crear_sticker.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gif_lib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/gif_animado.h"
#include "core/media/trabajador_de_imagenes.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

constexpr int kLadoQuieto = 256;
constexpr int kLadoAnimado = 192;
constexpr int kMaximoDeCuadros = 48;
constexpr int kDuracionPorDefectoMs = 100;

using Bytes = std::vector<std::uint8_t>;

// Averaging when the picture shrinks, cubic when it grows or keeps its size.
GdkInterpType filtroPara(int ladoOrigen, int ladoDestino) {
  return ladoDestino < ladoOrigen ? GDK_INTERP_TILES : GDK_INTERP_HYPER;
}

// The square of `imagen` at `lado` x `lado` with 4 channels.
GObjectPtr<GdkPixbuf> cuadradoA(GdkPixbuf* imagen, const Cuadrado& cuadrado, int lado) {
  // The subpixbuf shares pixels with conAlfa and keeps it referenced; scaling then yields an
  // independent picture. The square must lie inside the image, which cuadradoDeSticker ensures.
  auto conAlfa = adoptGObject(gdk_pixbuf_add_alpha(imagen, FALSE, 0, 0, 0));
  if (!conAlfa) return nullptr;
  auto recorte = adoptGObject(
      gdk_pixbuf_new_subpixbuf(conAlfa.get(), cuadrado.izquierda, cuadrado.arriba, cuadrado.lado, cuadrado.lado));
  if (!recorte) return nullptr;
  return adoptGObject(
      gdk_pixbuf_scale_simple(recorte.get(), lado, lado, filtroPara(cuadrado.lado, lado)));
}

std::optional<Bytes> comoPng(GdkPixbuf* imagen) {
  gchar* buffer = nullptr;
  gsize largo = 0;
  if (!gdk_pixbuf_save_to_buffer(imagen, &buffer, &largo, "png", nullptr, nullptr)) return std::nullopt;
  Bytes png(buffer, buffer + largo);
  g_free(buffer);
  return png;
}

Bytes rgbaSinRelleno(GdkPixbuf* imagen) {
  const int lado = gdk_pixbuf_get_width(imagen);
  const int fila = gdk_pixbuf_get_rowstride(imagen);
  const guint8* pixeles = gdk_pixbuf_read_pixels(imagen);
  Bytes rgba(static_cast<std::size_t>(lado) * lado * 4);
  for (int y = 0; y < lado; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * lado * 4, pixeles + static_cast<std::size_t>(y) * fila,
                static_cast<std::size_t>(lado) * 4);
  return rgba;
}

bool esPng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kFirma[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  return bytes.size() >= 8 && std::equal(kFirma, kFirma + 8, bytes.begin());
}

// The own duration of each frame of a GIF, as written (a zero stays zero:
// gdk-pixbuf would report it as 20 ms). Empty for anything else.
std::vector<int> duracionesDeGif(std::span<const std::uint8_t> bytes) {
  struct Lectura {
    std::span<const std::uint8_t> bytes;
    std::size_t desde = 0;
  } lectura{bytes};
  auto leer = [](GifFileType* gif, GifByteType* destino, int largo) {
    auto* l = static_cast<Lectura*>(gif->UserData);
    // Stops at the end of the data: a request for 100 bytes with 30 left copies 30, and the short
    // count tells giflib that the input ran out.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(largo), l->bytes.size() - l->desde);
    std::memcpy(destino, l->bytes.data() + l->desde, n);
    l->desde += n;
    return static_cast<int>(n);
  };
  if (bytes.size() < 6 || std::memcmp(bytes.data(), "GIF", 3) != 0) return {};
  int error = 0;
  GifFileType* gif = DGifOpen(&lectura, leer, &error);
  if (!gif) return {};
  std::vector<int> duraciones;
  // A GIF that cannot be read whole yields no durations, and cuadrosDe falls back to gdk-pixbuf's
  // delays.
  if (DGifSlurp(gif) == GIF_OK) {
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control{};
      control.DelayTime = 0;
      DGifSavedExtensionToGCB(gif, i, &control);
      // A frame without a control block keeps the delay at 0. GIF counts hundredths of a second,
      // so 7 becomes 70 ms.
      duraciones.push_back(control.DelayTime * 10);
    }
  }
  DGifCloseFile(gif, &error);
  return duraciones;
}

// The composed frames of an animation with their durations in milliseconds.
struct Cuadros {
  std::vector<GObjectPtr<GdkPixbuf>> imagenes;
  std::vector<int> duraciones;
};

// Steps through the animation on a simulated clock that starts at zero and moves by each frame's
// delay, so nothing waits in real time.
Cuadros cuadrosDe(GdkPixbufAnimation* animacion, std::span<const std::uint8_t> bytes) {
  Cuadros cuadros;
  std::vector<int> propias = duracionesDeGif(bytes);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GTimeVal momento{0, 0};
  auto iter = adoptGObject(gdk_pixbuf_animation_get_iter(animacion, &momento));
  // With no stored durations the frame count is unknown, so 1000 bounds an animation whose first
  // frame is not seen again.
  const std::size_t total = propias.empty() ? 1000 : propias.size();
  GdkPixbuf* inicio = iter ? gdk_pixbuf_animation_iter_get_pixbuf(iter.get()) : nullptr;
  while (iter && cuadros.imagenes.size() < total) {
    // Copied because the iterator may reuse its pixbuf for the next frame.
    cuadros.imagenes.push_back(adoptGObject(gdk_pixbuf_copy(gdk_pixbuf_animation_iter_get_pixbuf(iter.get()))));
    const int demora = gdk_pixbuf_animation_iter_get_delay_time(iter.get());
    cuadros.duraciones.push_back(propias.empty() ? std::max(demora, 0) : propias[cuadros.imagenes.size() - 1]);
    if (demora < 0) break;  // a still end
    // The clock moves by gdk-pixbuf's delay, not the stored one: a stored zero would leave the
    // iterator on the same frame.
    g_time_val_add(&momento, static_cast<glong>(demora) * 1000);
    gdk_pixbuf_animation_iter_advance(iter.get(), &momento);
    // Without the own frame count, the first frame again means one loop is done.
    if (propias.empty() && gdk_pixbuf_animation_iter_get_pixbuf(iter.get()) == inicio) break;
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  return cuadros;
}

std::optional<StickerCreado> stickerAnimado(const Cuadros& cuadros, const Cuadrado& cuadrado) {
  const int n = static_cast<int>(cuadros.imagenes.size());
  const int paso = pasoDeCuadros(n);
  std::vector<CuadroDeGif> salida;
  for (int i = 0; i < n; i += paso) {
    auto cuadro = cuadradoA(cuadros.imagenes[i].get(), cuadrado, kLadoAnimado);
    if (!cuadro) return std::nullopt;
    int suma = 0;
    // A kept frame also lasts for those skipped after it, so the playing time holds: 100 frames
    // give step 3 and 34 kept, the first lasting as long as frames 0 to 2 together.
    for (int j = i; j < std::min(n, i + paso); ++j) suma += cuadros.duraciones[j];
    salida.push_back({rgbaSinRelleno(cuadro.get()), suma > 0 ? suma : kDuracionPorDefectoMs});
  }
  // A single remaining frame is reported as not animated, though the bytes are still a GIF.
  return StickerCreado{escribirGifAnimado(salida, kLadoAnimado), salida.size() > 1};
}

// The whole picture, upright, as the editor shows it: the square is cut from
// this. Bounded as every decode is.
std::optional<ImagenDecodificada> decodificar(std::span<const std::uint8_t> bytes) {
  auto d = decodificarATamano(bytes, INT_MAX);
  if (!d || gdk_pixbuf_get_width(d->imagen.get()) < 1 || gdk_pixbuf_get_height(d->imagen.get()) < 1)
    return std::nullopt;
  return d;
}

// A real number as its shortest exact text, with ".0" when it is whole.
std::string numero(double valor) {
  char buffer[32];
  auto [fin, error] = std::to_chars(buffer, buffer + sizeof buffer, valor);
  std::string texto(buffer, error == std::errc() ? fin : buffer);
  // 256 prints as 256.0, while 0.5 and 1e+20 stay as they are; infinities and NaN get no suffix.
  if (std::isfinite(valor) && texto.find_first_of(".e") == std::string::npos) texto += ".0";
  return texto;
}

}  // namespace

std::string RecorteDeSticker::texto() const {
  return "RecorteDeSticker(" + numero(x) + ", " + numero(y) + ", " + numero(ancho) + "×" + numero(alto) + ")";
}

Cuadrado cuadradoDeSticker(int ancho, int alto, const std::optional<RecorteDeSticker>& recorte) {
  const int m = std::min(ancho, alto);
  if (!recorte) return {(ancho - m) / 2, (alto - m) / 2, m};
  // NaN and infinities count as 0, so they never reach lround.
  auto fraccion = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
  const long lado = std::clamp<long>(std::lround(std::min(fraccion(recorte->ancho) * ancho, fraccion(recorte->alto) * alto)), 1,
                                     std::max(m, 1));
  const long izquierda = std::clamp<long>(std::lround(fraccion(recorte->x) * ancho), 0, ancho - lado);
  const long arriba = std::clamp<long>(std::lround(fraccion(recorte->y) * alto), 0, alto - lado);
  return {static_cast<int>(izquierda), static_cast<int>(arriba), static_cast<int>(lado)};
}

// Division rounded up, at least 1: 48 frames give 1, 49 give 2, and none gives 1.
int pasoDeCuadros(int cuadros) { return std::max(1, (cuadros + kMaximoDeCuadros - 1) / kMaximoDeCuadros); }

std::optional<std::vector<std::uint8_t>> normalizarSticker(std::span<const std::uint8_t> bytes) {
  auto d = decodificar(bytes);
  if (!d) return std::nullopt;
  const int ancho = gdk_pixbuf_get_width(d->imagen.get());
  const int alto = gdk_pixbuf_get_height(d->imagen.get());
  // Already in its final form, so the bytes are returned as they came; a turned picture must be
  // redrawn because its stored pixels are not upright.
  if (ancho == kLadoQuieto && alto == kLadoQuieto && esPng(bytes) && !d->girada)
    return Bytes(bytes.begin(), bytes.end());
  auto cuadro = cuadradoA(d->imagen.get(), cuadradoDeSticker(ancho, alto, std::nullopt), kLadoQuieto);
  if (!cuadro) return std::nullopt;
  return comoPng(cuadro.get());
}

std::optional<StickerCreado> crearSticker(std::span<const std::uint8_t> bytes,
                                          const std::optional<RecorteDeSticker>& recorte) {
  try {
    auto d = decodificar(bytes);
    if (!d) return std::nullopt;
    const bool animado = d->animada;
    // Goes through normalizarSticker, which decodes again but can hand back a finished PNG
    // untouched.
    if (!animado && !recorte) {
      auto png = normalizarSticker(bytes);
      if (!png) return std::nullopt;
      return StickerCreado{std::move(*png), false};
    }
    // An animation's frames come without any stored orientation (a GIF has
    // none): its first frame is as upright as the still picture.
    GdkPixbuf* visto = d->imagen.get();
    const Cuadrado cuadrado = cuadradoDeSticker(gdk_pixbuf_get_width(visto), gdk_pixbuf_get_height(visto), recorte);
    if (animado) return stickerAnimado(cuadrosDe(d->animacion.get(), bytes), cuadrado);
    auto cuadro = cuadradoA(visto, cuadrado, kLadoQuieto);
    if (!cuadro) return std::nullopt;
    auto png = comoPng(cuadro.get());
    if (!png) return std::nullopt;
    return StickerCreado{std::move(*png), false};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Task<std::optional<StickerCreado>> crearStickerEnSegundoPlano(std::vector<std::uint8_t> bytes,
                                                              std::optional<RecorteDeSticker> recorte) {
  // The closure owns the bytes, so the span crearSticker receives stays valid on the worker.
  return trabajadorDeImagenes().run(
      [bytes = std::move(bytes), recorte] { return crearSticker(bytes, recorte); });
}

}  // namespace zavilo
