/*
 * Checks the set of selected message ids: which calls change it, when listeners hear of it and how
 * it maps back onto a list of messages. Each operation case fills the set by toggling, resets the
 * notice count and runs a single call, so the count belongs to that call alone. The remaining
 * tests cover disposal, feed order, pruning after a reload and the rule for which messages can be
 * selected.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"

namespace zavilo {
namespace {

Json mensaje(const std::string& id, const std::string& type = "user") { return {{"id", id}, {"type", type}}; }

std::vector<std::string> idsDe(const Json& messages) {
  std::vector<std::string> ids;
  for (const auto& m : messages) ids.push_back(json::text(m, "id"));
  return ids;
}

class SeleccionTest : public ::testing::Test {
 protected:
  SeleccionDeMensajes seleccion;
  int avisos = 0;
  // Declared after the counter and the selection, so the connection is destroyed before either of
  // them.
  ScopedConnection oyente = seleccion.addListener([this] { ++avisos; });
};

struct Operacion {
  const char* name;
  std::vector<std::string> antes;
  std::function<void(SeleccionDeMensajes&)> hacer;
  // The expected ids in the order they were selected, since the comparison is between vectors.
  std::vector<std::string> despues;
  int avisos;

  friend void PrintTo(const Operacion& caso, std::ostream* os) { *os << caso.name; }
};

class SeleccionOperaciones : public SeleccionTest, public ::testing::WithParamInterface<Operacion> {};

TEST_P(SeleccionOperaciones, ChangesTheSetAndNotifiesOnlyAsSpecified) {
  const auto& caso = GetParam();
  for (const auto& id : caso.antes) seleccion.alternar(id);
  // The toggles that set up the case notify too and must not be counted.
  avisos = 0;
  caso.hacer(seleccion);
  EXPECT_EQ(seleccion.ids(), caso.despues);
  EXPECT_EQ(seleccion.cantidad(), caso.despues.size());
  EXPECT_EQ(seleccion.activa(), !caso.despues.empty());
  EXPECT_EQ(avisos, caso.avisos);
}

// A call notifies once if it changed the set, however many ids it touched, and otherwise not at
// all. Adding a, b, b to a set that holds a adds only b and gives one notice; adding a alone gives
// none.
INSTANTIATE_TEST_SUITE_P(
    Casos, SeleccionOperaciones,
    ::testing::Values(
        Operacion{"ToggleSelects", {}, [](auto& s) { s.alternar("a"); }, {"a"}, 1},
        Operacion{"ToggleDeselects", {"a", "b"}, [](auto& s) { s.alternar("a"); }, {"b"}, 1},
        Operacion{"AddCountsOnlyNewIds", {"a"}, [](auto& s) { s.agregar({"a", "b", "b"}); }, {"a", "b"}, 1},
        Operacion{"AddOfKnownIdsIsQuiet", {"a"}, [](auto& s) { s.agregar({"a"}); }, {"a"}, 0},
        Operacion{"RemoveSelected", {"a", "b"}, [](auto& s) { EXPECT_TRUE(s.quitar("a")); }, {"b"}, 1},
        Operacion{"RemoveUnknownIsQuiet", {"a"}, [](auto& s) { EXPECT_FALSE(s.quitar("z")); }, {"a"}, 0},
        Operacion{"RetainDrops", {"a", "b", "c"}, [](auto& s) { s.retener([](auto& id) { return id != "b"; }); },
                  {"a", "c"}, 1},
        Operacion{"RetainKeepingAllIsQuiet", {"a"}, [](auto& s) { s.retener([](auto&) { return true; }); }, {"a"}, 0},
        Operacion{"ClearNonEmpty", {"a", "b"}, [](auto& s) { s.limpiar(); }, {}, 1},
        Operacion{"ClearEmptyIsQuiet", {}, [](auto& s) { s.limpiar(); }, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SeleccionTest, AfterDisposeChangesStillApplyButNothingNotifies) {
  seleccion.alternar("a");
  seleccion.dispose();
  seleccion.alternar("b");
  seleccion.quitar("a");
  seleccion.limpiar();
  // The single notice comes from the toggle before dispose; the later calls still emptied the set.
  EXPECT_EQ(avisos, 1);
  EXPECT_FALSE(seleccion.activa());
}

TEST_F(SeleccionTest, SelectedMessagesFollowTheFeedNotTheOrderOfSelection) {
  // The bare text is no message and is passed over, while the map without an id can still be
  // matched.
  const Json messages = Json::array({mensaje("A"), mensaje("B"), "no es un mapa", mensaje("C"), Json{{"type", "user"}}});
  seleccion.alternar("A");
  seleccion.alternar("C");
  seleccion.alternar("B");
  EXPECT_EQ(idsDe(seleccion.seleccionadosEnOrden(messages)), (std::vector<std::string>{"A", "B", "C"}));
  // A map without an id is looked up as "".
  seleccion.alternar("");
  EXPECT_EQ(seleccion.seleccionadosEnOrden(messages).size(), 4u);
}

TEST_F(SeleccionTest, PruningDropsMessagesThatVanishedOrBecameSystemNotices) {
  seleccion.agregar({"keep", "gone", "now-system", "dup"});
  avisos = 0;
  // The id dup appears both as a system notice and as a user message; one selectable copy is
  // enough to keep it. The numeric id 7 matches no selected id.
  const Json reloaded = Json::array({mensaje("keep"), mensaje("now-system", "system"), Json{{"id", 7}},
                                     mensaje("dup", "system"), mensaje("dup")});
  seleccion.podar(reloaded);
  EXPECT_EQ(seleccion.ids(), (std::vector<std::string>{"keep", "dup"}));
  EXPECT_EQ(avisos, 1);
  // A second pruning against the same list drops nothing, so it must stay quiet.
  seleccion.podar(reloaded);
  EXPECT_EQ(avisos, 1);
}

TEST(MensajeSeleccionable, NeedsATextIdAndANonSystemType) {
  EXPECT_TRUE(mensajeSeleccionable(mensaje("m1")));
  EXPECT_TRUE(mensajeSeleccionable(Json{{"id", "m1"}}));
  // Only the text "system" rules a message out, so an absent type or one that is not text leaves
  // it selectable.
  EXPECT_TRUE(mensajeSeleccionable(Json{{"id", "m1"}, {"type", 3}}));
  EXPECT_FALSE(mensajeSeleccionable(mensaje("m1", "system")));
  EXPECT_FALSE(mensajeSeleccionable(mensaje("")));
  EXPECT_FALSE(mensajeSeleccionable(Json{{"id", 12}}));
  EXPECT_FALSE(mensajeSeleccionable(Json("m1")));
}

}  // namespace
}  // namespace zavilo
