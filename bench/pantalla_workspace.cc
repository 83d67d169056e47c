// The workspace screen under Xvfb with 500 chats, the open one and the one
// it switches to at 2,000 messages each (in one run a third of them replies,
// their bubbles a box of a quote and a text). Measures a window resize across
// the desktop/tablet breakpoint (from the new size to the frame drawn in the
// other layout) and switching between the two chats (from the click's call
// to the frame drawn with the other chat's feed).
//
// Targets: under 16 ms per relayout frame of application work, under 50 ms
// per chat switch. Beside both, their floor (support/suelo_de_pantalla.h):
// the screen's texts in view as plain labels in a window of the same size,
// resized the same way, or changed to the other chat's; "veces_el_suelo" is
// the median's ratio to it. The floor runs once the screen's window is
// hidden.
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_workspace

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include <unistd.h>

#include "core/preferences/preferences.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "support/cache_caliente.h"
#include "support/textos_del_feed.h"
#include "unit/controller/controller_access.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kMensajes = 2000;
const std::string kChatA = "chat-" + std::to_string(bench::kChats - 1);
const std::string kChatB = "chat-" + std::to_string(bench::kChats - 2);

double msDesde(Reloj::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
}

// The demo workspace's screen with the chat list replaced: 500 chats, the
// two the benchmark switches between at 2,000 messages each.
struct Escena {
  testing::VentanaDePrueba ventana{1280, 800};
  std::shared_ptr<WorkspaceController> controller = std::make_shared<WorkspaceController>();
  WorkspaceView* vista = nullptr;
  int dibujos = 0;
  // The layout the last frame showed: a resize is done once a frame shows
  // the new one, not when the screen has only chosen it.
  pantalla::Disposicion dibujada = pantalla::Disposicion::escritorio;

  explicit Escena(bool conRespuestas = false) {
    std::vector<Json>& chats = WorkspaceControllerTestAccess::chats(*controller);
    chats.clear();
    for (int i = bench::kChats - 1; i >= 0; --i) {
      Json chat = bench::chatMap(i);
      const std::string id = chat["id"];
      Json mensajes = Json::array();
      for (int m = 0; m < (id == kChatA || id == kChatB ? kMensajes : 0); ++m) {
        Json mensaje = bench::messageMap(m);
        mensaje["id"] = id + "-m-" + std::to_string(m);
        if (conRespuestas && m % 3 == 1) {
          mensaje["replyTo"] = {{"id", id + "-m-" + std::to_string(m - 1)}, {"sender", "Ana Lucía"},
                                {"text", "¿Quedó lista la revisión del tablero?"}, {"type", "user"}};
        }
        mensajes.push_back(std::move(mensaje));
      }
      chat["messages"] = std::move(mensajes);
      chats.push_back(std::move(chat));
    }
    controller->notifyListeners();
    vista = Gtk::make_managed<WorkspaceView>(controller, nullptr, nullptr, false);
    vista->signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          ++dibujos;
          dibujada = vista->disposicion();
          return false;
        },
        false);
    ventana.mostrar(*vista);
    abrir(kChatA);
  }
  ~Escena() {
    ventana.ventana().remove();
    controller->dispose();
  }
  std::size_t mensajesAbiertos() { return json::list(controller->activeChat(), "messages").size(); }
  void abrir(const std::string& chat) {
    const int antes = dibujos;
    vista->onChatSelected(chat);
    esperarDibujo(antes);
  }
  void esperarDibujo(int antes) {
    testing::esperarHasta([&] { return dibujos != antes; }, std::chrono::seconds(5));
  }
};

void usarPreferenciasPropias() {
  Preferences::useFileForTesting(std::filesystem::temp_directory_path() /
                                 ("zavilo_bench_prefs_" + std::to_string(getpid()) + ".json"));
}

void RelayoutEntreEscritorioYTablet(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  usarPreferenciasPropias();
  Escena escena;
  double peor = 0;
  bool escritorio = true;
  bench::ComparacionConSuelo comparacion;
  const std::vector<std::string> enVista = bench::textosVisiblesDelFeed(*escena.vista);
  for (auto _ : state) {
    escritorio = !escritorio;
    const auto esperada = escritorio ? pantalla::Disposicion::escritorio : pantalla::Disposicion::tablet;
    const int antes = escena.dibujos;
    const auto inicio = Reloj::now();
    escena.ventana.ventana().resize(escritorio ? 1280 : 880, 800);
    testing::esperarHasta([&] { return escena.dibujada == esperada && escena.dibujos != antes; },
                          std::chrono::seconds(5));
    const double ms = msDesde(inicio);
    peor = std::max(peor, ms);
    state.SetIterationTime(ms / 1000);
    comparacion.medido(ms);
  }
  state.counters["peor_ms"] = peor;
  escena.ventana.ventana().hide();
  bench::PantallaDeSuelo suelo(1280, 800);
  suelo.mostrar(enVista);
  for (int i = 0; i < static_cast<int>(state.iterations()); ++i) comparacion.suelo(suelo.redimensionar(i % 2 ? 1280 : 880, 800));
  comparacion.informar(state);
}
BENCHMARK(RelayoutEntreEscritorioYTablet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void cambiarEntreDosChats(benchmark::State& state, bool conRespuestas) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  usarPreferenciasPropias();
  Escena escena(conRespuestas);
  escena.abrir(kChatB);
  double peor = 0;
  bool enA = false;
  bench::ComparacionConSuelo comparacion;
  std::vector<std::string> enVista[2];
  for (auto _ : state) {
    enA = !enA;
    const std::string destino = enA ? kChatA : kChatB;
    const int antes = escena.dibujos;
    const auto inicio = Reloj::now();
    escena.vista->onChatSelected(destino);
    testing::esperarHasta(
        [&] { return escena.controller->activeChatId == destino && escena.dibujos != antes; },
        std::chrono::seconds(5));
    const double ms = msDesde(inicio);
    peor = std::max(peor, ms);
    state.SetIterationTime(ms / 1000);
    comparacion.medido(ms);
    if (enVista[enA].empty()) enVista[enA] = bench::textosVisiblesDelFeed(*escena.vista);
  }
  state.counters["peor_ms"] = peor;
  state.counters["mensajes_en_memoria"] = static_cast<double>(escena.mensajesAbiertos());
  escena.ventana.ventana().hide();
  bench::PantallaDeSuelo suelo(1280, 800);
  suelo.mostrar(enVista[0]);
  for (int i = 0; i < static_cast<int>(state.iterations()); ++i) comparacion.suelo(suelo.mostrar(enVista[(i + 1) % 2]));
  comparacion.informar(state);
}
void CambiarEntreDosChats(benchmark::State& state) { cambiarEntreDosChats(state, false); }
BENCHMARK(CambiarEntreDosChats)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void CambiarEntreDosChatsConRespuestas(benchmark::State& state) { cambiarEntreDosChats(state, true); }
BENCHMARK(CambiarEntreDosChatsConRespuestas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace zavilo
