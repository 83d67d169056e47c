// The PDF viewer under Xvfb on a 200-page document made with cairo: the time
// from pushing the viewer (bytes already downloaded) to the first page drawn
// from its render, then every page visited in turn, reporting the most pages
// and bytes of renders kept at once and the growth of resident memory.
//
// Targets: first page under 150 ms; renders kept bounded by the pages near
// the view (the run fails above 4 pages kept).
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_visor_pdf

#include <benchmark/benchmark.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>

#include "../tests/support/pdf_de_prueba.h"
#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/visor_pdf_dialog.h"
#include "support/memoria_residente.h"
#include "support/gtk_en_bench.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kPaginas = 200;
constexpr std::size_t kPaginasGuardadasMaximas = 4;

bool esperar(const std::function<bool()>& hecho) {
  const auto limite = Reloj::now() + std::chrono::seconds(10);
  while (!hecho() && Reloj::now() < limite) gtk_main_iteration_do(false);
  return hecho();
}

const BytesDeArchivo& documento() {
  static const BytesDeArchivo bytes = zavilo::testing::pdfDePrueba(kPaginas);
  return bytes;
}

// A window of 900 x 800 with a navigator and the viewer pushed on it.
struct Escena {
  Gtk::Window ventana;
  Navegador& navegador = *Gtk::make_managed<Navegador>();
  VisorPdfDialog* visor = nullptr;
  bool primera = false;

  Escena() {
    ventana.set_default_size(900, 800);
    navegador.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
    ventana.add(navegador);
    ventana.show_all();
    esperar([&] { return navegador.get_mapped(); });
  }

  void abrir() {
    VisorPdfDialog::Servicios s;
    s.bajar = [](std::string, AlAvanzarDescarga) -> Task<BytesDeArchivo> { co_return documento(); };
    visor = Gtk::make_managed<VisorPdfDialog>("/uploads/largo.pdf", "largo.pdf", s);
    visor->vista().signal_primeraVista().connect([this] { primera = true; });
    spawn(navegador.push(*visor), "bench");
  }
};

void PrimeraPagina(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  documento();
  for (auto _ : state) {
    Escena escena;
    const auto inicio = Reloj::now();
    escena.abrir();
    if (!esperar([&] { return escena.primera; })) return state.SkipWithError("the first page never showed");
    state.SetIterationTime(std::chrono::duration<double>(Reloj::now() - inicio).count());
  }
}
BENCHMARK(PrimeraPagina)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void RecorrerTodasLasPaginas(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  std::size_t paginas = 0, bytes = 0;
  double crecimiento = 0;
  for (auto _ : state) {
    Escena escena;
    escena.abrir();
    if (!esperar([&] { return escena.primera; })) return state.SkipWithError("the first page never showed");
    auto& vista = escena.visor->vista();
    const double antes = bench::residenteMb();
    for (int p = 1; p <= kPaginas; ++p) {
      vista.irAPagina(p);
      // Straight to the page: the move's easing is not what is measured.
      vista.ponerTransformacion(vista.destino());
      esperar([&] { return vista.vistaCompleta(); });
      paginas = std::max(paginas, vista.paginasGuardadas());
      bytes = std::max(bytes, vista.bytesGuardados());
    }
    crecimiento = std::max(crecimiento, bench::residenteMb() - antes);
  }
  state.counters["paginas_guardadas_max"] = static_cast<double>(paginas);
  state.counters["mb_de_renders_max"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["rss_crecimiento_mb"] = crecimiento;
  if (paginas > kPaginasGuardadasMaximas) state.SkipWithError("the viewer kept pages far from the view");
}
BENCHMARK(RecorrerTodasLasPaginas)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace zavilo
