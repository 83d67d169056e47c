// The voice note following playback ticks on the manual clock and seeking
// along its waveform; the link preview of a text's address fetched from the
// fake server over loopback; the reactions pill and the panel's rows.

#include <gtkmm/label.h>

#include "core/auth/session_store.h"
#include "core/config/api_config.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/network/api_client.h"
#include "fake_server/fake_workspace_server.h"
#include "features/workspace/presentation/contenidos/mapa.h"
#include "screens/mensajes_de_muestra.h"
#include "features/workspace/presentation/widgets/contenidos/reacciones.h"
#include "features/workspace/presentation/widgets/contenidos/vista_previa_de_enlace.h"
#include "support/main_loop_pump.h"
#include "support/memory_token_storage.h"
#include "support/task_outcome.h"
#include "widgets/contenidos/contenidos_fixture.h"

namespace zavilo::testing {
namespace {

// An audio message of `duracion` seconds. The address is made from the id, so "a1" gives
// "/media/a1.m4a", and two notes never share one.
Json nota(const char* id, int duracion) {
  return {{"id", id},       {"type", "audio"},   {"sender", "Ana"}, {"isMe", false},
          {"status", "sent"}, {"duration", duracion}, {"mediaUrl", std::string("/media/") + id + ".m4a"}};
}

std::string texto(Gtk::Widget& raiz, const char* clave, int cual = 0) {
  int visto = 0;
  for (Gtk::Widget* w : todos(raiz)) {
    if (w->get_name() != clave) continue;
    if (visto++ == cual) return dynamic_cast<Gtk::Label&>(*w).get_text();
  }
  return "";
}

// Two notes listen to the same notifier, but only the first reports that it is playing. The second
// is told of every tick too and must go on showing its whole length.
TEST_F(Contenidos, LaNotaQueSuenaSigueLosTicksYLaOtraNo) {
  Notifier reproduccion;
  contenidos::EstadoDeNota sonando{true, false, 0, 0, 42};
  auto a = acciones();
  a.reproduccion = &reproduccion;
  // The bubble asks for the state through this function, so `sonando` has to be changed before
  // listeners are notified. Notifying first would make them read the old values.
  a.estadoDeNota = [&] { return sonando; };
  a.onPause = [&] {
    sonando.reproduciendo = false;
    reproduccion.notifyListeners();
  };
  auto otra = acciones();
  otra.reproduccion = &reproduccion;
  otra.estadoDeNota = [] { return contenidos::EstadoDeNota{}; };
  auto& vista = mostrar({nota("a1", 42), nota("a2", 42)}, {a, otra});
  // The player reports its position every 60 ms.
  Timer ticks = reloj_.startPeriodic(Millis(60), [&] {
    sonando.progreso += 0.06 / 42;
    // Truncates to whole seconds. The tiny addition stops a sum that lands just under a whole
    // number, through floating-point error, from showing one second less.
    sonando.segundosReproducidos = static_cast<std::int64_t>(sonando.progreso * 42 + 1e-9);
    reproduccion.notifyListeners();
  });
  EXPECT_EQ(texto(vista, "nota-tiempo", 0), "00:00");
  // 2100 ms hold 35 ticks of 60 ms. Each adds 0.06 s, which makes 2.1 s, so the label reads
  // "00:02".
  reloj_.advance(Millis(2100));
  EXPECT_EQ(texto(vista, "nota-tiempo", 0), "00:02");
  EXPECT_EQ(texto(vista, "nota-tiempo", 1), "00:42");
  auto* boton = buscar(vista, "nota-play-pausa");
  ASSERT_NE(boton, nullptr);
  EXPECT_EQ(nombreAccesible(*boton), "Pausar");
  // The ticks stop before the click, so the position stays at 2.1 s and the only later
  // notification is the one from pausing.
  ticks.cancel();
  clic(*boton);
  EXPECT_EQ(nombreAccesible(*boton), "Reproducir");
  // Paused at 2.1 s of 42: the paused point, not the whole length.
  EXPECT_EQ(texto(vista, "nota-tiempo", 0), "00:02");
}

// The spinner and the button are never there together. Changing the state and notifying must swap
// one for the other within the same bubble.
TEST_F(Contenidos, MientrasCargaUnRuedaOcupaElLugarDelBoton) {
  Notifier reproduccion;
  contenidos::EstadoDeNota estado{false, true, 0, 0, 42};
  auto a = acciones();
  a.reproduccion = &reproduccion;
  a.estadoDeNota = [&] { return estado; };
  auto& vista = mostrar({nota("a1", 42)}, a);
  EXPECT_NE(buscar(vista, "nota-cargando"), nullptr);
  EXPECT_EQ(buscar(vista, "nota-play-pausa"), nullptr);
  estado = {true, false, 0, 0, 42};
  reproduccion.notifyListeners();
  EXPECT_EQ(buscar(vista, "nota-cargando"), nullptr);
  ASSERT_NE(buscar(vista, "nota-play-pausa"), nullptr);
  EXPECT_EQ(nombreAccesible(*buscar(vista, "nota-play-pausa")), "Pausar");
}

TEST_F(Contenidos, UnToqueEnLaOndaBuscaEsePunto) {
  auto& vista = mostrar({nota("a1", 42)}, acciones());
  auto* onda = buscar(vista, "onda-de-voz");
  ASSERT_NE(onda, nullptr);
  const double ancho = onda->get_allocated_width();
  // A click at a quarter of the width must seek to the fraction 0.25 of the note, not to a number
  // of seconds. The width is read from the widget because the layout decides it, and the tolerance
  // of 0.01 absorbs rounding to pixels.
  clicEn(*onda, ancho / 4, 10);
  ASSERT_EQ(busquedas_.size(), 1u);
  EXPECT_NEAR(busquedas_[0], 0.25, 0.01);
}

// Points the application's base address at the fake server and signs in, so bubbles fetch through
// a real ApiClient. The original address is saved in the initializer list, before the body
// replaces it.
class EnlaceDelServidor : public Contenidos {
 protected:
  EnlaceDelServidor() : original_(ApiConfig::baseUrl()) {
    server_.start();
    ApiConfig::useBaseUrlForTesting(server_.baseUrl());
    await(session_.save(server_.workspace().issueToken("u-ana"), "u-ana"));
    conectarVistasPrevias(api_);
  }
  // The shared preview service outlives this test, while api_ does not, so its fetcher is removed
  // here before the members are destroyed. The base address is global too and is put back for the
  // next test.
  ~EnlaceDelServidor() override {
    VistasPrevias::compartidas().ponerBuscador(nullptr);
    ApiConfig::useBaseUrlForTesting(original_);
  }

  std::string original_;
  // The server and the client use reloj_, a member of the base class, which is built before them
  // and destroyed after them.
  fake::FakeWorkspaceServer server_{reloj_};
  SessionStore session_{std::make_unique<MemoryTokenStorage>()};
  ApiClient api_{session_, reloj_};
};

TEST_F(EnlaceDelServidor, UnTextoConDireccionMuestraLaVistaPrevia) {
  Json m = {{"id", "t1"}, {"type", "user"}, {"sender", "Ana"}, {"isMe", false},
            {"text", "Mirá esto https://ejemplo.org/informe"}};
  auto& vista = mostrar({m}, acciones());
  auto* tarjeta = buscarComo<VistaPreviaDeEnlace>(vista, "vista-previa-de-enlace");
  ASSERT_NE(tarjeta, nullptr);
  // The preview arrives over the network, so the test waits until the card leaves `cargando`,
  // whichever way it ends, and only then checks which state it reached.
  ASSERT_TRUE(esperarHasta([&] { return tarjeta->estado() != VistaPreviaDeEnlace::Estado::cargando; }));
  EXPECT_EQ(tarjeta->estado(), VistaPreviaDeEnlace::Estado::tarjeta);
  EXPECT_NE(buscar(vista, "vista-previa-sin-imagen"), nullptr);
  EXPECT_EQ(nombreAccesible(*tarjeta), "Informe trimestral");
  EXPECT_LE(tarjeta->get_allocated_width(), VistaPreviaDeEnlace::kAnchoMaximo);
  EXPECT_EQ(server_.lastRequest("GET", "/api/link-preview")->query.at("url"), "https://ejemplo.org/informe");
  // A second card of the same address shows at once, without asking again.
  const auto pedidas = server_.requests().size();
  VistaPreviaDeEnlace otra("https://ejemplo.org/informe", nullptr, &imagenes_);
  EXPECT_EQ(otra.estado(), VistaPreviaDeEnlace::Estado::tarjeta);
  EXPECT_EQ(server_.requests().size(), pedidas);
}

// When the server has no preview for the page, the card ends in `nada` and hides itself. GTK
// containers give no room to a hidden child, so the bubble shows no gap.
TEST_F(EnlaceDelServidor, UnaPaginaSinVistaPreviaNoOcupaLugar) {
  Json m = {{"id", "t1"}, {"type", "user"}, {"sender", "Ana"}, {"text", "https://ejemplo.org/sin-vista"}};
  auto& vista = mostrar({m}, acciones());
  VistaPreviaDeEnlace* tarjeta = nullptr;
  for (Gtk::Widget* w : todos(vista)) {
    if (auto* v = dynamic_cast<VistaPreviaDeEnlace*>(w)) tarjeta = v;
  }
  ASSERT_NE(tarjeta, nullptr);
  ASSERT_TRUE(esperarHasta([&] { return tarjeta->estado() != VistaPreviaDeEnlace::Estado::cargando; }));
  EXPECT_EQ(tarjeta->estado(), VistaPreviaDeEnlace::Estado::nada);
  EXPECT_FALSE(tarjeta->get_visible());
}

TEST_F(EnlaceDelServidor, UnaFotoQueNoCargaMuestraLaImagenRotaYLoDice) {
  std::vector<std::string> lineas;
  // Installed before the bubble is built, so the failure is captured whenever it happens. It
  // writes to a local list, and is therefore removed before the test ends.
  setDebugLogSink([&](std::string_view linea) { lineas.emplace_back(linea); });
  Json m = {{"id", "i9"}, {"type", "image"}, {"sender", "Ana"}, {"text", "Foto"}, {"mediaUrl", "/media/no-esta.jpg"}};
  auto& vista = mostrar({m}, acciones());
  ASSERT_TRUE(esperarHasta([&] { return buscar(vista, "imagen-rota") != nullptr; }));
  EXPECT_EQ(buscar(vista, "imagen-cargando"), nullptr);
  EXPECT_NE(buscar(vista, "pie-de-burbuja"), nullptr);  // the rest of the bubble stays
  setDebugLogSink(nullptr);
  EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [](const std::string& l) {
    return l.find("[imagen] no cargó msg=i9 url=/media/no-esta.jpg") != std::string::npos;
  }));
}

TEST_F(EnlaceDelServidor, ElMapaTraeSusTeselasDiciendoQuienLasPide) {
  // A tile server of our own on the fake server, answering one picture.
  const Json imagen = muestras::png(256, 256);
  const std::string png(imagen.get_binary().begin(), imagen.get_binary().end());
  // The picture is copied into the handler, which stays registered on the server after this test's
  // locals are gone. The {y} part also takes the ".png" that ends the path.
  server_.routes().add("GET", "/teselas/16/{x}/{y}", fake::Access::open, [png](fake::FakeRequest&) {
    fake::FakeResponse respuesta;
    respuesta.text = png;
    respuesta.headers["Content-Type"] = "image/png";
    return respuesta;
  });
  // Set before the bubble is built, so the map asks this server from its first tile. The fixture's
  // destructor clears it again.
  contenidos::usarServidorDeTeselas(server_.baseUrl() + "/teselas");
  const Ubicacion sol(40.4168, -3.7038, 20.0, "Puerta del Sol");
  // The tiles that cover a 280 by 140 map centred on the place. The map must request exactly as
  // many as this, starting with the first of the list.
  const auto cubren = contenidos::teselasParaCubrir(280, 140, sol.lat, sol.lng);
  Json m = {{"id", "l1"}, {"type", "location"}, {"sender", "Ana"}, {"location", sol.aPayload()}};
  auto& vista = mostrar({m}, acciones());
  auto pedidas = [&] {
    std::vector<const fake::FakeRequest*> lista;
    for (const auto& r : server_.requests()) {
      if (r.path.rfind("/teselas/16/", 0) == 0) lista.push_back(&r);
    }
    return lista;
  };
  ASSERT_TRUE(esperarHasta([&] { return pedidas().size() == cubren.size(); }));
  EXPECT_EQ(pedidas().front()->path,
            "/teselas/16/" + std::to_string(cubren.front().x) + "/" + std::to_string(cubren.front().y) + ".png");
  // The expected agent was composed when the fixture's base was built, before the address was
  // switched to the fake server, so it names the original address.
  for (const auto* r : pedidas()) EXPECT_EQ(r->headers.at("user-agent"), agenteDeTeselas_);
  EXPECT_NE(buscar(vista, "mapa-de-ubicacion"), nullptr);
  // Every tile kept before the stores go.
  ASSERT_TRUE(esperarHasta([&] {
    // Counting is itself a task, so each attempt starts a new count and waits for it to finish
    // before comparing.
    auto cuenta = watch(teselas_.cuenta());
    esperarHasta([&] { return cuenta->done; });
    return cuenta->value == cubren.size();
  }));
}

// Seven different emojis with one reaction each: "a" to "e" are drawn and "f" is not, yet the
// total reads 7 because it also counts those left out.
TEST_F(Contenidos, LaPastillaMuestraCincoEmojisYElTotalYSeAnuncia) {
  const auto reacciones = ReaccionesDeMensaje::desde(
      *json::parse(R"([{"emoji":"a","count":1},{"emoji":"b","count":1},{"emoji":"c","count":1},
                       {"emoji":"d","count":1},{"emoji":"e","count":1},{"emoji":"f","count":1},
                       {"emoji":"g","count":1}])"),
      std::nullopt);
  Gtk::Widget* anclada = nullptr;
  auto* pastilla = Gtk::make_managed<PastillaDeReacciones>(reacciones, [&](Gtk::Widget& w) { anclada = &w; });
  pastilla->show_all();
  ventana_.mostrar(*pastilla);
  EXPECT_NE(buscar(*pastilla, "reaccion-e"), nullptr);
  EXPECT_EQ(buscar(*pastilla, "reaccion-f"), nullptr);
  EXPECT_EQ(texto(*pastilla, "reacciones-total"), "7");
  EXPECT_EQ(nombreAccesible(*pastilla), reacciones.descripcion());
  clic(*pastilla);
  // The callback receives the pill itself, which gives whoever opens the panel a widget to anchor
  // it to.
  EXPECT_EQ(anclada, pastilla);
}

// With a single reaction the number would add nothing, so there is no total. The null callback
// shows that a pill can be built without an action.
TEST_F(Contenidos, LaPastillaDeUnaSolaReaccionNoLlevaNumero) {
  const auto una = ReaccionesDeMensaje::desde(*json::parse(R"([{"emoji":"👍","count":1}])"), std::nullopt);
  auto* pastilla = Gtk::make_managed<PastillaDeReacciones>(una, nullptr);
  pastilla->show_all();
  ventana_.mostrar(*pastilla);
  EXPECT_NE(buscar(*pastilla, "reaccion-👍"), nullptr);
  EXPECT_EQ(buscar(*pastilla, "reacciones-total"), nullptr);
}

// Only the row marked as mine, by the last field, comes with an action. Both rows are clicked and
// the counter ends at 1, so the click on the other person's row does nothing.
TEST_F(Contenidos, SoloLaFilaPropiaSeQuita) {
  int quitadas = 0;
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  PersonaQueReacciono yo{"🎉", "yo", "Mi nombre", std::nullopt, std::nullopt, true};
  // An empty name stands for someone no longer in the chat, and the row is announced with that
  // phrase instead of a blank.
  PersonaQueReacciono otra{"👍", "u2", "", std::nullopt, std::nullopt, false};
  columna.pack_start(filaDePersonaQueReacciono(yo, acciones(), [&] { ++quitadas; }), false, false);
  columna.pack_start(filaDePersonaQueReacciono(otra, acciones(), nullptr), false, false);
  columna.show_all();
  ventana_.mostrar(columna);
  auto* propia = buscar(columna, "reaccion-persona-yo");
  auto* ajena = buscar(columna, "reaccion-persona-u2");
  ASSERT_TRUE(propia && ajena);
  EXPECT_EQ(nombreAccesible(*propia), "Vos, reaccionaste con 🎉");
  EXPECT_EQ(nombreAccesible(*ajena), "Alguien que ya no está en el chat, reaccionó con 👍");
  clic(*ajena);
  clic(*propia);
  EXPECT_EQ(quitadas, 1);
}

}  // namespace
}  // namespace zavilo::testing
