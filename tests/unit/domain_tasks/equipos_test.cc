/*
 * Checks how the state of an organisation's teams, a single team, a short team reference and a
 * created task are read from JSON, with the defaults used for missing or unsuitable values. It
 * also checks the lookups over the teams and the one-line summary of a task. The summary cases
 * pair a JSON map with the state and the text expected from it.
 */
#include "features/workspace/domain/models/equipos.h"

#include <gtest/gtest.h>

#include "features/workspace/domain/models/tarea_creada.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

class Disabled : public ::testing::TestWithParam<const char*> {};

// Only the boolean true enables the state. Otherwise the remaining keys are ignored as well, so
// soyAdmin and a filled equipos list do not come through.
TEST_P(Disabled, GivesTheFixedDisabledState) {
  const EquiposEstado estado = EquiposEstado::fromJson(parse(GetParam()));
  EXPECT_FALSE(estado.habilitado);
  EXPECT_FALSE(estado.soyAdmin);
  EXPECT_FALSE(estado.permitirVisitas);
  EXPECT_FALSE(estado.permitirPedidos);
  EXPECT_FALSE(estado.nombre);
  EXPECT_TRUE(estado.equipos.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Disabled,
                         ::testing::Values("[]", "null", R"({"habilitado": "true", "soyAdmin": true})",
                                           R"({"soyAdmin": true, "equipos": [{"id": "e"}]})"));

TEST(EquiposEstado, EnabledStateWithTeams) {
  const EquiposEstado estado = EquiposEstado::fromJson(parse(R"({"habilitado": true, "equipos": [
      {"id": "e1", "nombre": "Ventas", "chatId": "c1", "soyMiembro": true},
      {"id": 2, "nombre": "Soporte", "chatId": "c2"}, "x"]})"));
  EXPECT_TRUE(estado.habilitado);
  EXPECT_FALSE(estado.nombre);
  EXPECT_FALSE(estado.permitirPedidos);
  ASSERT_EQ(estado.equipos.size(), 2u);
  // A team counts as mine only through soyMiembro; the one without that key goes to otros. The
  // entry that is not an object was already skipped.
  EXPECT_EQ(estado.mios().size(), 1u);
  EXPECT_EQ(estado.otros()[0].id, "2");
  EXPECT_EQ(estado.porId("e1")->nombre, "Ventas");
  EXPECT_EQ(estado.porChat("c2")->nombre, "Soporte");
  EXPECT_FALSE(estado.porChat(std::nullopt));
  EXPECT_FALSE(estado.porId("nada"));
  const EquiposEstado org = EquiposEstado::fromJson(
      parse(R"({"habilitado": true, "organizacion": {"nombre": "Acme", "permitirVisitas": true, "permitirPedidos": 1}})"));
  EXPECT_EQ(org.nombre, "Acme");
  EXPECT_TRUE(org.permitirVisitas);
  EXPECT_FALSE(org.permitirPedidos);
}

TEST(Equipo, ReadsWithDefaults) {
  const Equipo equipo = Equipo::fromJson(parse(R"({"color": 5, "descripcion": "   ", "visibilidad": "reservado",
      "responsableId": "u1", "responsableIds": [], "miembros": [{"userId": "u1", "rol": "responsable"}, {}, 3],
      "tareasAbiertas": 2.0})"));
  EXPECT_EQ(equipo.color, "#6E7584");
  EXPECT_FALSE(equipo.descripcion);
  EXPECT_TRUE(equipo.reservado);
  // A list that is given but empty stays empty. responsableId fills it only when responsableIds is
  // missing, as the shorter map below shows.
  EXPECT_TRUE(equipo.responsableIds.empty());
  EXPECT_TRUE(equipo.esResponsable("u1")) << "the single lead still counts";
  EXPECT_FALSE(equipo.esResponsable(std::nullopt));
  // Without cantidadMiembros the readable members are counted: the empty object counts and the 3
  // does not, which gives 2. A stated 12 wins over a list of one.
  EXPECT_EQ(equipo.cantidadMiembros, 2);
  EXPECT_TRUE(equipo.miembros[0].responsable);
  EXPECT_EQ(equipo.tareasAbiertas, 0) << "a real number is not a count";
  EXPECT_EQ(Equipo::fromJson(parse(R"({"responsableId": "u1"})")).responsableIds, std::vector<std::string>{"u1"});
  EXPECT_EQ(Equipo::fromJson(parse(R"({"cantidadMiembros": 12, "miembros": [{}]})")).cantidadMiembros, 12);
  EXPECT_EQ(Equipo::fromJson(parse(R"({"descripcion": " Hola "})")).descripcion, " Hola ");
}

TEST(EquipoRef, NeedsANonBlankName) {
  EXPECT_FALSE(EquipoRef::desde(parse(R"({"id": "e", "nombre": "  "})")));
  EXPECT_FALSE(EquipoRef::desde(Json("Ventas")));
  auto ref = EquipoRef::desde(parse(R"({"nombre": " Ventas"})"));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->id, "");
  // Trimming only decides whether the name is blank; the stored name keeps its leading space.
  EXPECT_EQ(ref->nombre, " Ventas");
  EXPECT_EQ(ref->color, "#6E7584");
}

struct Summary {
  const char* name;
  const char* map;
  const char* estado;
  const char* texto;
};

class TareaCreadaTexto : public ::testing::TestWithParam<Summary> {};

TEST_P(TareaCreadaTexto, SummarisesTeamStateColumnAndDueDate) {
  auto tarea = TareaCreada::fromJson(parse(GetParam().map));
  ASSERT_TRUE(tarea);
  EXPECT_EQ(tarea->estado, GetParam().estado);
  EXPECT_EQ(tarea->texto(), GetParam().texto);
}

// A closed task ignores workflowState and takes estado, or pending without one; an open task
// prefers workflowState. The column's name follows a slash unless the column is a base one or
// repeats the state's label, as PENDIENTE does in spite of its capitals. A due text is trimmed and
// comes last. An unknown state stays raro in estado but is shown as Activa.
INSTANTIATE_TEST_SUITE_P(
    Cases, TareaCreadaTexto,
    ::testing::Values(
        Summary{"ClosedTakesEstadoOnly", R"({"id": "t", "cerrada": true, "workflowState": "active"})", "pending",
                "Tarea para otro grupo · Pendiente"},
        Summary{"OwnColumn", R"({"id": "t", "equipoNombre": "Ventas", "workflowState": "active",
                                "columna": {"nombre": "Revisión"}})",
                "active", "Tarea para Ventas · Activa / Revisión"},
        Summary{"BaseColumn", R"({"id": "t", "estado": "completed", "columna": {"nombre": "Cierre", "base": true},
                                 "vence": "  mañana "})",
                "completed", "Tarea para otro grupo · Realizada · mañana"},
        Summary{"ColumnNamedLikeItsState", R"({"id": "t", "columna": {"nombre": "PENDIENTE"}})", "pending",
                "Tarea para otro grupo · Pendiente"},
        Summary{"UnknownState", R"({"id": "t", "estado": "raro", "cerrada": true})", "raro",
                "Tarea para otro grupo · Activa"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TareaCreada, MessageListsOnlyEntriesWithAnId) {
  // Only a and 3 remain. The null id, the plain string and the entry without an id are dropped,
  // and so is id 2, because its column's estado is a number.
  const auto tareas = TareaCreada::deMensaje(parse(R"({"tareasCreadas": [{"id": "a", "titulo": "Uno"}, {"id": null},
      "x", {"titulo": "sin id"}, {"id": 2, "columna": {"estado": 1}}, {"id": 3}]})"));
  ASSERT_EQ(tareas.size(), 2u);
  EXPECT_EQ(tareas[0].titulo, "Uno");
  EXPECT_EQ(tareas[1].id, "3");
  EXPECT_TRUE(TareaCreada::deMensaje(parse(R"({"tareasCreadas": {}})")).empty());
}

}  // namespace
}  // namespace zavilo
