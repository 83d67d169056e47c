// A direct chat asked for with no person id: nobody is matched by person and
// nothing is asked of the server; and what the demo workspace adds by itself.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

class ChatDirectoSinId : public AccionesFixture {
 protected:
  void SetUp() override { armar(); }
};

TEST_F(ChatDirectoSinId, UnChatSinPersonaConocidaNoRespondePorNadie) {
  // A listed direct chat whose peer is unknown, under another name.
  Access::chats(*controller_).push_back(Json{{"id", "x"}, {"name", "Alguien"}});
  auto abierto = terminar(controller_->openDirectChatWith("Agente", ""));
  EXPECT_FALSE(*abierto->value);
  EXPECT_NE(controller_->activeChatId, "x");
  EXPECT_EQ(repo_->cuantas("createChat"), 0);
  EXPECT_EQ(controller_->errorDeChatDirecto, "No se pudo abrir el chat");
}

TEST_F(ChatDirectoSinId, UnChatAntiguoConEseNombreSigueSirviendo) {
  Access::chats(*controller_).push_back(Json{{"id", "viejo"}, {"name", "Agente"}});
  auto abierto = terminar(controller_->openDirectChatWith("Agente", ""));
  EXPECT_TRUE(*abierto->value);
  EXPECT_EQ(controller_->activeChatId, "viejo");
  EXPECT_EQ(repo_->cuantas("createChat"), 0);
}

TEST_F(ChatDirectoSinId, LosContactosAgregadosQuedanOrdenadosPorNombre) {
  armar(false);
  controller_->agregarContacto(Json{{"name", "beto"}});
  controller_->agregarContacto(Json{{"name", "Ana"}});
  controller_->agregarContacto(Json{{"name", "Beto"}});
  std::vector<std::string> nombres;
  for (const Json& contacto : controller_->contacts()) nombres.push_back(json::text(contacto, "name"));
  EXPECT_TRUE(std::is_sorted(nombres.begin(), nombres.end()));
  EXPECT_LT(std::find(nombres.begin(), nombres.end(), "Beto"), std::find(nombres.begin(), nombres.end(), "beto"));
}

}  // namespace
}  // namespace zavilo::testing
