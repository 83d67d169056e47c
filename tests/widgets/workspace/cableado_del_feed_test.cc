// The open chat's feed wired as the workspace screen wires it, with the
// composer below it and a header slot above, over a controller connected to
// the fake server on loopback: the message menu, reactions and their panel,
// reply, edit and delete, a quote's jump, a message asked for when the chat
// opens, a failed send retried, and the selection bar of narrow layouts.

#include "features/workspace/presentation/views/cableado_del_feed.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <glibmm/main.h>
#include <gtkmm/textview.h>

#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "fake_server/fallas_de_envio.h"
#include "fake_server/realtime_events.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"
#include "widgets/composer/compositor_fixture.h"

namespace zavilo::testing {
namespace {

class CableadoDelFeedTest : public CompositorTest {
 protected:
  ~CableadoDelFeedTest() override {
    cableado_.reset();
    // Rows the feed lets go leave the navigator after the current event, as
    // on the screen: it goes after them.
    Glib::signal_idle().connect_once([navegador = navegadorDelFeed_.release()] { delete navegador; });
  }

  // Connects with `chatId` open and mounts header slot, feed and composer.
  void preparar(const std::string& chatId, bool escritorio = true) {
    conectar(chatId);
    escritorio_ = escritorio;
    compositor_ = Gtk::make_managed<Compositor>(*controller_, LlamadasDelCompositor{});
    feed_ = Gtk::make_managed<ChatFeed>(clock);
    feed_->set_vexpand(true);
    cabecera_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    auto* pagina = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    pagina->pack_start(*cabecera_, Gtk::PACK_SHRINK);
    pagina->pack_start(*feed_, Gtk::PACK_EXPAND_WIDGET);
    pagina->pack_start(*compositor_, Gtk::PACK_SHRINK);
    pagina->show_all();
    navegador_->ponerRaiz(*pagina);
    ventana_.mostrar(*navegador_);
    GanchosDelFeed ganchos;
    ganchos.esEscritorio = [this] { return escritorio_; };
    ganchos.enfocarCompositor = [this] { compositor_->enfocar(); };
    ganchos.mensajeAlAbrir = [this] { return mensajeAlAbrir_; };
    ganchos.olvidarMensajeAlAbrir = [this] { mensajeAlAbrir_.reset(); };
    ganchos.alCambiarSeleccion = [this] {
      ++cambiosDeSeleccion_;
      ponerCabecera();
    };
    navegadorDelFeed_ = std::make_unique<feed::FeedNavigator>(feed_->posicion(), clock);
    feed_->ponerNavegador(navegadorDelFeed_.get());
    cableado_ = std::make_unique<CableadoDelFeed>(*controller_, *feed_, *navegadorDelFeed_, *pagina, std::move(ganchos),
                                                  clock);
    escucha_ = controller_->addListener([this] { mostrarFeed(); });
    escuchaMensajes_ = controller_->avisoMensajes.addListener([this] { mostrarFeed(); });
    mostrarFeed();
    dejarDibujar();
  }

  // What the screen does on each build: its own inputs, then the wiring's.
  void mostrarFeed() {
    EntradasDelFeed e;
    e.messages = controller_->mensajesCompartidos.de(controller_->activeChat());
    e.isGroup = json::flag(controller_->activeChat(), "isGroup");
    cableado_->completar(e);
    feed_->mostrar(std::move(e));
    ponerCabecera();
  }
  // The header gives way to the selection bar, as the screen does it.
  void ponerCabecera() {
    for (Gtk::Widget* hijo : cabecera_->get_children()) cabecera_->remove(*hijo);
    if (auto* barra = cableado_->barraDeSeleccion(escritorio_)) {
      cabecera_->pack_start(*barra, Gtk::PACK_EXPAND_WIDGET);
      barra->show_all();
    }
  }

  // The row of message `id`, brought on screen.
  Gtk::Widget* fila(const std::string& id) {
    esperarHasta([&] {
      feed_->lista().actualizar();
      return feed_->lista().filaDe(id) != nullptr;
    });
    return feed_->lista().filaDe(id);
  }
  // The mouse over the row of `id`, then one of its buttons pressed (by its
  // signal: where the list's rows stand on the display is its own business).
  void conElRaton(const std::string& id, std::string_view boton) {
    Gtk::Widget* f = fila(id);
    ASSERT_NE(f, nullptr) << id;
    cruzar(*f, true);
    dejarDibujar();
    auto* b = dynamic_cast<Gtk::Button*>(buscar(*f, boton));
    ASSERT_NE(b, nullptr) << boton;
    ASSERT_TRUE(esperarVisible(*b));
    b->clicked();
    asentar();
  }
  // A tap's release straight to the widget: where the list's rows stand on
  // the display is the list's own business.
  static void tocar(Gtk::Widget& widget) {
    GdkEvent* soltar = gdk_event_new(GDK_BUTTON_RELEASE);
    soltar->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    soltar->button.button = 1;
    gdk_event_set_device(soltar, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    widget.event(soltar);
    gdk_event_free(soltar);
    asentar();
  }
  void abrirMenu(const std::string& id) {
    conElRaton(id, "opciones-con-mouse");
    ASSERT_TRUE(esperarHasta([&] { return hay("menu-de-mensaje"); }));
  }
  Json conTexto(const std::string& texto) {
    for (const Json& m : json::list(controller_->activeChat(), "messages"))
      if (json::text(m, "text") == texto) return m;
    return Json::object();
  }
  Json enviarYConfirmar(const std::string& texto) {
    controller_->envio().sendMessage(texto);
    EXPECT_TRUE(esperar([&] {
      const Json m = conTexto(texto);
      return !m.empty() && json::text(m, "status") != "pending";
    }));
    asentar();
    return conTexto(texto);
  }
  std::string ruta(const Json& m) {
    return "/api/chats/" + json::text(controller_->activeChat(), "id") + "/messages/" + json::text(m, "id");
  }

  // Thirty messages from Lucía, then the reader at the oldest loaded one.
  feed::PosicionDeDesplazamiento& subirHastaElPrincipio(fake::FakeEvents& eventos) {
    const std::size_t antes = json::list(controller_->activeChat(), "messages").size();
    for (int i = 0; i < 30; ++i)
      eventos.publicarMensaje("c-lucia", "u-lucia", {{"type", "text"}, {"text", "línea " + std::to_string(i)}});
    EXPECT_TRUE(esperar([&] { return json::list(controller_->activeChat(), "messages").size() == antes + 30; }));
    asentar();
    feed::PosicionDeDesplazamiento& p = feed_->posicion();
    EXPECT_TRUE(esperarHasta([&] {
      dejarDibujar();
      p.saltarA(p.maximo());
      return p.adjunta() && p.desplazamiento() - p.minimo() > 400;
    }));
    return p;
  }
  int paginasAnteriores() {
    int n = 0;
    for (const auto& pedido : server.requests())
      if (pedido.method == "GET" && pedido.path == "/api/chats/c-lucia/messages" && pedido.query.count("before")) ++n;
    return n;
  }

  bool escritorio_ = true;
  std::optional<std::string> mensajeAlAbrir_;
  int cambiosDeSeleccion_ = 0;
  ChatFeed* feed_ = nullptr;
  Gtk::Box* cabecera_ = nullptr;
  std::unique_ptr<feed::FeedNavigator> navegadorDelFeed_;
  std::unique_ptr<CableadoDelFeed> cableado_;
  ScopedConnection escucha_, escuchaMensajes_;
};

TEST_F(CableadoDelFeedTest, ElMenuDeUnMensajeSeAbreYSuItemLlegaAlServidor) {
  preparar("c-lucia");
  const Json m = ultimo("c-lucia");
  abrirMenu(json::text(m, "id"));
  EXPECT_EQ(cableado_->menu().menuAbierto.value(), json::optionalText(m, "id"));
  // The row whose menu is open is tinted while the menu stays.
  auto tenida = [&] {
    Gtk::Widget* conMenu = fila(json::text(m, "id"));
    return conMenu && ChatFeed::bandaDe(*conMenu).get_style_context()->has_class("zavilo-menu-abierto");
  };
  EXPECT_TRUE(tenida());
  elegir("menu-mensaje-destacar");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("POST", ruta(m) + "/star") != nullptr; }));
  EXPECT_FALSE(cableado_->menu().menuAbierto.value().has_value());
  EXPECT_FALSE(tenida());
  EXPECT_TRUE(WorkspaceController::esDestacado(conTexto(json::text(m, "text"))));
}

TEST_F(CableadoDelFeedTest, ReaccionarDesdeLaBurbujaYAbrirElPanelDesdeLaPastilla) {
  preparar("c-lucia");
  const Json m = ultimo("c-lucia");
  const std::string id = json::text(m, "id");
  conElRaton(id, "reaccionar-con-mouse");
  ASSERT_TRUE(esperarHasta([&] { return hay("menu-reacciones"); }));
  // The pill under the bubble names its emoji alike: the menu's own.
  auto* emoji = dynamic_cast<Gtk::Button*>(buscar(*buscarEnVentana("menu-reacciones"), "reaccion-🙏"));
  ASSERT_NE(emoji, nullptr);
  ASSERT_TRUE(esperarVisible(*emoji));
  emoji->clicked();
  avanzar(Millis(300));
  ASSERT_TRUE(esperar([&] { return server.lastRequest("POST", ruta(m) + "/react") != nullptr; }));
  EXPECT_EQ(json::text(conTexto(json::text(m, "text")), "myReaction"), "🙏");
  // The pill under the bubble opens the live panel.
  ASSERT_TRUE(esperarHasta([&] { return fila(id) && buscar(*fila(id), "pastilla-de-reacciones"); }));
  Gtk::Widget& pastilla = *buscar(*fila(id), "pastilla-de-reacciones");
  ASSERT_TRUE(esperarVisible(pastilla));
  tocar(pastilla);
  asentar();
  EXPECT_TRUE(esperarHasta([&] { return hay("reacciones-titulo"); }));
}

// A tap on a part of a bubble and what it reaches: a view over the screen,
// or a request to the server.
struct CasoDeToque {
  const char* nombre;
  const char* chat;
  const char* tipo;     // the first message of this "type"
  const char* parte;    // the widget tapped inside its row
  const char* aparece;  // a widget over the screen, or none
  const char* pedido;   // the end of a POST's path, or none
};

class Toques : public CableadoDelFeedTest, public ::testing::WithParamInterface<CasoDeToque> {};

TEST_P(Toques, LaParteTocadaLlegaADondeDebe) {
  const CasoDeToque& caso = GetParam();
  preparar(caso.chat);
  Json m;
  for (const Json& candidato : json::list(controller_->activeChat(), "messages"))
    if (m.is_null() && json::text(candidato, "type") == caso.tipo) m = candidato;
  ASSERT_FALSE(m.is_null()) << caso.tipo;
  Gtk::Widget* f = fila(json::text(m, "id"));
  ASSERT_NE(f, nullptr);
  Gtk::Widget* parte = buscar(*f, caso.parte);
  ASSERT_NE(parte, nullptr) << caso.parte;
  ASSERT_TRUE(esperarVisible(*parte));
  if (auto* boton = dynamic_cast<Gtk::Button*>(parte)) boton->clicked();
  else tocar(*parte);
  avanzar(Millis(200));
  if (caso.aparece) EXPECT_TRUE(esperarHasta([&] { return hay(caso.aparece); })) << caso.aparece;
  if (caso.pedido) {
    EXPECT_TRUE(esperar([&] { return server.lastRequest("POST", ruta(m) + caso.pedido) != nullptr; })) << caso.pedido;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Partes, Toques,
    ::testing::Values(CasoDeToque{"foto_al_visor", "c-lucia", "image", "burbuja-imagen", "visor", nullptr},
                      CasoDeToque{"remitente_a_su_perfil", "c-producto", "user", "burbuja-remitente",
                                  "perfil-de-miembro", nullptr},
                      CasoDeToque{"voto_de_encuesta", "c-producto", "poll", "encuesta-opcion-op-2", nullptr,
                                  "/poll/vote"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(CableadoDelFeedTest, SoloLaNotaQueSuenaSigueLaReproduccion) {
  preparar("c-lucia");
  const auto& mensajes = json::list(controller_->activeChat(), "messages");
  std::optional<std::size_t> nota, otra;
  for (std::size_t i = 0; i < mensajes.size(); ++i) {
    if (json::text(mensajes[i], "type") == "audio") nota = i;
    else if (!otra) otra = i;
  }
  ASSERT_TRUE(nota && otra);
  const std::string id = json::text(mensajes[*nota], "id");
  auto boton = [&] { return dynamic_cast<Gtk::Button*>(buscar(*fila(id), "nota-play-pausa")); };
  ASSERT_NE(boton(), nullptr);
  boton()->clicked();
  avanzar(Millis(200));
  EXPECT_EQ(controller_->notasDeVoz().audioSonandoIndex(), std::optional<int>(static_cast<int>(*nota)));
  EXPECT_TRUE(cableado_->contenidoDe(mensajes[*nota], *nota).estadoDeNota().reproduciendo);
  EXPECT_FALSE(cableado_->contenidoDe(mensajes[*otra], *otra).estadoDeNota().reproduciendo);
  // Loading, then playing: the player's word reaches the note's own row.
  EXPECT_TRUE(esperarHasta([&] { return hay("nota-cargando"); }));
  audio_->emitirEstado(true, ProcessingState::ready);
  asentar();
  // The note's own row follows the playback.
  EXPECT_TRUE(esperarHasta([&] { return boton() && nombreAccesible(*boton()) == "Pausar"; }));
}

TEST_F(CableadoDelFeedTest, ResponderPoneLaCitaEnElCompositorYEnviaLaRespuesta) {
  preparar("c-lucia");
  const Json citado = ultimo("c-lucia");
  abrirMenu(json::text(citado, "id"));
  elegir("menu-reply");
  ASSERT_TRUE(controller_->envio().replyingTo.has_value());
  ASSERT_TRUE(esperarHasta([&] { return hay("barra-respondiendo"); }));
  EXPECT_TRUE(esperarHasta([&] { return compositor_->campo().is_focus(); }));
  escribir("te respondo");
  tecla(GDK_KEY_Return);
  ASSERT_TRUE(esperar([&] { return !envios().empty(); }));
  EXPECT_EQ(json::text(json::map(envios().back(), "payload"), "replyToId"), json::text(citado, "id"));
}

TEST_F(CableadoDelFeedTest, EditarYEliminarDesdeElMenu) {
  preparar("c-lucia");
  const Json m = enviarYConfirmar("primer borrador");
  abrirMenu(json::text(m, "id"));
  elegir("menu-editar");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-editar"); }));
  buscarComo<Gtk::TextView>(*navegador_, "editar-texto")->get_buffer()->set_text("versión final");
  elegir("guardar");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("PATCH", ruta(m)) != nullptr; }));
  ASSERT_TRUE(esperarHasta([&] {
    Gtk::Widget* f = fila(json::text(m, "id"));
    auto* texto = f ? dynamic_cast<Gtk::Label*>(buscar(*f, "texto-de-mensaje")) : nullptr;
    return texto && texto->get_text().raw().find("versión final") != std::string::npos;
  }));

  abrirMenu(json::text(m, "id"));
  elegir("menu-eliminar");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar"); }));
  elegir("eliminar-para-todos");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("DELETE", ruta(m)) != nullptr; }));
}

TEST_F(CableadoDelFeedTest, UnaCitaLlevaAlMensajeYLoResaltaYUnMensajePedidoAlAbrirQuedaResaltadoMasTiempo) {
  preparar("c-lucia");
  const auto& mensajes = json::list(controller_->activeChat(), "messages");
  ASSERT_GE(mensajes.size(), 3u);
  // The seeded "Perfecto, lo ajusto hoy." quotes Ana's answer above it.
  const Json respondido = conTexto("Perfecto, lo ajusto hoy.");
  const std::optional<std::string> idCitado = json::optionalText(json::map(respondido, "replyTo"), "id");
  ASSERT_TRUE(idCitado.has_value());
  Gtk::Widget* respuesta = fila(json::text(respondido, "id"));
  ASSERT_NE(respuesta, nullptr);
  Gtk::Widget* cita = buscar(*respuesta, "cita-de-respuesta");
  ASSERT_NE(cita, nullptr);
  ASSERT_TRUE(esperarVisible(*cita));
  clic(*cita);
  ASSERT_TRUE(esperarHasta([&] { return cableado_->navegador().resaltado() == idCitado; }));
  avanzar(Millis(1700));
  EXPECT_FALSE(cableado_->navegador().resaltado().has_value());

  // Opened at a message: 3.5 s of highlight, and asked only once.
  const std::optional<std::string> pedido = json::optionalText(mensajes[0], "id");
  mensajeAlAbrir_ = pedido;
  mostrarFeed();
  EXPECT_FALSE(mensajeAlAbrir_.has_value());
  ASSERT_TRUE(esperarHasta([&] {
    asentar();
    return cableado_->navegador().resaltado() == pedido;
  }));
  avanzar(Millis(3000));
  EXPECT_EQ(cableado_->navegador().resaltado(), pedido);
  avanzar(Millis(600));
  EXPECT_FALSE(cableado_->navegador().resaltado().has_value());
}

TEST_F(CableadoDelFeedTest, UnEnvioRechazadoSeReintentaDesdeSuBurbuja) {
  preparar("c-lucia");
  auto fallas = std::make_unique<fake::FallasDeEnvio>(server);
  fallas->decidir = [](const Json&) { return fake::FallasDeEnvio::Falla::rechazar; };
  controller_->envio().sendMessage("otra vez");
  ASSERT_TRUE(esperar([&] { return json::text(conTexto("otra vez"), "status") == "failed"; }));
  fallas.reset();
  const std::string id = json::text(conTexto("otra vez"), "id");
  Gtk::Widget* f = fila(id);
  ASSERT_NE(f, nullptr);
  Gtk::Widget* reintentar = buscar(*f, "reintentar-al-costado");
  ASSERT_NE(reintentar, nullptr);
  ASSERT_TRUE(esperarVisible(*reintentar));
  clic(*reintentar);
  ASSERT_TRUE(esperar([&] {
    const auto textos = textosEnElServidor("c-lucia");
    return std::find(textos.begin(), textos.end(), "otra vez") != textos.end();
  }));
  EXPECT_TRUE(esperar([&] { return json::text(conTexto("otra vez"), "status") == "sent"; }));
}

TEST_F(CableadoDelFeedTest, EnUnaPantallaAngostaElMenuSeleccionaYLaBarraBorra) {
  preparar("c-lucia", false);
  const Json m = enviarYConfirmar("para la barra");
  // The feed's long press reaches the wiring as the menu gesture.
  EntradasDelFeed entradas;
  cableado_->completar(entradas);
  ASSERT_TRUE(entradas.seleccion.islas);
  entradas.onMenu(10, 10, m);
  asentar();
  EXPECT_FALSE(hay("menu-de-mensaje"));
  ASSERT_TRUE(controller_->isMessageSelected(json::text(m, "id")));
  asentar();
  EXPECT_EQ(cambiosDeSeleccion_, 1);
  ASSERT_TRUE(esperarHasta([&] { return buscar(*cabecera_, "seleccion-cuenta") != nullptr; }));
  EXPECT_EQ(nombreAccesible(*buscar(*cabecera_, "seleccion-cuenta")), "1 mensaje seleccionado");
  pulsar("seleccion-eliminar");
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-eliminar"); }));
  elegir("eliminar-para-todos");
  ASSERT_TRUE(esperar([&] { return server.lastRequest("DELETE", ruta(m)) != nullptr; }));
  asentar();
  EXPECT_EQ(buscar(*cabecera_, "seleccion-cuenta"), nullptr);
}

TEST_F(CableadoDelFeedTest, MiMensajeBajaAlFinalYUnoAjenoNoMueveAQuienLeeMasArriba) {
  preparar("c-lucia");
  controller_->irAlFinal = [this] { cableado_->alFinal(); };
  fake::FakeEvents eventos(server);
  feed::PosicionDeDesplazamiento& p = subirHastaElPrincipio(eventos);
  const double arriba = p.desplazamiento();

  eventos.publicarMensaje("c-lucia", "u-lucia", {{"type", "text"}, {"text", "otra de Lucía"}});
  ASSERT_TRUE(esperar([&] { return !conTexto("otra de Lucía").empty(); }));
  cableado_->alFinal();
  dejarDibujar();
  asentar();
  EXPECT_GT(p.desplazamiento() - p.minimo(), 400);
  EXPECT_NEAR(p.desplazamiento(), arriba, 200);

  controller_->envio().sendMessage("ya bajo");
  EXPECT_TRUE(esperarHasta([&] {
    dejarDibujar();
    return p.desplazamiento() - p.minimo() < 1;
  }));
}

TEST_F(CableadoDelFeedTest, CercaDelPrincipioPideUnaPaginaAnteriorHastaQueNoHayMas) {
  // A long history on the server: the chat opens on its newest page.
  auto& historia = server.workspace().messages["c-lucia"];
  const std::int64_t primero = json::optionalInteger(historia.front(), "createdAtMs").value_or(clock.nowMs());
  std::vector<Json> viejos;
  for (int i = 0; i < 150; ++i)
    viejos.push_back({{"id", "viejo-" + std::to_string(i)}, {"sender", "Lucía"}, {"senderId", "u-lucia"},
                      {"text", "viejo " + std::to_string(i)}, {"type", "user"},
                      {"createdAtMs", primero - (150 - i) * 60'000}});
  historia.insert(historia.begin(), viejos.begin(), viejos.end());
  preparar("c-lucia");
  ASSERT_TRUE(controller_->hayMasAnteriores("c-lucia"));
  const int alAbrir = paginasAnteriores();
  feed::PosicionDeDesplazamiento& p = feed_->posicion();
  auto subir = [&] {
    EXPECT_TRUE(esperarHasta([&] {
      dejarDibujar();
      p.saltarA(p.maximo());
      return p.adjunta() && p.desplazamiento() > p.minimo();
    }));
    avanzar(Millis(300));
  };
  subir();
  EXPECT_GT(paginasAnteriores(), alAbrir);
  // Up again until the server has nothing older; then nothing more is asked.
  for (int i = 0; i < 10 && controller_->hayMasAnteriores("c-lucia"); ++i) subir();
  ASSERT_FALSE(controller_->hayMasAnteriores("c-lucia"));
  const int pedidas = paginasAnteriores();
  p.saltarA(p.minimo());
  dejarDibujar();
  subir();
  EXPECT_EQ(paginasAnteriores(), pedidas);
}

}  // namespace
}  // namespace zavilo::testing
