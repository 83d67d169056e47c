// Five hundred round avatars of one team's SVG logo, as a list of chats shows
// them, under Xvfb with the logo served by the fake server on loopback: the
// time from building the avatars to the frame in which the first and the last
// of them show the logo, and the longest single turn of the main loop in that
// time (how long the window could not answer). Each showing asks for a new
// address of the logo, so nothing is warm.
//
// Targets: every avatar shows the logo within 150 ms (most of it building the
// 500 widgets), and no turn of the main loop past 50 ms (the longest is the
// first frame, which lays out and draws them all).
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_avatares_svg

#include <benchmark/benchmark.h>
#include <gtkmm/grid.h>
#include <gtkmm/window.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config/api_config.h"
#include "core/media/superficie_de_imagen.h"
#include "core/widgets/user_avatar.h"
#include "fake_server/fake_workspace_server.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "support/gtk_en_bench.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
constexpr int kAvatares = 500;
constexpr int kColumnas = 25;
constexpr std::uint32_t kAzul = 0x3366cc;

// A logo of some weight: a gradient ring, a few paths and text-free shapes
// around a flat blue middle the check reads.
std::string logo() {
  std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='120' height='120' viewBox='0 0 120 120'>"
      "<defs><radialGradient id='g'><stop offset='0' stop-color='#ffcc00'/>"
      "<stop offset='1' stop-color='#cc3300'/></radialGradient></defs>"
      "<rect width='120' height='120' fill='url(#g)'/>";
  for (int i = 0; i < 24; ++i) {
    svg += "<path d='M60 60 L" + std::to_string(60 + 55 * ((i % 2) ? 1 : -1)) + " " + std::to_string(5 * i) +
           " Q 30 " + std::to_string(4 * i) + " 60 60 Z' fill='#884400' fill-opacity='0.3'/>";
  }
  return svg + "<circle cx='60' cy='60' r='30' fill='#3366cc'/></svg>";
}

// Whether `avatar` shows the logo's blue in its middle now.
bool muestraElLogo(Gtk::Widget& avatar) {
  const int w = avatar.get_allocated_width(), h = avatar.get_allocated_height();
  if (w <= 1 || h <= 1) return false;
  Superficie lienzo = superficieNueva(w, h);
  Contexto cr(cairo_create(lienzo.get()));
  gtk_widget_draw(avatar.gobj(), cr.get());
  cairo_surface_flush(lienzo.get());
  const int paso = cairo_image_surface_get_stride(lienzo.get());
  const auto* fila = cairo_image_surface_get_data(lienzo.get()) + (h / 2) * paso;
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(fila)[w / 2] & 0xFFFFFF;
  return pixel == kAzul;
}

class Escena {
 public:
  Escena() {
    servidor_.start();
    ApiConfig::useBaseUrlForTesting(servidor_.baseUrl());
    ApiConfig::setMediaToken(servidor_.workspace().issueToken("u-ana"));
    servidor_.media().put("/media/f/logo.svg", logo(), "image/svg+xml");
    ventana_.set_default_size(kColumnas * 40, (kAvatares / kColumnas) * 40);
  }
  ~Escena() { ApiConfig::setMediaToken(std::nullopt); }

  // Shows the avatars of one new address of the logo; the milliseconds until
  // the first and last show it, and the longest turn of the main loop.
  std::pair<double, double> mostrar(int vez) {
    if (grilla_) ventana_.remove();
    grilla_ = Gtk::make_managed<Gtk::Grid>();
    const auto inicio = Reloj::now();
    std::vector<UserAvatar*> avatares;
    for (int i = 0; i < kAvatares; ++i) {
      OpcionesDeAvatar opciones = UserAvatar::fromName("Equipo de obra");
      opciones.imageUrl = servidor_.baseUrl() + "/media/f/logo.svg?v=" + std::to_string(vez);
      opciones.almacen = &almacen_;
      avatares.push_back(Gtk::make_managed<UserAvatar>(std::move(opciones)));
      grilla_->attach(*avatares.back(), i % kColumnas, i / kColumnas);
    }
    ventana_.add(*grilla_);
    ventana_.show_all();
    double peorTurno = 0;
    const auto limite = inicio + std::chrono::seconds(10);
    while (!(muestraElLogo(*avatares.front()) && muestraElLogo(*avatares.back())) && Reloj::now() < limite) {
      const auto turno = Reloj::now();
      gtk_main_iteration_do(false);
      peorTurno = std::max(peorTurno, std::chrono::duration<double, std::milli>(Reloj::now() - turno).count());
    }
    return {std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count(), peorTurno};
  }

 private:
  // The store's folder, removed after the store is gone.
  struct Carpeta {
    std::filesystem::path ruta =
        std::filesystem::temp_directory_path() / ("zavilo-bench-svg-" + std::to_string(getpid()));
    ~Carpeta() {
      std::error_code error;
      std::filesystem::remove_all(ruta, error);
    }
  };

  fake::FakeWorkspaceServer servidor_;
  Carpeta carpeta_;
  AlmacenDeImagenes almacen_{{"zavilo_bench", 100, Millis{86'400'000}}, carpeta_.ruta};
  Gtk::Window ventana_;
  Gtk::Grid* grilla_ = nullptr;
};

void QuinientosAvataresDeUnLogo(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  int vez = 0;
  double peor = 0;
  for (auto _ : state) {
    const auto [ms, turno] = escena.mostrar(++vez);
    state.SetIterationTime(ms / 1000);
    peor = std::max(peor, turno);
  }
  state.counters["peor_turno_ms"] = peor;
}
BENCHMARK(QuinientosAvataresDeUnLogo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace zavilo
