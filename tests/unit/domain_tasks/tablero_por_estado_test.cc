/*
 * Checks the board that groups task columns under the three workflow states, along with the column
 * records and name helpers around it. A board comes from its own JSON form through fromJson, or
 * from a group's labels and a flat key order through deGrupo. Either way each state ends up with
 * at least one column, and the first one is its entry. Changes go through con, which hands the
 * lists to a callback and returns a new board with these rules applied again.
 */
#include "features/workspace/domain/models/tablero_por_estado.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "features/workspace/domain/models/columna_de_tarea.h"

namespace zavilo {
namespace {

Json parse(std::string_view text) { return *json::parse(text); }

// Keeps the order of the columns, so comparing the ids also checks their positions.
std::vector<std::string> idsOf(const std::vector<ColumnaDeEstado>& columnas) {
  std::vector<std::string> out;
  for (const auto& c : columnas) out.push_back(c.id);
  return out;
}

TEST(TaskWorkflow, ParsesOnlyExactWireCodes) {
  EXPECT_EQ(parseTaskWorkflow("pending"), TaskWorkflow::pending);
  EXPECT_EQ(parseTaskWorkflow("completed"), TaskWorkflow::completed);
  // Codes must match exactly; another letter case, an empty text and an absent value all mean
  // active.
  EXPECT_EQ(parseTaskWorkflow("Pending"), TaskWorkflow::active);
  EXPECT_EQ(parseTaskWorkflow(""), TaskWorkflow::active);
  EXPECT_EQ(parseTaskWorkflow(std::nullopt), TaskWorkflow::active);
  EXPECT_EQ(nombre(TaskWorkflow::completed), "Realizada");
  EXPECT_EQ(debugText(TaskWorkflow::pending), "TaskWorkflow.pending");
}

TEST(TableroPorEstado, EmptyInputGivesThreeBaseEntryColumns) {
  // An empty list, a list with some states missing or without columns, and a default board must
  // all give the same result.
  for (const TableroPorEstado& tablero :
       {*TableroPorEstado::fromJson(Json::array()),
        *TableroPorEstado::fromJson(parse(R"([{"estado": "pending", "columnas": []}, {"estado": "completed"}])")),
        TableroPorEstado()}) {
    ASSERT_EQ(tablero.cantidad(), 3u);
    const auto todas = tablero.todas();
    EXPECT_EQ(idsOf(todas), (std::vector<std::string>{"base:pending", "base:active", "base:completed"}));
    EXPECT_EQ(todas[0].nombre, "Pendiente");
    EXPECT_EQ(todas[1].nombre, "Activa");
    EXPECT_EQ(todas[2].nombre, "Realizada");
    // The column added for an empty state is base and entry at once, and it has no colour.
    for (const auto& c : todas) EXPECT_TRUE(c.base && c.entrada && !c.color) << c;
  }
}

TEST(TableroPorEstado, ListDecidesTheStateAndOnlyTheFirstColumnIsTheEntry) {
  // The columns contradict their surroundings: c1 claims to be pending inside the completed list,
  // and c2 also claims to be the entry. The string and the number 7 are no maps and are skipped.
  auto tablero = TableroPorEstado::fromJson(parse(R"([
    {"estado": "completed", "columnas": [
      {"id": "c1", "nombre": "Hecho", "estado": "pending", "entrada": true, "color": "#fff"},
      {"id": "c2", "nombre": "Archivado", "entrada": true}, "no es columna"]},
    {"estado": "raro", "columnas": [{"nombre": "Sin id"}]},
    7])"));
  ASSERT_TRUE(tablero);
  const auto& hechas = tablero->de(TaskWorkflow::completed);
  ASSERT_EQ(hechas.size(), 2u);
  // The state of the enclosing list wins over the one written in the column.
  EXPECT_EQ(hechas[0].estado, TaskWorkflow::completed);
  EXPECT_TRUE(hechas[0].entrada);
  // The stored "entrada" is ignored; being first in the list decides it.
  EXPECT_FALSE(hechas[1].entrada);
  EXPECT_EQ(hechas[0].color, "#fff");
  EXPECT_EQ(tablero->de(TaskWorkflow::active)[0].id, "null") << "an unknown state means active; a missing id reads as null";
  EXPECT_EQ(tablero->base(TaskWorkflow::completed).id, "c1") << "without a base column, the entry stands for the state";
  // Pending was not in the input, so its base column was added.
  EXPECT_EQ(tablero->entrada(TaskWorkflow::pending).id, "base:pending");
}

struct Refused {
  const char* name;
  const char* json;
};

class FromJsonRefuses : public ::testing::TestWithParam<Refused> {};

// A wrong kind inside a map refuses the whole board, while an entry that is no map at all is
// merely skipped.
TEST_P(FromJsonRefuses, ValuesOfTheWrongKind) { EXPECT_FALSE(TableroPorEstado::fromJson(parse(GetParam().json))); }

// The names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, FromJsonRefuses,
                         ::testing::Values(Refused{"StateNotText", R"([{"estado": 1}])"},
                                           Refused{"ColumnsNotList", R"([{"estado": "active", "columnas": {}}])"},
                                           Refused{"ColorNotText", R"([{"columnas": [{"id": "a", "color": 3}]}])"},
                                           Refused{"ColumnStateNotText", R"([{"columnas": [{"estado": true}]}])"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableroPorEstado, WritesItsJsonFormAndReadsItBack) {
  TableroPorEstado tablero = TableroPorEstado().con([](ColumnasPorEstado& listas) {
    // The new column goes behind the base one, so the base column stays the entry.
    listas[TaskWorkflow::active].push_back({"x", "Revisión", TaskWorkflow::active, false, false, "#123456"});
  });
  const Json json = tablero.toJson();
  // Index 1 is active, since the states are written as pending, active, completed. The colour key
  // appears only for a column that has one.
  EXPECT_EQ(json::dump(json[1]),
            R"({"estado":"active","nombre":"Activa","columnas":[)"
            R"({"id":"base:active","nombre":"Activa","estado":"active","base":true,"entrada":true},)"
            R"({"id":"x","nombre":"Revisión","estado":"active","base":false,"entrada":false,"color":"#123456"}]})");
  // Columns compare equal whatever their colour, so it is the dumped text above that proves the
  // colour is written.
  EXPECT_EQ(*TableroPorEstado::fromJson(json), tablero);
  // Base columns are written as "status:" plus the state and the others as "label:" plus the id,
  // state after state.
  EXPECT_EQ(tablero.ordenPlano(),
            (std::vector<std::string>{"status:pending", "status:active", "label:x", "status:completed"}));
  EXPECT_EQ(tablero.columna("x")->nombre, "Revisión");
  EXPECT_FALSE(tablero.columna(std::nullopt));
  EXPECT_FALSE(tablero.columna("nada"));
}

// Label 7 has a numeric id, z has an unknown state and no position, and a is the one with a
// colour. The list is not sorted by position.
const char* kLabels = R"([
  {"id": 7, "name": "Siete", "estado": "pending", "position": 2},
  {"id": "a", "name": "A", "estado": "active", "position": 5, "color": "#abcdef"},
  {"id": "b", "name": "B", "estado": "active", "position": 1},
  {"id": "z", "name": "Z", "estado": "raro"},
  {"id": "h", "name": "H", "estado": "completed", "position": 1}])";

TEST(DeGrupo, WithoutOrderPutsBaseFirstThenLabelsByPosition) {
  auto tablero = TableroPorEstado::deGrupo(parse(kLabels), Json());
  ASSERT_TRUE(tablero);
  EXPECT_EQ(idsOf(tablero->de(TaskWorkflow::pending)), (std::vector<std::string>{"base:pending", "7"}));
  // Among the active labels z counts as position 0, b has 1 and a has 5, so they follow the base
  // column as z, b, a.
  EXPECT_EQ(idsOf(tablero->de(TaskWorkflow::active)), (std::vector<std::string>{"base:active", "z", "b", "a"}))
      << "the unknown state goes under active, and position 0 comes first";
  EXPECT_EQ(idsOf(tablero->de(TaskWorkflow::completed)), (std::vector<std::string>{"base:completed", "h"}));
  EXPECT_EQ(tablero->columna("a")->color, "#abcdef");
}

TEST(DeGrupo, FollowsTheOrderAndSkipsRepeatedOrUnknownKeys) {
  // label:7 comes before its base column and is then repeated. A label that does not exist, a
  // number and an unknown prefix add nothing.
  const Json orden = parse(R"(["label:7", "status:pending", "label:7", "status:raro", "label:nadie", 5, "otra:cosa",
                               "label:b"])");
  auto tablero = TableroPorEstado::deGrupo(parse(kLabels), orden);
  ASSERT_TRUE(tablero);
  EXPECT_EQ(idsOf(tablero->de(TaskWorkflow::pending)), (std::vector<std::string>{"7", "base:pending"}));
  EXPECT_TRUE(tablero->de(TaskWorkflow::pending)[0].entrada);
  // Only b is named for active. The base column, which the order leaves out, goes to the front,
  // and the labels left over follow by position: z, then a.
  EXPECT_EQ(idsOf(tablero->de(TaskWorkflow::active)), (std::vector<std::string>{"base:active", "b", "z", "a"}));
  EXPECT_EQ(idsOf(tablero->de(TaskWorkflow::completed)), (std::vector<std::string>{"base:completed", "h"}));
}

TEST(DeGrupo, RoundTripsThroughItsFlatOrder) {
  // The given order is partial: z, b and the base column of pending are missing, so the board has
  // to place them before it can be written as a full order.
  const TableroPorEstado original = *TableroPorEstado::deGrupo(
      parse(kLabels), parse(R"(["label:h", "status:completed", "label:a", "status:active", "label:7"])"));
  Json labels = Json::array();
  int position = 0;
  // Base columns are left out because deGrupo adds them itself. The new positions run on across
  // the states: 7, a, z, b and h get 0 to 4.
  for (const ColumnaDeEstado& c : original.todas())
    if (!c.base)
      labels.push_back(Json{{"id", c.id}, {"name", c.nombre}, {"estado", wireCode(c.estado)},
                            {"color", c.color ? Json(*c.color) : Json()}, {"position", position++}});
  // The flat order now names each column, the base ones included, so it can rebuild the board on
  // its own.
  const TableroPorEstado again = *TableroPorEstado::deGrupo(labels, Json(original.ordenPlano()));
  EXPECT_EQ(again.todas(), original.todas());
  EXPECT_EQ(again.ordenPlano(), original.ordenPlano());
}

// A missing position counts as 0, but one given as text refuses the board, and so does a state
// that is not text.
TEST(DeGrupo, RefusesALabelPositionThatIsNotANumber) {
  EXPECT_FALSE(TableroPorEstado::deGrupo(parse(R"([{"id": "a", "position": "1"}])"), Json()));
  EXPECT_FALSE(TableroPorEstado::deGrupo(parse(R"([{"id": "a", "estado": 2}])"), Json()));
}

TEST(TableroPorEstado, ChangeThatEmptiesAStateRestoresItsBaseAsEntry) {
  const TableroPorEstado tablero = *TableroPorEstado::deGrupo(parse(kLabels), Json());
  const TableroPorEstado cambiado = tablero.con([](ColumnasPorEstado& listas) {
    // The callback may leave a state empty; con puts the base column back afterwards.
    listas[TaskWorkflow::active].clear();
    auto& pendientes = listas[TaskWorkflow::pending];
    // Pending turns from base:pending, 7 into 7, base:pending. The entry flag has to follow the
    // first place, so the old entry loses it.
    std::reverse(pendientes.begin(), pendientes.end());
  });
  EXPECT_EQ(idsOf(cambiado.de(TaskWorkflow::active)), (std::vector<std::string>{"base:active"}));
  EXPECT_TRUE(cambiado.entrada(TaskWorkflow::active).base);
  EXPECT_EQ(cambiado.entrada(TaskWorkflow::pending).id, "7");
  EXPECT_FALSE(cambiado.de(TaskWorkflow::pending)[1].entrada);
  EXPECT_EQ(tablero.de(TaskWorkflow::active).size(), 4u) << "the original board is unchanged";
}

// Equal columns must have equal hashes, or hashed containers would store the same column twice;
// the colour is left out of both.
TEST(ColumnaDeEstado, EqualityAndHashIgnoreTheColour) {
  ColumnaDeEstado a{"x", "X", TaskWorkflow::active, false, true, "#111111"};
  ColumnaDeEstado b = a;
  b.color = "#222222";
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<ColumnaDeEstado>{}(a), std::hash<ColumnaDeEstado>{}(b));
  EXPECT_NE(a, a.copyWith("Y"));
  // An argument of nullopt keeps the old value, and the colour carries over to the copy.
  EXPECT_EQ(a.copyWith(std::nullopt, TaskWorkflow::pending, false).color, "#111111");
  EXPECT_EQ(a.debugText(), "Columna(x, X, active, entrada)");
  EXPECT_EQ(a.copyWith(std::nullopt, std::nullopt, false).debugText(), "Columna(x, X, active)");
  // A missing id reads as the text "null", so even an empty map gives a column.
  EXPECT_EQ(ColumnaDeEstado::fromJson(Json::object())->id, "null");
}

TEST(BaseIds, NameTheirState) {
  EXPECT_EQ(idDeBase(TaskWorkflow::pending), "base:pending");
  EXPECT_EQ(estadoDeIdDeBase("base:completed"), TaskWorkflow::completed);
  // Unlike parseTaskWorkflow, an id that does not match exactly gives no state instead of falling
  // back to active.
  EXPECT_FALSE(estadoDeIdDeBase("base:Completed"));
  EXPECT_FALSE(estadoDeIdDeBase("label:x"));
}

TEST(NormalizarNombre, FoldsCaseAccentsAndBlanks) {
  // Blanks at the ends are removed and runs inside shrink to one space. Accented vowels and ñ lose
  // their marks, but ç and ý keep theirs.
  EXPECT_EQ(normalizarNombre("  Él   CAMIÓN\t"), "el camion");
  EXPECT_EQ(normalizarNombre("Ñandú ç ý"), "nandu ç ý");
  EXPECT_TRUE(mismoNombre("Realizada", " realizada"));
  EXPECT_FALSE(mismoNombre("Realizada", "Realizadas"));
}

TEST(ColumnaDeTarea, ShowsItsNameOnlyWhenItSaysMoreThanTheState) {
  // "pendiente " equals the name of the pending state once case and blanks are folded, so it tells
  // the reader nothing new and is hidden. Only the board name is left for the line, and without it
  // there is no line.
  auto pendiente = ColumnaDeTarea::fromJson(parse(R"({"nombre": "pendiente ", "tablero": {"nombre": "Ventas"}})"),
                                            TaskWorkflow::pending);
  ASSERT_TRUE(pendiente);
  // A missing id is empty here, not "null" as in ColumnaDeEstado.
  EXPECT_EQ(pendiente->id, "");
  EXPECT_FALSE(pendiente->nombreVisible());
  EXPECT_EQ(pendiente->linea(true), "Ventas");
  EXPECT_FALSE(pendiente->linea(false));
  auto propia = ColumnaDeTarea::fromJson(parse(R"({"id": 3, "nombre": "Diseño", "estado": "active",
      "tablero": {"nombre": "Ventas", "chatId": "c"}})"), TaskWorkflow::pending);
  // The state passed in is only a fallback; the column's own "estado" wins.
  EXPECT_EQ(propia->estado, TaskWorkflow::active);
  EXPECT_EQ(propia->linea(true), "Diseño · Ventas");
  EXPECT_EQ(propia->linea(false), "Diseño");
  auto base = ColumnaDeTarea::fromJson(parse(R"({"nombre": "Diseño", "base": true})"), TaskWorkflow::active);
  // A base column hides its name even when it differs from that of the state.
  EXPECT_FALSE(base->nombreVisible());
  EXPECT_FALSE(ColumnaDeTarea::fromJson(Json("x"), TaskWorkflow::active));
  EXPECT_FALSE(ColumnaDeTarea::fromJson(parse(R"({"estado": 1})"), TaskWorkflow::active));
  // The nested board is checked as well, so a chatId that is not text refuses the column.
  EXPECT_FALSE(ColumnaDeTarea::fromJson(parse(R"({"tablero": {"chatId": 1}})"), TaskWorkflow::active));
}

}  // namespace
}  // namespace zavilo
