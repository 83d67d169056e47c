/*
 * Checks the rules behind editing chat filters: putting an emoji into a filter's name, choosing
 * its contacts, and arranging the filter bar. The choice and the order are objects that change
 * with each call, so the steps inside those tests depend on the ones before them.
 */
#include "features/workspace/presentation/sidebar/reglas_de_filtros.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

TEST(InsertarEnNombre, ReemplazaLaSeleccionYDejaElCursorDetras) {
  struct Caso {
    const char* nombre;
    ValorDeTexto valor;
    std::optional<ValorDeTexto> esperado;
  };
  const std::string veintinueve(29, 'a');
  // The limit of 30 counts the emoji as one character, while the cursor advances by two: 29
  // letters plus the emoji fit, yet the cursor ends at 31. A selection of -1 appends at the end.
  const Caso casos[] = {
      {"sin_seleccion_al_final", {"Equipo", -1, -1}, ValorDeTexto{"Equipo😀", 8, 8}},
      {"reemplaza_lo_elegido", {"Equipo", 0, 3}, ValorDeTexto{"😀ipo", 2, 2}},
      {"cabe_justo", {veintinueve, 29, 29}, ValorDeTexto{veintinueve + "😀", 31, 31}},
      {"pasaria_de_treinta", {veintinueve + "b", 30, 30}, std::nullopt},
  };
  for (const auto& caso : casos) EXPECT_EQ(insertarEnNombre(caso.valor, "😀"), caso.esperado) << caso.nombre;
}

class Eleccion : public ::testing::Test {
 protected:
  // The two contacts without an id share a name, which stands in as their key, so one toggle picks
  // both.
  std::vector<Json> contactos{
      {{"id", "u-2"}, {"name", "beto"}, {"username", "bb"}, {"info", "zapatero"}},
      {{"id", "u-1"}, {"name", "Ana"}, {"username", "azeta"}},
      {{"name", "Sin Id"}},
      {{"name", "Sin Id"}},
  };
};

TEST_F(Eleccion, BuscaPorNombreOUsuarioYOrdenaPorNombre) {
  auto nombres = [&](EleccionDeFiltro& e, std::string_view q) {
    std::string salida;
    for (const Json* c : e.visibles(q)) salida += json::text(*c, "name") + ",";
    return salida;
  };
  EleccionDeFiltro e(contactos, {});
  // Sorting ignores case: by bytes, "Sin Id" would come before "beto".
  EXPECT_EQ(nombres(e, ""), "Ana,beto,Sin Id,Sin Id,");
  EXPECT_EQ(nombres(e, " ZETA "), "Ana,");
  // The info field is not searched.
  EXPECT_EQ(nombres(e, "zapa"), "");
}

TEST_F(Eleccion, LaCuentaIncluyeAusentesPeroElResultadoNo) {
  EleccionDeFiltro e(contactos, {"u-9"});
  EXPECT_EQ(e.cuenta(), "1 elegido");
  EXPECT_FALSE(e.puedeGuardar("   "));
  ASSERT_TRUE(e.guardar(" Escakas "));
  EXPECT_EQ(*e.guardar(" Escakas "), (DatosDeFiltro{"Escakas", {}}));
  e.alternar("u-1");
  e.alternar("u-2");
  e.alternar("Sin Id");
  EXPECT_EQ(e.cuenta(), "4 elegidos");
  // The ids follow the contact list, not the order of toggling, and u-9 is left out because no
  // contact has it.
  EXPECT_EQ(e.guardar("X")->ids, (std::vector<std::string>{"u-2", "u-1", "Sin Id", "Sin Id"}));
  e.alternar("u-9");
  e.alternar("u-1");
  e.alternar("u-2");
  e.alternar("Sin Id");
  EXPECT_EQ(e.cuenta(), "Elegí al menos uno");
  EXPECT_FALSE(e.guardar("X"));
}

TEST(Orden, QuitarDevolverYMover) {
  OrdenDeFiltros orden({"no_leidos", "filtro:a", "grupos", "filtro:b"});
  // The target is a gap counted before the item is taken out, so moving 0 to 3 leaves it at index
  // 2.
  orden.mover(0, 3);
  EXPECT_EQ(orden.orden(), (std::vector<std::string>{"filtro:a", "grupos", "no_leidos", "filtro:b"}));
  orden.mover(3, 0);
  EXPECT_EQ(orden.orden(), (std::vector<std::string>{"filtro:b", "filtro:a", "grupos", "no_leidos"}));
  orden.quitar("grupos");
  orden.quitar("filtro:a");
  EXPECT_EQ(orden.fijosSacados(), (std::vector<std::string>{"grupos"}));
  // The second list names the removed custom filters without their prefix; a removed fixed one
  // such as "grupos" stays out of it.
  EXPECT_EQ(orden.guardar(), (BarraDeFiltros{{"filtro:b", "no_leidos"}, {"a"}}));
  orden.devolver("filtro:a");
  EXPECT_EQ(orden.guardar(), (BarraDeFiltros{{"filtro:b", "no_leidos", "filtro:a"}, {}}));
  orden.quitar("filtro:b");
  orden.quitar("no_leidos");
  orden.quitar("filtro:a");
  EXPECT_EQ(orden.guardar(), (BarraDeFiltros{{}, {"b", "a"}}));
}

}  // namespace
}  // namespace zavilo
