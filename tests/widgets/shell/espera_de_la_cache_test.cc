// The window of a start with a stored session shows with the workspace's
// cached chats in it, over a real SQLite cache in a temp file; a cache that
// does not answer keeps it away no longer than the bound on the manual clock.

#include "app/presentation/espera_de_la_cache.h"
#include "core/runtime/task.h"
#include "engine/view.h"
#include "features/workspace/data/local/noop_local_store.h"
#include "features/workspace/data/local/sqlite_local_store.h"
#include "support/task_outcome.h"
#include "widgets/shell/raiz_fixture.h"

#include <gtkmm/window.h>

namespace zavilo::testing {
namespace {

// A cache whose first read never ends while the test looks.
class CacheQueNoContesta : public NoopLocalStore {
 public:
  explicit CacheQueNoContesta(Clock& reloj) : reloj_(reloj) {}
  Task<> init() override { co_await sleepFor(reloj_, std::chrono::hours(1)); }

 private:
  Clock& reloj_;
};

struct CasoDeEspera {
  std::string nombre;
  bool cacheContesta;
  Millis relojAlMostrar;               // how far the clock moved when the window showed
  std::vector<std::string> chatsAlMostrar;  // in order
  bool listaVaciaAlMostrar;                 // the chat list's empty state is in the window
};
void PrintTo(const CasoDeEspera& caso, std::ostream* out) { *out << caso.nombre; }

// The runner's window and view; it shows on the view's signal, as the runner does.
class EsperaDeLaCacheTest : public RaizFixture, public ::testing::WithParamInterface<CasoDeEspera> {
 protected:
  EsperaDeLaCacheTest() : vista_(*Gtk::make_managed<engine::View>(engine::Project(".", {}))) {
    ventana_.set_default_size(1280, 720);
    vista_.show();
    ventana_.add(vista_);
    gtk_widget_realize(GTK_WIDGET(vista_.gobj()));
    vista_.signal_root_ready().connect([this] {
      ++mostrada_;
      ventana_.show();
    });
  }

  std::shared_ptr<LocalStore> cacheConChats() {
    auto store = std::make_shared<SqliteLocalStore>(dir_ / "zavilo_local.db");
    auto listo = watch(store->init());
    EXPECT_TRUE(esperarHasta([&] { return listo->done; }));
    auto guardados = watch(store->upsertChats({
        Json{{"id", "cache-b"}, {"name", "De la caché B"}, {"lastMessageAtMs", 100}},
        Json{{"id", "cache-a"}, {"name", "De la caché A"}, {"lastMessageAtMs", 200}},
    }));
    EXPECT_TRUE(esperarHasta([&] { return guardados->done; }));
    return store;
  }

  Gtk::Window ventana_;
  engine::View& vista_;
  int mostrada_ = 0;
};

TEST_P(EsperaDeLaCacheTest, LaVentanaSeMuestraConLoQueGuardaLaCacheOAlVencerLaEspera) {
  const CasoDeEspera& caso = GetParam();
  ASSERT_TRUE(iniciarSesion());
  WorkspaceController::Opciones opciones;
  opciones.repository = workspace_;
  opciones.deviceToken = session_.token();
  opciones.localStore = caso.cacheContesta ? cacheConChats() : std::make_shared<CacheQueNoContesta>(clock_);
  opciones.clock = &clock_;
  auto controller = std::make_shared<WorkspaceController>(std::move(opciones));
  std::vector<std::string> chatsAlMostrar;
  std::optional<bool> listaVaciaAlMostrar;
  vista_.signal_root_ready().connect([&] {
    for (const Json* chat : controller->chatsVisibles()) chatsAlMostrar.push_back(json::text(*chat, "id"));
    listaVaciaAlMostrar = buscar(vista_, "vacio-sin-chats") != nullptr;
  });

  // As the start of a stored session wires its opening workspace.
  auto espera = std::make_shared<EsperaDeLaCache>(vista_.holdShowing(), clock_);
  controller->alLeerLaCache([espera] { espera->soltar(); });
  vista_.setRoot(*Gtk::make_managed<WorkspaceView>(controller, nullptr, nullptr, true));

  Millis movido{0};
  if (caso.cacheContesta) {
    EXPECT_TRUE(esperarHasta([&] { return mostrada_ > 0; }));
  } else {
    dejarDibujar();
    EXPECT_EQ(mostrada_, 0);
    clock_.advance(kEsperaDeLaCache - Millis(1));
    dejarDibujar();
    EXPECT_EQ(mostrada_, 0) << "the bound has not passed";
    clock_.advance(Millis(1));
    movido = kEsperaDeLaCache;
  }
  EXPECT_EQ(mostrada_, 1);
  EXPECT_EQ(movido, caso.relojAlMostrar);
  EXPECT_EQ(chatsAlMostrar, caso.chatsAlMostrar);
  // The list took the cached chats before the window was laid out for them.
  EXPECT_EQ(listaVaciaAlMostrar, caso.listaVaciaAlMostrar);
  EXPECT_FALSE(espera->retiene());
  EXPECT_TRUE(esperarHasta([&] { return vista_.hasFirstFrame(); }));
  if (!caso.cacheContesta) clock_.advance(std::chrono::hours(1));  // the read ends, on a window already shown
}

INSTANTIATE_TEST_SUITE_P(
    Caches, EsperaDeLaCacheTest,
    ::testing::Values(CasoDeEspera{"con_chats_sin_mover_el_reloj", true, Millis(0), {"cache-a", "cache-b"}, false},
                      CasoDeEspera{"que_no_contesta_hasta_el_limite", false, kEsperaDeLaCache, {}, true}),
    [](const auto& info) { return info.param.nombre; });

struct CasoDeRaiz {
  std::string nombre;
  bool conSesion;
};
void PrintTo(const CasoDeRaiz& caso, std::ostream* out) { *out << caso.nombre; }

class RaizQueRetiene : public RaizFixture, public ::testing::WithParamInterface<CasoDeRaiz> {};

// The root itself: the start screen never waits; the workspace of a stored
// session waits for its cache, which answers without the clock moving.
TEST_P(RaizQueRetiene, SoloElWorkspaceDeUnaSesionGuardadaEsperaSuCache) {
  if (GetParam().conSesion) ASSERT_TRUE(iniciarSesion());
  Gtk::Window ventana;
  auto& vista = *Gtk::make_managed<engine::View>(engine::Project(".", {}));
  vista.show();
  ventana.add(vista);
  gtk_widget_realize(GTK_WIDGET(vista.gobj()));
  int mostrada = 0;
  vista.signal_root_ready().connect([&] {
    ++mostrada;
    ventana.show();
  });
  app_ = Gtk::make_managed<MyApp>(session_, auth_, workspace_, ConectarEscritorio(), clock_, vista.holdShowing());
  vista.setRoot(*app_);
  if (!GetParam().conSesion) EXPECT_EQ(mostrada, 1) << "at once";
  EXPECT_TRUE(esperarHasta([&] { return mostrada > 0; }));
  EXPECT_EQ(buscar(raiz(), "vista-workspace") != nullptr, GetParam().conSesion);
  EXPECT_TRUE(esperarHasta([&] { return vista.hasFirstFrame(); }));
}

INSTANTIATE_TEST_SUITE_P(Raices, RaizQueRetiene,
                         ::testing::Values(CasoDeRaiz{"inicio", false}, CasoDeRaiz{"workspace", true}),
                         [](const auto& info) { return info.param.nombre; });

}  // namespace
}  // namespace zavilo::testing
