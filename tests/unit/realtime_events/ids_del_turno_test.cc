/*
 * Checks the lookup of a message's position by its id, where IdsDelTurno may answer from what it
 * learned earlier in the same turn of the main loop. Each case looks once, changes the list, and
 * looks again; the answers must match the list as it now is. Cases that replace a message in place
 * keep the list's length, so they call olvidar() or let the turn end first.
 */
#include "features/workspace/presentation/controllers/ids_del_turno.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

#include "support/main_loop_pump.h"

namespace zavilo {
namespace {

Json lista(std::initializer_list<const char*> ids) {
  Json mensajes = Json::array();
  for (const char* id : ids) mensajes.push_back(Json{{"id", id}, {"text", "hola"}});
  return mensajes;
}

// What happens to the chat's list after it was first looked in, and what a
// second look for "x" then finds.
struct Cambio {
  const char* name;
  // Receives the index as well as the list, so a case decides whether the change is made known or
  // happens behind its back.
  std::function<void(Json& mensajes, IdsDelTurno& ids)> cambiar;
  std::optional<std::size_t> posicionDeX;
  friend void PrintTo(const Cambio& c, std::ostream* os) { *os << c.name; }
};

class IdsDelTurnoTest : public ::testing::TestWithParam<Cambio> {};

TEST_P(IdsDelTurnoTest, FindsWhatTheListHolds) {
  IdsDelTurno ids;
  Json mensajes = lista({"a", "b", "c"});
  // One hit and one miss, so that both kinds of answer exist before the list changes.
  ASSERT_EQ(ids.buscar("c1", mensajes, "b"), 1u);
  ASSERT_EQ(ids.buscar("c1", mensajes, "x"), std::nullopt);
  GetParam().cambiar(mensajes, ids);
  EXPECT_EQ(ids.buscar("c1", mensajes, "x"), GetParam().posicionDeX);
  // The list's other messages are where the list has them.
  for (std::size_t i = 0; i < mensajes.size(); ++i) {
    const std::string id = json::text(mensajes[i], "id");
    EXPECT_EQ(ids.buscar("c1", mensajes, id), i) << id;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdsDelTurnoTest,
    ::testing::Values(
        Cambio{"nothing", [](Json&, IdsDelTurno&) {}, std::nullopt},
        Cambio{"inserted_and_noted",
               [](Json& m, IdsDelTurno& ids) {
                 // b and c move to 2 and 3, which the loop in the test body checks as well. The
                 // noting comes after the insertion, when the list already holds x.
                 m.insert(m.begin() + 1, Json{{"id", "x"}});
                 ids.anotar("c1", m, "x");
               },
               1u},
        Cambio{"pushed_by_others", [](Json& m, IdsDelTurno&) { m.push_back(Json{{"id", "x"}}); }, 3u},
        Cambio{"taken_out_by_others", [](Json& m, IdsDelTurno&) { m.erase(0); }, std::nullopt},
        Cambio{"replaced_in_place_then_forgotten",
               [](Json& m, IdsDelTurno& ids) {
                 m[2] = Json{{"id", "x"}};
                 ids.olvidar();
               },
               2u},
        Cambio{"replaced_in_place_in_a_later_turn",
               [](Json& m, IdsDelTurno&) {
                 // Ends the turn before the replacement, so the next look has to read the list
                 // afresh.
                 testing::pumpPending();
                 m[0] = Json{{"id", "x"}};
               },
               0u},
        Cambio{"another_chat_noted",
               [](Json&, IdsDelTurno& ids) {
                 // Finding x in c2 must not make it appear in c1: positions belong to one chat.
                 Json otra = lista({"x"});
                 ids.buscar("c2", otra, "x");
               },
               std::nullopt}));

// A chat without a usable list reads as holding nothing, with no exception.
TEST(IdsDelTurno, ListsThatAreNotListsHoldNothing) {
  IdsDelTurno ids;
  EXPECT_EQ(ids.buscar("c1", Json::object(), "a"), std::nullopt);
  EXPECT_EQ(ids.buscar("c1", Json(), "a"), std::nullopt);
  EXPECT_EQ(posicionDeId(Json("a"), "a"), std::nullopt);
}

}  // namespace
}  // namespace zavilo
