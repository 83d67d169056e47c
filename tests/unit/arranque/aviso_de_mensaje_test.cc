/*
 * Checks what happens when a new message arrives: who is told, in which order, and what the notice
 * contains. A recording double stands in for the destinations and logs the calls, so the tests can
 * see that the agent comes first, then the question whether to notify, and then the notice if the
 * answer was yes. The other half builds notices straight from JSON messages, including ones with
 * absent or mistyped fields, which must fall back to defaults instead of throwing.
 */
#include "app/aviso_de_mensaje.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

// Records what reaches each destination, in order.
struct DestinosGrabados : DestinosDeMensajes {
  void alAgente(const std::string& chatId, const Json&) override { pasos.push_back("agente:" + chatId); }
  // The answer is whatever the test last put in avisa, so it has to be set before the hook is
  // called.
  bool avisaPorMensaje(const Json&) override {
    pasos.push_back("pregunta");
    return avisa;
  }
  void avisar(const AvisoDeMensaje& a) override {
    pasos.push_back("aviso");
    aviso = a;
  }
  bool avisa = true;
  std::vector<std::string> pasos;
  AvisoDeMensaje aviso;
};

TEST(GanchoDeMensajeNuevo, ElAgenteSiempreYElAvisoSoloSiPuede) {
  WorkspaceController controller;
  DestinosGrabados destinos;
  auto gancho = ganchoDeMensajeNuevo(controller, &destinos);
  destinos.avisa = false;
  gancho("c-1", Json{{"id", "m-1"}});
  EXPECT_EQ(destinos.pasos, (std::vector<std::string>{"agente:c-1", "pregunta"}));
  destinos.avisa = true;
  gancho("c-1", Json{{"id", "m-2"}});
  // The log is not cleared between messages. It now holds both rounds, five steps in all, and its
  // last entry shows that the second message got as far as the notice.
  EXPECT_EQ(destinos.pasos.back(), "aviso");
}

// The hook can be built without destinations and must stay callable, so its callers need no check
// of their own.
TEST(GanchoDeMensajeNuevo, SinDestinosNoHaceNada) {
  WorkspaceController controller;
  EXPECT_NO_THROW(ganchoDeMensajeNuevo(controller, nullptr)("c-1", Json::object()));
}

struct CasoDeAviso {
  const char* nombre;
  Json mensaje;
  std::string remitente;
  std::string texto;
  bool esMio;
  std::optional<std::string> messageId;
};

class AvisoDeMensajeTest : public ::testing::TestWithParam<CasoDeAviso> {};

TEST_P(AvisoDeMensajeTest, ReuneLoQueSabe) {
  WorkspaceController controller;
  const AvisoDeMensaje aviso = avisoDeMensaje(controller, "chat-sin-nombre", GetParam().mensaje);
  // The controller is empty and does not know this chat, so the notice takes the application's
  // name as its title.
  EXPECT_EQ(aviso.nombreDelChat, "Zavilo");
  EXPECT_EQ(aviso.remitente, GetParam().remitente);
  EXPECT_EQ(aviso.texto, GetParam().texto);
  EXPECT_EQ(aviso.esMio, GetParam().esMio);
  EXPECT_EQ(aviso.messageId, GetParam().messageId);
}

// Values are not converted between types: the number 7 gives no message id and the string "true"
// does not count as true. An array in place of an object behaves like an empty message.
INSTANTIATE_TEST_SUITE_P(
    Mensajes, AvisoDeMensajeTest,
    ::testing::Values(CasoDeAviso{"completo", Json{{"id", "m-1"}, {"sender", "Ana"}, {"text", "Hola"}, {"isMe", true}},
                                  "Ana", "Hola", true, "m-1"},
                      CasoDeAviso{"vacio", Json::object(), "", "", false, std::nullopt},
                      CasoDeAviso{"id_numerico_y_isme_texto", Json{{"id", 7}, {"isMe", "true"}}, "", "", false,
                                  std::nullopt},
                      CasoDeAviso{"no_es_un_mapa", Json::array(), "", "", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
