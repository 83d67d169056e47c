/*
 * Builds small chat documents in JSON and checks what the reader extracts from them for one
 * message's reactions. Two builders nest a message inside a chat, and a helper runs the reader
 * with fixed defaults so that a test states only what it changes. The tests cover naming of the
 * people who reacted, the situations that give no result at all, the emoji filter and the user's
 * own reaction.
 */
#include "features/workspace/presentation/seleccion/lector_de_reacciones.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

// The member list is uneven on purpose: u1 appears twice with padded names and one id is a number.
// The later u1 entry is the one expected to win, with its name trimmed to "Ana B".
Json chatCon(Json mensaje) {
  return Json{{"id", "c1"},
              {"members", Json::array({Json{{"id", "u1"}, {"name", " Ana "}}, Json{{"id", 7}, {"name", "sin id"}},
                                       Json{{"id", "u1"}, {"name", " Ana B "}, {"avatarUrl", "/a.png"}}})},
              {"messages", Json::array({std::move(mensaje)})}};
}

Json mensajeCon(Json reacciones, Json extra = Json::object()) {
  Json m{{"id", "m1"}, {"reactions", std::move(reacciones)}};
  // Extra fields are written last, so they can replace the defaults: passing an id of 5 overwrites
  // "m1".
  for (auto& [k, v] : extra.items()) m[k] = v;
  return m;
}

const Json kPulgares = Json::array({Json{{"emoji", "👍"}, {"count", 3}, {"userIds", Json::array({"u1"})}}});

std::optional<ReaccionesDeMensaje> leer(const Json& chat, const std::string& chatId = "c1",
                                        const std::string& messageId = "m1") {
  return reaccionesParaElPanel({&chat}, chatId, messageId, "yo");
}

TEST(LectorDeReacciones, NombraALosMiembrosYCuentaALosDemas) {
  const auto r = leer(chatCon(mensajeCon(kPulgares)));
  ASSERT_TRUE(r.has_value());
  const auto personas = r->personas();
  ASSERT_EQ(personas.size(), 1u);
  EXPECT_EQ(personas[0].name, "Ana B");
  EXPECT_EQ(personas[0].avatarUrl, "/a.png");
  // The count is 3 but only u1 is listed and known, so 3 - 1 = 2 people stay unnamed.
  EXPECT_EQ(r->sinNombre(), 2);
  EXPECT_EQ(r->titulo(), "3 reacciones");
}

struct CasoSinPanel {
  const char* nombre;
  Json chat;
  std::string chatId;
};

class SinPanelTest : public ::testing::TestWithParam<CasoSinPanel> {};

TEST_P(SinPanelTest, NoHayNadaQueMostrar) {
  EXPECT_EQ(leer(GetParam().chat, GetParam().chatId), std::nullopt) << GetParam().nombre;
}

// Each case must give no result. A list holding only 1, "x" and null has no usable reaction, and
// the numeric id 5 does not match the text "m1".
INSTANTIATE_TEST_SUITE_P(
    Casos, SinPanelTest,
    ::testing::Values(CasoSinPanel{"otro chat", chatCon(mensajeCon(kPulgares)), "c2"},
                      CasoSinPanel{"borrado", chatCon(mensajeCon(kPulgares, {{"deleted", true}})), "c1"},
                      CasoSinPanel{"sin reacciones", chatCon(mensajeCon(Json::array())), "c1"},
                      CasoSinPanel{"reacciones que no son lista", chatCon(mensajeCon("👍")), "c1"},
                      CasoSinPanel{"solo basura", chatCon(mensajeCon(Json::array({1, "x", nullptr}))), "c1"},
                      CasoSinPanel{"id numerico", chatCon(mensajeCon(kPulgares, {{"id", 5}})), "c1"}));

TEST(LectorDeReacciones, FiltroEfectivoSoloMientrasSuEmojiEste) {
  const auto r = leer(chatCon(mensajeCon(kPulgares)));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(filtroEfectivo(*r, std::string("👍")), "👍");
  // A filter whose emoji is not among the reactions falls back to no filter.
  EXPECT_EQ(filtroEfectivo(*r, std::string("❤️")), std::nullopt);
  EXPECT_EQ(filtroEfectivo(*r, std::nullopt), std::nullopt);
}

TEST(LectorDeReacciones, MiReaccionSoloComoTexto) {
  const auto mia = leer(chatCon(mensajeCon(kPulgares, {{"myReaction", "👍"}})));
  ASSERT_TRUE(mia.has_value());
  EXPECT_EQ(mia->mia(), "👍");
  const auto numero = leer(chatCon(mensajeCon(kPulgares, {{"myReaction", 1}})));
  ASSERT_TRUE(numero.has_value());
  // A non-text value is dropped on its own, and the rest of the reactions are still read.
  EXPECT_EQ(numero->mia(), std::nullopt);
}

}  // namespace
}  // namespace zavilo
