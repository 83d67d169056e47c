/*
 * Turns messages of several shapes into the data of an incoming message, on a controller that
 * knows no chats. The chat's name therefore falls back to "Zavilo", and whatever the message lacks
 * or has in the wrong type comes out empty, false or without value instead of failing.
 */
#include "features/workspace/presentation/controllers/mensaje_entrante.h"

#include "features/workspace/presentation/controllers/workspace_controller.h"

#include <gtest/gtest.h>

#include <string>

namespace zavilo {
namespace {

struct CasoDeMensaje {
  const char* nombre;
  Json mensaje;
  std::string remitente;
  std::string texto;
  bool esMio;
  std::optional<std::string> messageId;
};

class MensajeEntranteTest : public ::testing::TestWithParam<CasoDeMensaje> {};

TEST_P(MensajeEntranteTest, GathersWhatItKnowsAndNamesAChatWithoutOneZavilo) {
  WorkspaceController controller;
  const MensajeEntrante entrante = mensajeEntranteDe(controller, "chat-sin-nombre", GetParam().mensaje);
  EXPECT_EQ(entrante.chatId, "chat-sin-nombre");
  EXPECT_EQ(entrante.chatName, "Zavilo");
  EXPECT_EQ(entrante.sender, GetParam().remitente);
  EXPECT_EQ(entrante.text, GetParam().texto);
  EXPECT_EQ(entrante.esMio, GetParam().esMio);
  EXPECT_EQ(entrante.messageId, GetParam().messageId);
}

// Types are not converted: the id 7 does not become "7", and the text "true" does not make the
// message one's own. An array in place of a map reads like an empty message.
INSTANTIATE_TEST_SUITE_P(
    Mensajes, MensajeEntranteTest,
    ::testing::Values(CasoDeMensaje{"completo", Json{{"id", "m-1"}, {"sender", "Ana"}, {"text", "Hola"}, {"isMe", true}},
                                    "Ana", "Hola", true, "m-1"},
                      CasoDeMensaje{"vacio", Json::object(), "", "", false, std::nullopt},
                      CasoDeMensaje{"id_numerico_y_isme_texto", Json{{"id", 7}, {"isMe", "true"}}, "", "", false,
                                    std::nullopt},
                      CasoDeMensaje{"no_es_un_mapa", Json::array(), "", "", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
