/*
 * Checks with one table how an event title becomes an .ics file name, including separators,
 * blanks, the cut at 60 UTF-16 units, broken text and the fallback to "evento".
 */
#include "features/workspace/presentation/contenidos/archivo_ics.h"

#include <gtest/gtest.h>

#include <string>

namespace zavilo::contenidos {
namespace {

TEST(NombreDeArchivoIcs, Casos) {
  const std::string ochenta(80, 'a');
  // The 59 letters and the space fill the 60 units, so the cut lands right after the space, which
  // must then be trimmed.
  std::string conEspacio60 = std::string(59, 'b') + " " + std::string(10, 'c');
  std::string emoji;
  // Cutting at 60 units leaves 30 whole emoji of four UTF-8 bytes each, hence the 30 * 4 expected
  // below.
  for (int i = 0; i < 40; ++i) emoji += "😀";  // 80 units
  struct Caso {
    const char* nombre;
    std::string titulo;
    std::string esperado;
  };
  const Caso casos[] = {
      {"separadores", "Reunión: equipo/ventas", "Reunión equipo ventas.ics"},
      {"solo símbolos", "\\/:*?\"<>|", "evento.ics"},
      {"vacío", "", "evento.ics"},
      {"blancos juntos", "  a \t\n b  ", "a b.ics"},
      {"ochenta letras", ochenta, std::string(60, 'a') + ".ics"},
      {"el carácter 60 es un espacio", conEspacio60, std::string(59, 'b') + ".ics"},
      {"nunca medio emoji", emoji, emoji.substr(0, 30 * 4) + ".ics"},
      {"texto roto", std::string("a\xff") + "b", "a\xEF\xBF\xBD" "b.ics"},
  };
  for (const auto& caso : casos) EXPECT_EQ(nombreDeArchivoIcs(caso.titulo), caso.esperado) << caso.nombre;
}

}  // namespace
}  // namespace zavilo::contenidos
