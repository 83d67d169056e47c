// The emoji picker under Xvfb over GTK's own emoji data: reading the data,
// checking which emoji the fonts draw (cold, every emoji), the first show of
// a picker on 28 recents, and switching to the largest category (people and
// body, built on demand) and back to one already built.
//
// Targets: first show under 50 ms; switching to an unbuilt category under
// 150 ms with the font check cold; to a built one within two frames (35 ms).
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_selector_de_emojis

#include <benchmark/benchmark.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>

#include "features/workspace/presentation/widgets/emojis/emojis_dibujables.h"
#include "features/workspace/presentation/widgets/emojis/selector_de_emojis.h"
#include "plugins/emoji_picker/emoji_picker.h"
#include "support/gtk_en_bench.h"
#include "widget_support/plugins_del_runner.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;

bool esperar(const std::function<bool()>& hecho) {
  const auto limite = Reloj::now() + std::chrono::seconds(10);
  while (!hecho() && Reloj::now() < limite) gtk_main_iteration_do(false);
  return hecho();
}

// The application reads GTK's table through the runner's emoji-picker
// plugin; registered once, for the whole run.
const plugins::EmojiPicker& emojisDelEscritorio() {
  static auto* plugins = new testing::PluginsDelRunner();
  return *plugins->registry().lookup<plugins::EmojiPicker>(engine::PluginKind::EmojiPicker);
}

const CatalogoDeEmojis& catalogo() {
  emojisDelEscritorio();
  return catalogoDeGtk();
}

void LeerDatosDeGtk(benchmark::State& state) {
  // GTK registers its resources when it starts.
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  const std::string_view tabla = emojisDelEscritorio().emojiTable();
  if (tabla.empty()) return state.SkipWithError("GTK's emoji data is missing");
  const std::span<const std::uint8_t> datos(reinterpret_cast<const std::uint8_t*>(tabla.data()), tabla.size());
  for (auto _ : state) benchmark::DoNotOptimize(leerCatalogoDeEmojis(datos));
}
BENCHMARK(LeerDatosDeGtk)->Unit(benchmark::kMillisecond);

void ComprobarCadaEmojiEnFrio(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  const auto& emojis = catalogo().emojis();
  for (auto _ : state) {
    EmojisDibujables dibujables;
    for (const Emoji& e : emojis) benchmark::DoNotOptimize(dibujables.sePuedeDibujar(e.texto()));
  }
  state.counters["por_emoji_us"] = benchmark::Counter(
      static_cast<double>(emojis.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
BENCHMARK(ComprobarCadaEmojiEnFrio)->Unit(benchmark::kMillisecond)->Iterations(3);

// A window of 360 x 320 and a picker with its own font check and recents.
struct Escena {
  Gtk::Window ventana;
  RecientesEnMemoria recientes;
  EmojisDibujables dibujables;
  SelectorDeEmojis* selector = nullptr;
  bool dibujado = false;

  Escena() {
    const auto& emojis = catalogo().emojis();
    std::vector<Reciente> lista;
    for (std::size_t i = 0; i < kMaxRecientes && i < emojis.size(); ++i)
      lista.push_back({emojis[i * 7].puntos, emojis[i * 7].nombre, 0});
    recientes.guardar(lista);
    ventana.set_default_size(360, SelectorDeEmojis::kAlto);
    ventana.show();
  }

  void abrir() {
    selector = Gtk::make_managed<SelectorDeEmojis>(
        FuentesDelSelector{catalogoDeGtk(), recientes, Clock::system(), dibujables}, Glib::RefPtr<Gtk::TextBuffer>(),
        nullptr);
    selector->signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>&) { return dibujado = true, false; },
                                    true);
    ventana.add(*selector);
  }

  // Clicks the tab `nombre` and waits for the frame that shows its page.
  bool pestana(const char* nombre) {
    Gtk::Widget* boton = nullptr;
    std::function<void(Gtk::Widget&)> buscar = [&](Gtk::Widget& w) {
      if (w.get_name() == nombre) boton = &w;
      if (auto* c = dynamic_cast<Gtk::Container*>(&w))
        for (Gtk::Widget* hijo : c->get_children()) buscar(*hijo);
    };
    buscar(*selector);
    if (!boton) return false;
    dibujado = false;
    static_cast<Gtk::Button*>(boton)->clicked();
    return esperar([&] { return dibujado; });
  }
};

void PrimeraVista(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  catalogo();
  for (auto _ : state) {
    Escena escena;
    esperar([&] { return escena.ventana.get_mapped(); });
    const auto inicio = Reloj::now();
    escena.abrir();
    if (!esperar([&] { return escena.dibujado; })) return state.SkipWithError("the picker never drew");
    state.SetIterationTime(std::chrono::duration<double>(Reloj::now() - inicio).count());
  }
}
BENCHMARK(PrimeraVista)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void CambioDePestana(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  const bool yaConstruida = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Escena escena;
    escena.abrir();
    esperar([&] { return escena.dibujado; });
    if (yaConstruida) {
      escena.pestana("emojis-grupo-1");
      escena.pestana("emojis-recientes");
    }
    const auto inicio = Reloj::now();
    if (!escena.pestana("emojis-grupo-1")) return state.SkipWithError("the tab never drew");
    state.SetIterationTime(std::chrono::duration<double>(Reloj::now() - inicio).count());
    state.ResumeTiming();
  }
}
BENCHMARK(CambioDePestana)->ArgName("ya_construida")->Arg(0)->Arg(1)->UseManualTime()->Unit(
    benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace zavilo
