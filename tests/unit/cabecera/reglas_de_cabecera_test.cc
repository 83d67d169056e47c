// The open chat's header without widgets: subtitles, the new-task wording,
// who a direct chat is with, and the phone menu's entries.

#include "features/workspace/presentation/cabecera/reglas_de_cabecera.h"

#include <gtest/gtest.h>

namespace zavilo::cabecera {
namespace {

// Checks the chat header's rules as plain functions from a DatosDeCabecera to texts and menu
// entries, with no widgets involved. Two builders give a typical direct chat and a typical group,
// and a test changes only the field whose effect it wants to see. The menu is checked first as a
// list of values and then by label, where positions in that list are used as indexes.
DatosDeCabecera directo() {
  DatosDeCabecera d;
  d.id = "c1";
  d.nombre = "Lucía";
  d.privadoConTickets = true;
  d.otraPersona = "u-lucia";
  d.conServidor = true;
  return d;
}

DatosDeCabecera grupo() {
  DatosDeCabecera d;
  d.id = "g1";
  d.nombre = "Ventas";
  d.esGrupo = true;
  d.conServidor = true;
  return d;
}

TEST(ReglasDeCabecera, SubtitlesSayWhoTypesElseWhatTheChatIs) {
  // The desktop subtitle has an order of precedence: typing beats availability, and availability
  // beats the kind of chat. The same d gains one field at a time, so each check shows the stronger
  // one taking over.
  DatosDeCabecera d = directo();
  EXPECT_EQ(subtituloDeComputadora(d).texto, "Chat directo");
  d.disponibilidad = "En una reunión";
  EXPECT_EQ(subtituloDeComputadora(d).texto, "En una reunión");
  EXPECT_FALSE(subtituloDeComputadora(d).escribiendo);
  d.escribiendo = "Lucía";
  EXPECT_EQ(subtituloDeComputadora(d).texto, "Lucía está escribiendo…");
  EXPECT_TRUE(subtituloDeComputadora(d).escribiendo);
  EXPECT_EQ(subtituloDeTelefono(d), "En una reunión");  // never typing on the phone
  EXPECT_EQ(subtituloDeTelefono(grupo()), "Grupo de trabajo");
}

TEST(ReglasDeCabecera, NewTaskWordingFollowsWhetherTheChatCarriesTickets) {
  EXPECT_EQ(textoNuevaTarea(directo()), "Nueva tarea");
  DatosDeCabecera conmigo = directo();
  conmigo.privadoConTickets = false;
  EXPECT_EQ(textoNuevaTarea(conmigo), "Nueva tarea para un grupo");
}

TEST(ReglasDeCabecera, TheOtherPersonIsNeverMe) {
  // peerUserId gives the answer directly; without it, the first member who isn't me does. A chat
  // with myself or a group has no other person even when peerUserId is filled in, as the last two
  // rows show.
  struct Caso {
    const char* nombre;
    Json chat;
    std::optional<std::string> otra;
  } casos[] = {
      {"par", Json{{"peerUserId", "u-2"}}, "u-2"},
      {"miembros", Json{{"members", Json::array({Json{{"id", "yo"}}, Json{{"id", "u-3"}}})}}, "u-3"},
      {"solo_yo", Json{{"members", Json::array({Json{{"id", "yo"}}})}}, std::nullopt},
      {"conmigo", Json{{"isSelf", true}, {"peerUserId", "yo"}}, std::nullopt},
      {"grupo", Json{{"isGroup", true}, {"peerUserId", "u-2"}}, std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(otraPersonaDe(c.chat, "yo"), c.otra) << c.nombre;
}

// Reduces a menu to its values, so that a comparison covers which entries exist and in what order,
// without tying it to labels or icons.
std::vector<std::string> valores(const std::vector<EntradaDeMenu>& menu) {
  std::vector<std::string> v;
  for (const auto& e : menu) v.push_back(e.valor);
  return v;
}

TEST(ReglasDeCabecera, PhoneMenuEntriesPerKindOfChat) {
  using V = std::vector<std::string>;
  EXPECT_EQ(valores(menuDeChat(grupo(), true)),
            (V{"info", "buscar", "silenciar", "tablero", "copiar-link", "seleccionar", "eliminar"}));
  EXPECT_EQ(valores(menuDeChat(directo(), false)), (V{"info", "buscar", "silenciar", "nueva-tarea", "bloquear", "eliminar"}));
  // Blocking needs both a server and a known other person. Here the server is missing and further
  // down the person is, and in both cases only bloquear drops out.
  DatosDeCabecera demo = directo();
  demo.conServidor = false;
  EXPECT_EQ(valores(menuDeChat(demo, false)), (V{"info", "buscar", "silenciar", "nueva-tarea", "eliminar"}));
  DatosDeCabecera sinNadie = directo();
  sinNadie.otraPersona.reset();
  EXPECT_EQ(valores(menuDeChat(sinNadie, false)), (V{"info", "buscar", "silenciar", "nueva-tarea", "eliminar"}));
}

TEST(ReglasDeCabecera, PhoneMenuLabelsFollowTheChatsState) {
  DatosDeCabecera d = directo();
  d.silenciado = true;
  d.otraBloqueada = true;
  const auto menu = menuDeChat(d, false);
  // The indexes rely on the order checked in the previous test for a direct chat: 0 info, 2
  // silenciar, 4 bloquear, 5 eliminar. A new entry in the middle shifts them.
  EXPECT_EQ(menu[0].etiqueta, "Info del contacto");
  EXPECT_EQ(menu[2].etiqueta, "Reactivar notificaciones");
  // Comparing the whole entry also fixes the icon and the last field: undoing a block isn't marked
  // as a danger, while blocking is.
  EXPECT_EQ(menu[4], (EntradaDeMenu{"bloquear", "Desbloquear", "changes-allow-symbolic", false}));
  EXPECT_EQ(menu[5].etiqueta, "Eliminar chat");
  EXPECT_TRUE(menu[5].peligro);
  const auto deGrupo = menuDeChat(grupo(), false);
  EXPECT_EQ(deGrupo[0].etiqueta, "Info del grupo");
  EXPECT_EQ(deGrupo[2].etiqueta, "Silenciar notificaciones");
  EXPECT_EQ(deGrupo.back().etiqueta, "Salir del grupo de trabajo");
  EXPECT_EQ(menuDeChat(directo(), false)[4].peligro, true);  // "Bloquear" is a danger
}

}  // namespace
}  // namespace zavilo::cabecera
