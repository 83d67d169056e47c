/*
 * Cuts a route name at its query or fragment, splits the path into segments and matches them to
 * one of two routes.
 */
#include "app/rutas.h"

#include <glib.h>

#include <memory>
#include <vector>

namespace zavilo {

std::optional<RutaPedida> analizarRuta(std::optional<std::string_view> nombre) {
  if (!nombre || nombre->empty()) return RutaDeInicio{};
  // Only the path counts, as when the name is read as a URI.
  std::string_view ruta = *nombre;
  if (const std::size_t fin = ruta.find_first_of("?#"); fin != std::string_view::npos) ruta = ruta.substr(0, fin);
  if (ruta.empty() || ruta == "/") return RutaDeInicio{};
  std::vector<std::string_view> segmentos;
  std::size_t desde = ruta.front() == '/' ? 1 : 0;
  while (desde <= ruta.size()) {
    const std::size_t barra = ruta.find('/', desde);
    const std::string_view segmento = ruta.substr(desde, barra == std::string_view::npos ? barra : barra - desde);
    // Empty segments are dropped, so "/activar//A1/" yields "activar" and "A1" and still matches.
    if (!segmento.empty()) segmentos.push_back(segmento);
    if (barra == std::string_view::npos) break;
    desde = barra + 1;
  }
  if (segmentos.size() != 2 || segmentos[0] != "activar") return std::nullopt;
  const std::string crudo(segmentos[1]);
  const std::unique_ptr<char, decltype(&g_free)> codigo(g_uri_unescape_string(crudo.c_str(), nullptr), &g_free);
  // GLib returns null for a malformed escape such as "%zz" and for an escaped NUL, so such a code
  // gives no route.
  if (!codigo) return std::nullopt;
  return RutaDeActivacion{codigo.get()};
}

}  // namespace zavilo
