// The phone's group board by state under Xvfb at 560 x 900: 8 pages (a
// split Pendiente of two columns, a split Activa of three, Realizada) over
// six columns of 50 tasks each. Swipes the pager from its first page to its
// last and back, one animated page turn at a time, and measures each frame
// drawn meanwhile: this thread's CPU time from the frame's start to its
// paint's end (the application's work in it), the part of it before the
// paint (the animation's step and the layout), and the pages alive.
//
// Beside it, its floor (support/suelo_de_pantalla.h): the texts each page
// shows once it has turned, drawn as plain labels in a window of the same
// size; "veces_el_suelo" is a turn's CPU time over its floor's.
//
// Targets: no frame over 16 ms of application work, at most three pages
// alive while swiping.
// Run it on a display: xvfb-run -a build/bin/bench_pantalla_paginador_por_estado

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <gtkmm/settings.h>

#include "features/tableros/presentation/widgets/group_board_mobile.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "support/suelo.h"
#include "support/suelo_de_pantalla.h"
#include "unit/controller/controller_access.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

constexpr int kTareasPorColumna = 50;

Json grupo() {
  // Label columns by state beside the three base columns.
  const std::vector<std::pair<std::string, std::string>> columnas = {
      {"lab-p1", "pending"}, {"lab-a1", "active"}, {"lab-a2", "active"}};
  Json etiquetas = Json::array();
  for (std::size_t i = 0; i < columnas.size(); ++i)
    etiquetas.push_back({{"id", columnas[i].first}, {"name", "Columna " + std::to_string(i)}, {"color", "#7C4DFF"},
                         {"position", i}, {"estado", columnas[i].second}});
  // Base columns of Pendiente and Activa, then the three label columns.
  std::vector<std::pair<std::optional<std::string>, std::string>> lugares = {
      {std::nullopt, "pending"}, {std::nullopt, "active"}};
  for (const auto& [id, estado] : columnas) lugares.push_back({id, estado});
  lugares.push_back({std::nullopt, "completed"});
  Json tareas = Json::array();
  int n = 0;
  for (const auto& [etiqueta, estado] : lugares)
    for (int i = 0; i < kTareasPorColumna; ++i, ++n) {
      Json tarea{{"id", "t-" + std::to_string(n)},
                 {"title", "Tarea número " + std::to_string(n) + " del tablero"},
                 {"status", "active"},
                 {"workflowState", estado},
                 {"position", i},
                 {"assignees", Json::array({"Ana Torres", "Lucía Fernández"})},
                 {"checklist", Json::array({{{"title", "Uno"}, {"isDone", true}}, {{"title", "Dos"}, {"isDone", false}}})}};
      if (etiqueta) tarea["labelId"] = *etiqueta;
      tareas.push_back(std::move(tarea));
    }
  return {{"id", "c-bench"}, {"name", "Tablero grande"}, {"isGroup", true}, {"labels", etiquetas},
          {"milestones", tareas}, {"members", Json::array()}};
}

void DeslizarOchoPaginas(benchmark::State& state) {
  if (!testing::iniciarGtk()) return state.SkipWithError("no display: run under xvfb-run");
  // The page turns animate, as on a desktop that allows it.
  Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
  testing::VentanaDePrueba ventana{560, 900};
  auto controller = std::make_shared<WorkspaceController>();
  std::vector<Json>& chats = WorkspaceControllerTestAccess::chats(*controller);
  chats.clear();
  chats.push_back(grupo());
  controller->activeChatId = "c-bench";
  controller->usaColumnasPorEstado = true;
  auto* vista = Gtk::make_managed<GroupBoardMobile>(*controller);
  ventana.mostrar(*vista);
  NavegadorDeIds& pager = vista->porEstado()->navegador();
  if (pager.paginas().size() != 8) return state.SkipWithError("the board does not have 8 pages");

  // Each frame of the window: CPU from its start to its paint's end.
  GdkFrameClock* reloj = gtk_widget_get_frame_clock(GTK_WIDGET(ventana.ventana().gobj()));
  struct Medida {
    double inicio = 0, peor = 0, suma = 0;
    double finDeDisposicion = 0, disposicion = 0;  // the update and layout phases, the rest is paint
    int cuadros = 0, lentos = 0;
    std::size_t vivas = 0;
    Paginador* paginador = nullptr;
  } medida;
  medida.paginador = &pager.paginador();
  const gulong antes = g_signal_connect(reloj, "before-paint", G_CALLBACK(+[](GdkFrameClock*, Medida* m) {
                                          m->inicio = m->finDeDisposicion = bench::msDeCpu();
                                        }),
                                        &medida);
  const gulong dispuesto = g_signal_connect_after(reloj, "layout", G_CALLBACK(+[](GdkFrameClock*, Medida* m) {
                                                   m->finDeDisposicion = bench::msDeCpu();
                                                 }),
                                                 &medida);
  const gulong despues = g_signal_connect(reloj, "after-paint", G_CALLBACK(+[](GdkFrameClock*, Medida* m) {
                                            const double ms = bench::msDeCpu() - m->inicio;
                                            m->peor = std::max(m->peor, ms);
                                            m->suma += ms;
                                            m->disposicion += m->finDeDisposicion - m->inicio;
                                            if (ms > 16) ++m->lentos;
                                            m->vivas = std::max(m->vivas, m->paginador->paginasVivas());
                                            ++m->cuadros;
                                          }),
                                          &medida);
  bench::ComparacionConSuelo comparacion;
  std::vector<std::vector<std::string>> vistas;  // what each turn ended showing
  for (auto _ : state) {
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
      for (std::size_t paso = 1; paso < pager.paginas().size(); ++paso) {
        const std::size_t i = vuelta == 0 ? paso : pager.paginas().size() - 1 - paso;
        const double cpu = bench::msDeCpu();
        pager.irA(pager.paginas()[i]);
        testing::esperarHasta([&] { return !pager.paginador().animando(); }, std::chrono::seconds(5));
        testing::esperarCuadro(pager);
        comparacion.medido(bench::msDeCpu() - cpu);
        vistas.push_back(bench::textosVisibles(pager));
      }
    }
  }
  g_signal_handler_disconnect(reloj, antes);
  g_signal_handler_disconnect(reloj, despues);
  g_signal_handler_disconnect(reloj, dispuesto);
  // The floor alone on screen: a covered window draws no frame.
  ventana.ventana().hide();
  {
    bench::PantallaDeSuelo suelo(560, 900);
    for (const auto& textos : vistas) {
      suelo.mostrar({});
      suelo.mostrar(textos);
      comparacion.suelo(suelo.cpuMs());
    }
  }
  comparacion.informar(state);
  state.counters["cuadros"] = medida.cuadros;
  state.counters["peor_cuadro_ms"] = medida.peor;
  state.counters["cuadro_medio_ms"] = medida.cuadros ? medida.suma / medida.cuadros : 0;
  state.counters["disposicion_media_ms"] = medida.cuadros ? medida.disposicion / medida.cuadros : 0;
  state.counters["cuadros_de_mas_de_16_ms"] = medida.lentos;
  state.counters["paginas_vivas_max"] = static_cast<double>(medida.vivas);
  ventana.ventana().remove();
  controller->dispose();
}
BENCHMARK(DeslizarOchoPaginas)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zavilo
