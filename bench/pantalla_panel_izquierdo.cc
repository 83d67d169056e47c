// The left panel under Xvfb over a connected workspace of 500 chats (the
// socket a stand-in, the store keeping nothing): the time from building the
// panel to the chat list's first frame; one keystroke of the chat search (the
// search set, the list filtered and its rows placed); and a burst of 100
// "message.new" frames, each for another chat, so that every frame moves a
// chat to the top, timing each frame's application work (the frame applied
// by the controller and the list reordered, up to the end of the main loop's
// pending work).
//
// Targets: first frame under 20 ms ("mejor_ms" is the best of the showings,
// steadier than the mean on a shared machine), a keystroke under 8 ms of
// application work (the time reported; "con_cuadro_ms" adds the layout and
// drawing that follow), each message frame under 16 ms of application work.
// Also each full notice of the controller while the forward picker is open
// in place of the panel. Beside the first frame, its floor
// (support/suelo_de_pantalla.h): the panel's texts in view, those the chat
// rows draw included, as plain labels in a window of the same size;
// "veces_el_suelo" is the ratio to it.
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_panel_izquierdo

#include <benchmark/benchmark.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/network/api_client.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/selectores/selector_de_chats.h"
#include "features/workspace/presentation/widgets/sidebar/dibujo_de_fila_de_chat.h"
#include "features/workspace/presentation/widgets/sidebar/left_sidebar.h"
#include "support/gtk_en_bench.h"
#include "support/suelo_de_pantalla.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kChats = 500;
constexpr int kRafaga = 100;
constexpr std::int64_t kInicioMs = 1'700'000'000'000;

double msDesde(Reloj::time_point inicio) {
  return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
}

void pendiente() {
  while (gtk_events_pending()) gtk_main_iteration_do(false);
}

class SinGuardar : public TokenStorage {
 public:
  Task<std::optional<std::string>> read(std::string) override { co_return std::nullopt; }
  Task<> write(std::string, std::string) override { co_return; }
  Task<> deleteAll() override { co_return; }
};

struct CanalDePrueba : WebSocketChannel {
  Events events;
  void open(Events e) override { events = std::move(e); }
  void sendText(std::string_view) override {}
  void close(int) override {}
};

std::string marco(const char* tipo, const std::string& chat, Json payload) {
  return json::dump(Json{{"type", tipo}, {"chatId", chat}, {"payload", std::move(payload)}});
}

// A connected controller with 500 chats, and the panel in a 1100 x 800 window.
class Escena {
 public:
  Escena() : sesion_(std::make_unique<SinGuardar>()), api_(sesion_), repositorio_(std::make_shared<WorkspaceRepository>(api_)) {
    ApiConfig::useBaseUrlForTesting("http://127.0.0.1:9");
    WorkspaceController::Opciones opciones;
    opciones.repository = repositorio_;
    opciones.localStore = std::make_shared<NoopLocalStore>();
    opciones.crearCliente = [this](const std::string& uri) {
      WebSocketClient::Options options;
      options.connector = [this](const std::string&) {
        auto canal = std::make_unique<CanalDePrueba>();
        canal_ = canal.get();
        return canal;
      };
      return std::make_unique<WebSocketClient>(uri, std::move(options));
    };
    controller_ = std::make_unique<WorkspaceController>(std::move(opciones));
    bool cargado = false;
    auto cargar = [&]() -> Task<> {
      co_await controller_->loadFromBackend();
      cargado = true;
    };
    spawn(cargar(), "[bench] ");
    while (!cargado) g_main_context_iteration(nullptr, TRUE);
    canal_->events.accepted();
    for (int c = 0; c < kChats; ++c) {
      entregar(marco("chat.updated", id(c),
                     Json{{"id", id(c)}, {"name", "Equipo de obra " + std::to_string(c)}, {"isGroup", c % 3 == 0},
                          {"unreadCount", c % 4}, {"lastMessage", "Mañana paso por la obra a revisar el encofrado"},
                          {"lastMessageAtMs", kInicioMs + c * 60'000}, {"memberIds", {"u-ana", "u-lucia"}}}));
    }
    controller_->isDesktopLayout = true;
    ventana_.set_default_size(1100, 800);
    pendiente();
  }
  ~Escena() {
    delete panel_;
    controller_->dispose();
  }

  static std::string id(int c) { return "c" + std::to_string(c); }
  void entregar(const std::string& texto) { canal_->events.text(texto); }
  WorkspaceController& controller() { return *controller_; }

  // Builds the panel, or `vista` when given, and shows it; answers once it
  // has drawn.
  void mostrar(const std::function<Gtk::Widget*(WorkspaceController&)>& vista = nullptr) {
    const auto inicio = Reloj::now();
    panel_ = vista ? vista(*controller_) : new LeftSidebar(*controller_, busqueda, contactos, {});
    msConstruccion = msDesde(inicio);
    panel_->signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          ++dibujos_;
          return false;
        },
        true);
    ventana_.add(*panel_);
    ventana_.show_all();
    esperarDibujo(0);
  }
  void esperarDibujo(int antes) {
    const auto limite = Reloj::now() + std::chrono::seconds(5);
    while (dibujos_ == antes && Reloj::now() < limite) gtk_main_iteration_do(false);
  }
  int dibujos() const { return dibujos_; }
  // A chat row draws its name, time, tick, preview and count.
  std::vector<std::string> textosVisibles() {
    return bench::textosVisibles(*panel_, [](GtkWidget* widget) {
      std::vector<std::string> textos;
      auto* dibujo = dynamic_cast<DibujoDeFilaDeChat*>(Glib::wrap(widget));
      if (!dibujo) return textos;
      const VistaDeFila& v = dibujo->vista();
      for (const std::optional<std::string>& texto :
           {std::optional(v.nombre), v.visita ? std::optional<std::string>("Visita") : std::nullopt,
            std::optional(v.hora), v.tilde, std::optional(v.vista), v.noLeidos})
        if (texto && !texto->empty()) textos.push_back(*texto);
      return textos;
    });
  }

  Glib::RefPtr<Gtk::EntryBuffer> busqueda = Gtk::EntryBuffer::create();
  Glib::RefPtr<Gtk::EntryBuffer> contactos = Gtk::EntryBuffer::create();
  double msConstruccion = 0;  // the panel built, before GTK shows it

 private:
  SessionStore sesion_;
  ApiClient api_;
  std::shared_ptr<WorkspaceRepository> repositorio_;
  CanalDePrueba* canal_ = nullptr;
  std::unique_ptr<WorkspaceController> controller_;
  Gtk::Window ventana_;
  Gtk::Widget* panel_ = nullptr;
  int dibujos_ = 0;
};

void PrimerCuadroDeLaLista(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  double construccion = 0, mejor = 0;
  // Beside the times, this thread's CPU time over the same span ("cpu_"),
  // which other work on a loaded machine moves less.
  bench::ComparacionConSuelo comparacion, cpu;
  for (auto _ : state) {
    std::vector<std::string> enVista;
    {
      Escena escena;
      const auto inicio = Reloj::now();
      const double cpuAntes = bench::msDeCpu();
      escena.mostrar();
      const double ms = msDesde(inicio);
      cpu.medido(bench::msDeCpu() - cpuAntes);
      state.SetIterationTime(ms / 1000);
      comparacion.medido(ms);
      mejor = mejor > 0 ? std::min(mejor, ms) : ms;
      construccion += escena.msConstruccion;
      enVista = escena.textosVisibles();
    }
    bench::PantallaDeSuelo suelo(1100, 800);
    comparacion.suelo(suelo.mostrar(enVista));
    cpu.suelo(suelo.cpuMs());
  }
  comparacion.informar(state);
  cpu.informar(state, "cpu");
  state.counters["construccion_ms"] = construccion / static_cast<double>(state.iterations());
  // On a shared machine the best showing is the steadier figure.
  state.counters["mejor_ms"] = mejor;
}
BENCHMARK(PrimerCuadroDeLaLista)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void UnaTeclaDeBusqueda(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.mostrar();
  const std::string textos[] = {"E", "Eq", "Equipo de obra 1", "Equipo de obra 12", ""};
  int i = 0;
  double conCuadro = 0;
  for (auto _ : state) {
    const auto inicio = Reloj::now();
    escena.busqueda->set_text(textos[i++ % 5]);
    state.SetIterationTime(msDesde(inicio) / 1000);
    // The layout and drawing that follow, GTK's own part included.
    pendiente();
    conCuadro += msDesde(inicio);
  }
  state.counters["con_cuadro_ms"] = conCuadro / static_cast<double>(state.iterations());
}
BENCHMARK(UnaTeclaDeBusqueda)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void RafagaDeMensajesNuevos(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  double peor = 0, suma = 0;
  int cuadros = 0;
  int ronda = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Escena escena;
    escena.mostrar();
    state.ResumeTiming();
    for (int n = 0; n < kRafaga; ++n) {
      // The oldest chats first: each frame brings one from the bottom to the top.
      const int chat = (n * 7) % kChats;
      const std::string texto = marco(
          "message.new", Escena::id(chat),
          Json{{"id", "n" + std::to_string(ronda) + "-" + std::to_string(n)}, {"sender", "Lucía"}, {"senderId", "u-lucia"},
               {"text", "¿Llegó el material?"}, {"type", "user"}, {"createdAtMs", kInicioMs + 10'000'000 + n},
               {"isMe", false}});
      const auto inicio = Reloj::now();
      escena.entregar(texto);
      pendiente();
      const double ms = msDesde(inicio);
      peor = std::max(peor, ms);
      suma += ms;
      ++cuadros;
    }
    ++ronda;
  }
  state.counters["peor_cuadro_ms"] = peor;
  state.counters["cuadro_medio_ms"] = cuadros ? suma / cuadros : 0;
}
BENCHMARK(RafagaDeMensajesNuevos)->Unit(benchmark::kMillisecond)->Iterations(3);

// The forward picker open over the 500 chats, in place of the panel: each
// full notice of the controller that changes nothing it lists, to the end of
// the main loop's pending work.
void AvisoConElSelectorDeChatsAbierto(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.mostrar([](WorkspaceController& controller) { return new SelectorDeChats(controller, std::nullopt); });
  double peor = 0;
  for (auto _ : state) {
    const auto inicio = Reloj::now();
    escena.controller().notifyListeners();
    pendiente();
    const double ms = msDesde(inicio);
    state.SetIterationTime(ms / 1000);
    peor = std::max(peor, ms);
  }
  state.counters["peor_ms"] = peor;
}
BENCHMARK(AvisoConElSelectorDeChatsAbierto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
}  // namespace zavilo
