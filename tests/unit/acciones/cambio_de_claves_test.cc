// An action's own change of a map undone: what it wrote goes back, what
// others wrote since stays.

#include <functional>

#include <gtest/gtest.h>

#include "features/workspace/presentation/controllers/acciones/cambio_de_claves.h"

namespace zavilo::testing {
namespace {

// One change and its undo: cambiar writes through the CambioDeClaves, mientras writes to the map
// behind its back, and esperado is the map once deshacer has run.
struct Caso {
  const char* nombre;
  Json inicial;
  std::function<void(CambioDeClaves&, Json&)> cambiar;
  // What happens to the map between the change and its undo (an event).
  std::function<void(Json&)> mientras;
  Json esperado;
  bool deshizoAlgo;
};

class CambioDeClavesTest : public ::testing::TestWithParam<Caso> {};

TEST_P(CambioDeClavesTest, UndoesOnlyWhatItStillOwns) {
  const Caso& caso = GetParam();
  Json mapa = caso.inicial;
  CambioDeClaves cambio;
  caso.cambiar(cambio, mapa);
  // Cases where nobody else writes pass nullptr, and calling an empty std::function would throw.
  if (caso.mientras) caso.mientras(mapa);
  // The answer is true as soon as one key went back, even if another was left to its later writer.
  EXPECT_EQ(cambio.deshacer(mapa), caso.deshizoAlgo);
  EXPECT_EQ(mapa, caso.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CambioDeClavesTest,
    ::testing::Values(
        Caso{"vuelve_el_valor_anterior", {{"text", "a"}},
             [](CambioDeClaves& c, Json& m) { c.poner(m, "text", Json("b")); }, nullptr, {{"text", "a"}}, true},
        Caso{"una_clave_nueva_se_quita", {{"id", "m1"}},
             [](CambioDeClaves& c, Json& m) { c.poner(m, "starred", Json(true)); }, nullptr, {{"id", "m1"}}, true},
        Caso{"una_clave_quitada_vuelve", {{"starred", true}},
             [](CambioDeClaves& c, Json& m) { c.poner(m, "starred", std::nullopt); }, nullptr, {{"starred", true}},
             true},
        Caso{"un_cambio_posterior_se_queda", {{"text", "a"}},
             [](CambioDeClaves& c, Json& m) { c.poner(m, "text", Json("b")); },
             [](Json& m) { m["text"] = "c"; }, {{"text", "c"}}, false},
        Caso{"solo_vuelven_las_claves_propias", {{"text", "a"}},
             [](CambioDeClaves& c, Json& m) {
               // The event then replaces text, so that key is no longer owned, while edited still
               // holds the written true. The undo removes edited, leaves "del servidor" and
               // returns true.
               c.poner(m, "text", Json("b"));
               c.poner(m, "edited", Json(true));
             },
             [](Json& m) { m["text"] = "del servidor"; }, {{"text", "del servidor"}}, true},
        Caso{"dos_escrituras_vuelven_a_la_primera", {{"text", "a"}},
             [](CambioDeClaves& c, Json& m) {
               // The second write must not take "b" as the value to restore. Ownership is judged
               // against "c", the last value written, but the undo goes back to "a", the value
               // before the first.
               c.poner(m, "text", Json("b"));
               c.poner(m, "text", Json("c"));
             },
             nullptr, {{"text", "a"}}, true},
        Caso{"un_valor_propio_para_deshacer", {{"unreadCount", 0}},
             [](CambioDeClaves& c, Json& m) {
               // The fourth argument replaces the value found in the map as the one to restore:
               // the map holds 0 and 0 is written, yet the undo leaves 5.
               c.poner(m, "unreadCount", Json(0), std::optional<Json>(Json(5)));
             },
             nullptr, {{"unreadCount", 5}}, true},
        Caso{"una_lista_igual_en_otro_objeto_sigue_siendo_propia", {{"reactions", Json::array()}},
             [](CambioDeClaves& c, Json& m) { c.poner(m, "reactions", Json::array({{{"emoji", "x"}}})); },
             [](Json& m) { m = Json::parse(m.dump()); }, {{"reactions", Json::array()}}, true}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

TEST(CambioDeClaves, TellsWhetherAKeyIsStillItsOwn) {
  Json mapa = {{"pinnedMessage", {{"messageId", "m1"}}}};
  CambioDeClaves cambio;
  cambio.poner(mapa, "pinnedMessage", Json{{"messageId", "m2"}});
  EXPECT_TRUE(cambio.sigueSiendoPropio(mapa, "pinnedMessage"));
  // A key that was not written through this object is not its own.
  EXPECT_FALSE(cambio.sigueSiendoPropio(mapa, "otra"));
  // Ownership compares the value, so m3 in place of the written m2 ends it although the key is
  // still there.
  mapa["pinnedMessage"] = Json{{"messageId", "m3"}};
  EXPECT_FALSE(cambio.sigueSiendoPropio(mapa, "pinnedMessage"));
}

}  // namespace
}  // namespace zavilo::testing
