// The camera's frame reader as a table of chunk sequences, and its bounds.

#include <gtest/gtest.h>

#include "core/media/cuadros_jpeg.h"

namespace zavilo {
namespace {

// Feeds byte chunks to a reader that cuts out whole JPEG frames, from the start marker FF D8 to
// the end marker FF D9. What agregar can't yet complete stays buffered and pendientes tells how
// much that is, which the tests use to check markers split between chunks and the limits on the
// buffer.
std::vector<std::uint8_t> bytes(std::initializer_list<int> b) { return {b.begin(), b.end()}; }

TEST(LectorDeCuadros, Casos) {
  struct Caso {
    const char* nombre;
    std::vector<std::vector<std::uint8_t>> trozos;
    std::vector<std::vector<std::uint8_t>> cuadros;
    std::size_t pendientes;
  };
  // These are the frames expected back, markers included. In the first row they are followed by FF
  // D8 9, an unfinished frame, hence 3 pending bytes.
  const auto a = bytes({0xFF, 0xD8, 1, 2, 0xFF, 0xD9});
  const auto b = bytes({0xFF, 0xD8, 3, 0xFF, 0xD9});
  for (const Caso& c : {
           Caso{"two frames and the start of a third",
                {bytes({0xFF, 0xD8, 1, 2, 0xFF, 0xD9, 0xFF, 0xD8, 3, 0xFF, 0xD9, 0xFF, 0xD8, 9})}, {a, b}, 3},
           Caso{"end marker split between chunks", {bytes({0xFF, 0xD8, 1, 2, 0xFF}), bytes({0xD9})}, {a}, 0},
           Caso{"bytes before the start are dropped", {bytes({7, 7, 0xFF, 0xD8, 3, 0xFF, 0xD9})}, {b}, 0},
           Caso{"a start split between chunks", {bytes({5, 0xFF}), bytes({0xD8, 3, 0xFF, 0xD9})}, {b}, 0},
       }) {
    // Each row gets a new reader, since leftover bytes from the row before would change its
    // result.
    LectorDeCuadrosJpeg lector;
    std::vector<std::vector<std::uint8_t>> vistos;
    for (const auto& t : c.trozos)
      for (auto& f : lector.agregar(t.data(), t.size())) vistos.push_back(std::move(f));
    EXPECT_EQ(vistos, c.cuadros) << c.nombre;
    EXPECT_EQ(lector.pendientes(), c.pendientes) << c.nombre;
  }
}

TEST(LectorDeCuadros, ElBufferQuedaAcotado) {
  LectorDeCuadrosJpeg lector;
  std::vector<std::uint8_t> ruido(LectorDeCuadrosJpeg::kSinInicioMaximo + 1, 0x11);
  lector.agregar(ruido.data(), ruido.size());
  EXPECT_EQ(lector.pendientes(), 0u) << "more than 1 MiB without a start is cleared";

  std::vector<std::uint8_t> inicio{0xFF, 0xD8};
  lector.agregar(inicio.data(), inicio.size());
  // With the 2 marker bytes, seven of these blocks stay under 8 MiB and the eighth goes 2 bytes
  // over, which drops the frame. The short frame afterwards shows that the reader recovers.
  std::vector<std::uint8_t> cuerpo(1024 * 1024, 0x22);
  for (int i = 0; i < 8; ++i) lector.agregar(cuerpo.data(), cuerpo.size());
  EXPECT_EQ(lector.pendientes(), 0u) << "a frame past 8 MiB without its end is dropped";
  auto siguiente = bytes({0xFF, 0xD8, 4, 0xFF, 0xD9});
  EXPECT_EQ(lector.agregar(siguiente.data(), siguiente.size()).size(), 1u);
}

}  // namespace
}  // namespace zavilo
