/*
 * Checks the rules for choosing chats: which are ticked, which are visible under a filter and a
 * search, and when the choice can be saved. The fixture seeds five chats that differ in pinning,
 * type, team, age and permission, and the tests tick, filter and search on one chooser built from
 * them. Ticks, filter and search text are state held by the chooser, so the order of calls inside
 * a test matters. The current time is passed in at each query that needs it, which keeps the
 * results independent of the real clock.
 */
#include "features/workspace/presentation/reglas_de_paneles/eleccion_de_chats.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

constexpr std::int64_t kAhora = 1'760'000'000'000;
// One day in milliseconds: 24 × 60 × 60 × 1,000.
constexpr std::int64_t kDia = 86'400'000;

ChatElegible chat(std::string id, std::string nombre, bool elegido = false) {
  ChatElegible c;
  c.id = std::move(id);
  c.nombre = std::move(nombre);
  c.elegido = elegido;
  return c;
}

std::vector<std::string> ids(const std::vector<const ChatElegible*>& lista) {
  std::vector<std::string> salida;
  for (const auto* c : lista) salida.push_back(c->id);
  return salida;
}

class EleccionTest : public ::testing::Test {
 protected:
  // Only chat 1, two days old, counts as recent: chat 2 is 31 days old and the others have no last
  // message time. Chat 4 starts chosen although it is not permitted, which lets the tests check
  // that such a tick stays.
  static std::vector<ChatElegible> sembrar() {
    auto accion = chat("1", "Acción", true);
    accion.fijado = true;
    accion.ultimoMensajeAt = kAhora - 2 * kDia;
    auto directo = chat("2", "Ana");
    directo.tipo = "directo";
    directo.ultimoMensajeAt = kAhora - 31 * kDia;
    auto equipo = chat("3", "Plataforma");
    equipo.equipoNombre = "Infra";
    auto vedado = chat("4", "Finanzas", true);
    vedado.permitido = false;
    vedado.fijado = true;
    return {accion, directo, equipo, vedado, chat("5", "Façade")};
  }
  EleccionDeChats eleccion_{sembrar()};
};

TEST(Plano, FoldsOnlyTheListedLetters) {
  // The cedilla is kept while accents and the tilde are removed, so a search for "facade" does not
  // find "Façade".
  EXPECT_EQ(plano("ÁCCIÓN Ñandú"), "accion nandu");
  EXPECT_EQ(plano("Façade"), "façade");
}

TEST_F(EleccionTest, StartsWithTheChosenAndNoChanges) {
  EXPECT_EQ(eleccion_.elegidos(), (std::vector<std::string>{"1", "4"}));
  EXPECT_FALSE(eleccion_.puedeGuardar(false));
  // Unticking chat 1 leaves only 4, which differs from the starting choice and can be saved,
  // unless the argument is true.
  eleccion_.alternar("1");
  EXPECT_TRUE(eleccion_.puedeGuardar(false));
  EXPECT_FALSE(eleccion_.puedeGuardar(true));
  // Ticking chat 1 again puts it after 4. The order is now different but the set is the same, so
  // it counts as no change.
  eleccion_.alternar("1");
  EXPECT_FALSE(eleccion_.hayCambios());
  EXPECT_EQ(eleccion_.elegidos(), (std::vector<std::string>{"4", "1"}));  // set order: added last
}

TEST_F(EleccionTest, AChatClosedToAssistantsCannotBeUnticked) {
  eleccion_.alternar("4");
  EXPECT_TRUE(eleccion_.elegido("4"));
}

struct CasoDeFiltro {
  const char* nombre;
  std::optional<FiltroDeChats> filtro;
  std::string busqueda;
  std::vector<std::string> visibles;
  std::string resumen;
};

class FiltrosTest : public EleccionTest, public ::testing::WithParamInterface<CasoDeFiltro> {};

TEST_P(FiltrosTest, FiltersAndSearchCombine) {
  if (GetParam().filtro) eleccion_.tocarFiltro(*GetParam().filtro);
  eleccion_.buscar(GetParam().busqueda);
  EXPECT_EQ(ids(eleccion_.visibles(kAhora)), GetParam().visibles);
  EXPECT_EQ(eleccion_.resumen(kAhora), GetParam().resumen);
}

// With no filter or search the summary is the title with the total; otherwise it is a count,
// singular for one. In the last row the pinned filter leaves chats 1 and 4, and "an" is found in
// "finanzas" but not in "accion", so only 4 remains. The search text is trimmed and folded like
// the names.
INSTANTIATE_TEST_SUITE_P(
    Casos, FiltrosTest,
    ::testing::Values(CasoDeFiltro{"todos", std::nullopt, "", {"1", "2", "3", "4", "5"}, "Todos tus chats  5"},
                      CasoDeFiltro{"recientesSinHora", FiltroDeChats::recientes, "", {"1"}, "1 chat"},
                      CasoDeFiltro{"fijados", FiltroDeChats::fijados, "", {"1", "4"}, "2 chats"},
                      CasoDeFiltro{"equipos", FiltroDeChats::equipos, "", {"3"}, "1 chat"},
                      CasoDeFiltro{"directos", FiltroDeChats::directos, "", {"2"}, "1 chat"},
                      CasoDeFiltro{"acentos", std::nullopt, " accion ", {"1"}, "1 chat"},
                      CasoDeFiltro{"cedillaSinPlegar", std::nullopt, "facade", {}, "0 chats"},
                      CasoDeFiltro{"fijadosYBusqueda", FiltroDeChats::fijados, "an", {"4"}, "1 chat"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(EleccionTest, TheActiveChipClearsItself) {
  eleccion_.tocarFiltro(FiltroDeChats::fijados);
  eleccion_.tocarFiltro(FiltroDeChats::directos);
  EXPECT_EQ(eleccion_.filtro(), FiltroDeChats::directos);
  eleccion_.tocarFiltro(FiltroDeChats::directos);
  EXPECT_EQ(eleccion_.filtro(), std::nullopt);
}

TEST_F(EleccionTest, TheBulkButtonCountsOnlyVisibleChatsThatAcceptAssistants) {
  // Chats 1 and 4 are visible, but 4 is not permitted, so the count is 1. Chat 1 is ticked, so the
  // button offers to remove it, and once it is removed, to choose it.
  eleccion_.tocarFiltro(FiltroDeChats::fijados);
  EXPECT_EQ(eleccion_.textoMasivo(kAhora), "Quitar los 1");
  eleccion_.aplicarMasivo(kAhora);
  EXPECT_EQ(eleccion_.elegidos(), (std::vector<std::string>{"4"}));
  EXPECT_EQ(eleccion_.textoMasivo(kAhora), "Elegir los 1");
  // Only chat 4 is left visible and it cannot be changed, so there is no button text.
  eleccion_.buscar("finanzas");
  EXPECT_EQ(eleccion_.textoMasivo(kAhora), std::nullopt);
}

TEST(Contador, PastThreeHundredNothingCanBeSaved) {
  std::vector<ChatElegible> chats;
  // Ids 0 to 299 start chosen and 300 does not, so a single tick goes past the limit.
  for (int i = 0; i < 301; ++i) chats.push_back(chat(std::to_string(i), "c" + std::to_string(i), i < 300));
  EleccionDeChats eleccion(chats);
  EXPECT_EQ(eleccion.contador().texto, "300 elegidos de 301");
  eleccion.alternar("300");
  EXPECT_EQ(eleccion.contador().texto, "301 elegidos");
  EXPECT_EQ(eleccion.contador().pasado, " · hasta 300");
  EXPECT_FALSE(eleccion.puedeGuardar(false));
  // Back to 300 chosen, which is within the limit, and 300 in place of 0 is a change, so saving is
  // possible.
  eleccion.alternar("0");
  EXPECT_TRUE(eleccion.puedeGuardar(false));

  EleccionDeChats uno({chat("a", "A", true)});
  EXPECT_EQ(uno.contador().texto, "1 elegido de 1");
}

TEST(Color, TeamColourElseAStablePaletteHue) {
  auto c = chat("1", "Ventas");
  c.equipoColor = "#12aB34";
  EXPECT_EQ(colorDeChat(c).rgb, 0x12AB34u);
  // Without the leading "#" the team colour is not read and the palette index, from 0 to 4, stands
  // in. Two chats with different ids and the same name get the same index.
  c.equipoColor = "12ab34";
  EXPECT_EQ(colorDeChat(c).rgb, std::nullopt);
  EXPECT_EQ(colorDeChat(c).paleta, colorDeChat(chat("9", "Ventas")).paleta);
  EXPECT_GE(colorDeChat(c).paleta, 0);
  EXPECT_LT(colorDeChat(c).paleta, 5);
}

}  // namespace
}  // namespace zavilo
