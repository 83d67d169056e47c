/*
 * Pins down which items the message menu offers, and in what order, for different messages and
 * rights. enGrupo wraps a JSON message in a context with common permissions; each table case flips
 * a few flags and lists the expected labels, which one parameterized test compares with those of
 * itemsDelMenu. The later tests pass the same list through soloElResto, which shortens it, and
 * check the sticker offer for an image held in memory and the fixed keys.
 */
#include "features/workspace/presentation/menu_de_mensaje/items_del_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zavilo {
namespace {

using Etiquetas = std::vector<std::string>;

Json textoMio(std::string status = "sent") {
  return {{"id", "m1"}, {"type", "user"}, {"text", "hola"}, {"isMe", true}, {"status", status}, {"senderId", "yo"}};
}

// A group I may pin in, teams off, the message recent enough to edit.
ContextoDelMenu enGrupo(Json message) {
  ContextoDelMenu c;
  c.message = std::move(message);
  c.puedeReaccionar = true;
  c.llevaTickets = true;
  c.esGrupo = true;
  c.puedoFijar = true;
  c.puedoEditar = true;
  c.conectado = true;
  return c;
}

struct Caso {
  const char* nombre;
  ContextoDelMenu contexto;
  // Labels in menu order. "-" marks a divider and counts like any other entry, so a missing or
  // doubled divider fails the case too.
  Etiquetas esperadas;
};

Caso caso(const char* nombre, ContextoDelMenu c, Etiquetas e) { return {nombre, std::move(c), std::move(e)}; }

std::vector<Caso> casos() {
  std::vector<Caso> out;
  out.push_back(caso("TextoMioEnGrupo", enGrupo(textoMio()),
                     {"(reacciones)", "-", "Convertir en tarea", "-", "Copiar", "Responder", "Fijar", "Destacar",
                      "Seleccionar", "Reenviar", "Compartir", "Info del mensaje", "Editar", "Eliminar"}));
  auto equipos = enGrupo(textoMio());
  // With teams on, two task items replace "Convertir en tarea"; losing the right to edit takes
  // away "Editar" alone.
  equipos.equiposActivos = true;
  equipos.puedoEditar = false;
  out.push_back(caso("ConEquiposYFueraDelPlazo", equipos,
                     {"(reacciones)", "-", "Tarea en este grupo", "Pedir a otro equipo", "-", "Copiar", "Responder",
                      "Fijar", "Destacar", "Seleccionar", "Reenviar", "Compartir", "Info del mensaje", "Eliminar"}));
  auto conTarea = enGrupo(textoMio());
  // An existing task swaps the convert item for "Abrir tarea" and "Yo me encargo". Without the
  // right to pin, "Fijar" leaves no gap or divider behind.
  conTarea.yaEsTarea = conTarea.tareaEnElChat = true;
  conTarea.puedoFijar = false;
  conTarea.puedoEditar = false;
  out.push_back(caso("ConTareaSinMi", conTarea,
                     {"(reacciones)", "-", "Abrir tarea", "Yo me encargo", "-", "Copiar", "Responder", "Destacar",
                      "Seleccionar", "Reenviar", "Compartir", "Info del mensaje", "Eliminar"}));
  // A message that failed to send loses "Fijar", "Destacar" and "Info del mensaje", even though
  // puedoFijar is still true in the context.
  auto fallido = enGrupo(textoMio("failed"));
  fallido.puedoEditar = false;
  out.push_back(caso("FallidoMio", fallido,
                     {"(reacciones)", "-", "Convertir en tarea", "-", "Copiar", "Responder", "Seleccionar",
                      "Reenviar", "Compartir", "Eliminar"}));
  // The caption does not bring "Copiar": "Crear sticker" stands in that place. Because the message
  // is someone else's, "Denunciar" appears and "Info del mensaje" does not.
  auto imagen = enGrupo({{"id", "m2"}, {"type", "image"}, {"text", "pie"}, {"mediaUrl", "/m/a.jpg"},
                         {"isMe", false}, {"senderId", "ana"}, {"status", "read"}});
  imagen.puedoEditar = false;
  out.push_back(caso("ImagenAjenaConPie", imagen,
                     {"(reacciones)", "-", "Convertir en tarea", "-", "Crear sticker", "Responder", "Fijar",
                      "Destacar", "Seleccionar", "Reenviar", "Descargar", "Compartir", "Denunciar", "Eliminar"}));
  auto sticker = enGrupo({{"id", "m3"}, {"type", "sticker"}, {"mediaUrl", "/s/1.png"}, {"isMe", false},
                          {"senderId", "ana"}, {"status", "read"}});
  // A sticker already owned offers "Agregar a favoritos" where the image above offers "Crear
  // sticker"; downloading, sharing and reporting are absent.
  sticker.tengoSticker = true;
  sticker.puedoEditar = false;
  sticker.conectado = false;
  out.push_back(caso("StickerQueYaTengoEnDemo", sticker,
                     {"(reacciones)", "-", "Convertir en tarea", "-", "Agregar a favoritos", "Responder", "Fijar",
                      "Destacar", "Seleccionar", "Reenviar", "Eliminar"}));
  auto bloqueado = enGrupo(textoMio());
  // Without reactions, their entry goes together with the divider after it, so the menu opens
  // directly with the task item. A pin in force turns "Fijar" into "Desfijar" in the same
  // position.
  bloqueado.esGrupo = false;
  bloqueado.puedeReaccionar = false;
  bloqueado.llevaTickets = false;
  bloqueado.puedoEditar = false;
  bloqueado.fijadoEnVigor = true;
  out.push_back(caso("PropioChatOBloqueadoYFijado", bloqueado,
                     {"Compartir como tarea", "-", "Copiar", "Responder", "Desfijar", "Destacar", "Seleccionar",
                      "Reenviar", "Compartir", "Info del mensaje", "Eliminar"}));
  return out;
}

class ItemsPorClaseYDerechos : public ::testing::TestWithParam<Caso> {};

TEST_P(ItemsPorClaseYDerechos, EnOrden) { EXPECT_EQ(etiquetasDe(itemsDelMenu(GetParam().contexto)), GetParam().esperadas); }

INSTANTIATE_TEST_SUITE_P(Tabla, ItemsPorClaseYDerechos, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(MenuReducido, DejaSoloElResto) {
  auto c = enGrupo(textoMio());
  c.llevaTickets = false;
  // Reactions, reply, select, forward, edit and delete are not in the shortened list, and the
  // divider after the reactions goes with them, so the list does not start with one.
  EXPECT_EQ(etiquetasDe(soloElResto(itemsDelMenu(c), c)),
            (Etiquetas{"Compartir como tarea", "-", "Copiar", "Fijar", "Destacar", "Compartir", "Info del mensaje"}));
}

TEST(MenuReducido, UnBorradoConservaSoloLasFilasDeTareaSinDivisores) {
  Json borrado = textoMio();
  borrado["deleted"] = true;
  auto c = enGrupo(borrado);
  c.tareaEnElChat = c.yaEsTarea = true;
  // A deleted message has no task island, so the task item stays.
  EXPECT_EQ(etiquetasDe(soloElResto(itemsDelMenu(c), c)), (Etiquetas{"Abrir tarea", "Yo me encargo"}));
  c.llevaTickets = false;
  // Without tickets nothing is left for a deleted message, and the result must be really empty
  // rather than a lone divider.
  EXPECT_TRUE(soloElResto(itemsDelMenu(c), c).empty());
}

// A photo still being sent has its bytes with the message (as binary, the
// way the sending queue keeps them) and no address yet: a sticker can be
// made of it all the same.
TEST(Menu, UnaFotoEnMemoriaSinDireccionOfreceCrearSticker) {
  Json foto{{"id", "tmp-1"}, {"type", "image"}, {"isMe", true}, {"senderId", "yo"}, {"status", "sending"}};
  // Reads foto by reference and builds a new context on each call, so adding the bytes further
  // down changes the next answer.
  auto etiquetas = [&] { return etiquetasDe(itemsDelMenu(enGrupo(foto))); };
  auto ofrece = [&] {
    const auto e = etiquetas();
    return std::find(e.begin(), e.end(), "Crear sticker") != e.end();
  };
  // With neither an address nor bytes there is no image to work from, so no offer is made.
  EXPECT_FALSE(ofrece());
  foto["bytes"] = Json::binary({1, 2, 3});
  EXPECT_TRUE(ofrece());
}

TEST(Menu, ClavesFijas) {
  // The message has no isMe field and is treated as someone else's: the report key is among those
  // expected.
  const auto items = itemsDelMenu(enGrupo({{"id", "m9"}, {"type", "user"}, {"text", "x"}, {"senderId", "ana"}}));
  std::vector<std::string> claves;
  // Items without a key are skipped, so the comparison also fails if another item of this menu
  // gains one.
  for (const auto& item : items)
    if (!item.clave.empty()) claves.push_back(item.clave);
  EXPECT_EQ(claves, (std::vector<std::string>{"menu-mensaje-fijar", "menu-mensaje-destacar", "menu-mensaje-denunciar"}));
}

}  // namespace
}  // namespace zavilo
