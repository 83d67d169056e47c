// The people flows' rules: the demo's local chat, which chat a name finds,
// the delete and leave texts, agent rows, access names and generated links.

#include "features/workspace/presentation/personas/reglas_de_personas.h"

#include <gtest/gtest.h>

namespace zavilo::personas {
namespace {

TEST(ChatLocal, TieneExactamenteSusCamposYSuMensajeDeSistema) {
  // The number passed in becomes the chat's id, written out in decimal as a string.
  const Json chat = chatLocalCon("Martina", 1734500000123);
  const Json esperado{
      {"id", "1734500000123"},
      {"name", "Martina"},
      {"isGroup", false},
      {"unreadCount", 0},
      {"lastMessage", "Conversación iniciada hoy"},
      {"lastMessageTime", "Ahora"},
      {"milestones", Json::array()},
      {"messages", Json::array({{{"id", "dm_init"},
                                 {"sender", "Sistema"},
                                 {"text", "Empezaste un chat privado con Martina."},
                                 {"type", "system"},
                                 {"time", "Ahora"}}})}};
  // Equality covers the whole object, the nested message included, so a field that is added,
  // dropped or given another type fails the test.
  EXPECT_EQ(chat, esperado);
}

struct CasoDeNombre {
  const char* nombre;
  const char* buscado;
  // A string and not an optional, so the test can compare it directly with what it gets when no
  // chat is found.
  const char* idEsperado;  // "" for none
};

class ChatPorNombre : public ::testing::TestWithParam<CasoDeNombre> {};

TEST_P(ChatPorNombre, SoloUnChatDirectoCoincide) {
  const Json grupo{{"id", "g"}, {"name", "Equipo"}, {"isGroup", true}};
  // Shares its name with the direct chat and comes before it in the list, so finding "d" shows
  // that the broadcast was passed over and the search went on.
  const Json difusion{{"id", "b"}, {"name", "Avisos"}, {"isBroadcast", true}};
  // Has neither flag: a chat counts as direct when both are missing.
  const Json directo{{"id", "d"}, {"name", "Avisos"}};
  const Json otro{{"id", "e"}, {"name", "Eva"}};
  const Json segundaEva{{"id", "e2"}, {"name", "Eva"}};
  // Holds pointers to the locals above, which must stay alive while the result is read.
  const std::vector<const Json*> chats{&grupo, &difusion, &directo, &otro, &segundaEva};
  const Json* chat = chatDirectoPorNombre(chats, GetParam().buscado);
  // A null result is turned into "" before the id is read.
  EXPECT_EQ(chat ? json::text(*chat, "id") : "", GetParam().idEsperado);
}

// Names are compared exactly, so "eva" does not find "Eva". Of the two chats called "Eva", the
// earlier one in the list is returned.
INSTANTIATE_TEST_SUITE_P(Casos, ChatPorNombre,
                         ::testing::Values(CasoDeNombre{"un_grupo_no_cuenta", "Equipo", ""},
                                           CasoDeNombre{"una_difusion_no_cuenta", "Avisos", "d"},
                                           CasoDeNombre{"el_primero_gana", "Eva", "e"},
                                           CasoDeNombre{"mayusculas_importan", "eva", ""},
                                           CasoDeNombre{"nadie", "Zoe", ""}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(EliminarChat, LosTextosDeGrupoYDeChatDirecto) {
  // The flag selects the whole set of texts: a group is left, while a direct chat loses just the
  // user's own copy.
  const TextosDeEliminarChat grupo = textosDeEliminarChat(true, "Soporte");
  EXPECT_EQ(grupo.titulo, "Salir del grupo de trabajo");
  EXPECT_EQ(grupo.texto, "¿Salir de \"Soporte\"? Si sos el administrador, otro miembro va a tomar ese rol.");
  EXPECT_EQ(grupo.confirmar, "Salir");
  const TextosDeEliminarChat directo = textosDeEliminarChat(false, "Eva");
  EXPECT_EQ(directo.titulo, "Eliminar chat");
  EXPECT_EQ(directo.texto, "¿Eliminar tu copia del chat con Eva? El otro conserva la suya.");
  EXPECT_EQ(directo.confirmar, "Eliminar");
  // An empty name keeps its quotes and the sentence around it; no other wording takes its place.
  EXPECT_EQ(textosDeEliminarChat(true, "").texto,
            "¿Salir de \"\"? Si sos el administrador, otro miembro va a tomar ese rol.");
}

// One agent as received and what its row must show. The three texts are separate because each has
// its own fallback when the name is missing: the name itself becomes empty, letraDe becomes "?",
// and the chat's name becomes "Agente".
struct CasoDeAgente {
  const char* nombre;
  Json agente;
  const char* id;
  const char* mostrado;
  const char* letraDe;
  const char* delChat;
  bool conFoto;
};

class FilaDeAgentes : public ::testing::TestWithParam<CasoDeAgente> {};

TEST_P(FilaDeAgentes, SeLeeConLoQueFalte) {
  const FilaDeAgente fila = filaDeAgente(GetParam().agente);
  EXPECT_EQ(fila.id, GetParam().id);
  EXPECT_EQ(fila.nombre, GetParam().mostrado);
  EXPECT_EQ(fila.letraDe, GetParam().letraDe);
  EXPECT_EQ(fila.nombreDelChat, GetParam().delChat);
  // Checks presence alone; the address itself is not compared.
  EXPECT_EQ(fila.avatarUrl.has_value(), GetParam().conFoto);
}

// A name that is null reads the same as one that is missing, and an empty object still gives a
// usable row with an empty id.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilaDeAgentes,
    ::testing::Values(
        CasoDeAgente{"completo", Json{{"id", "a1"}, {"name", "Resumidor"}, {"avatarUrl", "/media/a.png"}}, "a1",
                     "Resumidor", "Resumidor", "Resumidor", true},
        CasoDeAgente{"sin_nombre", Json{{"id", "a2"}}, "a2", "", "?", "Agente", false},
        CasoDeAgente{"nombre_nulo", Json{{"id", "a3"}, {"name", nullptr}}, "a3", "", "?", "Agente", false},
        CasoDeAgente{"sin_nada", Json::object(), "", "", "?", "Agente", false}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(NombreDeAcceso, SoloUnNombreQueNoEsBlancoSigue) {
  EXPECT_EQ(nombreDeAcceso(""), std::nullopt);
  // Tabs count as blank too, so nothing is left after trimming and the result is empty, not an
  // empty string.
  EXPECT_EQ(nombreDeAcceso("  \t "), std::nullopt);
  // Trimming touches the ends and leaves the space inside the name.
  EXPECT_EQ(nombreDeAcceso("  Mi Claude "), "Mi Claude");
}

TEST(LinkGenerado, ExplicaAQueChatLleva) {
  // With a chat name the explanation gains a first sentence that quotes it; without one, just the
  // second sentence remains.
  const LinkGenerado conChat = linkGenerado(Json{{"claimUrl", "https://x/y"}, {"chatName", "Bot"}});
  EXPECT_EQ(conChat.explicacion, "Al usarlo, se abrirá el chat «Bot». Dáselo al agente/extremo que quieras conectar.");
  EXPECT_EQ(conChat.claimUrl, "https://x/y");
  const LinkGenerado sinChat = linkGenerado(Json{{"id", "lk-1"}});
  EXPECT_EQ(sinChat.explicacion, "Dáselo al agente/extremo que quieras conectar.");
  // A missing claim address reads as an empty string.
  EXPECT_EQ(sinChat.claimUrl, "");
  // An array in place of an object is tolerated as well and gives the same empty address.
  EXPECT_EQ(linkGenerado(Json::array()).claimUrl, "");
}

}  // namespace
}  // namespace zavilo::personas
