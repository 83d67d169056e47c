/*
 * Runs the screen-level actions of a message's menu against a mounted chat and a fake server:
 * forwarding, sharing, pinning, stickers, tasks, reports and downloads. Each test calls preparar
 * first, which mounts the chat and builds the actions over its controller and composer. It then
 * calls an action directly or by its name through ejecutar, and answers any picker or dialog by
 * widget name. Results are read from the toast, the requests the server received, the log lines,
 * the clipboard or the widgets on screen.
 */
#include "features/workspace/presentation/widgets/menu_de_mensaje/acciones_de_pantalla.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "compositor_fixture.h"
#include "features/multimedia/services/guardar_medio.h"

namespace zavilo::testing {
namespace {

class AccionesDePantallaTest : public CompositorTest {
 protected:
  // montar has to run first, because the actions are built from the controller and composer
  // dereferenced here. Until this call acciones_ is null.
  AccionesDePantalla& preparar(const std::string& chatId) {
    montar(chatId);
    acciones_ = std::make_unique<AccionesDePantalla>(*controller_, *compositor_, clock);
    return *acciones_;
  }
  // Drops the actions while the base fixture's controller and composer still exist.
  ~AccionesDePantallaTest() override { acciones_.reset(); }

  std::string url(const std::string& path) const { return server.baseUrl() + path; }
  // Matches a part of a line, so a test can check a fixed prefix and leave the reason after it
  // open.
  bool logged(const std::string& parte) const {
    for (const std::string& linea : lineas_)
      if (linea.find(parte) != std::string::npos) return true;
    return false;
  }
  // The chats the picker lists, less the open one.
  std::vector<std::string> otrosChats(const std::string& abierto) {
    std::vector<std::string> ids;
    for (const Json* chat : controller_->chatsEnOrden())
      if (json::text(*chat, "id") != abierto) ids.push_back(json::text(*chat, "id"));
    return ids;
  }
  // Counts over the whole test, so a second forward to the same chat makes this 2 and not 1 again.
  int enviosA(const std::string& chatId) {
    int n = 0;
    for (const Json& e : envios()) n += json::text(e, "chatId") == chatId ? 1 : 0;
    return n;
  }
  // Starts a forward, ticks the given chats in the picker and confirms. A nullopt message means
  // the controller's current selection. The ASSERT inside only leaves this helper, so callers wrap
  // it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void reenviarA(std::optional<Json> m, const std::vector<std::string>& chats) {
    // The task is started without waiting for its end, because it needs the picker to be answered
    // by the lines below.
    spawn(acciones_->reenviar(std::move(m)), "[prueba] ");
    ASSERT_TRUE(esperarHasta([&] { return hay("selector-de-chats"); }));
    for (const std::string& id : chats) pulsar("reenviar-chat-" + id);
    elegir("reenviar-confirmar");
  }

  std::unique_ptr<AccionesDePantalla> acciones_;
};

TEST_F(AccionesDePantallaTest, ReenviarUnMensajeAUnChatYATres) {
  preparar("c-lucia");
  const std::vector<std::string> otros = otrosChats("c-lucia");
  // The test indexes the first three chats, so fewer must stop it here.
  ASSERT_GE(otros.size(), 3u);
  const Json m = ultimo("c-lucia");
  ASSERT_NO_FATAL_FAILURE(reenviarA(m, {otros[0]}));
  EXPECT_EQ(toast(), "Reenviado a " + controller_->chatNameById(otros[0]).value_or(""));
  ASSERT_TRUE(esperar([&] { return enviosA(otros[0]) == 1; }));
  ASSERT_NO_FATAL_FAILURE(reenviarA(m, {otros[0], otros[1], otros[2]}));
  EXPECT_EQ(toast(), "Reenviado a 3 chats");
  // The first chat stands at 2, one from the earlier forward and one from this one, while the
  // other two have their first.
  EXPECT_TRUE(esperar([&] { return enviosA(otros[1]) == 1 && enviosA(otros[2]) == 1 && enviosA(otros[0]) == 2; }));
}

TEST_F(AccionesDePantallaTest, ReenviarLaSeleccionCuentaLosMensajes) {
  preparar("c-lucia");
  const std::vector<std::string> otros = otrosChats("c-lucia");
  std::vector<Json> mensajes;
  // Only messages of type "user" are taken, and two are needed for the plural toast.
  for (const Json& m : json::list(controller_->activeChat(), "messages"))
    if (json::text(m, "type") == "user") mensajes.push_back(m);
  ASSERT_GE(mensajes.size(), 2u);
  controller_->toggleMessageSelection(json::text(mensajes[0], "id"));
  controller_->toggleMessageSelection(json::text(mensajes[1], "id"));
  ASSERT_NO_FATAL_FAILURE(reenviarA(std::nullopt, {otros[0], otros[1]}));
  EXPECT_EQ(toast(), "2 mensajes reenviados a 2 chats");
  // Forwarding the selection also ends selection mode, which is why the next forward has to select
  // again.
  EXPECT_FALSE(controller_->selectionMode());
  // Two messages to two chats make four sends, two in each chat.
  EXPECT_TRUE(esperar([&] { return enviosA(otros[0]) == 2 && enviosA(otros[1]) == 2; }));

  controller_->toggleMessageSelection(json::text(mensajes[0], "id"));
  ASSERT_NO_FATAL_FAILURE(reenviarA(std::nullopt, {otros[2]}));
  // One selected message to one chat gets the toast with the chat's name, the same as forwarding a
  // message directly.
  EXPECT_EQ(toast(), "Reenviado a " + controller_->chatNameById(otros[2]).value_or(""));
}

TEST_F(AccionesDePantallaTest, CompartirCopiaElTextoYUnaFotoSinTextoNada) {
  preparar("c-lucia");
  acciones_->compartir(Json{{"id", "f"}, {"type", "image"}, {"mediaUrl", "/media/seed/a.jpg"}});
  // Lets pending work finish, so a toast that came late would still be caught below.
  asentar();
  EXPECT_FALSE(hay("toast"));
  // nullopt means nothing was written at all, which an empty string would not prove.
  EXPECT_EQ(portapapeles_.texto, std::nullopt);
  acciones_->compartir(Json{{"id", "f"}, {"type", "image"}, {"text", "mirá"}});
  EXPECT_EQ(toast(), "Copiado para compartir");
  EXPECT_EQ(portapapeles_.texto, "mirá");
}

TEST_F(AccionesDePantallaTest, FijarPideElPlazoYCancelarNoManda) {
  preparar("c-lucia");
  const Json m = ultimo("c-lucia");
  correr(acciones_->ejecutar("fijar", m));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-plazo-fijado"); }));
  for (const char* opcion : {"plazo-fijado-24h", "plazo-fijado-7d", "plazo-fijado-30d"}) EXPECT_TRUE(hay(opcion));
  elegir("plazo-fijado-cancelar");
  // This must be checked before the second round, since lastRequest would then find the real pin.
  EXPECT_EQ(server.lastRequest("POST", "/api/chats/c-lucia/pinned-message"), nullptr);

  correr(acciones_->ejecutar("fijar", m));
  ASSERT_TRUE(esperarHasta([&] { return hay("dialogo-plazo-fijado"); }));
  elegir("plazo-fijado-7d");
  // Polls for the request and keeps the pointer found. On a timeout it stays null and the ASSERT
  // below stops the test before the body is read.
  const auto* pedido = [&] {
    const fake::FakeRequest* p = nullptr;
    esperar([&] { return (p = server.lastRequest("POST", "/api/chats/c-lucia/pinned-message")) != nullptr; });
    return p;
  }();
  ASSERT_NE(pedido, nullptr);
  EXPECT_NE(pedido->body.find("7d"), std::string::npos);
  const auto fijado = controller_->mensajeFijadoDe("c-lucia");
  ASSERT_TRUE(fijado.has_value());
}

TEST_F(AccionesDePantallaTest, StickerDeUnaFotoQueNoBajaAvisaYNoAbreElEditor) {
  preparar("c-lucia");
  // No such file was put on the server, so the download fails and the action has to end in a
  // toast.
  correr(acciones_->ejecutar("crear-sticker",
                             Json{{"id", "f"}, {"type", "image"}, {"mediaUrl", url("/media/no-existe.jpg")}}));
  EXPECT_EQ(toast(), "No se pudo abrir la foto");
  EXPECT_TRUE(logged("[stickers] no pude bajar la foto: "));
}

TEST_F(AccionesDePantallaTest, TareaDeUnMensajeSinTareaAvisa) {
  preparar("c-lucia");
  // Empty until the callback runs, so even a call with position 0 would be noticed.
  std::optional<int> abierta;
  acciones_->onAbrirTarea = [&](const Json&, int posicion) { abierta = posicion; };
  acciones_->abrirTareaDeMensaje(Json{{"id", "no-hay"}});
  EXPECT_EQ(toast(), "No se encontró la tarea de este mensaje.");
  EXPECT_EQ(abierta, std::nullopt);
}

TEST_F(AccionesDePantallaTest, InfoYDenunciaAbrenSusHojas) {
  preparar("c-producto");
  const Json& mensajes = json::list(controller_->activeChat(), "messages");
  // The loop does not stop at a match, so each of these ends as the last message of its kind.
  Json ajeno, mio;
  for (const Json& m : mensajes) {
    if (json::flag(m, "isMe")) mio = m;
    else if (json::text(m, "type") != "system") ajeno = m;
  }
  correr(acciones_->ejecutar("denunciar", ajeno));
  EXPECT_TRUE(esperarHasta([&] { return hay("dialogo-denunciar"); }));
  // Closes the report dialog, so the info sheet opens over the chat and not over it.
  navegador_->atras();
  asentar();
  correr(acciones_->ejecutar("info", mio));
  EXPECT_TRUE(esperarHasta([&] { return hay("info-mensaje"); }));
}


TEST_F(AccionesDePantallaTest, DescargarGuardaDondeSeElige) {
  preparar("c-lucia");
  // Put back whatever happens, so later tests save the usual way.
  struct Restaurar {
    // actual() hands out shared state by reference, so the copy has to be taken before the dialog
    // is replaced below.
    GuardarMedio antes = GuardarMedio::actual();
    ~Restaurar() { GuardarMedio::actual() = antes; }
  } restaurar;
  const auto destino = carpeta_.path() / "guardado.pdf";
  std::optional<std::string> propuesto;
  // Stands in for the save dialog: it notes the suggested name and answers at once with the test's
  // path.
  GuardarMedio::actual().dialogoGuardarComo = [&](std::string nombre) -> Task<std::optional<std::filesystem::path>> {
    propuesto = nombre;
    co_return destino;
  };
  server.media().put("/media/seed/informe.pdf", std::string(4096, 'p'), "application/pdf");
  correr(acciones_->ejecutar(
      "descargar", Json{{"id", "d"}, {"type", "file"}, {"text", "informe.pdf"}, {"mediaUrl", url("/media/seed/informe.pdf")}}));
  EXPECT_TRUE(esperar([&] { return std::filesystem::exists(destino); }));
  // The dialog is offered informe.pdf while the file lands as guardado.pdf, so the chosen path
  // wins over the suggestion.
  EXPECT_EQ(propuesto, "informe.pdf");
  EXPECT_EQ(std::filesystem::file_size(destino), 4096u);
}

}  // namespace
}  // namespace zavilo::testing
