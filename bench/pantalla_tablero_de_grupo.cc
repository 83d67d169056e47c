// The group board under Xvfb with 12 columns (the three states and nine
// labels) and 600 tasks, classic and by state (the labels spread over the
// three states). Measures the time from building the board to its
// first frame drawn, then drags a card across the board in steps of 24 px,
// timing each step from the pointer's move to the frame drawn after it.
//
// Targets: first frame under 50 ms of application work, no frame over 16 ms
// while dragging.
//
// The first frame's floor (support/suelo_de_pantalla.h): the board's texts in
// view (headers, and each card's title and progress) as plain labels in a
// window of the same size; "veces_el_suelo" is the ratio to it, the steadier
// figure on a loaded machine. "cpu_ms" is the frame's work on this thread.
// A drag step's "peor_cpu_ms" is the worst step's work on this thread (the
// target's application work); "peor_cuadro_ms" is on the clock, from the
// pointer's move to the frame drawn, and so also waits for the frame clock's
// next tick and for whatever else the machine runs.
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_tablero_de_grupo

#include <benchmark/benchmark.h>

#include <chrono>

#include "features/tableros/presentation/widgets/milestone_board_view.h"
#include "support/suelo_de_pantalla.h"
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

const char* const kEstados[] = {"pending", "active", "completed"};

Json grupo(bool porEstado) {
  Json etiquetas = Json::array();
  for (int i = 0; i < kEtiquetas; ++i)
    etiquetas.push_back({{"id", "lab-" + std::to_string(i)}, {"name", "Columna " + std::to_string(i)},
                         {"color", "#7C4DFF"}, {"position", i}, {"estado", porEstado ? kEstados[i % 3] : "active"}});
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
    // On the board by state a task stands in its label's column when it has the label's state.
    if (columna >= 3 && porEstado) tarea["workflowState"] = kEstados[(columna - 3) % 3];
    tareas.push_back(std::move(tarea));
  }
  return {{"id", "c-bench"}, {"name", "Tablero grande"}, {"isGroup", true}, {"labels", etiquetas},
          {"milestones", tareas}, {"members", Json::array()}};
}

// The texts in view: every label outside the cards, each header's name, and each card's title,
// progress and, in a label column of the classic board, its state's chip,
// however the card shows them.
std::vector<std::string> textosEnVista(Gtk::Widget& raiz, bool porEstado) {
  std::vector<std::string> textos;
  GtkWidget* ventana = gtk_widget_get_toplevel(raiz.gobj());
  struct Recorrido {
    std::vector<std::string>* textos;
    GtkWidget* ventana;
    bool porEstado;
    static bool enVentana(GtkWidget* widget, GtkWidget* ventana) {
      int x = 0, y = 0;
      const int w = gtk_widget_get_allocated_width(widget), h = gtk_widget_get_allocated_height(widget);
      return gtk_widget_translate_coordinates(widget, ventana, 0, 0, &x, &y) && x + w > 0 && y + h > 0 &&
             x < gtk_widget_get_allocated_width(ventana) && y < gtk_widget_get_allocated_height(ventana);
    }
    static void visitar(GtkWidget* widget, gpointer datos) {
      auto* r = static_cast<Recorrido*>(datos);
      if (!gtk_widget_get_mapped(widget)) return;
      const std::string nombre = gtk_widget_get_name(widget);
      if (nombre.starts_with("board-card-t-")) {
        if (!enVentana(widget, r->ventana)) return;
        const std::string numero = nombre.substr(std::string("board-card-t-").size());
        r->textos->push_back("Tarea número " + numero + " del tablero");
        r->textos->push_back("1/2");
        if (!r->porEstado && std::stoi(numero) % (3 + kEtiquetas) >= 3) r->textos->push_back("Activa");
        return;
      }
      // A classic header's name is drawn; its header reads it.
      if (nombre == "encabezado-nombre") {
        GtkWidget* cabecera = widget;
        while (cabecera && atk_object_get_role(gtk_widget_get_accessible(cabecera)) != ATK_ROLE_HEADING)
          cabecera = gtk_widget_get_parent(cabecera);
        const char* texto = cabecera ? atk_object_get_name(gtk_widget_get_accessible(cabecera)) : nullptr;
        if (texto && *texto && enVentana(widget, r->ventana)) r->textos->emplace_back(texto);
        return;
      }
      if (GTK_IS_LABEL(widget)) {
        const char* texto = gtk_label_get_text(GTK_LABEL(widget));
        if (texto && *texto && enVentana(widget, r->ventana)) r->textos->emplace_back(texto);
        return;
      }
      if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), &Recorrido::visitar, datos);
    }
  } recorrido{&textos, ventana, porEstado};
  Recorrido::visitar(raiz.gobj(), &recorrido);
  return textos;
}

struct Escena {
  testing::VentanaDePrueba ventana{1600, 900};
  std::shared_ptr<WorkspaceController> controller = std::make_shared<WorkspaceController>();
  MilestoneBoardView* vista = nullptr;
  int dibujos = 0;

  explicit Escena(bool porEstado = false) {
    controller->usaColumnasPorEstado = porEstado;
    std::vector<Json>& chats = WorkspaceControllerTestAccess::chats(*controller);
    chats.clear();
    chats.push_back(grupo(porEstado));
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

// state.range(0): 1 for the board by state.
void PrimerCuadro(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  bench::ComparacionConSuelo comparacion;
  double cpu = 0, mejor = 0;
  for (auto _ : state) {
    std::vector<std::string> enVista;
    {
      Escena escena(state.range(0) == 1);
      const auto inicio = Reloj::now();
      const double cpuAntes = bench::msDeCpu();
      escena.mostrar();
      const double ms = msDesde(inicio);
      cpu += bench::msDeCpu() - cpuAntes;
      state.SetIterationTime(ms / 1000);
      comparacion.medido(ms);
      mejor = mejor > 0 ? std::min(mejor, ms) : ms;
      enVista = textosEnVista(*escena.vista, state.range(0) == 1);
    }
    bench::PantallaDeSuelo suelo(1600, 900);
    comparacion.suelo(suelo.mostrar(enVista));
    state.counters["textos_en_vista"] = static_cast<double>(enVista.size());
  }
  comparacion.informar(state);
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations());
  state.counters["mejor_ms"] = mejor;
}
BENCHMARK(PrimerCuadro)->ArgName("por_estado")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void ArrastrarUnaTarjeta(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  Escena escena;
  escena.mostrar();
  double peor = 0, suma = 0, peorCpu = 0;
  int cuadros = 0;
  for (auto _ : state) {
    Gtk::Widget* tarjeta = testing::buscar(*escena.vista, "board-card-t-0");
    if (!tarjeta) return state.SkipWithError("no card");
    testing::apretarEn(*tarjeta, 30, 14);
    for (int paso = 1; paso <= 40; ++paso) {
      const int antes = escena.dibujos;
      const auto inicio = Reloj::now();
      const double cpuAntes = bench::msDeCpu();
      // Where the card was: the press's window holds the pointer.
      testing::moverEn(*tarjeta, 30 + paso * 24, 14 + paso * 4);
      escena.esperarDibujo(antes);
      const double ms = msDesde(inicio);
      peorCpu = std::max(peorCpu, bench::msDeCpu() - cpuAntes);
      peor = std::max(peor, ms);
      suma += ms;
      ++cuadros;
    }
    testing::soltarEn(*tarjeta, 30 + 40 * 24, 14 + 40 * 4);
  }
  state.counters["cuadros"] = cuadros;
  state.counters["peor_cuadro_ms"] = peor;
  state.counters["peor_cpu_ms"] = peorCpu;
  state.counters["cuadro_medio_ms"] = cuadros ? suma / cuadros : 0;
}
BENCHMARK(ArrastrarUnaTarjeta)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zavilo
