// Decode-and-keep of 200 photos of 4000 x 3000 JPEG at thumbnail size, as
// the image view does it on the image worker: each photo is decoded straight
// at the 256 px decode width (the decoder scales while it reads, so the full
// photo never exists in memory) and kept in a memory of decoded pictures
// bounded to 8 MiB.
//
// Reports the time per photo (target: under 25 ms), "pico_de_memoria_mb"
// (the process's peak resident size during the run), and fails when the
// memory of decoded pictures ever held more than its bound.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/media/decodificar_a_tamano.h"
#include "core/media/memoria_de_imagenes.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

constexpr int kFotos = 200;
constexpr std::size_t kLimiteDeMemoria = 8 * 1024 * 1024;

// A photo-like 4000 x 3000 JPEG: smooth gradients with fine detail, so the
// decoder has real work to do.
std::vector<std::uint8_t> fotoGrande(int semilla) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 4000, 3000));
  guint8* pixeles = gdk_pixbuf_get_pixels(pixbuf.get());
  const int fila = gdk_pixbuf_get_rowstride(pixbuf.get());
  for (int y = 0; y < 3000; ++y) {
    for (int x = 0; x < 4000; ++x) {
      guint8* p = pixeles + static_cast<std::size_t>(y) * fila + x * 3;
      p[0] = static_cast<guint8>(x / 16 + semilla * 40);
      p[1] = static_cast<guint8>(y / 12 + ((x ^ y) & 15));
      p[2] = static_cast<guint8>((x + y) / 28 + semilla * 17);
    }
  }
  gchar* buffer = nullptr;
  gsize largo = 0;
  gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &largo, "jpeg", nullptr, "quality", "88", nullptr);
  std::vector<std::uint8_t> bytes(buffer, buffer + largo);
  g_free(buffer);
  return bytes;
}

// Peak resident size of the process, in MB.
double picoResidenteMb() {
  std::ifstream status("/proc/self/status");
  std::string linea;
  while (std::getline(status, linea))
    if (linea.rfind("VmHWM:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
  return 0;
}

void BM_MiniaturasDeFotos(benchmark::State& state) {
  // Four different photos stand for the 200; each decode is a new picture.
  std::vector<std::vector<std::uint8_t>> fotos;
  for (int i = 0; i < 4; ++i) fotos.push_back(fotoGrande(i));
  double totalMs = 0;
  for (auto _ : state) {
    const auto inicio = std::chrono::steady_clock::now();
    MemoriaDeImagenes memoria(kLimiteDeMemoria);
    for (int i = 0; i < kFotos; ++i) {
      auto decodificada = decodificarATamano(fotos[i % fotos.size()], 256, 256);
      if (!decodificada) {
        state.SkipWithError("una foto no se decodificó");
        return;
      }
      memoria.poner({"foto-" + std::to_string(i), 256, 256}, decodificada->imagen.get());
    }
    if (memoria.picoDeBytes() > memoria.maximoDeBytes()) {
      state.SkipWithError("la memoria de imágenes pasó su límite");
      return;
    }
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    state.counters["pico_de_imagenes_mb"] = memoria.picoDeBytes() / (1024.0 * 1024.0);
  }
  state.SetItemsProcessed(state.iterations() * kFotos);
  state.counters["ms_por_foto"] = totalMs / static_cast<double>(state.iterations() * kFotos);
  state.counters["pico_de_memoria_mb"] = picoResidenteMb();
}

BENCHMARK(BM_MiniaturasDeFotos)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace zavilo
