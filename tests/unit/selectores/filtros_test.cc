/*
 * Checks the filtering, selection and wording behind lists where the user picks chats, contacts or
 * people. Sample entries are JSON objects, some with blank names, numeric ids or flags stored as
 * text, so the tests pin how uneven data is treated. Most filter tests reduce the result to its
 * names and compare them in order, which checks both membership and ordering. Queries pass through
 * a trimming or a non-trimming preparation first, and which of the two is used changes the
 * matches.
 */
#include "features/workspace/presentation/selectores/filtros.h"

#include <gtest/gtest.h>

#include "features/workspace/presentation/selectores/compartido.h"

namespace zavilo::selectores {
namespace {

std::vector<std::string> nombres(const std::vector<const Json*>& mapas) {
  std::vector<std::string> salida;
  for (const Json* mapa : mapas) salida.push_back(json::text(*mapa, "name"));
  return salida;
}

class ChatsParaReenviar : public ::testing::Test {
 protected:
  // One chat is archived and one has a number as its id; neither trait alone removes a chat from
  // the results.
  std::vector<Json> chats_ = {{{"id", "1"}, {"name", "Equipo"}},
                              {{"id", "2"}, {"name", "Ana López"}, {"archived", true}},
                              {{"id", "3"}, {"name", "Anabel"}},
                              {{"id", 4}, {"name", "Diseño"}}};
  // The pointers refer to the fixture's own vector, so they hold only while it is neither changed
  // nor destroyed.
  std::vector<const Json*> punteros() const {
    std::vector<const Json*> p;
    for (const Json& chat : chats_) p.push_back(&chat);
    return p;
  }
};

TEST_F(ChatsParaReenviar, LeaveOutTheOpenChatAndFilterByNameUntrimmed) {
  EXPECT_EQ(nombres(chatsParaReenviar(punteros(), "1", "")),
            (std::vector<std::string>{"Ana López", "Anabel", "Diseño"}));
  // Matching ignores case, so "ANA" finds both "Ana López" and "Anabel".
  EXPECT_EQ(nombres(chatsParaReenviar(punteros(), std::nullopt, consultaSinRecortar("ANA"))),
            (std::vector<std::string>{"Ana López", "Anabel"}));
  // A trailing space is part of the query.
  EXPECT_EQ(nombres(chatsParaReenviar(punteros(), std::nullopt, consultaSinRecortar("ana "))),
            (std::vector<std::string>{"Ana López"}));
  // A numeric id is left out as well.
  EXPECT_EQ(nombres(chatsParaReenviar(punteros(), "4", "dis")), (std::vector<std::string>{}));
}

TEST(Elegidos, ToggleKeepsTheOrderOfTicking) {
  std::vector<Json> elegidos;
  const Json a = {{"id", "a"}}, b = {{"id", "b"}}, c = {{"id", "c"}};
  // The first toggle of each chat adds it at the end. Toggling b again takes it out and leaves a
  // and c in their places.
  for (const Json* chat : {&a, &b, &c}) alternar(elegidos, *chat, idDe);
  alternar(elegidos, b, idDe);
  EXPECT_EQ(elegidos, (std::vector<Json>{a, c}));
  // Entries are compared by the key function alone, so a different name under the same id still
  // counts as chosen.
  EXPECT_TRUE(estaElegido(elegidos, Json{{"id", "c"}, {"name", "otro"}}, idDe));
  EXPECT_FALSE(estaElegido(elegidos, b, idDe));
}

TEST(TextosDeBotones, CountTheChosen) {
  EXPECT_EQ(textoDeReenvio(0), "Elegí uno o más chats");
  EXPECT_EQ(textoDeReenvio(1), "Enviar a 1 chat");
  EXPECT_EQ(textoDeReenvio(3), "Enviar a 3 chats");
  EXPECT_EQ(textoDeEnvioDeContactos(0), "Elegí uno o más contactos");
  EXPECT_EQ(textoDeEnvioDeContactos(1), "Enviar contacto");
  EXPECT_EQ(textoDeEnvioDeContactos(2), "Enviar 2 contactos");
}

TEST(Compartibles, DropBlankNamesAndAgentsAndSortByCodeUnits) {
  // The agent flag is text here: "true" removes the contact, whereas "false" keeps Ana. Ids 2 and
  // 6 go because their name is blank or absent. The order ignores case, since "beto" comes before
  // "Zoe" although a capital Z has the lower code.
  const std::vector<Json> contactos = {{{"id", "1"}, {"name", "beto"}},
                                       {{"id", "2"}, {"name", "   "}},
                                       {{"id", "3"}, {"name", "Agente"}, {"isAgent", "true"}},
                                       {{"id", "4"}, {"name", "Álvaro"}},
                                       {{"id", "5"}, {"name", "Zoe"}},
                                       {{"id", "6"}},
                                       {{"id", "7"}, {"name", "Ana"}, {"isAgent", "false"}}};
  const std::vector<Json> lista = compartibles(contactos);
  std::vector<std::string> orden;
  for (const Json& c : lista) orden.push_back(json::text(c, "name"));
  // "á" is past "z" in code units: no locale collation.
  EXPECT_EQ(orden, (std::vector<std::string>{"Ana", "beto", "Zoe", "Álvaro"}));
}

struct CasoDeContacto {
  const char* nombre;
  const char* consulta;  // as typed
  bool coincide;
};

class Coincidencias : public ::testing::TestWithParam<CasoDeContacto> {};

TEST_P(Coincidencias, NameUserNameOrPhone) {
  const Json contacto = {{"name", "Lucía Paz"}, {"username", "lupaz"}, {"phone", "+54 11 4444-5555"}};
  EXPECT_EQ(coincide(contacto, consultaRecortada(GetParam().consulta)), GetParam().coincide);
}

// Phones are compared without spaces, so "1144 44" becomes "114444" and is found in
// "+54114444-5555". Hyphens stay, which is why "44445555" fails. A query of only spaces is trimmed
// to nothing and matches. The leading @ is dropped just for user names, so "@lup" matches but
// "@lucía" does not.
INSTANTIATE_TEST_SUITE_P(
    Casos, Coincidencias,
    ::testing::Values(CasoDeContacto{"Empty", "  ", true}, CasoDeContacto{"NameIgnoringCase", "LUCÍA", true},
                      CasoDeContacto{"AtUserName", "@lup", true}, CasoDeContacto{"UserNameWithoutAt", "paz", true},
                      CasoDeContacto{"AtOnlyAgainstUserNames", "@lucía", false},
                      CasoDeContacto{"PhoneIgnoringSpaces", "1144 44", true},
                      CasoDeContacto{"PhoneKeepsHyphens", "44445555", false},
                      CasoDeContacto{"PhoneWithHyphen", "4444-55", true}, CasoDeContacto{"Nothing", "zzz", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Coincidencias, AtFindsANameThatHoldsTheAt) {
  // Against a name the @ is compared literally, so it has to be present in the name itself.
  EXPECT_TRUE(coincide(Json{{"name", "ventas@zavilo"}}, "@zav"));
  EXPECT_FALSE(coincide(Json{{"name", "ventas"}}, "@ven"));
}

TEST(ClaveDeContacto, IdElseName) {
  EXPECT_EQ(claveDeContacto(Json{{"id", "u1"}, {"name", "Ana"}}), "u1");
  EXPECT_EQ(claveDeContacto(Json{{"name", "Ana"}}), "Ana");
}

TEST(ConNombre, KeepsOrderAndNamelessOnlyForTheEmptyQuery) {
  // The query " ola " is trimmed to "ola" and found inside both "OLAS" and "Hola". The entry
  // without a name passes only when the query is empty, which gives all 4.
  const std::vector<Json> contactos = {{{"name", "OLAS"}}, {{"name", "Pedro"}}, {{"name", "Hola"}}, {{"info", "x"}}};
  EXPECT_EQ(nombres(conNombre(contactos, consultaRecortada(" ola "))), (std::vector<std::string>{"OLAS", "Hola"}));
  EXPECT_EQ(conNombre(contactos, consultaRecortada("   ")).size(), 4u);
}

TEST(UltimoConId, TheLastMatchOrNone) {
  const Json a = {{"id", "1"}, {"name", "a"}}, b = {{"id", "1"}, {"name", "b"}};
  // Both entries share an id, so comparing addresses shows that the later one was returned.
  EXPECT_EQ(ultimoConId({&a, &b}, "1"), &b);
  EXPECT_EQ(ultimoConId({&a, &b}, "2"), nullptr);
  EXPECT_EQ(ultimoConId({&a, &b}, std::nullopt), nullptr);
}

TEST(BusquedaDePersonas, CountsTrimmedCharacters) {
  EXPECT_FALSE(alcanzaParaBuscar("a"));
  EXPECT_FALSE(alcanzaParaBuscar(" a   "));
  // This letter takes two bytes in UTF-8 but counts as one character, so it stays below the
  // minimum of two.
  EXPECT_FALSE(alcanzaParaBuscar("ñ"));
  EXPECT_TRUE(alcanzaParaBuscar("ñá"));
  EXPECT_TRUE(alcanzaParaBuscar(" lu "));
}

TEST(BusquedaDePersonas, OpensWithTheNameElseTheUserName) {
  EXPECT_EQ(nombreParaAbrir(Json{{"name", "Ana"}, {"username", "ana"}}), "Ana");
  EXPECT_EQ(nombreParaAbrir(Json{{"username", "ana"}}), "ana");
  EXPECT_EQ(nombreParaAbrir(Json{{"id", "1"}}), "");
}

TEST(ResumenCompartido, NamesWhatArrived) {
  using T = TipoCompartido;
  // Builds items that differ only in their type, since the wording depends on the types and their
  // number.
  const auto de = [](std::vector<T> tipos) {
    std::vector<SharedItem> items;
    for (T tipo : tipos) items.push_back({tipo, ""});
    return resumenCompartido(items);
  };
  EXPECT_EQ(de({}), "");
  // Items that are all text get a plain word without a count.
  EXPECT_EQ(de({T::texto, T::texto}), "Texto");
  EXPECT_EQ(de({T::imagen}), "1 foto");
  EXPECT_EQ(de({T::imagen, T::imagen}), "2 fotos");
  EXPECT_EQ(de({T::video}), "1 video");
  EXPECT_EQ(de({T::video, T::video, T::video}), "3 videos");
  // A mix of types has no common noun, so the items are counted as files, the text included.
  EXPECT_EQ(de({T::imagen, T::texto}), "2 archivos");
  EXPECT_EQ(de({T::archivo}), "1 archivo");
}

}  // namespace
}  // namespace zavilo::selectores
