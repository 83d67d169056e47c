// The container of long lists under Xvfb: 10,000 rows of mixed heights,
// reversed as the chat feed is. Measures the time from handing over the keys
// to the first frame drawn, then scrolls the whole list from the newest row to
// the oldest at 150 px a frame (9,000 px/s, a fast fling), timing each frame's
// application work (rows built, measured, placed, dropped and the list's
// drawing; "trabajo" is the list's own part without GTK's drawing), and counts
// the rows alive.
//
// Targets: first frame under 20 ms, no frame over 8 ms of application work,
// fewer than 100 rows alive; the run fails when more rows are alive. Beside
// both, their floor (support/suelo_de_pantalla.h): the rows in view as plain
// labels, shown at once and, for the scroll, their texts changed each frame;
// "veces_el_suelo" is the first frame's, or the median frame's, ratio to it
// (a scroll frame as this thread's CPU time from the scroll to its drawing,
// leaving out the wait for the frame clock's tick).
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_lista_bajo_demanda

#include <benchmark/benchmark.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/widgets/lista_bajo_demanda.h"
#include "support/gtk_en_bench.h"
#include "support/suelo_de_pantalla.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kFilas = 10000;
constexpr double kPasoPorCuadro = 150;

double msDesde(Reloj::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
}

std::vector<std::string> claves() {
  std::vector<std::string> lista;
  for (int i = 0; i < kFilas; ++i) lista.push_back(std::to_string(i));
  return lista;
}

Gtk::Widget& fila(const std::string& clave) {
  const int lineas = 1 + std::stoi(clave) % 5;
  std::string texto = "Mensaje " + clave;
  for (int i = 1; i < lineas; ++i) texto += "\nuna línea más del mensaje número " + clave;
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return *label;
}

// A window of 420 x 800 with the list; counts the list's draws and their cost.
struct Escena {
  Gtk::Window ventana;
  ListaBajoDemanda& lista = *Gtk::make_managed<ListaBajoDemanda>(fila, 40, true);
  int dibujos = 0;
  Reloj::time_point inicioDibujo;
  double msDibujo = 0;

  Escena() {
    ventana.set_default_size(420, 800);
    lista.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          inicioDibujo = Reloj::now();
          return false;
        },
        false);
    lista.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          msDibujo = msDesde(inicioDibujo);
          ++dibujos;
          return false;
        },
        true);
    ventana.add(lista);
  }

  void esperarDibujo(int antes) {
    const auto limite = Reloj::now() + std::chrono::seconds(5);
    while (dibujos == antes && Reloj::now() < limite) gtk_main_iteration_do(false);
  }
};

void PrimerCuadro(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  const std::vector<std::string> todas = claves();
  bench::ComparacionConSuelo comparacion;
  for (auto _ : state) {
    std::vector<std::string> enVista;
    {
      Escena escena;
      const auto inicio = Reloj::now();
      escena.lista.ponerClaves(todas);
      escena.ventana.show_all();
      escena.esperarDibujo(0);
      const double ms = msDesde(inicio);
      state.SetIterationTime(ms / 1000);
      comparacion.medido(ms);
      state.counters["filas_vivas"] = static_cast<double>(escena.lista.filasVivas());
      enVista = bench::textosVisibles(escena.lista);
    }
    bench::PantallaDeSuelo suelo(420, 800);
    comparacion.suelo(suelo.mostrar(enVista));
  }
  comparacion.informar(state);
}
BENCHMARK(PrimerCuadro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void DesplazarTodaLaLista(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.lista.ponerClaves(claves());
  escena.ventana.show_all();
  escena.esperarDibujo(0);
  auto ajuste = escena.lista.get_vadjustment();
  double peor = 0, suma = 0, peorTrabajo = 0, sumaTrabajo = 0;
  std::size_t vivas = 0;
  int cuadros = 0;
  bench::ComparacionConSuelo comparacion;
  std::vector<std::vector<std::string>> enVista;
  for (auto _ : state) {
    escena.lista.irAlBorde();
    escena.esperarDibujo(escena.dibujos);
    while (true) {
      const double antes = ajuste->get_value();
      const int dibujos = escena.dibujos;
      const auto inicio = Reloj::now();
      const double cpuAntes = bench::msDeCpu();
      escena.lista.desplazarA(antes - kPasoPorCuadro);
      const double trabajo = msDesde(inicio);
      if (ajuste->get_value() == antes) break;
      escena.esperarDibujo(dibujos);
      const double cuadro = trabajo + escena.msDibujo;
      peor = std::max(peor, cuadro);
      suma += cuadro;
      peorTrabajo = std::max(peorTrabajo, trabajo);
      sumaTrabajo += trabajo;
      ++cuadros;
      vivas = std::max(vivas, escena.lista.filasVivas());
      comparacion.medido(bench::msDeCpu() - cpuAntes);
      enVista.push_back(bench::textosVisibles(escena.lista));
    }
  }
  escena.ventana.hide();
  bench::PantallaDeSuelo suelo(420, 800);
  for (const auto& textos : enVista) {
    suelo.mostrar(textos);
    comparacion.suelo(suelo.cpuMs());
  }
  comparacion.informar(state);
  state.counters["cuadros"] = cuadros;
  state.counters["peor_cuadro_ms"] = peor;
  state.counters["cuadro_medio_ms"] = cuadros ? suma / cuadros : 0;
  state.counters["peor_trabajo_ms"] = peorTrabajo;
  state.counters["trabajo_medio_ms"] = cuadros ? sumaTrabajo / cuadros : 0;
  state.counters["max_filas_vivas"] = static_cast<double>(vivas);
  if (vivas >= 100) state.SkipWithError("100 or more rows alive at once");
}
BENCHMARK(DesplazarTodaLaLista)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zavilo
