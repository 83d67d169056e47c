/*
 * Checks the small rules that decide what the workspace panels show: which view opens, how counts
 * and titles are worded, and which messages offer an action or call for a reload. Most inputs are
 * JSON maps as loose as a server might send them, so many cases are about missing, blank or
 * mistyped values. The rules are called as plain functions with everything they need passed in,
 * and most groups are tables where each row names one case. Only the member chooser for a new
 * group keeps state between calls.
 */
#include "features/workspace/presentation/reglas_de_paneles/reglas_de_paneles.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

struct CasoDeVista {
  const char* nombre;
  Json chat;
  std::string modo;
  bool tareaElegida;
  VistaDelPanel vista;
};

class VistaDelPanelTest : public ::testing::TestWithParam<CasoDeVista> {};

TEST_P(VistaDelPanelTest, ChoosesTheViewInItsOrder) {
  EXPECT_EQ(vistaDelPanel(GetParam().chat, GetParam().modo, GetParam().tareaElegida), GetParam().vista);
}

// The group check comes first: a direct chat shows the contact even in "info" mode with a task
// chosen. isGroup must be a real boolean, so the text "true" is treated as a direct chat.
// "details" needs a chosen task and otherwise falls back to the list.
INSTANTIATE_TEST_SUITE_P(
    Casos, VistaDelPanelTest,
    ::testing::Values(CasoDeVista{"directo", Json{{"isGroup", false}}, "info", true, VistaDelPanel::contacto},
                      CasoDeVista{"grupoComoTexto", Json{{"isGroup", "true"}}, "list", false, VistaDelPanel::contacto},
                      CasoDeVista{"info", Json{{"isGroup", true}}, "info", true, VistaDelPanel::infoDelGrupo},
                      CasoDeVista{"detalle", Json{{"isGroup", true}}, "details", true, VistaDelPanel::detalleDeTarea},
                      CasoDeVista{"detalleSinTarea", Json{{"isGroup", true}}, "details", false,
                                  VistaDelPanel::listaDeTareas},
                      CasoDeVista{"lista", Json{{"isGroup", true}}, "list", false, VistaDelPanel::listaDeTareas}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(TextosDelPanel, CountsTasksAndMembers) {
  EXPECT_EQ(tituloDeTareas(0), "TAREAS");
  // The count is added only when there are tasks; zero leaves the bare title.
  EXPECT_EQ(tituloDeTareas(3), "TAREAS · 3");
  EXPECT_EQ(textoDeMiembros(0), "0 miembros");
  EXPECT_EQ(textoDeMiembros(1), "1 miembro");
  EXPECT_EQ(textoDeMiembros(12), "12 miembros");
  EXPECT_EQ(textoDeBloqueo(false, "Ana"), "Bloquear a Ana");
  EXPECT_EQ(textoDeBloqueo(true, "Ana"), "Desbloquear a Ana");
  EXPECT_EQ(tituloDeFalloAlCerrar("deleted"), "No se eliminó la tarea");
  EXPECT_EQ(tituloDeFalloAlCerrar("completed"), "No se completó la tarea");
  // No status stands for reopening the task, so its failure has its own title.
  EXPECT_EQ(tituloDeFalloAlCerrar(std::nullopt), "No se reabrió la tarea");
}

TEST(TextosDelPanel, TheChatsContactIsThePersonsByIdAndByNameOnlyWithoutOne) {
  // Both contacts share a name, so only the id can tell them apart; the phone shows which one was
  // found.
  const std::vector<Json> contactos = {{{"id", "u-1"}, {"name", "Ana"}, {"phone", "1"}},
                                       {{"id", "u-2"}, {"name", "Ana"}, {"phone", "2"}}};
  struct Caso {
    std::optional<std::string> id;
    std::string nombre;
    std::optional<std::string> telefono;
  };
  // An id decides on its own: "u-2" is found even under another name, and the unknown "u-9" finds
  // nobody although "Ana" exists. The name is used only when there is no id, and then the first
  // match wins.
  for (const Caso& caso : {Caso{"u-2", "Ana", "2"}, Caso{"u-2", "Otra", "2"}, Caso{"u-9", "Ana", std::nullopt},
                           Caso{std::nullopt, "Ana", "1"}, Caso{std::nullopt, "Beto", std::nullopt}}) {
    const Json* hallado = contactoDelChat(contactos, caso.id, caso.nombre);
    EXPECT_EQ(hallado ? std::optional(json::text(*hallado, "phone")) : std::nullopt, caso.telefono)
        << caso.id.value_or("-") << " " << caso.nombre;
  }
}

TEST(TextosDelPanel, ATappedTaskIsFoundAmongAllTasksByItsId) {
  // The closed task is hidden, so the visible list is shifted by one: visible place 0 holds id 8,
  // which is at index 1 among all the tasks.
  std::vector<Json> todas = {{{"id", 7}, {"closed", true}}, {{"id", 8}}, {{"title", "sin id"}}};
  std::vector<Json> visibles = {todas[1], todas[2]};
  EXPECT_EQ(indiceDeTarea(todas, visibles, 0), 1);
  // The task without an id sits at index 2 among all the tasks, but with nothing to match on, its
  // visible index 1 is returned unchanged.
  EXPECT_EQ(indiceDeTarea(todas, visibles, 1), 1);  // no id: its place among the visible ones
}

struct CasoDeInfo {
  const char* nombre;
  Json mensaje;
  bool puede;
};

class InfoDeMensajeTest : public ::testing::TestWithParam<CasoDeInfo> {};

TEST_P(InfoDeMensajeTest, OnlyOwnSentMessagesOffer) { EXPECT_EQ(puedeVerInfoDeMensaje(GetParam().mensaje), GetParam().puede); }

// Meets each condition of the rule when the status is a sent one, so a negative row can break a
// single condition and show that it alone is enough to refuse.
Json propio(std::string estado) { return {{"id", "m1"}, {"isMe", true}, {"type", "user"}, {"status", estado}}; }

// The id must be a text that is not empty: both "" and the number 5 are refused. A message still
// pending or failed is refused as well, even though it is the user's own.
INSTANTIATE_TEST_SUITE_P(
    Casos, InfoDeMensajeTest,
    ::testing::Values(CasoDeInfo{"enviado", propio("sent"), true}, CasoDeInfo{"leido", propio("read"), true},
                      CasoDeInfo{"pendiente", propio("pending"), false}, CasoDeInfo{"fallido", propio("failed"), false},
                      CasoDeInfo{"borrado", [] { Json m = propio("sent"); m["deleted"] = true; return m; }(), false},
                      CasoDeInfo{"sistema", [] { Json m = propio("sent"); m["type"] = "system"; return m; }(), false},
                      CasoDeInfo{"ajeno", [] { Json m = propio("sent"); m["isMe"] = false; return m; }(), false},
                      CasoDeInfo{"sinId", [] { Json m = propio("sent"); m["id"] = ""; return m; }(), false},
                      CasoDeInfo{"idNumerico", [] { Json m = propio("sent"); m["id"] = 5; return m; }(), false}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeResumen {
  const char* nombre;
  std::string tipo;
  std::string texto;
  std::string resumen;
  bool conIcono;
};

class ResumenTest : public ::testing::TestWithParam<CasoDeResumen> {};

// Only the presence of an icon is checked, not which one it is.
TEST_P(ResumenTest, SummarisesByType) {
  const auto r = resumenDeMensaje(Json{{"type", GetParam().tipo}, {"text", GetParam().texto}});
  EXPECT_EQ(r.texto, GetParam().resumen);
  EXPECT_EQ(r.icono.has_value(), GetParam().conIcono);
}

// The text is trimmed before it is judged, so an image with " " gets the label "Imagen" while one
// with a caption shows the caption. Voice notes and stickers ignore their text, and a file puts
// its name after the label. Plain text has no icon and becomes "Mensaje" when empty.
INSTANTIATE_TEST_SUITE_P(Casos, ResumenTest,
                         ::testing::Values(CasoDeResumen{"imagenVacia", "image", " ", "Imagen", true},
                                           CasoDeResumen{"imagenConTexto", "image", "Mirá", "Mirá", true},
                                           CasoDeResumen{"audioConTexto", "audio", "hola", "Nota de voz", true},
                                           CasoDeResumen{"video", "video", "", "Video", true},
                                           CasoDeResumen{"sticker", "sticker", "x", "Sticker", true},
                                           CasoDeResumen{"archivo", "file", "plan.pdf", "Archivo: plan.pdf", true},
                                           CasoDeResumen{"archivoVacio", "file", "", "Archivo", true},
                                           CasoDeResumen{"texto", "user", "  hola ", "hola", false},
                                           CasoDeResumen{"textoVacio", "user", "", "Mensaje", false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoDeAcuse {
  const char* nombre;
  std::optional<Json> evento;
  bool recarga;
};

class AcuseTest : public ::testing::TestWithParam<CasoDeAcuse> {};

TEST_P(AcuseTest, ReloadsOnlyForThisMessage) { EXPECT_EQ(acuseLeConcierne(GetParam().evento, "c1", "m1"), GetParam().recarga); }

// The chat must match first. After that only a real list that lacks "m1" rules the message out:
// with messageIds missing, or a text in its place, the receipt is taken to concern it, and the
// panel reloads rather than risk showing old data.
INSTANTIATE_TEST_SUITE_P(
    Casos, AcuseTest,
    ::testing::Values(CasoDeAcuse{"ninguno", std::nullopt, false},
                      CasoDeAcuse{"otroChat", Json{{"chatId", "c2"}, {"messageIds", {"m1"}}}, false},
                      CasoDeAcuse{"otrosMensajes", Json{{"chatId", "c1"}, {"messageIds", {"m2", "m3"}}}, false},
                      CasoDeAcuse{"esteMensaje", Json{{"chatId", "c1"}, {"messageIds", {"m2", "m1"}}}, true},
                      CasoDeAcuse{"sinLista", Json{{"chatId", "c1"}}, true},
                      CasoDeAcuse{"listaQueNoEsLista", Json{{"chatId", "c1"}, {"messageIds", "m2"}}, true}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Denuncia, ReasonsAndSenderName) {
  // The size is asserted first because the lines below index up to 3, and reading past the end
  // would be undefined.
  ASSERT_EQ(motivosDeDenuncia().size(), 4u);
  EXPECT_EQ(motivosDeDenuncia()[0].codigo, "spam");
  EXPECT_EQ(motivosDeDenuncia()[3].etiqueta, "Otro motivo");
  // A blank name is treated like a missing one, so the sentence still has someone to refer to.
  EXPECT_EQ(nombreParaDenuncia(Json{{"sender", "  "}}), "esta persona");
  EXPECT_EQ(nombreParaDenuncia(Json::object()), "esta persona");
  EXPECT_EQ(nombreParaDenuncia(Json{{"sender", "Ana"}}), "Ana");
}

TEST(Fondos, SwatchesStoreTheirKeyNotTheColour) {
  ASSERT_EQ(muestrasDeFondo().size(), 5u);
  EXPECT_EQ(muestrasDeFondo()[1].etiqueta, "Verde");
  // The colour is optional and is dereferenced here, so this swatch must have one.
  EXPECT_EQ(*muestrasDeFondo()[1].color, 0xFF0F2615u);
  // The key is what gets stored, not the number behind it. The default swatch stores nothing at
  // all.
  EXPECT_EQ(valorDeFondo("verde"), (Json{{"type", "color"}, {"value", "verde"}}));
  EXPECT_EQ(valorDeFondo("predeterminado"), std::nullopt);
  EXPECT_EQ(tituloDeFondo(true), "Fondo de chat (general)");
  EXPECT_EQ(tituloDeFondo(false), "Fondo de este chat");
}

TEST(NuevoGrupo, MembersAreToggledInTheOrderTicked) {
  EleccionDeMiembros eleccion;
  eleccion.alternar("u-beto");
  eleccion.alternar("u-ana");
  eleccion.alternar("u-caro");
  // The second tap on "u-beto" removes it, and the other two keep the order in which they were
  // ticked.
  eleccion.alternar("u-beto");
  EXPECT_EQ(eleccion.claves(), (std::vector<std::string>{"u-ana", "u-caro"}));
  EXPECT_TRUE(eleccion.elegido("u-ana"));
  EXPECT_FALSE(eleccion.elegido("u-beto"));
  EXPECT_EQ(nombreDeGrupo("  \t "), std::nullopt);
  EXPECT_EQ(nombreDeGrupo(" Frontend "), "Frontend");
  EXPECT_EQ(avisoDeGrupoCreado("Frontend"), "Grupo de trabajo \"Frontend\" creado.");
}

TEST(NuevoContacto, NeedsNameAndPhoneButNotABio) {
  // Name and phone are trimmed before the check, so a single space counts as missing. A blank bio
  // is accepted and stored as empty text.
  EXPECT_EQ(nuevoContacto(" ", "1", "x"), std::nullopt);
  EXPECT_EQ(nuevoContacto("Ana", " ", "x"), std::nullopt);
  auto contacto = nuevoContacto(" Ana ", " +54 9 ", " ");
  ASSERT_TRUE(contacto);
  EXPECT_EQ(contacto->nombre, "Ana");
  EXPECT_EQ(contacto->telefono, "+54 9");
  EXPECT_EQ(contacto->bio, "");
}

}  // namespace
}  // namespace zavilo
