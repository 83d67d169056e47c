// The personal board's view preferences over a preferences file in a temp
// directory: read once, choices that outlast a later read, and the saved
// column order with its own-column places.

#include <gtest/gtest.h>

#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"
#include "support/temp_dir.h"

namespace zavilo::testing {
namespace {

// Each test gets its own directory and store, so nothing one test saves is visible to the next.
// The objects under test are built inside each test rather than here, because several tests must
// write to the store before such an object exists or reads it.
class PreferenciasTest : public ::testing::Test {
 protected:
  // The identity lambda makes each string its own key, so a result can be compared directly with a
  // list of keys.
  std::vector<std::string> ordenar(OrdenMiTablero& orden, const std::vector<std::string>& claves) {
    return orden.aplicar<std::string>(claves, [](const std::string& clave) { return clave; });
  }

  // Must stay declared before `guardadas_`, whose initializer already asks it for a path.
  TempDir dir_;
  Preferences guardadas_{dir_.path() / "preferences.json"};
};

// The order the server gives: states first, then own columns. The cases below show that columns
// missing from a saved order follow this order.
const std::vector<std::string> kNatural{"estado-pending", "estado-active", "estado-completed", "propia-A", "propia-B"};

struct CasoDeOrden {
  const char* nombre;
  std::vector<std::string> guardado;
  std::vector<std::string> items;
  std::vector<std::string> esperado;
};

class Ordenes : public PreferenciasTest, public ::testing::WithParamInterface<CasoDeOrden> {};

TEST_P(Ordenes, PlaceTheStatesAndFillTheOwnPlacesInTheServersOrder) {
  // An empty `guardado` leaves the key unset, so that case covers a store without any order, not a
  // stored empty list.
  if (!GetParam().guardado.empty()) guardadas_.setStringList("mi_tablero_orden", GetParam().guardado);
  OrdenMiTablero orden{AlmacenDePreferencias(&guardadas_)};
  EXPECT_EQ(ordenar(orden, GetParam().items), GetParam().esperado);
}

// In the second case the saved list has own columns at places 0 and 2. Those places are filled in
// item order, propia-A then propia-B, while estado-active keeps place 1; the unsaved pending and
// completed follow at the end. In the last case estado-active is saved at 0 and 2 and place 2
// counts, so pending comes first.
INSTANTIATE_TEST_SUITE_P(
    Casos, Ordenes,
    ::testing::Values(
        CasoDeOrden{"sin_orden_guardado", {}, kNatural, kNatural},
        CasoDeOrden{"huecos_propios_en_orden_del_servidor",
                    {"propia-B", "estado-active", "propia-A"},
                    kNatural,
                    {"propia-A", "estado-active", "propia-B", "estado-pending", "estado-completed"}},
        CasoDeOrden{"columna_que_ya_no_existe",
                    {"estado-completed", "propia-X", "estado-pending"},
                    {"estado-pending", "estado-active", "estado-completed"},
                    {"estado-completed", "estado-pending", "estado-active"}},
        CasoDeOrden{"columna_nueva_al_final",
                    {"propia-A", "estado-completed", "estado-active", "estado-pending"},
                    kNatural,
                    {"propia-A", "estado-completed", "estado-active", "estado-pending", "propia-B"}},
        CasoDeOrden{"clave_repetida_toma_su_ultimo_lugar",
                    {"estado-active", "estado-pending", "estado-active"},
                    {"estado-pending", "estado-active", "estado-completed"},
                    {"estado-pending", "estado-active", "estado-completed"}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(PreferenciasTest, TheSavedOrderIsReadBeforeAnyOrderIsBuiltSoAMoveNeverWipesIt) {
  guardadas_.setStringList("mi_tablero_orden", {"estado-completed", "estado-active", "estado-pending"});
  OrdenMiTablero orden{AlmacenDePreferencias(&guardadas_)};
  // A screen that never asked for the order arranges its columns, moves
  // one and saves: it starts from the stored order, not the natural one.
  std::vector<std::string> columnas = ordenar(orden, {"estado-pending", "estado-active", "estado-completed"});
  // From the stored order the swap gives active, completed, pending. From the natural one it would
  // give active, pending, completed, so the final check tells the two starts apart.
  std::swap(columnas[0], columnas[1]);
  orden.guardar(columnas);
  EXPECT_EQ(guardadas_.getStringList("mi_tablero_orden"),
            (std::vector<std::string>{"estado-active", "estado-completed", "estado-pending"}));
}

TEST_F(PreferenciasTest, NothingStoredGivesTheListViewAndBothHelpNotes) {
  PreferenciaVistaMiTablero vista{AlmacenDePreferencias(&guardadas_)};
  AyudaDeMiTablero tablero("mi_tablero_ayuda_tablero_cerrada", AlmacenDePreferencias(&guardadas_));
  vista.cargar();
  tablero.cargar();
  EXPECT_EQ(vista.value(), VistaMiTablero::lista);
  // The stored flag means "closed" while `value()` means "shown", so a missing flag reads as true.
  EXPECT_TRUE(tablero.value());
}

TEST_F(PreferenciasTest, AViewIsReadOnceAndAnUnknownNameChangesNothing) {
  guardadas_.setString("mi_tablero_vista", "mosaico");
  PreferenciaVistaMiTablero vista{AlmacenDePreferencias(&guardadas_)};
  vista.cargar();
  EXPECT_EQ(vista.value(), VistaMiTablero::lista);
  guardadas_.setString("mi_tablero_vista", "tablero");
  // The first read used up the only one, even though it found a name it could not use. The valid
  // name stored since then is seen only by a new object.
  vista.cargar();
  EXPECT_EQ(vista.value(), VistaMiTablero::lista);
  PreferenciaVistaMiTablero otra{AlmacenDePreferencias(&guardadas_)};
  otra.cargar();
  EXPECT_EQ(otra.value(), VistaMiTablero::tablero);
}

TEST_F(PreferenciasTest, AChoiceBeforeTheReadIsNotOverriddenAndIsStored) {
  // Stored as the opposite of the choice, so a read that overrode it would show.
  guardadas_.setString("mi_tablero_vista", "lista");
  PreferenciaVistaMiTablero vista{AlmacenDePreferencias(&guardadas_)};
  vista.elegir(VistaMiTablero::tablero);
  vista.cargar();
  EXPECT_EQ(vista.value(), VistaMiTablero::tablero);
  // A second `Preferences` built from the path alone can only know the choice if it had already
  // reached the file.
  EXPECT_EQ(Preferences(guardadas_.file()).getString("mi_tablero_vista"), "tablero");
}

TEST_F(PreferenciasTest, ClosingTheBoardsHelpLeavesTheListsShown) {
  AyudaDeMiTablero tablero("mi_tablero_ayuda_tablero_cerrada", AlmacenDePreferencias(&guardadas_));
  AyudaDeMiTablero lista("mi_tablero_ayuda_lista_cerrada", AlmacenDePreferencias(&guardadas_));
  tablero.cerrar();
  lista.cargar();
  EXPECT_FALSE(tablero.value());
  EXPECT_TRUE(lista.value());
  // A new object under the same key shows that the closing was stored, not just remembered by
  // `tablero`.
  AyudaDeMiTablero luego("mi_tablero_ayuda_tablero_cerrada", AlmacenDePreferencias(&guardadas_));
  luego.cargar();
  EXPECT_FALSE(luego.value());
}

TEST_F(PreferenciasTest, TheProcessWideInstancesUseTheProcessWideStore) {
  // The process-wide store is pointed at the temp directory before `instance()` writes to it.
  Preferences::useFileForTesting(dir_.path() / "proceso.json");
  Preferences::instance().setBool("mi_tablero_ayuda_lista_cerrada", true);
  AyudaDeMiTablero::lista().cargar();
  EXPECT_FALSE(AyudaDeMiTablero::lista().value());
  EXPECT_EQ(AyudaDeMiTablero::tablero().clave(), "mi_tablero_ayuda_tablero_cerrada");
}

}  // namespace
}  // namespace zavilo::testing
