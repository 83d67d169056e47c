// The send queue and the confirmation timer inside the controller, over
// real sockets: a text sent before the socket exists waits for it,
// attachments hold their place, other chats are not held, the 12 s start at
// hand-over, and a blocked peer fails at once.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include "core/runtime/gobject_ptr.h"
#include "unit/sending/envio_fixture.h"

namespace zavilo::testing {
namespace {

std::vector<std::uint8_t> png(int ancho, int alto) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, ancho, alto));
  gdk_pixbuf_fill(pixbuf.get(), 0x3366ccff);
  gchar* buffer = nullptr;
  gsize largo = 0;
  gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &largo, "png", nullptr, nullptr);
  std::vector<std::uint8_t> bytes(buffer, buffer + largo);
  g_free(buffer);
  return bytes;
}

std::vector<std::string> textos(const std::vector<Json>& sobres) {
  std::vector<std::string> out;
  for (const Json& sobre : sobres) out.push_back(json::text(json::map(sobre, "payload"), "text"));
  return out;
}

TEST_F(EnvioTest, ATextSentBeforeTheSocketExistsLeavesOnceItDoes) {
  // The socket is made once the start has the server's lists; the contacts
  // come late, so the chats are on screen and a text can be sent before it.
  server.addFault("GET", "/api/contacts", fake::Fault::late(Millis(2'000)));
  crear();
  auto carga = watch(controller_->loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return !controller_->chatsEnOrden().empty(); }));
  abrir("c-lucia");
  controller_->envio().sendMessage("antes del socket");
  const std::string id = json::text(ultimo("c-lucia"), "id");
  EXPECT_FALSE(controller_->isConnected);
  ASSERT_TRUE(esperar([&] { return envios().size() == 1; }, Millis(4'000)));
  EXPECT_EQ(textos(envios()), std::vector<std::string>{"antes del socket"});
  // Confirmed, not failed 12 s after a hand-over that never happened.
  ASSERT_TRUE(esperar([&] { return status("c-lucia", id) == "(gone)"; }, Millis(2'000)));
  EXPECT_TRUE(avisos_.empty());
  EXPECT_TRUE(carga->done);
}

TEST_F(EnvioTest, ATextWaitsBehindAnUploadInItsChatAndItsTimerStartsAtHandOver) {
  conectar("c-lucia");
  server.addFault("POST", "/api/upload", fake::Fault::late(Millis(30'000)));
  fake::FallasDeEnvio fallas(server);
  fallas.decidir = [](const Json& sobre) {
    return json::text(json::map(sobre, "payload"), "text") == "B" ? fake::FallasDeEnvio::Falla::perder
                                                                   : fake::FallasDeEnvio::Falla::ninguna;
  };
  controller_->envio().sendImageMessage(png(40, 30), "plano.png", "A");
  const std::string a = json::text(ultimo("c-lucia"), "id");
  // Measured on the image worker, in real time.
  ASSERT_TRUE(pumpUntil([&] { return mensaje("c-lucia", a)->contains("width"); }));
  controller_->envio().sendMessage("B");
  const std::string b = json::text(ultimo("c-lucia"), "id");
  abrir("c-soporte");
  controller_->envio().sendMessage("C");
  ASSERT_TRUE(pumpUntil([&] { return envios().size() == 1; }));
  EXPECT_EQ(textos(envios()), std::vector<std::string>{"C"});

  ASSERT_TRUE(pumpUntil([&] { return server.lastRequest("POST", "/api/upload"); }));
  avanzar(Millis(29'900));
  EXPECT_EQ(envios().size(), 1u);
  ASSERT_TRUE(esperar([&] { return envios().size() == 3; }, Millis(200)));
  EXPECT_EQ(textos(envios()), (std::vector<std::string>{"C", "A", "B"}));
  const Json foto = envios()[1]["payload"];
  EXPECT_EQ(foto["width"], 40);
  EXPECT_EQ(foto["height"], 30);

  avanzar(Millis(11'999));
  EXPECT_EQ(status("c-lucia", b), "pending");
  avanzar(Millis(1));
  ASSERT_EQ(status("c-lucia", b), "failed");
  EXPECT_EQ(mensaje("c-lucia", b)->value("falloCausa", ""), "sinServidor");
  EXPECT_EQ(textosEnElServidor("c-lucia").back(), "A");
}

TEST_F(EnvioTest, TwoTextsInOneMillisecondGetTheirOwnIdsAndBothArrive) {
  conectar("c-lucia");
  controller_->envio().sendMessage("uno");
  controller_->envio().sendMessage("dos");
  const auto& messages = json::list(controller_->activeChat(), "messages");
  const std::string primero = json::text(messages[messages.size() - 2], "id");
  const std::string segundo = json::text(messages.back(), "id");
  EXPECT_LT(std::stoll(primero), std::stoll(segundo));
  ASSERT_TRUE(esperar([&] { return status("c-lucia", primero) == "(gone)" && status("c-lucia", segundo) == "(gone)"; }));
  const auto enServidor = textosEnElServidor("c-lucia");
  EXPECT_EQ(std::vector<std::string>(enServidor.end() - 2, enServidor.end()), (std::vector<std::string>{"uno", "dos"}));
  const auto& ahora = json::list(controller_->activeChat(), "messages");
  EXPECT_EQ(ahora[ahora.size() - 2]["status"], "sent");
  EXPECT_EQ(ahora.back()["text"], "dos");
}

TEST_F(EnvioTest, ABlockedDirectPeerFailsTheSendAtOnce) {
  // The list of blocked people as the server gives it.
  server.routes().add("GET", "/api/me/blocks", fake::Access::member,
                       [](fake::FakeRequest&) { return fake::FakeResponse::ok(Json::array({{{"id", "u-lucia"}}})); });
  conectar("c-lucia");
  await(controller_->cargarBloqueados());
  // The server takes nothing from someone its peer blocked.
  fake::FallasDeEnvio fallas(server);
  fallas.decidir = [](const Json&) { return fake::FallasDeEnvio::Falla::perder; };
  controller_->envio().sendMessage("¿seguís ahí?");
  const std::string id = json::text(ultimo("c-lucia"), "id");
  EXPECT_EQ(status("c-lucia", id), "pending");
  pumpPending();
  ASSERT_EQ(status("c-lucia", id), "failed");
  EXPECT_EQ(mensaje("c-lucia", id)->value("falloCausa", ""), "bloqueo");
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].id, id);
}

}  // namespace
}  // namespace zavilo::testing
