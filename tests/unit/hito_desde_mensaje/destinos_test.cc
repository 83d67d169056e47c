// The destination lists read from the controller's chats: a private chat,
// a group, and all the user's groups.

#include <gtest/gtest.h>

#include "features/tareas/domain/destinos_de_hito.h"
#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Gives the controller one chat of each kind the destination lists must tell apart. The spaces
// around the profile name are deliberate: the expected members hold "Sol", so the name has to be
// trimmed before it is used or compared.
class DestinosDeHito : public AccionesFixture {
 protected:
  void SetUp() override {
    // Runs first because the lines below write into controller_.
    armar(false);
    controller_->profileName = " Sol ";
    Access::chats(*controller_) = {
        {{"id", "d"}, {"name", "Lucía"}, {"peerUserId", "u1"}, {"members", Json::array({{{"name", "Lucía"}}})}},
        {{"id", "g"},
         {"name", "Equipo"},
         {"isGroup", true},
         {"members", Json::array({{{"name", "Sol"}}, {{"name", "Ana"}, {"avatarUrl", "/a.png"}}})}},
        {{"id", "s"}, {"name", "Yo"}, {"isSelf", true}},
        {{"id", "b"}, {"name", "Difusión"}, {"isBroadcast", true}, {"peerUserId", "u9"}},
        {{"id", "h"}, {"name", "Diseño"}, {"isGroup", true}},
        {{"id", "x"}, {"name", "Sol"}, {"peerUserId", "u3"}}};
  }
};

TEST_F(DestinosDeHito, UnChatPrivadoConTicketsSonLosDos) {
  const auto privado = destinoPrivado(*controller_, "d");
  ASSERT_TRUE(privado);
  EXPECT_TRUE(privado->privado);
  EXPECT_EQ(privado->miembros, (std::vector<std::string>{"Sol", "Lucía"}));
  // A private destination starts with both people assigned, while the group lists in the next test
  // start with nobody.
  EXPECT_EQ(responsablesDeArranque({*privado}), privado->miembros);
  // A chat named as I am: only me.
  EXPECT_EQ(destinoPrivado(*controller_, "x")->miembros, std::vector<std::string>{"Sol"});
  // A peerUserId alone does not make a chat private: "b" has one but is a broadcast. An unknown id
  // gives an empty result too.
  for (const char* sin : {"g", "s", "b", "nadie"}) EXPECT_FALSE(destinoPrivado(*controller_, sin)) << sin;
}

TEST_F(DestinosDeHito, LosGruposConElOrigenPrimeroYUnaSolaVez) {
  const auto grupos = gruposDestino(*controller_);
  ASSERT_EQ(grupos.size(), 2u);
  EXPECT_EQ(grupos[0].miembros, (std::vector<std::string>{"Sol", "Ana"}));
  EXPECT_EQ(grupos[0].avatares, (std::map<std::string, std::string>{{"Ana", "/a.png"}}));
  // "h" comes second in the chats but moves to the front as the origin, and is not listed again.
  const auto conGrupo = gruposConOrigen(*controller_, "h", "Diseño");
  ASSERT_EQ(conGrupo.size(), 2u);
  EXPECT_EQ(conGrupo[0].id, "h");
  EXPECT_EQ(conGrupo[1].id, "g");
  EXPECT_TRUE(responsablesDeArranque(conGrupo).empty());
  // A private origin is added ahead of the two groups, which makes three. The empty name passed in
  // gives way to the chat's own, "Lucía".
  const auto conPrivado = gruposConOrigen(*controller_, "d", "");
  ASSERT_EQ(conPrivado.size(), 3u);
  EXPECT_TRUE(conPrivado[0].privado);
  EXPECT_EQ(conPrivado[0].nombre, "Lucía");
}

}  // namespace
}  // namespace zavilo::testing
