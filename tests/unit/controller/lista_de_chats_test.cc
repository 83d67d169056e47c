/*
 * Feeds handwritten chats to the free functions of the chat list and compares what comes back,
 * with no controller or server, and with moments given as plain numbers. Sorting and preview
 * keeping change the Json they receive, so their tests look at the same value after the call; the
 * rest return their result. Preview keeping and the filter bar run over tables of cases. The name
 * of a case becomes part of the test's name, so it must be unique in its table and hold only
 * letters, digits and underscores.
 */
#include "features/workspace/presentation/controllers/lista_de_chats.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

namespace zavilo {
namespace {

using namespace lista_de_chats;

// Reads the chats through the pointers, so the list they point into must still be alive.
std::vector<std::string> ids(const std::vector<const Json*>& chats) {
  std::vector<std::string> out;
  for (const Json* chat : chats) out.push_back((*chat)["id"].get<std::string>());
  return out;
}

// The same for a list that holds the chats themselves, the form that ordenar sorts in place.
std::vector<std::string> ids(const std::vector<Json>& chats) {
  std::vector<std::string> out;
  for (const Json& chat : chats) out.push_back(chat["id"].get<std::string>());
  return out;
}

// "nuevo" counts as 500, its last message, and not as 1, its creation. "creado" has no message and
// falls back to its creation, 300.9, a fraction that must be accepted. "empate" and "viejo" tie at
// 100 and go by id, and the chat with no date goes last.
TEST(ListaDeChats, SortsNewestFirstByLastMessageThenCreationTiesById) {
  std::vector<Json> chats = {
      {{"id", "viejo"}, {"lastMessageAtMs", 100}},
      {{"id", "sin-fechas"}},
      {{"id", "creado"}, {"createdAtMs", 300.9}},
      {{"id", "nuevo"}, {"lastMessageAtMs", 500}, {"createdAtMs", 1}},
      {{"id", "empate"}, {"lastMessageAtMs", 100}},
  };
  const std::vector<std::string> esperado{"nuevo", "creado", "empate", "viejo", "sin-fechas"};
  ordenar(chats);
  EXPECT_EQ(ids(chats), esperado);
  // The same chats in any other order come out alike: a list that arrives
  // in the server's order moves no row.
  std::reverse(chats.begin(), chats.end());
  ordenar(chats);
  EXPECT_EQ(ids(chats), esperado);
}

struct CasoDeVistaPrevia {
  const char* nombre;
  Json ultimoEnMemoria;        // the newest message this device holds
  // Compared with the 2000 of the local preview: a larger value means that the server knows of
  // something newer.
  std::int64_t momentoDelServidor;  // the server copy's "lastMessageAtMs"
  // True when the local preview must replace the server's one.
  bool conservaLaLocal;
};

class VistaPreviaSinEnviar : public ::testing::TestWithParam<CasoDeVistaPrevia> {};

// The old copy of the chat previews a failed message of this device, and the new one comes from
// the server, which never got that message. The case's message goes last in "messages", after
// "m0", because the newest one held decides.
TEST_P(VistaPreviaSinEnviar, KeepsThisDevicesPreviewOnlyForItsOwnUnsentCopy) {
  const CasoDeVistaPrevia& caso = GetParam();
  const Json anterior = {{"id", "c"},
                         {"lastMessage", "Mi mensaje"},
                         {"lastMessageTime", "Ahora"},
                         {"lastMessageAtMs", 2000},
                         {"lastMessageIsMine", true},
                         {"lastMessageId", "local-1"},
                         {"lastMessageStatus", "failed"},
                         {"messages", Json::array({{{"id", "m0"}}, caso.ultimoEnMemoria})}};
  Json nuevo = {{"id", "c"}, {"lastMessage", "Hola"}, {"lastMessageTime", "10:00"},
                {"lastMessageAtMs", caso.momentoDelServidor}, {"lastMessageIsMine", false}};
  conservarVistaPreviaSinEnviar(anterior, nuevo);
  if (caso.conservaLaLocal) {
    // The six keys describe one message and have to move together, or the row would show the text
    // of one message with the time or status of another.
    for (const char* clave : {"lastMessage", "lastMessageTime", "lastMessageAtMs", "lastMessageIsMine", "lastMessageId",
                              "lastMessageStatus"})
      EXPECT_EQ(nuevo[clave], anterior[clave]) << clave;
  } else {
    EXPECT_EQ(nuevo["lastMessage"], "Hola");
    EXPECT_EQ(nuevo["lastMessageAtMs"], caso.momentoDelServidor);
    // The server's copy had no status. A "failed" carried over would mark someone else's message
    // as failed.
    EXPECT_FALSE(nuevo.contains("lastMessageStatus"));
  }
}

// Keeping the local preview takes three things at once: the newest message is this user's own, its
// status is "failed" or "pending", and the server's moment is not later than the local one. 1000
// against 2000 keeps it and 3000 does not.
INSTANTIATE_TEST_SUITE_P(
    Casos, VistaPreviaSinEnviar,
    ::testing::Values(
        CasoDeVistaPrevia{"fallido", {{"id", "local-1"}, {"isMe", true}, {"status", "failed"}}, 1000, true},
        CasoDeVistaPrevia{"enviandose", {{"id", "local-1"}, {"isMe", true}, {"status", "pending"}}, 1000, true},
        CasoDeVistaPrevia{"enviado", {{"id", "m1"}, {"isMe", true}, {"status", "sent"}}, 1000, false},
        CasoDeVistaPrevia{"ajeno", {{"id", "m1"}, {"isMe", false}, {"status", "failed"}}, 1000, false},
        // Someone wrote after the failed send: the server's preview is newer.
        CasoDeVistaPrevia{"respuesta_posterior", {{"id", "local-1"}, {"isMe", true}, {"status", "failed"}}, 3000,
                          false}),
    [](const auto& info) { return std::string(info.param.nombre); });

// "d" was pinned at 20 and goes above "b", pinned at 10, and both go above "a" despite its message
// at 900. The others stay in the order given. A null "pinnedAt" means not pinned, just like a
// missing one.
TEST(ListaDeChats, PinnedChatsComeFirstMostRecentlyPinnedOnTop) {
  std::vector<Json> chats = {
      {{"id", "a"}, {"lastMessageAtMs", 900}},
      {{"id", "b"}, {"pinnedAt", 10}},
      {{"id", "c"}},
      {{"id", "d"}, {"pinnedAt", 20}},
      {{"id", "e"}, {"pinnedAt", nullptr}},
  };
  EXPECT_EQ(ids(enOrden(chats)), (std::vector<std::string>{"d", "b", "a", "c", "e"}));
}

TEST(ListaDeChats, MarksReadTheirKeys) {
  EXPECT_TRUE(tieneNoLeidos({{"unreadCount", 2}}));
  EXPECT_TRUE(tieneNoLeidos({{"unreadCount", 0}, {"markedUnread", true}}));
  // Half a message counts as none, and the text "true" is not the boolean true, so neither key
  // marks the chat.
  EXPECT_FALSE(tieneNoLeidos({{"unreadCount", 0.5}, {"markedUnread", "true"}}));
  EXPECT_TRUE(esArchivado({{"archivedAt", 1}}));
  EXPECT_FALSE(esArchivado({{"archivedAt", nullptr}}));
}

// The result is the present moment or the newest pin plus 1, whichever is later. With the clock at
// 1000, a pin at 10 gives 1000, one at 1000 gives 1001 and one at 1007 gives 1008, so a pin dated
// in the future does not stay on top of a new one.
TEST(ListaDeChats, ANewPinIsAlwaysTheNewest) {
  const std::int64_t ahora = 1'000;
  EXPECT_EQ(momentoDeNuevoFijado({Json{{"pinnedAt", 10}}}, ahora), ahora);
  EXPECT_EQ(momentoDeNuevoFijado({Json{{"pinnedAt", ahora}}}, ahora), ahora + 1);
  EXPECT_EQ(momentoDeNuevoFijado({Json{{"pinnedAt", ahora + 7}}, Json{{"pinnedAt", 3}}}, ahora), ahora + 8);
  // Adding 1 to the largest value would overflow, which is undefined for signed integers, so the
  // result stays at the top.
  const std::int64_t tope = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(momentoDeNuevoFijado({Json{{"pinnedAt", tope}}}, ahora), tope);
}

TEST(ListaDeChats, SearchMatchesNameAndTheReadableFormOfThePreview) {
  Json foto = {{"name", "Equipo"}, {"lastMessage", "[Imagen]"}};
  EXPECT_TRUE(coincideConBusqueda(foto, ""));
  EXPECT_TRUE(coincideConBusqueda(foto, "equi"));
  // The user sees the tag "[Imagen]" as a word, and that word is what the search has to find.
  EXPECT_TRUE(coincideConBusqueda(foto, "foto"));
  EXPECT_FALSE(coincideConBusqueda(foto, "video"));
  // A name that is not text is searched in its written form, so the number 42 matches "42".
  EXPECT_TRUE(coincideConBusqueda({{"name", 42}}, "42"));
  EXPECT_FALSE(coincideConBusqueda(Json::object(), "x"));
}

struct CasoDeBarra {
  const char* nombre;
  // No value means that no order was ever saved and the built-in keys appear. An empty list is a
  // saved order that leaves them all out.
  std::optional<std::vector<std::string>> orden;
  std::vector<std::string> esperadas;
};

class BarraDeFiltros : public ::testing::TestWithParam<CasoDeBarra> {};

// The second filter has a number as its id, which must still give the key "filtro:2".
TEST_P(BarraDeFiltros, OrdersBuiltInAndCustomKeys) {
  std::vector<Json> filtros = {{{"id", "f1"}, {"name", "Uno"}}, {{"id", 2}, {"name", "Dos"}}};
  EXPECT_EQ(clavesDeLaBarra(filtros, GetParam().orden), GetParam().esperadas);
}

// A built-in key missing from a saved order stays hidden, but a custom filter missing from it is
// added at the end, so a new filter can always be reached. In the last case "filtro:viejo" names
// no filter and drops out, "filtro:2" appears as often as the order names it, and "filtro:f1" is
// appended.
INSTANTIATE_TEST_SUITE_P(
    Casos, BarraDeFiltros,
    ::testing::Values(
        CasoDeBarra{"sin_orden", std::nullopt, {"no_leidos", "grupos", "filtro:f1", "filtro:2"}},
        CasoDeBarra{"solo_grupos", std::vector<std::string>{"grupos"}, {"grupos", "filtro:f1", "filtro:2"}},
        CasoDeBarra{"vacio", std::vector<std::string>{}, {"filtro:f1", "filtro:2"}},
        CasoDeBarra{"borrados_y_repetidos",
                    std::vector<std::string>{"filtro:2", "filtro:viejo", "no_leidos", "filtro:2"},
                    {"filtro:2", "no_leidos", "filtro:2", "filtro:f1"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo
