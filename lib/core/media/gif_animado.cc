/*
 * Encodes square RGBA frames as a looping GIF in memory. For each frame the opaque pixels yield a
 * palette, Mapa turns each opaque pixel into its nearest entry, and the rows go to giflib, which
 * hands the encoded bytes to escribir to append to the output vector. The order of calls follows
 * the format: version, screen, loop extension, then control block, descriptor and rows per frame.
 * Errors from giflib become exceptions, and the handle is closed before they leave.
 */
#include "core/media/gif_animado.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace zavilo {
namespace {

// The last of the 256 indices is kept for transparency, so palette colours take 0 to 254 and
// cannot collide with it.
constexpr int kTransparente = 255;
constexpr int kColores = 255;

struct Color {
  std::uint8_t r, g, b;
};

// Median cut: the box with the widest channel is split at its median until
// there are enough boxes; each box's mean is one palette colour.
std::vector<Color> paletaDe(std::vector<Color> pixeles) {
  // A box knows its widest channel and how wide it is, measured once.
  struct Caja {
    // A half-open range of pixeles. The boxes always split the whole vector between them without
    // overlap, so reordering inside one leaves the others intact.
    std::size_t desde, hasta;
    int canal = 0, ancho = 0;
  };
  auto valor = [](const Color& color, int canal) { return canal == 0 ? color.r : canal == 1 ? color.g : color.b; };
  auto medir = [&](std::size_t desde, std::size_t hasta) {
    Caja caja{desde, hasta};
    for (int canal = 0; canal < 3; ++canal) {
      std::uint8_t menor = 255, mayor = 0;
      for (std::size_t i = desde; i < hasta; ++i) {
        menor = std::min(menor, valor(pixeles[i], canal));
        mayor = std::max(mayor, valor(pixeles[i], canal));
      }
      // A width of 0 marks a box that cannot be split: a single pixel or a single colour. On a tie
      // the strict comparison keeps the earlier channel.
      if (hasta - desde >= 2 && mayor - menor > caja.ancho) caja.canal = canal, caja.ancho = mayor - menor;
    }
    return caja;
  };
  std::vector<Caja> cajas;
  if (!pixeles.empty()) cajas.push_back(medir(0, pixeles.size()));
  while (cajas.size() < static_cast<std::size_t>(kColores)) {
    auto mejor = std::max_element(cajas.begin(), cajas.end(),
                                  [](const Caja& a, const Caja& b) { return a.ancho < b.ancho; });
    // Stops early when no box has two different values left, or when there were no pixels at all;
    // the palette then has fewer than 255 colours, or none.
    if (mejor == cajas.end() || mejor->ancho == 0) break;
    // A copy, because the slot is overwritten with the lower half before the upper half is
    // measured, and push_back may move the boxes.
    const Caja caja = *mejor;
    // A box with some width holds at least two pixels, so neither half is empty: 10 to 15 splits
    // at 12 into 2 and 3 pixels.
    const std::size_t medio = caja.desde + (caja.hasta - caja.desde) / 2;
    // A full sort is not needed: it is enough that nothing before medio exceeds it and nothing
    // after falls below it.
    std::nth_element(pixeles.begin() + caja.desde, pixeles.begin() + medio, pixeles.begin() + caja.hasta,
                     [&](const Color& a, const Color& b) { return valor(a, caja.canal) < valor(b, caja.canal); });
    *mejor = medir(caja.desde, medio);
    cajas.push_back(medir(medio, caja.hasta));
  }
  std::vector<Color> paleta;
  for (const Caja& caja : cajas) {
    std::uint64_t r = 0, g = 0, b = 0;
    for (std::size_t i = caja.desde; i < caja.hasta; ++i) r += pixeles[i].r, g += pixeles[i].g, b += pixeles[i].b;
    // Never 0, since no empty box is ever made; the divisions below rely on that.
    const std::uint64_t n = caja.hasta - caja.desde;
    paleta.push_back({static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n), static_cast<std::uint8_t>(b / n)});
  }
  return paleta;
}

// The nearest palette entry of each colour, remembered per 15-bit colour.
class Mapa {
 public:
  explicit Mapa(const std::vector<Color>& paleta) : paleta_(paleta) { cache_.fill(-1); }

  int indice(const Color& color) {
    // Five bits per channel: (8, 0, 0) and (15, 7, 7) share key 1024, so whichever comes first
    // decides the entry for both.
    const int clave = (color.r >> 3) << 10 | (color.g >> 3) << 5 | (color.b >> 3);
    if (cache_[clave] >= 0) return cache_[clave];
    int mejor = 0;
    long distancia = -1;
    for (std::size_t i = 0; i < paleta_.size(); ++i) {
      const long dr = color.r - paleta_[i].r, dg = color.g - paleta_[i].g, db = color.b - paleta_[i].b;
      // Weighted squared distance: a difference of 10 costs 400 in green, 300 in blue and 200 in
      // red. Ties keep the earlier entry.
      const long d = dr * dr * 2 + dg * dg * 4 + db * db * 3;
      if (distancia < 0 || d < distancia) distancia = d, mejor = static_cast<int>(i);
    }
    return cache_[clave] = mejor;
  }

 private:
  // Only a reference: the palette must outlive the map and stay unchanged, or the remembered
  // indices would no longer fit.
  const std::vector<Color>& paleta_;
  std::array<int, 1 << 15> cache_;
};

// giflib takes a count other than the one it asked for as a write error, so the full length is
// returned.
int escribir(GifFileType* gif, const GifByteType* data, int largo) {
  auto* salida = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  salida->insert(salida->end(), data, data + largo);
  return largo;
}

void revisar(int resultado, GifFileType* gif, const char* paso) {
  if (resultado != GIF_ERROR) return;
  const char* texto = GifErrorString(gif ? gif->Error : 0);
  throw std::runtime_error(std::string("no se pudo escribir el GIF (") + paso + "): " + (texto ? texto : "?"));
}

void escribirCuadro(GifFileType* gif, const CuadroDeGif& cuadro, int lado) {
  std::vector<Color> opacos;
  opacos.reserve(static_cast<std::size_t>(lado) * lado);
  // The threshold of 128 must match the one in the row loop below: it ensures that each pixel
  // looked up there has added to the palette, which is then not empty.
  for (std::size_t i = 0; i + 3 < cuadro.rgba.size(); i += 4)
    if (cuadro.rgba[i + 3] >= 128) opacos.push_back({cuadro.rgba[i], cuadro.rgba[i + 1], cuadro.rgba[i + 2]});
  const std::vector<Color> paleta = paletaDe(opacos);
  Mapa mapa(paleta);

  GraphicsControlBlock control{};
  // Clears the frame before the next one, so the next frame's transparent pixels do not show this
  // one through.
  control.DisposalMode = DISPOSE_BACKGROUND;
  // GIF delays are in hundredths of a second, rounded here: 100 ms gives 10, 44 gives 4 and 45
  // gives 5. Negative durations end as 0.
  control.DelayTime = std::max(0, (cuadro.duracionMs + 5) / 10);
  control.TransparentColor = kTransparente;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  // The control block applies to the image that follows it, so it must be written before the
  // descriptor.
  revisar(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension), gif, "control");

  // Colour maps need a power of two for their size, hence 256 entries even for a small palette;
  // the unused ones stay black.
  std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> colores(GifMakeMapObject(256, nullptr),
                                                                      &GifFreeMapObject);
  if (!colores) throw std::runtime_error("no se pudo escribir el GIF: sin memoria para la paleta");
  std::memset(colores->Colors, 0, sizeof(GifColorType) * 256);
  for (std::size_t i = 0; i < paleta.size(); ++i) colores->Colors[i] = {paleta[i].r, paleta[i].g, paleta[i].b};
  // giflib copies the map into its own structures, so ours can be freed at the end of this
  // function.
  revisar(EGifPutImageDesc(gif, 0, 0, lado, lado, false, colores.get()), gif, "cuadro");
  std::vector<GifPixelType> fila(static_cast<std::size_t>(lado));
  for (int y = 0; y < lado; ++y) {
    for (int x = 0; x < lado; ++x) {
      const std::uint8_t* p = cuadro.rgba.data() + (static_cast<std::size_t>(y) * lado + x) * 4;
      fila[x] = static_cast<GifPixelType>(p[3] < 128 ? kTransparente : mapa.indice({p[0], p[1], p[2]}));
    }
    revisar(EGifPutLine(gif, fila.data(), lado), gif, "fila");
  }
}

}  // namespace

std::vector<std::uint8_t> escribirGifAnimado(const std::vector<CuadroDeGif>& cuadros, int lado) {
  // Checked before anything is opened; escribirCuadro then reads lado x lado x 4 bytes without
  // further bounds checks.
  for (const CuadroDeGif& cuadro : cuadros)
    if (lado < 1 || cuadro.rgba.size() < static_cast<std::size_t>(lado) * lado * 4)
      throw std::runtime_error("no se pudo escribir el GIF: un cuadro no llena su lado");
  std::vector<std::uint8_t> salida;
  int error = 0;
  GifFileType* gif = EGifOpen(&salida, &escribir, &error);
  if (!gif) throw std::runtime_error("no se pudo escribir el GIF: giflib no abrió la salida");
  try {
    // Must precede the screen descriptor, which writes the signature: the extensions used here
    // belong to GIF89a.
    EGifSetGifVersion(gif, true);
    revisar(EGifPutScreenDesc(gif, lado, lado, 8, 0, nullptr), gif, "pantalla");
    // NETSCAPE2.0 with a loop count of 0: play for ever.
    revisar(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), gif, "bucle");
    revisar(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), gif, "bucle");
    const GifByteType bucle[3] = {1, 0, 0};
    revisar(EGifPutExtensionBlock(gif, 3, bucle), gif, "bucle");
    revisar(EGifPutExtensionTrailer(gif), gif, "bucle");
    for (const CuadroDeGif& cuadro : cuadros) escribirCuadro(gif, cuadro, lado);
  } catch (...) {
    // Frees the handle; its own result is ignored so that the first error is the one reported.
    EGifCloseFile(gif, &error);
    throw;
  }
  // Closing writes the final trailer byte into salida, so it has to succeed before the vector is
  // returned.
  if (EGifCloseFile(gif, &error) == GIF_ERROR) throw std::runtime_error("no se pudo cerrar el GIF");
  return salida;
}

}  // namespace zavilo
