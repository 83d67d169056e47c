// The overview's task rules: the progress line, the photo heading, the
// people of a task, the swipe neighbours, the empty texts and the ordered
// columns of the list view.

#include <gtest/gtest.h>

#include "core/config/api_config.h"
#include "core/preferences/preferences.h"
#include "features/resumen/domain/tareas_del_resumen.h"
#include "support/temp_dir.h"

namespace zavilo::testing {
namespace {

// Starts from the smallest task these tests need and lets extra replace a key or add one, so a
// case spells out just what it is about. The result of fromJson is dereferenced unchecked, so the
// merged map must stay one that parses.
MobileTask tarea(Json extra = Json::object()) {
  Json mapa{{"id", "t-1"}, {"title", "Tarea"}, {"chatId", "c-1"}};
  for (auto& [clave, valor] : extra.items()) mapa[clave] = valor;
  return *MobileTask::fromJson(mapa);
}

// The first hechas entries are done and the rest are open: subtareas(2, 5) marks s-0 and s-1 and
// leaves s-2 to s-4.
Json subtareas(int hechas, int total) {
  Json lista = Json::array();
  for (int i = 0; i < total; ++i)
    lista.push_back({{"id", "s-" + std::to_string(i)}, {"title", "Paso"}, {"isDone", i < hechas}});
  return lista;
}

TEST(TareasDelResumen, TheProgressLineCountsSubtasksWhenThereAreAny) {
  struct Caso {
    Json extra;
    const char* esperado;
  };
  // The percentage is rounded, not cut: 0.456 is 45.6 and gives 46, and 0.005 is half a percent
  // and gives 1, not 0. Without a checklist the line has no count after it.
  const Caso casos[] = {
      {{{"progress", 0.456}}, "46% completado"},
      {{{"progress", 0.4}, {"checklist", subtareas(2, 5)}}, "40% · 2 de 5 subtareas hechas"},
      {{{"progress", 0.005}}, "1% completado"},
  };
  for (const Caso& caso : casos) EXPECT_EQ(textoDeProgreso(tarea(caso.extra)), caso.esperado) << caso.extra.dump();
}

TEST(TareasDelResumen, OnePhotoIsFotoSeveralAreCounted) {
  EXPECT_EQ(encabezadoDeFotos(1), "Foto");
  EXPECT_EQ(encabezadoDeFotos(3), "Fotos (3)");
}

TEST(TareasDelResumen, PeopleComeByIdThenByTheNamesLeft) {
  const std::vector<AvailabilityPerson> personas{
      {"u-1", "Ana", std::string("/media/ana.png"), false, {}, {}},
      {"u-2", "Beto", std::string("https://cdn.example/beto.png"), false, {}, {}},
      {"u-3", "Ceci", std::string(""), false, {}, {}},
  };
  // Four ids but two names. Nobody in personas has u-9, so that id adds no one, and the three
  // found already exceed the two names, so Dani is not added.
  const MobileTask t = tarea({{"assigneeIds", {"u-1", "u-2", "u-3", "u-9"}}, {"assignees", {"Ana", "Dani"}}});
  const auto gente = taskPeople(t, &personas);
  // Two names: the people found by id already reach that count.
  ASSERT_EQ(gente.size(), 3u);
  // The three avatars take three paths: one that begins with a slash gets the base URL in front, a
  // full URL stays as it is, and an empty string becomes no avatar.
  EXPECT_EQ(gente[0].avatarUrl, ApiConfig::baseUrl() + "/media/ana.png");
  EXPECT_EQ(gente[1].avatarUrl, "https://cdn.example/beto.png");
  EXPECT_EQ(gente[2].avatarUrl, std::nullopt);

  // Just u-1 is found by id against three names, so names fill the places left. Ana is already
  // there through her id and is not repeated; Dani and Eli come in the order of the names, without
  // an avatar.
  const MobileTask otra = tarea({{"assigneeIds", {"u-1"}}, {"assignees", {"Ana", "Dani", "Eli"}}});
  const auto conNombres = taskPeople(otra, &personas);
  ASSERT_EQ(conNombres.size(), 3u);
  EXPECT_EQ(conNombres[1], (TaskCardPerson{"Dani", std::nullopt}));
  EXPECT_EQ(conNombres[2], (TaskCardPerson{"Eli", std::nullopt}));

  // With no list of people no id can be resolved, so even Ana comes from her name and has no
  // avatar.
  const auto sinPersonas = taskPeople(otra, nullptr);
  ASSERT_EQ(sinPersonas.size(), 3u);
  EXPECT_EQ(sinPersonas[0], (TaskCardPerson{"Ana", std::nullopt}));
}

// The states run pending, active, completed, and a step past either end is nullopt rather than a
// wrap to the other side.
TEST(TareasDelResumen, PendingSwipesOnlyRightAndDoneOnlyLeft) {
  EXPECT_EQ(estadoAnterior(TaskWorkflow::pending), std::nullopt);
  EXPECT_EQ(estadoSiguiente(TaskWorkflow::pending), TaskWorkflow::active);
  EXPECT_EQ(estadoAnterior(TaskWorkflow::completed), TaskWorkflow::active);
  EXPECT_EQ(estadoSiguiente(TaskWorkflow::completed), std::nullopt);
}

TEST(TareasDelResumen, EmptySectionsSayLessWithoutAGesture) {
  EXPECT_EQ(textoDeSeccionVacia(TaskWorkflow::active, false), "Nada en curso.");
  EXPECT_EQ(textoDeSeccionVacia(TaskWorkflow::active, true),
            "Nada en curso. Mové una tarea pendiente acá cuando la empieces.");
  // The gesture hint belongs to the active section; the pending text is the same either way.
  EXPECT_EQ(textoDeSeccionVacia(TaskWorkflow::pending, false), textoDeSeccionVacia(TaskWorkflow::pending, true));
  EXPECT_EQ(textoVerLas(4), "Ver las 4 tareas");
  EXPECT_NE(textoSinTareas(true).find("Yo me encargo"), std::string::npos);
}

TEST(TareasDelResumen, ColumnsFollowTheSavedOrderAndUnsavedOnesFollow) {
  // Locals are destroyed in reverse order, so the folder has to be declared before the preferences
  // whose file lies in it, and the preferences before the order that is given their address.
  TempDir carpeta;
  Preferences preferencias(carpeta.path() / "p.json");
  OrdenMiTablero orden{AlmacenDePreferencias(&preferencias)};
  const std::vector<ColumnaPropia> propias{{"a", "Hoy", "#112233"}, {"b", "Luego", "#445566"}};
  // Reduces the columns to their keys, so the comparisons below depend on which columns come and
  // in what order, not on titles or colours.
  auto claves = [](const std::vector<ColumnaDelTablero>& columnas) {
    std::vector<std::string> lista;
    for (const auto& c : columnas) lista.push_back(c.clave());
    return lista;
  };
  // With no own columns and nothing saved yet, the three states come in their workflow order.
  EXPECT_EQ(claves(columnasDeMiTablero(std::nullopt, orden)),
            (std::vector<std::string>{"estado-pending", "estado-active", "estado-completed"}));
  orden.guardar({"estado-completed", "propia-b", "ya-no-existe", "estado-pending"});
  EXPECT_EQ(claves(columnasDeMiTablero(propias, orden)),
            (std::vector<std::string>{"estado-completed", "propia-a", "estado-pending", "estado-active", "propia-b"}));
}

}  // namespace
}  // namespace zavilo::testing
