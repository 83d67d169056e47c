#pragma once
// What a route name asks for: the root page, the activation of an
// invitation code, or nothing.

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zavilo {

struct RutaDeInicio {};
struct RutaDeActivacion {
  std::string codigo;
};
using RutaPedida = std::variant<RutaDeInicio, RutaDeActivacion>;

// "/" or no name is the root; a path of exactly two segments whose first is
// "activar" opens that code's activation (the code percent-decoded); any
// other name gives no route.
std::optional<RutaPedida> analizarRuta(std::optional<std::string_view> nombre);

}  // namespace zavilo
