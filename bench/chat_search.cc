// The in-chat search runs on every keystroke over the messages in memory:
// one query over a chat of 10,000 messages with accented, mixed-case texts.

#include <string>

#include <benchmark/benchmark.h>

#include "features/workspace/presentation/controllers/busqueda_en_chat.h"

namespace {

zavilo::Json chatDe(int cantidad) {
  const char* textos[] = {"¿Llegaste a ver el PROTOTIPO nuevo?", "Reunión mañana a las 10 en la sala grande",
                          "Te mandé una nota de voz con el resumen 🙌", "Perfecto, lo ajusto hoy.",
                          "Subí los textos nuevos al tablero, ya pueden revisarlos."};
  zavilo::Json messages = zavilo::Json::array();
  for (int i = 0; i < cantidad; ++i) messages.push_back({{"id", "m" + std::to_string(i)}, {"text", textos[i % 5]}});
  return messages;
}

void BM_BuscarEnUnChatGrande(benchmark::State& state) {
  const zavilo::Json messages = chatDe(static_cast<int>(state.range(0)));
  zavilo::BusquedaEnChat busqueda;
  for (auto _ : state) {
    busqueda.buscar("  reunión ", messages);
    benchmark::DoNotOptimize(busqueda.aciertos().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuscarEnUnChatGrande)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
