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

#include "foto_de_camara.h"
#include "core/media/decodificar_a_tamano.h"
#include "core/media/memoria_de_imagenes.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

constexpr int kFotos = 200;
constexpr std::size_t kLimiteDeMemoria = 8 * 1024 * 1024;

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
