// The chat feed under Xvfb with 10,000 mixed messages (texts of one to four
// lines, own and others', replies, runs of notices, failed sends, day
// changes). Measures the time from handing the messages over to the first
// frame drawn, then scrolls from the newest message to the oldest at 150 px
// a frame, timing each frame's application work (the feed's rows built,
// measured and dropped, before GTK draws), and the growth of resident memory
// over the whole scroll. Each frame's work is timed on the wall clock and
// as this thread's CPU time.
//
// Targets: first frame under 50 ms, no frame over 8 ms of application work,
// resident memory growth under 30 MB; the run fails past 30 MB. Also the
// application's work for the pointer coming onto and leaving each row in
// view (the row's mouse buttons shown and hidden), once every row already
// built its buttons; and building, laying out and drawing 200 document cards
// of mixed file types. Beside the first frame and the scroll, their floor
// (support/suelo_de_pantalla.h): the texts in view as plain labels, shown at
// once and, for the scroll, changed each frame; "veces_el_suelo" is the first
// frame's, or the median frame's, ratio to it (a scroll frame as this
// thread's CPU time from the scroll to its drawing).
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_chat_feed

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "features/workspace/presentation/widgets/chat_feed.h"
#include "features/workspace/presentation/widgets/contenidos/tarjeta_de_documento.h"
#include "support/textos_del_feed.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kMensajes = 10000;
constexpr double kPasoPorCuadro = 150;
constexpr std::int64_t kInicio = 1'741'600'000'000;

double msDesde(Reloj::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
}

using bench::msDeCpu;

double residenteMb() {
  std::ifstream statm("/proc/self/statm");
  long paginas = 0, residentes = 0;
  statm >> paginas >> residentes;
  return residentes * (sysconf(_SC_PAGESIZE) / 1048576.0);
}

Json chat() {
  Json lista = Json::array();
  for (int i = 0; i < kMensajes; ++i) {
    const std::string n = std::to_string(i);
    const std::int64_t cuando = kInicio + static_cast<std::int64_t>(i) * 300'000;
    if (i % 97 < 3) {
      lista.push_back({{"id", "s" + n}, {"type", "system"}, {"text", "Tarea movida " + n}, {"createdAtMs", cuando}});
      continue;
    }
    std::string texto = "Mensaje **" + n + "** con _algo_ de texto";
    for (int l = 1; l < 1 + i % 4; ++l) texto += "\nuna línea más del mensaje número " + n;
    Json m{{"id", "m" + n}, {"type", "text"}, {"text", texto}, {"isMe", i % 3 == 0}, {"sender", "Ana"},
           {"senderId", i % 3 == 0 ? "yo" : "ana"}, {"createdAtMs", cuando}, {"status", "read"}};
    if (i % 11 == 0) m["replyTo"] = {{"id", "m" + std::to_string(std::max(0, i - 5))}, {"sender", "Ana"}, {"text", "antes"}};
    if (i % 101 == 0) m["status"] = "failed";
    lista.push_back(std::move(m));
  }
  return lista;
}

// A window of 420 x 800 with the feed; counts the feed's draws.
struct Escena {
  testing::VentanaDePrueba ventana{420, 800};
  ChatFeed& feed = *Gtk::make_managed<ChatFeed>();
  int dibujos = 0;

  Escena() {
    feed.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          ++dibujos;
          return false;
        },
        true);
  }
  void esperarDibujo(int antes) {
    testing::esperarHasta([&] { return dibujos != antes; }, std::chrono::seconds(5));
  }
};

EntradasDelFeed entradas(const Json& mensajes) {
  EntradasDelFeed e;
  e.messages = VersionDeMensajes::suelta(mensajes);
  e.zona = ZonaHoraria::de("Europe/Madrid");
  // As the workspace screen gives it: every bubble offers its menu and reactions.
  e.onMenu = [](double, double, const Json&) {};
  e.onReact = [](double, double, const Json&) {};
  return e;
}

void PrimerCuadro(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  const Json mensajes = chat();
  bench::ComparacionConSuelo comparacion;
  for (auto _ : state) {
    std::vector<std::string> enVista;
    {
      // The feed stands empty on screen, as when no chat is open yet.
      Escena escena;
      escena.ventana.mostrar(escena.feed);
      const int antes = escena.dibujos;
      auto abiertas = entradas(mensajes);  // the workspace screen's copy, made before the feed's work
      const auto inicio = Reloj::now();
      escena.feed.mostrar(std::move(abiertas));
      escena.esperarDibujo(antes);
      const double ms = msDesde(inicio);
      state.SetIterationTime(ms / 1000);
      comparacion.medido(ms);
      state.counters["filas_vivas"] = static_cast<double>(escena.feed.lista().filasVivas());
      enVista = bench::textosVisiblesDelFeed(escena.feed);
    }
    bench::PantallaDeSuelo suelo(420, 800);
    comparacion.suelo(suelo.mostrar(enVista));
  }
  comparacion.informar(state);
}
BENCHMARK(PrimerCuadro)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void DesplazarTodoElChat(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.ventana.mostrar(escena.feed);
  escena.feed.mostrar(entradas(chat()));
  escena.esperarDibujo(escena.dibujos);
  auto& lista = escena.feed.lista();
  auto ajuste = lista.get_vadjustment();
  double peorTrabajo = 0, peorCpu = 0, sumaTrabajo = 0, crecimiento = 0;
  int cuadros = 0;
  bench::ComparacionConSuelo comparacion;
  std::vector<std::vector<std::string>> enVista;
  for (auto _ : state) {
    lista.irAlBorde();
    escena.esperarDibujo(escena.dibujos);
    const double antesMb = residenteMb();
    while (true) {
      const double antes = ajuste->get_value();
      const int dibujos = escena.dibujos;
      const auto inicio = Reloj::now();
      const double cpuAntes = msDeCpu();
      lista.desplazarA(antes - kPasoPorCuadro);
      const double trabajo = msDesde(inicio);
      const double cpu = msDeCpu() - cpuAntes;
      if (ajuste->get_value() == antes) break;
      escena.esperarDibujo(dibujos);
      comparacion.medido(msDeCpu() - cpuAntes);
      enVista.push_back(bench::textosVisiblesDelFeed(escena.feed));
      peorTrabajo = std::max(peorTrabajo, trabajo);
      peorCpu = std::max(peorCpu, cpu);
      sumaTrabajo += trabajo;
      ++cuadros;
    }
    crecimiento = residenteMb() - antesMb;
  }
  escena.ventana.ventana().hide();
  bench::PantallaDeSuelo suelo(420, 800);
  for (const auto& textos : enVista) {
    suelo.mostrar(textos);
    comparacion.suelo(suelo.cpuMs());
  }
  comparacion.informar(state);
  state.counters["cuadros"] = cuadros;
  state.counters["peor_trabajo_ms"] = peorTrabajo;
  state.counters["peor_cpu_ms"] = peorCpu;
  state.counters["trabajo_medio_ms"] = cuadros ? sumaTrabajo / cuadros : 0;
  state.counters["crecimiento_mb"] = crecimiento;
  if (crecimiento >= 30) state.SkipWithError("resident memory grew 30 MB or more");
}
void PunteroSobreLasFilas(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.ventana.mostrar(escena.feed);
  escena.feed.mostrar(entradas(chat()));
  escena.esperarDibujo(escena.dibujos);
  std::vector<Gtk::Widget*> filas;
  for (const auto& clave : escena.feed.lista().disposicion().claves())
    if (Gtk::Widget* fila = escena.feed.lista().filaDe(clave); fila && fila->get_realized()) filas.push_back(fila);
  // A first pass builds every row's buttons: only the passes after it count.
  for (Gtk::Widget* fila : filas) {
    testing::cruzarSinEsperar(*fila, true);
    testing::cruzarSinEsperar(*fila, false);
  }
  testing::dejarDibujar();
  double total = 0;
  int cruces = 0;
  for (auto _ : state) {
    const auto inicio = Reloj::now();
    for (Gtk::Widget* fila : filas) {
      testing::cruzarSinEsperar(*fila, true);
      testing::cruzarSinEsperar(*fila, false);
    }
    total += msDesde(inicio);
    cruces += 2 * static_cast<int>(filas.size());
    state.PauseTiming();
    testing::dejarDibujar();
    state.ResumeTiming();
  }
  state.counters["filas"] = static_cast<double>(filas.size());
  state.counters["us_por_cruce"] = cruces ? 1000 * total / cruces : 0;
}
BENCHMARK(PunteroSobreLasFilas)->Unit(benchmark::kMillisecond)->Iterations(200);

void TarjetasDeDocumento(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  constexpr int kTarjetas = 200;
  static const char* const kNombres[] = {"informe.pdf", "planilla.xlsx", "notas.docx", "fotos.zip", "guion.txt",
                                         "clip.mp4",    "tema.mp3",      "plano.dwg",  "datos.csv", "charla.pptx"};
  testing::VentanaDePrueba ventana{420, 800};
  for (auto _ : state) {
    auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    const auto inicio = Reloj::now();
    for (int i = 0; i < kTarjetas; ++i) {
      columna.pack_start(*Gtk::make_managed<TarjetaDeDocumento>(
                             EntradasDeTarjeta{.fileName = std::to_string(i) + "-" + kNombres[i % 10],
                                               .sizeText = "1,2 MB"}),
                         false, false);
    }
    columna.show_all();
    ventana.mostrar(columna);  // to its first frame drawn
    state.SetIterationTime(msDesde(inicio) / 1000);
    state.PauseTiming();
    ventana.ventana().remove();
    delete &columna;
    testing::dejarDibujar();
    state.ResumeTiming();
  }
  state.counters["tarjetas"] = kTarjetas;
}
BENCHMARK(TarjetasDeDocumento)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK(DesplazarTodoElChat)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zavilo
