// A picture that declares 30000 x 30000 pixels in a 2.6 MB PNG (black
// rows deflate to almost nothing), made on the spot, taken through every
// step a photo goes through under Xvfb with the real screens: attaching it
// (the send dialog and its picture), editing it (the dialog's crop and marks
// and the edits themselves), sending it (the size the controller measures,
// the bubble of the photo being sent, the copy the photo store shrinks) and
// viewing it (the viewer with the picture in memory, the whole picture as the
// viewer loads it from the store). Any member can send such a picture to
// every reader.
//
// Reports the peak resident memory of the process ("rss_pico_mb", which
// includes GTK's own) and how long the main loop was held at most; the run
// fails at 200 MB or more.
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_foto_desmesurada

#include <benchmark/benchmark.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <chrono>
#include <climits>
#include <string>

#include "../tests/support/png_desmesurado.h"
#include "core/media/achicar_foto.h"
#include "core/media/crear_sticker.h"
#include "core/media/decodificar_a_tamano.h"
#include "core/media/medir_imagen.h"
#include "core/media/pintar_anotaciones.h"
#include "core/media/recorte_imagen.h"
#include "core/media/trabajador_de_imagenes.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/workspace/presentation/widgets/contenidos/contenido_de_burbuja.h"
#include "features/workspace/presentation/widgets/dialogs/enviar_imagen_dialog.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"
#include "support/gtk_en_bench.h"
#include "support/memoria_residente.h"

namespace zavilo {
namespace {

using Reloj = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
constexpr double kLimiteMb = 200;

// Runs the main loop until `hecho`, noting the longest single turn.
struct Bucle {
  double turnoMasLargoMs = 0;

  bool esperar(const std::function<bool()>& hecho) {
    const auto limite = Reloj::now() + std::chrono::seconds(30);
    while (!hecho() && Reloj::now() < limite) {
      const auto antes = Reloj::now();
      gtk_main_iteration_do(false);
      turnoMasLargoMs =
          std::max(turnoMasLargoMs, std::chrono::duration<double, std::milli>(Reloj::now() - antes).count());
    }
    return hecho();
  }
  // Awaits a task on the main loop.
  template <typename T>
  std::optional<T> esperar(Task<T> tarea) {
    auto resultado = std::make_shared<std::optional<T>>();
    auto listo = std::make_shared<bool>(false);
    spawn([](Task<T> t, std::shared_ptr<std::optional<T>> r, std::shared_ptr<bool> l) -> Task<> {
      try {
        *r = co_await std::move(t);
      } catch (...) {
      }
      *l = true;
    }(std::move(tarea), resultado, listo), "bench");
    esperar([&] { return *listo; });
    return std::move(*resultado);
  }
};

// The widget called `nombre` inside `raiz`, of type T.
template <typename T>
T* buscar(Gtk::Widget& raiz, const std::string& nombre) {
  if (auto* hallado = dynamic_cast<T*>(&raiz); hallado && raiz.get_name() == nombre) return hallado;
  auto* contenedor = dynamic_cast<Gtk::Container*>(&raiz);
  if (!contenedor) return nullptr;
  T* hallado = nullptr;
  contenedor->forall([&](Gtk::Widget& hijo) {
    if (!hallado) hallado = buscar<T>(hijo, nombre);
  });
  return hallado;
}

const Bytes& desmesurada() {
  static const Bytes bytes = testing::pngDesmesurado(30000, 30000);
  return bytes;
}

void FotoDesmesurada(benchmark::State& state) {
  if (!bench::hayGtk()) return state.SkipWithError("no display: run under xvfb-run");
  const Bytes& bomba = desmesurada();
  Gtk::Window ventana;
  ventana.set_default_size(1000, 800);
  auto& navegador = *Gtk::make_managed<Navegador>();
  navegador.ponerRaiz(*Gtk::make_managed<Gtk::Label>("chat"));
  ventana.add(navegador);
  ventana.show_all();
  Bucle bucle;
  bucle.esperar([&] { return navegador.get_mapped(); });
  bucle.turnoMasLargoMs = 0;
  state.counters["rss_al_empezar_mb"] = bench::picoResidenteMb();
  bool rechazadaEnTodo = true;

  for (auto _ : state) {
    // Attaching: the send dialog decodes its picture, and crop and marks are tried.
    spawn([](Navegador& n, Bytes b) -> Task<> { co_await mostrarEnviarImagen(n, std::move(b), ""); }(navegador, bomba),
          "bench");
    EnviarImagenDialog* dialogo = nullptr;
    bucle.esperar([&] {
      dialogo = buscar<EnviarImagenDialog>(navegador, "enviar-imagen");
      return dialogo && (dialogo->edicion().legible() || dialogo->edicion().error());
    });
    if (!dialogo) return state.SkipWithError("the send dialog never opened");
    rechazadaEnTodo &= !dialogo->edicion().legible();
    cerrarSiSigueAbierta(*dialogo);

    // Editing: the edits themselves, on the image worker.
    rechazadaEnTodo &= !bucle.esperar(aplicarAjusteEnSegundoPlano(bomba, AjusteDeImagen::inicial(30000, 30000).girarCuarto()));
    rechazadaEnTodo &= !bucle.esperar(aplicarAnotacionesEnSegundoPlano(bomba, {Trazo{0xffff0000, {{0.5, 0.5}}}}));
    rechazadaEnTodo &= !*bucle.esperar(crearStickerEnSegundoPlano(bomba));

    // Sending: the size the controller measures, the bubble of the photo
    // being sent, and the copy the photo store shrinks when it comes back.
    rechazadaEnTodo &= !*bucle.esperar(medirImagenEnSegundoPlano(bomba));
    Message enviando = Message::fromMap(Json{{"id", "tmp-1"}, {"type", "image"}, {"sender", "Ana"}});
    enviando.bytes = bomba;
    AccionesDeContenido acciones;
    auto contenido = construirContenido(enviando, acciones, [] () -> Gtk::Widget& {
      return *Gtk::make_managed<Gtk::Label>("");
    });
    auto& burbuja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (Gtk::Widget* parte : contenido.partes) burbuja.pack_start(*parte, false, false);
    navegador.ponerRaiz(burbuja);
    burbuja.show_all();
    bucle.esperar(trabajadorDeImagenes().run([] { return true; }));
    rechazadaEnTodo &= !*bucle.esperar(achicarFoto(bomba));

    // Viewing: the picture in memory, and whole as the viewer reads it from the store.
    ImageViewerDialog::Opciones o;
    o.nombre = "Imagen de Ana";
    o.bytes = bomba;
    auto& visor = ImageViewerDialog::abrir(navegador, o);
    bucle.esperar([&] { return visor.tieneImagen() || visor.fallo(); });
    rechazadaEnTodo &= visor.fallo();
    visor.cerrar();
    rechazadaEnTodo &= !*bucle.esperar(decodificarEnSegundoPlano(bomba, INT_MAX));
  }
  state.counters["rss_pico_mb"] = bench::picoResidenteMb();
  state.counters["turno_mas_largo_ms"] = bucle.turnoMasLargoMs;
  state.counters["rechazada"] = rechazadaEnTodo ? 1 : 0;
  if (bench::picoResidenteMb() >= kLimiteMb) state.SkipWithError("resident memory reached 200 MB");
}
BENCHMARK(FotoDesmesurada)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zavilo
