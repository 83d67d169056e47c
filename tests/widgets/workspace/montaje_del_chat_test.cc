// What the workspace screen mounts around the open chat, on the
// application's root over the fake server: the right panel on the desktop
// and as the phone's level 2, the in-chat search bar, the pinned message
// bar, the wallpaper and the drop zone.

#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "features/workspace/presentation/widgets/barras_del_chat/fondo_del_chat.h"
#include "widgets/shell/raiz_fixture.h"

#include <glibmm/convert.h>
#include <gtkmm/entry.h>
#include <gtkmm/revealer.h>

#include <fstream>

namespace zavilo::testing {
namespace {

class Montaje : public RaizFixture {
 protected:
  // The workspace at `ancho` px with the chat named `nombre` open.
  void abrirEn(int ancho, const std::string& nombre) {
    ASSERT_TRUE(iniciarSesion());
    abrir();
    ventana_.redimensionar(ancho, 760);
    ASSERT_TRUE(aparece("vista-workspace"));
    vista_ = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
    ASSERT_TRUE(esperarHasta([this] { return c().chatsListos() && !c().chatsEnOrden().empty(); }));
    chat_ = idDe(nombre);
    vista_->onChatSelected(chat_);
    ASSERT_TRUE(esperarHasta([&] { return !c().chatCerrado && c().activeChatId == chat_; }));
    ASSERT_TRUE(esperarHasta([&] { return mapeado("chat-header"); }));
  }
  WorkspaceController& c() { return vista_->controller(); }
  std::string idDe(const std::string& nombre) {
    for (const Json* chat : c().chatsEnOrden())
      if (json::text(*chat, "name") == nombre) return json::text(*chat, "id");
    ADD_FAILURE() << "no chat named " << nombre;
    return {};
  }
  bool mapeado(std::string_view nombre) {
    for (Gtk::Widget* w : todos(raiz()))
      if (w->get_name() == Glib::ustring(std::string(nombre)) && w->get_mapped()) return true;
    return false;
  }
  const Json& mensajes() { return json::list(c().activeChat(), "messages"); }

  WorkspaceView* vista_ = nullptr;
  std::string chat_;
};

TEST_F(Montaje, ElPanelDerechoSeAbreDesdeLaCabeceraYSeCierraEnLaComputadora) {
  abrirEn(1400, "Equipo de producto");
  EXPECT_FALSE(mapeado("panel-derecho"));
  pulsar("chat-header-info");
  EXPECT_TRUE(esperarHasta([&] { return mapeado("panel-tareas"); }));
  EXPECT_TRUE(c().showRightSidebar());
  EXPECT_TRUE(mapeado("panel-resumen-del-grupo"));
  retratar(raiz(), "montaje-panel-derecho-computadora.png");
  // The title switches the task list to the group's information, then hides it.
  pulsar("chat-header-titulo");
  EXPECT_TRUE(esperarHasta([&] { return c().rightPanelMode == "info"; }));
  pulsar("chat-header-titulo");
  EXPECT_TRUE(esperarHasta([&] { return !mapeado("panel-derecho"); }));
  EXPECT_FALSE(c().showRightSidebar());
  // Its own close button closes it too.
  c().setShowRightSidebar(true);
  c().closeWorkspaceInfo();
  ASSERT_TRUE(esperarHasta([&] { return mapeado("panel-tareas"); }));
  Gtk::Widget* cerrar = nullptr;
  for (Gtk::Widget* w : todos(*buscar(raiz(), "panel-tareas")))
    if (dynamic_cast<Gtk::Button*>(w) && nombreAccesible(*w) == "Cerrar" && w->get_mapped()) cerrar = w;
  ASSERT_NE(cerrar, nullptr);
  (void)cerrar;
  pulsar("panel-cerrar");
  EXPECT_TRUE(esperarHasta([&] { return !mapeado("panel-derecho"); }));
}

TEST_F(Montaje, SinLugarParaElPanelLaInfoSeAbreEnUnDialogo) {
  abrirEn(1000, "Equipo de producto");
  pulsar("chat-header-info");
  ASSERT_TRUE(aparece("dialogo-info-del-chat"));
  EXPECT_TRUE(esperarHasta([&] { return mapeado("panel-tareas"); }));
  EXPECT_FALSE(mapeado("ranura-panel-derecho"));
  retratar(raiz(), "montaje-dialogo-de-info.png");
}

TEST_F(Montaje, EnElTelefonoElPanelEsElNivelDosYAtrasVuelveAlChat) {
  abrirEn(560, "Equipo de producto");
  ASSERT_TRUE(esperarHasta([&] { return c().showChatOnMobile(); }));
  retratar(raiz(), "montaje-chat-telefono.png");
  pulsar("chat-header-titulo");
  ASSERT_TRUE(esperarHasta([&] { return mapeado("right_panel_screen") && mapeado("panel-derecho"); }));
  EXPECT_EQ(c().rightPanelMode, "info");
  EXPECT_TRUE(c().showRightPanelOnMobile());
  retratar(raiz(), "montaje-panel-derecho-telefono.png");
  pulsar("panel-atras");
  EXPECT_TRUE(esperarHasta([&] { return !c().showRightPanelOnMobile() && c().showChatOnMobile(); }));
  EXPECT_EQ(c().rightPanelMode, "list");
  EXPECT_TRUE(esperarHasta([&] { return mapeado("chat-header"); }));
}

TEST_F(Montaje, LaBusquedaDeLaBarraDaLaVueltaYTieneElAcierto) {
  // Three newer messages with the word on the server before the chat loads,
  // whatever the seed or this device's cache holds.
  const std::string palabra = "zanahoria";
  auto& historia = server_.workspace().messages["c-producto"];
  ASSERT_FALSE(historia.empty());
  const std::int64_t ultimo = json::optionalInteger(historia.back(), "createdAtMs").value_or(clock_.nowMs());
  for (int i = 1; i <= 3; ++i) {
    historia.push_back({{"id", "m-producto-zanahoria-" + std::to_string(i)}, {"sender", "Martín Gómez"},
                        {"senderId", "u-martin"}, {"text", "una " + palabra + " más"}, {"type", "user"},
                        {"createdAtMs", ultimo + i * 1000}, {"isMe", false}});
  }
  abrirEn(1400, "Equipo de producto");
  std::vector<std::size_t> conPalabra;
  ASSERT_TRUE(esperarHasta([&] {
    conPalabra.clear();
    for (std::size_t i = 0; i < mensajes().size(); ++i)
      if (json::text(mensajes()[i], "text").find(palabra) != std::string::npos) conPalabra.push_back(i);
    return conPalabra.size() == 3;
  }));
  pulsar("chat-header-buscar");
  ASSERT_TRUE(esperarHasta([&] { return mapeado("barra-busqueda"); }));
  auto* campo = buscarComo<Gtk::Entry>(raiz(), "busqueda-campo");
  ASSERT_NE(campo, nullptr);
  campo->set_text(palabra);
  EXPECT_TRUE(esperarHasta([&] { return textoDe("busqueda-conteo") == "3/3"; }));
  EXPECT_TRUE(esperarHasta([&] { return mapeado("busqueda-anterior"); }));
  // The feed tints the newest hit.
  auto tenido = [&] {
    for (Gtk::Widget* w : todos(raiz()))
      if (w->get_mapped() && w->get_style_context()->has_class("zavilo-foco-de-busqueda")) return true;
    return false;
  };
  EXPECT_TRUE(esperarHasta(tenido));
  EXPECT_EQ(c().searchFocusedIndex(), static_cast<int>(conPalabra[2]));
  pulsar("busqueda-siguiente");
  EXPECT_TRUE(esperarHasta([&] { return textoDe("busqueda-conteo") == "1/3"; }));
  EXPECT_EQ(c().searchFocusedIndex(), static_cast<int>(conPalabra[0]));
  pulsar("busqueda-anterior");
  EXPECT_TRUE(esperarHasta([&] { return textoDe("busqueda-conteo") == "3/3"; }));
  retratar(raiz(), "montaje-busqueda.png");
  // Esc closes the search before anything else; the tint goes with it.
  tecla(*vista_, GDK_KEY_Escape);
  EXPECT_TRUE(esperarHasta([&] { return !mapeado("barra-busqueda"); }));
  EXPECT_TRUE(esperarHasta([&] { return !tenido(); }));
  EXPECT_FALSE(c().chatCerrado);
}

TEST_F(Montaje, ElMensajeFijadoSeMuestraLlevaAlMensajeYSeDesfija) {
  abrirEn(1400, "Equipo de producto");
  // A message the server holds, whatever this device kept of the chat.
  Json mensaje;
  for (const Json& m : server_.workspace().messages[chat_])
    if (WorkspaceController::sePuedeFijar(m)) mensaje = m;
  ASSERT_FALSE(mensaje.is_null());
  // The server dates the pin by its clock; the screen reads it by the real one.
  clock_.jumpWallClock(Millis(Clock::system().nowMs() - clock_.nowMs()));
  bool fijado = false;
  auto fijar = [&]() -> Task<> {
    EXPECT_EQ(co_await c().fijarMensaje(chat_, mensaje, PlazoDeFijado::horas24), std::nullopt);
    fijado = true;
  };
  spawn(fijar(), "[prueba] ");
  ASSERT_TRUE(esperarHasta([&] { return fijado; }));
  ASSERT_TRUE(esperarHasta([&] { return mapeado("barra-mensaje-fijado"); }));
  EXPECT_TRUE(mapeado("barra-fijado-" + chat_));
  retratar(raiz(), "montaje-fijado.png");
  pulsar("barra-mensaje-fijado-zona");
  EXPECT_TRUE(esperarHasta([&] {
    for (Gtk::Widget* w : todos(raiz()))
      if (w->get_mapped() && w->get_style_context()->has_class("zavilo-resaltado")) return true;
    return false;
  }));
  pulsar("barra-mensaje-fijado-menu");
  pulsar("barra-mensaje-fijado-desfijar");
  EXPECT_TRUE(esperarHasta([&] { return !mapeado("barra-mensaje-fijado"); }));
  EXPECT_TRUE(esperarHasta([&] { return pedidos("DELETE", "/api/chats/" + chat_ + "/pinned-message") > 0; }));
}

TEST_F(Montaje, UnFijadoQueYaNoEstaEnElChatLoDiceEnUnAviso) {
  MensajeFijado fijado;
  fijado.messageId = "m-que-no-existe";
  fijado.text = "Un mensaje borrado";
  fijado.expiresAt = Clock::system().nowMs() + 60'000;
  // The server lists the chat with a pin whose message is gone (set before
  // the first load, so no later load of the chat list can undo it).
  (*server_.workspace().chat("c-producto"))["pinnedMessage"] = fijado.toMap();
  abrirEn(1400, "Equipo de producto");
  pulsar("barra-mensaje-fijado-zona");
  // Older pages are asked for until there are no more, then the toast.
  EXPECT_TRUE(esperarHasta([&] { return textoDe("toast-titulo") == "No se encontró el mensaje en el chat"; }));
}

TEST_F(Montaje, ElFondoSigueAlChatAbierto) {
  abrirEn(1400, "Equipo de producto");
  std::string otro;
  for (const Json* chat : c().chatsEnOrden())
    if (json::text(*chat, "id") != chat_ && otro.empty()) otro = json::text(*chat, "id");
  c().setChatWallpaper(chat_, true, Json{{"type", "color"}, {"value", "verde"}});
  c().setChatWallpaper(chat_, false, Json{{"type", "color"}, {"value", "violeta"}});
  auto* fondo = buscarComo<FondoDelChat>(raiz(), "fondo-del-chat");
  ASSERT_NE(fondo, nullptr);
  EXPECT_TRUE(esperarHasta([&] { return fondo->colorPintado() == 0xFF1A0F26u; }));
  retratar(raiz(), "montaje-fondo-violeta.png");
  vista_->onChatSelected(otro);
  EXPECT_TRUE(esperarHasta([&] { return fondo->colorPintado() == 0xFF0F2615u; }));
  // The wallpapers are kept on this device: none is left for later runs.
  c().setChatWallpaper(chat_, true, std::nullopt);
}

TEST_F(Montaje, ArrastrarArchivosMuestraLaZonaYSoltarlosLosManda) {
  abrirEn(1400, "Equipo de producto");
  auto* tarjeta = buscar(raiz(), "zona-para-soltar");
  ASSERT_NE(tarjeta, nullptr);
  auto* revelador = dynamic_cast<Gtk::Revealer*>(tarjeta->get_parent());
  ASSERT_NE(revelador, nullptr);
  EXPECT_FALSE(revelador->get_reveal_child());
  auto* zona = buscarComo<ZonaParaSoltar>(raiz(), "zona-para-soltar-capa");
  ASSERT_NE(zona, nullptr);
  ASSERT_TRUE(zona->get_mapped());
  // What the drag's motion and leave do over the chat column.
  gboolean tomado = FALSE;
  g_signal_emit_by_name(zona->gobj(), "drag-motion", nullptr, 40, 40, 0u, &tomado);
  EXPECT_TRUE(esperarHasta([&] { return revelador->get_child_revealed(); }));
  EXPECT_EQ(textoDe("zona-para-soltar-titulo").find("Equipo de producto") != std::string::npos, true)
      << textoDe("zona-para-soltar-titulo");
  retratar(raiz(), "montaje-zona-para-soltar.png");
  const std::filesystem::path archivo = dir_ / "acta.txt";
  std::ofstream(archivo) << "acta";
  const std::size_t antes = mensajes().size();
  zona->recibirUris({Glib::filename_to_uri(archivo.string()), "https://example.com/remoto.txt"});
  EXPECT_TRUE(esperarHasta([&] { return mensajes().size() == antes + 1; }));
  EXPECT_EQ(json::text(mensajes().back(), "text"), "acta.txt");
}

TEST_F(Montaje, UnaVentanaAngostaSeArmaEnSuAsignacionYNadaPasaSuBorde) {
  abrirEn(1400, "Equipo de producto");
  // The window narrows: the allocation that brings the width puts the
  // phone's arrangement in, so the desktop panes never stand wider than the
  // screen, and nothing is painted past its edge.
  Gtk::Allocation angosta(0, 0, 300, 700);
  vista_->size_allocate(angosta);
  EXPECT_EQ(vista_->disposicion(), pantalla::Disposicion::telefono);
  EXPECT_LE(vista_->paneles().get_allocated_width(), 360);
  auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 900, 700);
  auto cr = Cairo::Context::create(superficie);
  gtk_widget_draw(GTK_WIDGET(vista_->gobj()), cr->cobj());
  superficie->flush();
  const unsigned char* datos = superficie->get_data();
  int pintados = 0;
  for (int y = 0; y < 700; y += 7)
    for (int x = 300; x < 900; x += 5) pintados += datos[y * superficie->get_stride() + x * 4 + 3] != 0;
  EXPECT_EQ(pintados, 0);
}

}  // namespace
}  // namespace zavilo::testing
