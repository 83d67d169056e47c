#include "core/media/png_en_pedazos.h"

#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <thread>

#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

// The pieces one PNG is deflated in, at most: past four the threads cost
// more than they save on a photo's size.
constexpr int kPedazosMaximos = 4;
// Rows under this many bytes are not worth a thread.
constexpr std::size_t kBytesPorPedazo = 512 * 1024;

std::uint32_t crc32(std::span<const std::uint8_t> datos, std::uint32_t crc = 0xffffffffu) {
  static const std::array<std::uint32_t, 256> tabla = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  for (std::uint8_t b : datos) crc = tabla[(crc ^ b) & 0xff] ^ (crc >> 8);
  return crc;
}

void grande(std::vector<std::uint8_t>& v, std::uint32_t n) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<std::uint8_t>(n >> s));
}

// One chunk: its length, type, data and the CRC of type and data.
void pedazoDePng(std::vector<std::uint8_t>& png, const char* tipo, std::span<const std::uint8_t> datos) {
  grande(png, static_cast<std::uint32_t>(datos.size()));
  const std::size_t desde = png.size();
  png.insert(png.end(), tipo, tipo + 4);
  png.insert(png.end(), datos.begin(), datos.end());
  grande(png, crc32({png.data() + desde, png.size() - desde}) ^ 0xffffffffu);
}

// The rows with their filter byte: each by the row above ("up"), the first as it is.
std::vector<std::uint8_t> filtrar(const std::uint8_t* filas, int alto, int paso, std::size_t largo) {
  std::vector<std::uint8_t> salida((largo + 1) * static_cast<std::size_t>(alto));
  for (int y = 0; y < alto; ++y) {
    std::uint8_t* fila = salida.data() + (largo + 1) * static_cast<std::size_t>(y);
    const std::uint8_t* actual = filas + static_cast<std::ptrdiff_t>(y) * paso;
    fila[0] = y == 0 ? 0 : 2;
    if (y == 0) {
      std::copy(actual, actual + largo, fila + 1);
      continue;
    }
    const std::uint8_t* arriba = actual - paso;
    for (std::size_t x = 0; x < largo; ++x) fila[1 + x] = static_cast<std::uint8_t>(actual[x] - arriba[x]);
  }
  return salida;
}

}  // namespace

std::vector<std::uint8_t> deflarPedazo(std::span<const std::uint8_t> datos, int nivel) {
  auto compresor = adoptGObject(g_zlib_compressor_new(G_ZLIB_COMPRESSOR_FORMAT_RAW, nivel));
  std::vector<std::uint8_t> salida(datos.size() + datos.size() / 64 + 1024);
  std::size_t leidos = 0, escritos = 0;
  for (;;) {
    gsize leido = 0, escrito = 0;
    // A flush with the last bytes ends the piece on a byte boundary.
    const GConverterResult r =
        g_converter_convert(G_CONVERTER(compresor.get()), datos.data() + leidos, datos.size() - leidos,
                            salida.data() + escritos, salida.size() - escritos, G_CONVERTER_FLUSH, &leido, &escrito,
                            nullptr);
    leidos += leido;
    escritos += escrito;
    if (r == G_CONVERTER_ERROR) throw std::runtime_error("no se pudo comprimir la imagen");
    if (r == G_CONVERTER_FLUSHED && leidos == datos.size()) break;
    if (salida.size() - escritos < 1024) salida.resize(salida.size() * 2);
  }
  salida.resize(escritos);
  return salida;
}

std::uint32_t adler32(std::span<const std::uint8_t> datos, std::uint32_t adler) {
  constexpr std::uint32_t kModulo = 65521;
  // The largest run whose sums cannot overflow 32 bits before the modulo.
  constexpr std::size_t kTramo = 5552;
  std::uint32_t a = adler & 0xffff, b = adler >> 16;
  for (std::size_t desde = 0; desde < datos.size(); desde += kTramo) {
    const std::size_t hasta = std::min(datos.size(), desde + kTramo);
    for (std::size_t i = desde; i < hasta; ++i) {
      a += datos[i];
      b += a;
    }
    a %= kModulo;
    b %= kModulo;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> pngDePedazos(int ancho, int alto, bool conAlfa,
                                       const std::vector<std::vector<std::uint8_t>>& pedazos, std::uint32_t adler) {
  // A zlib stream: its header, the pieces, an empty last block and the Adler-32.
  std::vector<std::uint8_t> zlib{0x78, 0x01};
  for (const auto& p : pedazos) zlib.insert(zlib.end(), p.begin(), p.end());
  zlib.push_back(0x03);
  zlib.push_back(0x00);
  grande(zlib, adler);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> cabecera;
  grande(cabecera, static_cast<std::uint32_t>(ancho));
  grande(cabecera, static_cast<std::uint32_t>(alto));
  // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, no interlacing.
  cabecera.insert(cabecera.end(), {8, static_cast<std::uint8_t>(conAlfa ? 6 : 2), 0, 0, 0});
  pedazoDePng(png, "IHDR", cabecera);
  pedazoDePng(png, "IDAT", zlib);
  pedazoDePng(png, "IEND", {});
  return png;
}

std::vector<std::uint8_t> pngDeFilas(const std::uint8_t* filas, int ancho, int alto, int paso, bool conAlfa) {
  const std::size_t largo = static_cast<std::size_t>(ancho) * (conAlfa ? 4 : 3);
  const std::vector<std::uint8_t> filtradas = filtrar(filas, alto, paso, largo);
  const int cuantos = static_cast<int>(
      std::clamp<std::size_t>(filtradas.size() / kBytesPorPedazo, 1, std::min<std::size_t>(kPedazosMaximos, alto)));
  // Pieces of whole rows, the last one taking what is left.
  const std::size_t filasPorPedazo = static_cast<std::size_t>(alto) / cuantos;
  auto parte = [&](int i) -> std::span<const std::uint8_t> {
    const std::size_t desde = i * filasPorPedazo * (largo + 1);
    const std::size_t hasta = i == cuantos - 1 ? filtradas.size() : (i + 1) * filasPorPedazo * (largo + 1);
    return {filtradas.data() + desde, hasta - desde};
  };
  std::vector<std::vector<std::uint8_t>> pedazos(cuantos);
  std::vector<std::exception_ptr> fallos(cuantos);
  std::vector<std::thread> hilos;
  for (int i = 1; i < cuantos; ++i) {
    hilos.emplace_back([&, i] {
      try {
        pedazos[i] = deflarPedazo(parte(i), 1);
      } catch (...) {
        fallos[i] = std::current_exception();
      }
    });
  }
  try {
    pedazos[0] = deflarPedazo(parte(0), 1);
  } catch (...) {
    fallos[0] = std::current_exception();
  }
  const std::uint32_t adler = adler32(filtradas);
  for (auto& h : hilos) h.join();
  for (const auto& f : fallos)
    if (f) std::rethrow_exception(f);
  return pngDePedazos(ancho, alto, conAlfa, pedazos, adler);
}

}  // namespace zavilo
