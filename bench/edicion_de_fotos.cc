// The edits of a photo before it is sent, on a photo of the size a phone
// camera takes (4000 x 3000 JPEG): burning a stroke, a shape and a text with
// its blurred halo into it, and rendering a straightened crop. Each is one
// PNG out at the size the photo is sent (1280 wide); reports the time per
// edit and the PNG's size.
//
// Target: under 150 ms each.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foto_de_camara.h"
#include "core/media/pintar_anotaciones.h"
#include "core/media/recorte_imagen.h"

namespace zavilo {
namespace {

const std::vector<std::uint8_t>& foto() {
  static const auto bytes = fotoGrande(0);
  return bytes;
}

void BM_MarcasEnLaFoto(benchmark::State& state) {
  const std::vector<Anotacion> marcas{
      Trazo{0xffff0000, {{0.1, 0.1}, {0.3, 0.2}, {0.5, 0.4}, {0.7, 0.3}}},
      Figura{0xff00ff00, TipoFigura::circulo, {0.4, 0.4, 0.8, 0.7}},
      TextoAnotado{0xffffffff, "Acá está el problema", {0.2, 0.75}},
  };
  std::size_t bytes = 0;
  for (auto _ : state) bytes = aplicarAnotaciones(foto(), marcas).size();
  state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_MarcasEnLaFoto)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecorteEnderezado(benchmark::State& state) {
  const auto ajuste = AjusteDeImagen::inicial(4000, 3000).girarCuarto().conFino(7.5);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = aplicarAjuste(foto(), ajuste).size();
  state.counters["png_kb"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_RecorteEnderezado)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zavilo
