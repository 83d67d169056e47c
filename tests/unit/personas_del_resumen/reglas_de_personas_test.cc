/*
 * Checks the layout and ordering rules for lists of people: pages of nine, row height, column
 * count, sort order, counts by status and button help. The small builders make people whose ids
 * reveal their position, and ids() reduces a result to those ids so that order can be compared
 * directly. Sorting and counting both receive the shown status as a function, and the tests pass
 * the same one to both so that the order and the counts agree.
 */
#include <gtest/gtest.h>

#include "features/resumen/domain/reglas_de_personas.h"

namespace zavilo {
namespace {

// The status id also produces the label: "offline" gets "Sin conexión", another id such as
// "ocupado" gets "Estado ocupado". The online flag is left at its default.
AvailabilityPerson persona(std::string id, std::string nombre, std::string estado = "disponible",
                           bool yo = false) {
  AvailabilityPerson p;
  p.userId = std::move(id);
  p.name = std::move(nombre);
  p.isSelf = yo;
  p.availability = {estado, estado == "offline" ? "Sin conexión" : "Estado " + estado, "#53F745", false, std::nullopt};
  return p;
}

// Ids equal the index, so the tenth person is "u9" and a page's content tells where it started.
std::vector<AvailabilityPerson> gente(std::size_t n) {
  std::vector<AvailabilityPerson> lista;
  for (std::size_t i = 0; i < n; ++i) lista.push_back(persona("u" + std::to_string(i), "P" + std::to_string(i)));
  return lista;
}

std::vector<std::string> ids(const std::vector<AvailabilityPerson>& lista) {
  std::vector<std::string> salida;
  for (const auto& p : lista) salida.push_back(p.userId);
  return salida;
}

// Shows the person's own status unchanged, the baseline for the override tested further down.
const EstadoMostrado kPropio = [](const AvailabilityPerson& p) { return p.availability; };

TEST(PeopleGrid, PaginasDeNueve) {
  struct Caso {
    std::size_t personas;
    std::size_t paginas;
    std::size_t enLaUltima;
    const char* textoPrimera;
  };
  // The page count is the size divided by 9, rounded up: 18 people fill 2 pages, 19 need a third
  // holding 1. No people means no pages.
  for (const Caso& caso : std::vector<Caso>{{0, 0, 0, "0 / 0"},
                                            {1, 1, 1, "1 / 1"},
                                            {9, 1, 9, "1 / 1"},
                                            {10, 2, 1, "1 / 2"},
                                            {18, 2, 9, "1 / 2"},
                                            {19, 3, 1, "1 / 3"}}) {
    const auto otras = gente(caso.personas);
    EXPECT_EQ(PaginasDePersonas::cantidad(caso.personas), caso.paginas) << caso.personas;
    // With zero pages, paginas - 1 would wrap around, because the type is unsigned.
    if (caso.paginas > 0) {
      EXPECT_EQ(PaginasDePersonas::de(otras, caso.paginas - 1).size(), caso.enLaUltima) << caso.personas;
    }
    // The page argument counts from zero while the text counts from one.
    EXPECT_EQ(PaginasDePersonas::texto(0, caso.paginas), caso.textoPrimera);
  }
  // Page p starts at 9p; a page past the end is empty; the first number is capped.
  EXPECT_EQ(ids(PaginasDePersonas::de(gente(10), 1)), std::vector<std::string>{"u9"});
  EXPECT_TRUE(PaginasDePersonas::de(gente(10), 2).empty());
  EXPECT_EQ(PaginasDePersonas::texto(5, 2), "2 / 2");
  // The entry marked isSelf is left out, which leaves just "b".
  EXPECT_EQ(otrasPersonas({persona("yo", "Yo", "a", true), persona("b", "B")}).size(), 1u);
}

TEST(PeopleGrid, AltoDeFila) {
  struct Caso {
    double alto;
    double fila;
  };
  // The expected values fit (alto - 16) / 3, held between 126 and 160: 412 gives 396 / 3 = 132,
  // and 496 gives exactly 160.
  for (const Caso& caso : std::vector<Caso>{{0, 126}, {394, 126}, {412, 132}, {496, 160}, {2000, 160}})
    EXPECT_EQ(PaginasDePersonas::altoDeFila(caso.alto), caso.fila) << caso.alto;
}

TEST(DesktopPeoplePanel, Columnas) {
  struct Caso {
    double ancho;
    int columnas;
  };
  // The widths fit (ancho - 48) / 260 rounded down, held between 1 and 6. So 567 gives 1, 568
  // gives 520 / 260 = 2, and 5000 stops at 6.
  for (const Caso& caso : std::vector<Caso>{
           {0, 1}, {307, 1}, {308, 1}, {567, 1}, {568, 2}, {828, 3}, {1608, 6}, {1867, 6}, {5000, 6}})
    EXPECT_EQ(columnasDelPanel(caso.ancho), caso.columnas) << caso.ancho;
}

TEST(DesktopPeoplePanel, OrdenYConteos) {
  const std::vector<AvailabilityPerson> otras{persona("z", "Zoe", "ocupado"), persona("a", "ana", "offline"),
                                              persona("b", "Bruno", "disponible"), persona("c", "Álvaro", "ocupado"),
                                              persona("d", "Carla", "disponible"), persona("e", "beto", "offline")};
  const auto ordenadas = ordenDelPanel(otras, kPropio);
  // Offline last whatever the names; lower case by code units ("á" after "z").
  EXPECT_EQ(ids(ordenadas), (std::vector<std::string>{"b", "d", "z", "c", "a", "e"}));
  const auto conteos = conteosPorEstado(ordenadas, kPropio);
  // Stops here on a wrong size, since the lines below index three entries. The groups appear in
  // the order the sorted list first shows them: "b", "z", "a".
  ASSERT_EQ(conteos.size(), 3u);
  EXPECT_EQ(conteos[0].opcion.id, "disponible");
  EXPECT_EQ(conteos[0].cantidad, 2);
  EXPECT_EQ(conteos[1].opcion.id, "ocupado");
  EXPECT_EQ(conteos[1].cantidad, 2);
  EXPECT_EQ(conteos[2].opcion.id, "offline");
  EXPECT_EQ(conteos[2].cantidad, 2);
  EXPECT_TRUE(conteosPorEstado({}, kPropio).empty());
  // The shown option decides, not the person's own: an online person without
  // a status shows and counts as available.
  const EstadoMostrado enLinea = [](const AvailabilityPerson& p) {
    return p.userId == "a" ? AvailabilityOption{"disponible", "Disponible", "#53F745", false, std::nullopt}
                           : p.availability;
  };
  // Shown as available, "a" leaves the offline tail and goes to the front by name, which raises
  // the available count from 2 to 3.
  const auto conDisponible = ordenDelPanel(otras, enLinea);
  EXPECT_EQ(ids(conDisponible), (std::vector<std::string>{"a", "b", "d", "z", "c", "e"}));
  EXPECT_EQ(conteosPorEstado(conDisponible, enLinea)[0].cantidad, 3);
}

TEST(DesktopPeoplePanel, AyudaDeLosBotones) {
  const AvailabilityOption ocupado{"ocupado", "Ocupado", "#C62828", false, std::nullopt};
  // The current status gets a fixed text; another one quotes its label, "Ocupado", not its id.
  EXPECT_EQ(ayudaDeBotonEstado(ocupado, true), "Tu estado actual");
  EXPECT_EQ(ayudaDeBotonEstado(ocupado, false), "Cambiar a \"Ocupado\"");
}

}  // namespace
}  // namespace zavilo
