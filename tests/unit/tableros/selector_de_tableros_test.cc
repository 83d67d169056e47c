/*
 * Checks the board switcher, from the groups a user belongs to down to the rows, texts and place
 * of its dropdown. seccionesDeTableros turns groups, recent ids and a search into titled sections,
 * and ListaDeTableros keeps a keyboard selection over those rows. TablerosRecientes supplies the
 * recent ids and keeps them in a preferences file, so its tests work in a temporary directory and
 * open the file again to see what was stored.
 */
#include <gtest/gtest.h>

#include "core/preferences/preferences.h"
#include "features/tableros/domain/selector_de_tableros.h"
#include "features/tableros/domain/tableros_recientes.h"
#include "support/temp_dir.h"

namespace zavilo {
namespace {

// Not in alphabetical order, with accented and lower-case initials, so a sorted result can only
// come from the code under test.
std::vector<GroupBoardSummary> grupos() {
  return {{"g-dis", "Diseño", 2, std::nullopt},   {"g-nan", "Ñandú", 0, std::nullopt},
          {"g-mix", "Minería", 1, std::nullopt},  {"g-ven", "Ventas", 5, "http://x/v.png"},
          {"g-adm", "administración", 3, std::nullopt}, {"g-ops", "Operaciones", 0, std::nullopt}};
}

std::vector<std::string> nombres(const std::vector<FilaDeTablero>& filas) {
  std::vector<std::string> n;
  for (const auto& fila : filas) n.push_back(fila.nombre);
  return n;
}

TEST(SelectorDeTableros, LaBusquedaIgnoraMayusculasYAcentos) {
  struct Caso {
    const char* busqueda;
    std::vector<std::string> filas;
  };
  // A search gives a single untitled section, present even when nothing matches. Text is found
  // anywhere in the name, so "mi" also finds "administración", and "Mi tablero" stays ahead of the
  // sorted groups. The search is folded like the names, which is how "ción" finds "Operaciones".
  for (const Caso& caso : std::vector<Caso>{
           {"diseno", {"Diseño"}},
           {"DISEÑO", {"Diseño"}},
           {"nandu", {"Ñandú"}},
           {"mi", {"Mi tablero", "administración", "Minería"}},
           {"  ven  ", {"Ventas"}},
           {"ción", {"administración", "Operaciones"}},
           {"zzz", {}},
       }) {
    const auto secciones = seccionesDeTableros(grupos(), 4, {}, caso.busqueda);
    ASSERT_EQ(secciones.size(), 1u) << caso.busqueda;
    EXPECT_FALSE(secciones[0].titulo) << caso.busqueda;
    EXPECT_EQ(nombres(secciones[0].filas), caso.filas) << caso.busqueda;
  }
  EXPECT_EQ(claveDeTablero("ÁÉÍÓÚ äëïöü àèìòù âêîôû Ññ"), "aeiou aeiou aeiou aeiou nn");
}

TEST(SelectorDeTableros, SeccionesFijoRecientesYTodos) {
  struct Caso {
    const char* nombre;
    std::vector<GroupBoardSummary> tableros;
    std::vector<std::string> recientes;
    std::vector<std::pair<std::string, std::vector<std::string>>> secciones;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"sin grupos", {}, {"g-dis"}, {{"Fijo", {"Mi tablero"}}}},
           {"sin recientes",
            grupos(),
            {},
            {{"Fijo", {"Mi tablero"}},
             {"Todos los tableros", {"administración", "Diseño", "Minería", "Ñandú", "Operaciones", "Ventas"}}}},
           // A gone group is skipped and the next recent one takes its place, up to three.
           {"recientes",
            grupos(),
            {"g-ven", "g-borrado", "g-nan", "g-dis", "g-ops"},
            {{"Fijo", {"Mi tablero"}},
             {"Recientes", {"Ventas", "Ñandú", "Diseño"}},
             {"Todos los tableros", {"administración", "Minería", "Operaciones"}}}},
           // A search of blanks is none.
           {"blancos", {{"g-a", "A", 0, std::nullopt}}, {"g-a"}, {{"Fijo", {"Mi tablero"}}, {"Recientes", {"A"}}}},
       }) {
    const auto secciones = seccionesDeTableros(caso.tableros, 1, caso.recientes, "   ");
    // Stops before the loop, which indexes the expected sections by the actual count.
    ASSERT_EQ(secciones.size(), caso.secciones.size()) << caso.nombre;
    for (std::size_t i = 0; i < secciones.size(); ++i) {
      EXPECT_EQ(secciones[i].titulo.value_or(""), caso.secciones[i].first) << caso.nombre;
      EXPECT_EQ(nombres(secciones[i].filas), caso.secciones[i].second) << caso.nombre;
    }
  }
}

TEST(SelectorDeTableros, TextosDeAbiertas) {
  struct Caso {
    int n;
    bool mio;
    const char* titulo;
    const char* fila;
  };
  // Only 1 takes the singular, and 0 reads the same everywhere. For the user's own board the row
  // drops the word "abiertas" that the title keeps.
  for (const Caso& caso : std::vector<Caso>{{0, true, "Sin abiertas", "Sin abiertas"},
                                            {0, false, "Sin abiertas", "Sin abiertas"},
                                            {1, true, "1 tuya abierta", "1 tuya"},
                                            {1, false, "1 abierta", "1 abierta"},
                                            {7, true, "7 tuyas abiertas", "7 tuyas"},
                                            {7, false, "7 abiertas", "7 abiertas"}}) {
    EXPECT_EQ(abiertasDelTablero(caso.n, caso.mio), caso.titulo);
    EXPECT_EQ(abiertasDeFila(caso.n, caso.mio), caso.fila);
  }
}

TEST(SelectorDeTableros, ElTecladoSeQuedaEnLasFilasVisibles) {
  ListaDeTableros lista(grupos(), 0, {"g-ops"});
  EXPECT_EQ(lista.elegida()->nombre, "Mi tablero");
  // At the top the selection stays put and mover still returns true; it returns false only for a
  // list without rows, as at the end.
  EXPECT_TRUE(lista.mover(-1));
  EXPECT_EQ(lista.seleccion(), 0u);
  lista.mover(1);
  EXPECT_EQ(lista.elegida()->id, "g-ops");
  // Seven rows: the own board, the recent one and the five others. Twenty steps stop at the last
  // instead of wrapping round.
  for (int i = 0; i < 20; ++i) lista.mover(1);
  EXPECT_EQ(lista.elegida()->nombre, "Ventas");
  // Typing goes back to the first row of what it shows.
  lista.buscar("a");
  EXPECT_EQ(lista.seleccion(), 0u);
  // Moves off the first row so that the next search has a selection to reset.
  lista.mover(1);
  lista.buscar("ope");
  EXPECT_EQ(lista.seleccion(), 0u);
  EXPECT_EQ(lista.elegida()->nombre, "Operaciones");
  lista.buscar("nada así");
  EXPECT_FALSE(lista.mover(1));
  EXPECT_FALSE(lista.elegida());
}

TEST(SelectorDeTableros, LugarDelDesplegable) {
  struct Caso {
    const char* nombre;
    double ancho, alto;
    std::optional<Rectangulo> ancla;
    Rectangulo lugar;
  };
  // With an anchor the list opens 4 px below it, 40 + 44 + 4 = 88, at its left edge, kept 8 px
  // inside the window: 1000 - 380 - 8 = 612. In the 300 px window the height drops from 520 to 200
  // to fit. Without an anchor the top is 12 % of the height, 96 of 800 or 84 of 700.
  for (const Caso& caso : std::vector<Caso>{
           {"bajo el titulo", 1280, 800, Rectangulo{300, 40, 200, 44}, {300, 88, 380, 520}},
           {"al borde derecho", 1000, 800, Rectangulo{900, 40, 80, 44}, {612, 88, 380, 520}},
           {"al borde izquierdo", 1000, 800, Rectangulo{2, 40, 80, 44}, {8, 88, 380, 520}},
           {"ventana baja", 1280, 300, Rectangulo{300, 40, 200, 44}, {300, 88, 380, 200}},
           {"sin ancla", 1280, 800, std::nullopt, {450, 96, 380, 520}},
           {"angosta", 390, 700, std::nullopt, {5, 84, 374, 520}},
       }) {
    EXPECT_EQ(lugarDelDesplegable(caso.ancho, caso.alto, caso.ancla), caso.lugar) << caso.nombre;
  }
}

TEST(TablerosRecientes, HastaOchoElUltimoPrimero) {
  testing::TempDir dir;
  // Declared before recientes, which is given a pointer to it, and after the directory that holds
  // its file.
  Preferences preferencias(dir.path() / "p.json");
  TablerosRecientes recientes(&preferencias);
  struct Paso {
    std::string registrar;
    std::vector<std::string> queda;
  };
  // Registering an id already there moves it to the front instead of adding it twice. "h" fills
  // the eight places, "i" pushes out "b", the oldest, and the final "c" only moves, so nothing is
  // lost.
  const std::vector<Paso> pasos{
      {"a", {"a"}},
      {"b", {"b", "a"}},
      {"a", {"a", "b"}},
      {"c", {"c", "a", "b"}},
      {"d", {"d", "c", "a", "b"}},
      {"e", {"e", "d", "c", "a", "b"}},
      {"f", {"f", "e", "d", "c", "a", "b"}},
      {"g", {"g", "f", "e", "d", "c", "a", "b"}},
      {"h", {"h", "g", "f", "e", "d", "c", "a", "b"}},
      {"i", {"i", "h", "g", "f", "e", "d", "c", "a"}},
      {"c", {"c", "i", "h", "g", "f", "e", "d", "a"}},
  };
  for (const Paso& paso : pasos) {
    recientes.registrar(paso.registrar);
    EXPECT_EQ(recientes.ids(), paso.queda) << paso.registrar;
    // A fresh Preferences reads the file itself, so each step must already be on disk when
    // registrar returns.
    EXPECT_EQ(Preferences(dir.path() / "p.json").getStringList("tableros_recientes"), paso.queda);
  }
}

TEST(TablerosRecientes, LoGuardadoSeLeeUnaVezYLoRegistradoQuedaAdelante) {
  testing::TempDir dir;
  {
    // Scoped so that this object is gone before the same file is opened again below.
    Preferences guardadas(dir.path() / "p.json");
    guardadas.setStringList("tableros_recientes", {"x", "y", "z"});
  }
  Preferences preferencias(dir.path() / "p.json");
  TablerosRecientes recientes(&preferencias);
  // A board opened before the switcher ever read the list: the stored ones stay behind it.
  recientes.registrar("y");
  // registrar has to load the stored list before adding to it; otherwise the list would be just
  // "y", and saving it would lose x and z.
  EXPECT_EQ(recientes.ids(), (std::vector<std::string>{"y", "x", "z"}));
  EXPECT_EQ(preferencias.getStringList("tableros_recientes"), recientes.ids());
  // Read once per process: a later change of the file is not read again.
  preferencias.setStringList("tableros_recientes", {"otro"});
  recientes.cargar();
  EXPECT_EQ(recientes.ids(), (std::vector<std::string>{"y", "x", "z"}));
}

}  // namespace
}  // namespace zavilo
