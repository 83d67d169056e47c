// Cold start of the real program to its first frame, and its resident memory
// once idle, from a warm cache of 500 chats with a stored session (so the
// workspace opens from the cache); beside its floor, an empty gtkmm window
// of the same size started the same way, each round one after the other
// ("veces_el_suelo" is the median's ratio to it, support/suelo.h). The first
// frame is the first drawing into a top-level window once it is mapped, as
// the X server reports it (the DAMAGE extension): what a person sees first.
//
// Run under a display and a session bus of its own, for example
//   xvfb-run -a dbus-run-session -- build/bin/bench_pantalla_arranque_en_frio
// Targets: under 300 ms and under 80 MB (a plain window takes about 70 ms
// and 35 MB here). Nothing listens on the server's port in a clean run.
// "residente_MB" is the program's memory once idle, "suelo_residente_MB" the
// plain window's. "cpu_ms" is the time the program's main thread ran until
// its first frame was drawn, and "cpu_veces_el_suelo" its ratio to the plain
// window's: the start-up's own work, which holds where a loaded machine
// makes the clock drift.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>

#include "core/auth/session_store.h"
#include "core/auth/token_storage.h"
#include "support/cache_caliente.h"
#include "support/suelo.h"

extern char** environ;

namespace zavilo {
namespace {

std::filesystem::path binDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

// A private home with the warm cache and a stored session, made once.
void prepararHogar() {
  static bool hecho = false;
  if (hecho) return;
  hecho = true;
  const auto hogar = std::filesystem::temp_directory_path() / ("zavilo_bench_arranque_" + std::to_string(getpid()));
  std::filesystem::create_directories(hogar);
  setenv("HOME", hogar.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (hogar / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (hogar / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (hogar / ".cache").c_str(), 1);
  bench::seedWarmCache(SqliteLocalStore::defaultFile());
  SessionStore session(TokenStorage::platform());
  bench::waitFor(session.save("tok-bench", "u-bench"));
}

// The resident memory of `pid` in MB.
double residenteMb(pid_t pid) {
  std::ifstream estado("/proc/" + std::to_string(pid) + "/status");
  std::string linea;
  while (std::getline(estado, linea)) {
    if (linea.rfind("VmRSS:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
  }
  return 0;
}

// The milliseconds the main thread of `pid` has run, as the kernel counts
// them (the first field of its schedstat, in nanoseconds).
double msDeCpuDe(pid_t pid) {
  std::ifstream estado("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  estado >> ns;
  return ns / 1e6;
}

// One start: the milliseconds until the first frame is drawn in a shown
// top-level window, and the main thread's CPU time by then.
struct Arranque {
  double ms = 0;
  double cpuMs = 0;
};

// Windows that take no drawing (input-only ones) refuse a damage record;
// the X error that answers is of no interest here.
int sinErroresDeX(Display*, XErrorEvent*) { return 0; }

// Starts `programa` and answers its start until a top-level window that is
// mapped is first drawn into. Each top-level window gets a damage record as
// it is created, before anything can be drawn in it.
Arranque hastaElPrimerCuadro(Display* x, int eventosDeDano, const std::string& programa, pid_t& pid) {
  const char* argv[] = {programa.c_str(), nullptr};
  const auto inicio = std::chrono::steady_clock::now();
  if (posix_spawn(&pid, programa.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    throw std::runtime_error("no se pudo iniciar " + programa);
  const int fd = ConnectionNumber(x);
  std::unordered_set<Window> mapeadas;
  std::unordered_set<Damage> danos;
  auto soltar = [&] {
    for (Damage dano : danos) XDamageDestroy(x, dano);
    XSync(x, False);
  };
  while (true) {
    while (XPending(x) > 0) {
      XEvent evento;
      XNextEvent(x, &evento);
      if (evento.type == CreateNotify && evento.xcreatewindow.parent == DefaultRootWindow(x)) {
        danos.insert(XDamageCreate(x, evento.xcreatewindow.window, XDamageReportNonEmpty));
      } else if (evento.type == MapNotify && evento.xmap.event == DefaultRootWindow(x)) {
        mapeadas.insert(evento.xmap.window);
      } else if (evento.type == eventosDeDano + XDamageNotify) {
        const auto& dano = reinterpret_cast<const XDamageNotifyEvent&>(evento);
        if (!mapeadas.contains(dano.drawable)) continue;
        const Arranque arranque{
            .ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count(),
            .cpuMs = msDeCpuDe(pid)};
        soltar();
        return arranque;
      }
    }
    fd_set listos;
    FD_ZERO(&listos);
    FD_SET(fd, &listos);
    timeval espera{10, 0};
    if (select(fd + 1, &listos, nullptr, nullptr, &espera) <= 0) {
      soltar();
      throw std::runtime_error(programa + " no dibujó su ventana");
    }
  }
}

void terminar(pid_t pid) {
  kill(pid, SIGTERM);
  int estado = 0;
  waitpid(pid, &estado, 0);
}

// `programa`'s start to its first frame; `memoria` gets its resident memory
// once idle.
Arranque arrancar(Display* x, int eventosDeDano, const std::string& programa, double& memoria) {
  pid_t pid = 0;
  const Arranque arranque = hastaElPrimerCuadro(x, eventosDeDano, programa, pid);
  // Idle: the start-up's work is done and the cache is on screen.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  memoria = residenteMb(pid);
  terminar(pid);
  return arranque;
}

void BM_ArranqueEnFrio(benchmark::State& state) {
  prepararHogar();
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) {
    state.SkipWithError("sin pantalla");
    return;
  }
  int eventosDeDano = 0, erroresDeDano = 0;
  if (!XDamageQueryExtension(x, &eventosDeDano, &erroresDeDano)) {
    XCloseDisplay(x);
    state.SkipWithError("la pantalla no informa de lo dibujado (sin DAMAGE)");
    return;
  }
  XSetErrorHandler(sinErroresDeX);
  XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
  const std::string zavilo = (binDir() / "zavilo").string();
  const std::string vacia = (binDir() / "bench_ventana_vacia").string();
  bench::ComparacionConSuelo comparacion, cpu;
  double memoria = 0, memoriaVacia = 0;
  for (auto _ : state) {
    const Arranque arranque = arrancar(x, eventosDeDano, zavilo, memoria);
    state.SetIterationTime(arranque.ms / 1000);
    comparacion.medido(arranque.ms);
    cpu.medido(arranque.cpuMs);
    const Arranque suelo = arrancar(x, eventosDeDano, vacia, memoriaVacia);
    comparacion.suelo(suelo.ms);
    cpu.suelo(suelo.cpuMs);
  }
  state.counters["residente_MB"] = memoria;
  state.counters["suelo_residente_MB"] = memoriaVacia;
  state.counters["cpu_ms"] = cpu.medianaMedida();
  comparacion.informar(state);
  cpu.informar(state, "cpu");
  XCloseDisplay(x);
}
BENCHMARK(BM_ArranqueEnFrio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zavilo
