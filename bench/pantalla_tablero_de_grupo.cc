// The group board under Xvfb with 12 columns (the three states and nine
// labels) and 600 tasks. Measures the time from building the board to its
// first frame drawn, then drags a card across the board in steps of 24 px,
// timing each step from the pointer's move to the frame drawn after it.
//
// Targets: first frame under 50 ms of application work, no frame over 16 ms
// while dragging.
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_tablero_de_grupo

#include <benchmark/benchmark.h>

#include <chrono>

#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "unit/controller/controller_access.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kEtiquetas = 9;
constexpr int kTareas = 600;

double msDesde(Reloj::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
}

Json grupo() {
  Json etiquetas = Json::array();
  for (int i = 0; i < kEtiquetas; ++i)
    etiquetas.push_back({{"id", "lab-" + std::to_string(i)}, {"name", "Columna " + std::to_string(i)},
                         {"color", "#7C4DFF"}, {"position", i}});
  Json tareas = Json::array();
  for (int i = 0; i < kTareas; ++i) {
    const int columna = i % (3 + kEtiquetas);
    Json tarea{{"id", "t-" + std::to_string(i)},
               {"title", "Tarea número " + std::to_string(i) + " del tablero"},
               {"status", columna == 2 ? "completed" : "active"},
               {"workflowState", columna == 0 ? "pending" : "active"},
               {"position", i},
               {"assignees", Json::array({"Ana Torres", "Lucía Fernández"})},
               {"checklist", Json::array({{{"title", "Uno"}, {"isDone", true}}, {{"title", "Dos"}, {"isDone", false}}})}};
    if (columna >= 3) tarea["labelId"] = "lab-" + std::to_string(columna - 3);
    tareas.push_back(std::move(tarea));
  }
  return {{"id", "c-bench"}, {"name", "Tablero grande"}, {"isGroup", true}, {"labels", etiquetas},
          {"milestones", tareas}, {"members", Json::array()}};
}

struct Escena {
  testing::VentanaDePrueba ventana{1600, 900};
  std::shared_ptr<WorkspaceController> controller = std::make_shared<WorkspaceController>();
  MilestoneBoardView* vista = nullptr;
  int dibujos = 0;

  Escena() {
    std::vector<Json>& chats = WorkspaceControllerTestAccess::chats(*controller);
    chats.clear();
    chats.push_back(grupo());
    controller->activeChatId = "c-bench";
  }
  ~Escena() {
    ventana.ventana().remove();
    controller->dispose();
  }
  void mostrar() {
    vista = Gtk::make_managed<MilestoneBoardView>(*controller, MilestoneBoardView::Opciones{});
    vista->signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          ++dibujos;
          return false;
        },
        false);
    ventana.mostrar(*vista);
  }
  void esperarDibujo(int antes) {
    testing::esperarHasta([&] { return dibujos != antes; }, std::chrono::seconds(5));
  }
};

void PrimerCuadro(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  for (auto _ : state) {
    Escena escena;
    const auto inicio = Reloj::now();
    escena.mostrar();
    state.SetIterationTime(msDesde(inicio) / 1000);
  }
}
BENCHMARK(PrimerCuadro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ArrastrarUnaTarjeta(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.mostrar();
  double peor = 0, suma = 0;
  int cuadros = 0;
  for (auto _ : state) {
    Gtk::Widget* tarjeta = testing::buscar(*escena.vista, "board-card-t-0");
    if (!tarjeta) return state.SkipWithError("no card");
    testing::apretarEn(*tarjeta, 30, 14);
    for (int paso = 1; paso <= 40; ++paso) {
      const int antes = escena.dibujos;
      const auto inicio = Reloj::now();
      // Where the card was: the press's window holds the pointer.
      testing::moverEn(*tarjeta, 30 + paso * 24, 14 + paso * 4);
      escena.esperarDibujo(antes);
      const double ms = msDesde(inicio);
      peor = std::max(peor, ms);
      suma += ms;
      ++cuadros;
    }
    testing::soltarEn(*tarjeta, 30 + 40 * 24, 14 + 40 * 4);
  }
  state.counters["cuadros"] = cuadros;
  state.counters["peor_cuadro_ms"] = peor;
  state.counters["cuadro_medio_ms"] = cuadros ? suma / cuadros : 0;
}
BENCHMARK(ArrastrarUnaTarjeta)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zavilo
