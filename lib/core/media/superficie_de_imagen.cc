#include "core/media/superficie_de_imagen.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <thread>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/png_en_pedazos.h"

namespace zavilo {

Superficie superficieNueva(int ancho, int alto) {
  Superficie s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ancho, alto));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

std::optional<FotoEnSuperficie> superficieDeBytes(std::span<const std::uint8_t> bytes, int anchoObjetivo,
                                                  std::optional<int> altoObjetivo) {
  auto decodificada = decodificarCercaDe(bytes, anchoObjetivo, altoObjetivo);
  if (!decodificada) return std::nullopt;
  GdkPixbuf* cuadro = decodificada->imagen.get();
  const int ancho = gdk_pixbuf_get_width(cuadro);
  const int alto = gdk_pixbuf_get_height(cuadro);
  const int canales = gdk_pixbuf_get_n_channels(cuadro);
  const bool alfa = gdk_pixbuf_get_has_alpha(cuadro);
  const int paso = gdk_pixbuf_get_rowstride(cuadro);
  const guchar* origen = gdk_pixbuf_read_pixels(cuadro);
  auto s = superficieNueva(ancho, alto);
  if (!s) return std::nullopt;
  cairo_surface_flush(s.get());
  unsigned char* destino = cairo_image_surface_get_data(s.get());
  const int pasoDestino = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < alto; ++y) {
    const guchar* fila = origen + static_cast<std::ptrdiff_t>(y) * paso;
    auto* salida = reinterpret_cast<std::uint32_t*>(destino + static_cast<std::ptrdiff_t>(y) * pasoDestino);
    for (int x = 0; x < ancho; ++x) {
      const guchar* p = fila + static_cast<std::ptrdiff_t>(x) * canales;
      const std::uint32_t a = alfa ? p[3] : 255;
      if (a == 255) {
        salida[x] = 0xff000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        continue;
      }
      // Cairo keeps colour multiplied by alpha; gdk-pixbuf does not.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      salida[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(s.get());
  return FotoEnSuperficie{std::move(s), decodificada->original.ancho, decodificada->original.alto};
}

namespace {

// The pieces a paint is split in, at most, each on its own thread.
constexpr int kFranjasMaximas = 4;
constexpr int kFilasPorFranja = 128;

// A surface of the rows `desde` to `desde + alto` of `imagen`, on its memory.
Superficie franjaDe(cairo_surface_t* imagen, int desde, int alto) {
  unsigned char* datos = cairo_image_surface_get_data(imagen);
  const int paso = cairo_image_surface_get_stride(imagen);
  return Superficie(cairo_image_surface_create_for_data(datos + static_cast<std::ptrdiff_t>(desde) * paso,
                                                        cairo_image_surface_get_format(imagen),
                                                        cairo_image_surface_get_width(imagen), alto, paso));
}

// Paints `foto` into rows `desde` to `desde + alto` of `destino` through
// `matriz`. Every surface here is this band's own over shared memory that
// only this band writes, so bands run on threads of their own.
void pintarFranja(cairo_surface_t* destino, cairo_surface_t* foto, const cairo_matrix_t& matriz,
                  cairo_filter_t filtro, int desde, int alto) {
  Superficie franja = franjaDe(destino, desde, alto);
  Superficie fuente = franjaDe(foto, 0, cairo_image_surface_get_height(foto));
  Contexto cr(cairo_create(franja.get()));
  cairo_translate(cr.get(), 0, -desde);
  cairo_transform(cr.get(), &matriz);
  cairo_set_source_surface(cr.get(), fuente.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr.get()), filtro);
  cairo_paint(cr.get());
  cr.reset();
  cairo_surface_flush(franja.get());
}

}  // namespace

void pintarEstirada(cairo_t* cr, cairo_surface_t* foto, double ancho, double alto, double factor, bool exacto) {
  const double w = cairo_image_surface_get_width(foto), h = cairo_image_surface_get_height(foto);
  cairo_save(cr);
  cairo_scale(cr, ancho / w, alto / h);
  cairo_matrix_t matriz;
  cairo_get_matrix(cr, &matriz);
  cairo_restore(cr);
  // Bilinear reads four pixels for each one drawn, which is enough down to
  // half the size; below it only an average of every pixel covered avoids
  // shimmering, and costs many times more.
  const cairo_filter_t filtro = exacto && factor == 1 ? CAIRO_FILTER_NEAREST
                                : factor >= 0.5       ? CAIRO_FILTER_BILINEAR
                                                      : CAIRO_FILTER_GOOD;
  // Resampling a turned photo is a large share of an edit's time: the rows
  // of the result are painted in bands at once.
  cairo_surface_t* destino = cairo_get_target(cr);
  cairo_surface_flush(destino);
  cairo_surface_flush(foto);
  const int filas = cairo_image_surface_get_height(destino);
  const int franjas = std::clamp(filas / kFilasPorFranja, 1, kFranjasMaximas);
  const int porFranja = (filas + franjas - 1) / franjas;
  std::vector<std::thread> hilos;
  for (int i = 1; i < franjas; ++i) {
    const int desde = i * porFranja;
    if (desde >= filas) break;
    hilos.emplace_back(pintarFranja, destino, foto, std::cref(matriz), filtro, desde, std::min(porFranja, filas - desde));
  }
  pintarFranja(destino, foto, matriz, filtro, 0, std::min(porFranja, filas));
  for (auto& h : hilos) h.join();
  cairo_surface_mark_dirty(destino);
}

namespace {

bool opaca(const unsigned char* datos, int ancho, int alto, int paso) {
  for (int y = 0; y < alto; ++y) {
    const auto* fila = reinterpret_cast<const std::uint32_t*>(datos + static_cast<std::ptrdiff_t>(y) * paso);
    for (int x = 0; x < ancho; ++x)
      if ((fila[x] >> 24) != 0xff) return false;
  }
  return true;
}

// One row of premultiplied native-endian ARGB as straight RGB or RGBA.
void filaRecta(const std::uint32_t* fila, int ancho, bool conAlfa, std::uint8_t* salida) {
  if (!conAlfa) {
    // Opaque: nothing to divide.
    for (int x = 0; x < ancho; ++x) {
      *salida++ = static_cast<std::uint8_t>(fila[x] >> 16);
      *salida++ = static_cast<std::uint8_t>(fila[x] >> 8);
      *salida++ = static_cast<std::uint8_t>(fila[x]);
    }
    return;
  }
  for (int x = 0; x < ancho; ++x) {
    const std::uint32_t p = fila[x];
    const unsigned a = p >> 24;
    auto canal = [a](unsigned c) { return static_cast<std::uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
    *salida++ = canal((p >> 16) & 0xff);
    *salida++ = canal((p >> 8) & 0xff);
    *salida++ = canal(p & 0xff);
    *salida++ = static_cast<std::uint8_t>(a);
  }
}

}  // namespace

std::vector<std::uint8_t> pngDeSuperficie(cairo_surface_t* superficie) {
  cairo_surface_flush(superficie);
  if (cairo_image_surface_get_format(superficie) != CAIRO_FORMAT_ARGB32) return {};
  const int ancho = cairo_image_surface_get_width(superficie), alto = cairo_image_surface_get_height(superficie);
  const unsigned char* datos = cairo_image_surface_get_data(superficie);
  const int paso = cairo_image_surface_get_stride(superficie);
  const bool conAlfa = !opaca(datos, ancho, alto, paso);
  const std::size_t largo = static_cast<std::size_t>(ancho) * (conAlfa ? 4 : 3);
  std::vector<std::uint8_t> filas(largo * static_cast<std::size_t>(alto));
  for (int y = 0; y < alto; ++y)
    filaRecta(reinterpret_cast<const std::uint32_t*>(datos + static_cast<std::ptrdiff_t>(y) * paso), ancho, conAlfa,
              filas.data() + largo * static_cast<std::size_t>(y));
  try {
    return pngDeFilas(filas.data(), ancho, alto, static_cast<int>(largo), conAlfa);
  } catch (const std::exception&) {
    return {};
  }
}

void usarColor(cairo_t* cr, std::uint32_t color, double alfa) {
  cairo_set_source_rgba(cr, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0, (color & 0xff) / 255.0,
                        alfa * ((color >> 24) & 0xff) / 255.0);
}

}  // namespace zavilo
