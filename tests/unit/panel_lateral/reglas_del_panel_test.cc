/*
 * Checks the texts and small decisions of the side panel, each as a plain function from input to
 * result. They cover the key and title of each sub-panel, the labels of a chat row, the message
 * for an empty list, the contact search and the settings subtitles. The exact strings are
 * compared, so a change of wording has to be made here too.
 */
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"

#include <gtest/gtest.h>

namespace zavilo::panel {
namespace {

TEST(SubPaneles, CadaModoTieneSuClaveYSuTitulo) {
  struct Caso {
    const char* modo;
    const char* clave;
    std::optional<std::string> titulo;
  };
  // Modes match exactly, including case: "Archived" falls back to the chat list just as an empty
  // mode does, and that list has no title.
  const Caso casos[] = {
      {"chats", "left_chats_panel", std::nullopt},
      {"", "left_chats_panel", std::nullopt},
      {"Archived", "left_chats_panel", std::nullopt},
      {"archived", "left_archived_panel", "Archivados"},
      {"new_chat", "left_new_chat_panel", "Nuevo chat"},
      {"profile", "left_profile_panel", "Perfil"},
      {"settings", "left_settings_panel", "Configuración"},
      {"destacados", "left_destacados_panel", "Mensajes destacados"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(claveDe(subPanelDe(caso.modo)), caso.clave) << caso.modo;
    EXPECT_EQ(panelTitle(caso.modo), caso.titulo) << caso.modo;
  }
}

TEST(Fila, TextosDeTareasNoLeidosYEscritura) {
  // Zero takes the singular form; the plural starts at 2.
  EXPECT_EQ(etiquetaDeTareas(0), "0 tarea");
  EXPECT_EQ(etiquetaDeTareas(1), "1 tarea");
  EXPECT_EQ(etiquetaDeTareas(2), "2 tareas");
  EXPECT_EQ(textoDeNoLeidos(999), "999");
  EXPECT_EQ(textoDeNoLeidos(1000), "999+");
  EXPECT_EQ(lineaDeEscritura("Ana", true), "Ana está escribiendo…");
  // The flag decides whether the writer's name is shown; the name passed in is ignored when it is
  // false.
  EXPECT_EQ(lineaDeEscritura("Ana", false), "escribiendo…");
}

struct CasoVacio {
  const char* nombre;
  DatosDeLista datos;
  const char* clave;
  const char* titulo;
};

class ListaVacia : public ::testing::TestWithParam<CasoVacio> {};

TEST_P(ListaVacia, ElEstadoSigueElOrdenDeLasReglas) {
  const EstadoVacio estado = estadoVacioDeLista(GetParam().datos);
  EXPECT_EQ(estado.clave, GetParam().clave);
  EXPECT_EQ(estado.titulo, GetParam().titulo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ListaVacia,
    ::testing::Values(
        CasoVacio{"sin_chats_escritorio", {false, true, "", "todos", 0, {}}, "vacio-sin-chats", "Sin conversaciones"},
        CasoVacio{"sin_chats_telefono", {false, false, "", "todos", 0, {}}, "vacio-sin-chats", "Todavía no tenés chats"},
        CasoVacio{"todo_archivado", {true, true, "", "todos", 3, {}}, "vacio-todo-archivado",
                  "Todos tus chats están archivados"},
        CasoVacio{"busqueda_de_blancos", {true, true, "  ", "todos", 3, {}}, "vacio-sin-resultados",
                  "Sin resultados para \"  \""},
        CasoVacio{"filtro_propio", {true, true, "", "filtro:7", 0, "Escakas"}, "vacio-filtro",
                  "Todavía no hay chats con los contactos de \"Escakas\""},
        CasoVacio{"no_leidos", {true, true, "", "no_leidos", 0, {}}, "vacio-filtro", "No tenés mensajes sin leer"},
        CasoVacio{"grupos", {true, true, "", "grupos", 2, {}}, "vacio-filtro", "No tenés grupos"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ListaVacia, UnaBusquedaLargaSeMuestraCortada) {
  const std::string larga(300, 'x');
  // Exactly 100 characters are shown whole; beyond that the first 100 stay and an ellipsis
  // follows.
  EXPECT_EQ(consultaMostrada(larga), std::string(100, 'x') + "…");
  EXPECT_EQ(consultaMostrada(std::string(100, 'x')), std::string(100, 'x'));
  EXPECT_EQ(estadoVacioDeLista({true, true, larga, "todos", 0, {}}).titulo,
            "Sin resultados para \"" + std::string(100, 'x') + "…\"");
}

TEST(FilaDeArchivados, SoloSinBusqueda) {
  EXPECT_TRUE(muestraFilaDeArchivados(1, ""));
  // A single blank already hides the row, since the query is not trimmed.
  EXPECT_FALSE(muestraFilaDeArchivados(1, " "));
  EXPECT_FALSE(muestraFilaDeArchivados(0, ""));
}

TEST(Contactos, NombreOTelefonoSinRecortarLaConsulta) {
  const std::vector<Json> contactos{{{"name", "Ana"}, {"phone", "+54 11 5555"}}, {{"name", "beto"}}, {{"phone", "22"}}};
  auto nombres = [&](std::string_view q) {
    std::string salida;
    // A contact without a name prints as "-", which makes the one found by position visible in the
    // output.
    for (const Json* c : contactosQueCoinciden(contactos, q)) salida += json::text(*c, "name", "-") + ",";
    return salida;
  };
  EXPECT_EQ(nombres(""), "Ana,beto,-,");
  EXPECT_EQ(nombres("11"), "Ana,");
  EXPECT_EQ(nombres("BE"), "beto,");
  // The trailing space is part of the query, so it matches nothing, unlike the filter editor's
  // search, which trims.
  EXPECT_EQ(nombres("ana "), "");
}

TEST(Ajustes, SubtitulosDelPerfilDelFondoYLaVersion) {
  // The separator appears when both parts have text; an absent or empty part leaves no stray dot.
  EXPECT_EQ(subtituloDePerfil("Ocupado", "Diseño"), "Ocupado · Diseño");
  EXPECT_EQ(subtituloDePerfil(std::nullopt, "Diseño"), "Diseño");
  EXPECT_EQ(subtituloDePerfil("", ""), "");
  EXPECT_EQ(subtituloDeFondo("predeterminado"), "Fondo predeterminado");
  EXPECT_EQ(subtituloDeFondo("#FF8800"), "Personalizado (#FF8800)");
  // Anything other than "predeterminado" is echoed in parentheses, whether or not it is a colour
  // code.
  EXPECT_EQ(subtituloDeFondo("personalizado"), "Personalizado (personalizado)");
  EXPECT_EQ(lineaDeVersion("2.1.0", "45"), "v2.1.0 (45)");
}

}  // namespace
}  // namespace zavilo::panel
