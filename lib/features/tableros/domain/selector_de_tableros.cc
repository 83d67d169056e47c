/*
 * Builds the board switcher's rows and keeps the keyboard selection over them. ordenarTableros
 * splits the boards into recent ones and the rest, and seccionesDeTableros turns both into titled
 * sections or one list of matches. ListaDeTableros reruns that on each search and flattens the
 * sections into `visibles_`, the list its selection indexes. Names and search texts pass through
 * the same claveDeTablero, so they compare without case or accents.
 */
#include "features/tableros/domain/selector_de_tableros.h"

#include <algorithm>
#include <map>

#include <glib.h>

#include "core/utils/utf16.h"

namespace zavilo {

std::string abiertasDelTablero(int n, bool miTablero) {
  if (n == 0) return "Sin abiertas";
  if (n == 1) return miTablero ? "1 tuya abierta" : "1 abierta";
  return std::to_string(n) + (miTablero ? " tuyas abiertas" : " abiertas");
}

std::string abiertasDeFila(int n, bool miTablero) {
  if (n == 0) return "Sin abiertas";
  if (miTablero) return std::to_string(n) + (n == 1 ? " tuya" : " tuyas");
  return std::to_string(n) + (n == 1 ? " abierta" : " abiertas");
}

std::string claveDeTablero(std::string_view texto) {
  // Paired by position with kSin, so both must keep the same length and order. Only lower-case
  // letters are listed, hence the lowering before the loop.
  static const std::u32string kCon = U"áàäâéèëêíìïîóòöôúùüûñ";
  static const std::u32string kSin = U"aaaaeeeeiiiioooouuuun";
  const std::string minusculas = enMinusculas(texto);
  std::string clave;
  clave.reserve(minusculas.size());
  for (const char* p = minusculas.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (const auto i = kCon.find(static_cast<char32_t>(c)); i != std::u32string::npos) c = kSin[i];
    char bytes[6];
    clave.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
  }
  return clave;
}

// With recent ids x, b, b, a and boards a, b, c, the first list is b, a and the second is c:
// unknown and repeated ids take up none of the three places.
std::pair<std::vector<GroupBoardSummary>, std::vector<GroupBoardSummary>> ordenarTableros(
    const std::vector<GroupBoardSummary>& tableros, const std::vector<std::string>& recientes) {
  // Holds pointers into `tableros`, which stays unchanged during the call. If an id repeats,
  // emplace keeps the first board.
  std::map<std::string, const GroupBoardSummary*> porId;
  for (const GroupBoardSummary& tablero : tableros) porId.emplace(tablero.id, &tablero);
  std::vector<GroupBoardSummary> primeros;
  std::vector<std::string> tomados;
  for (const std::string& id : recientes) {
    if (primeros.size() == 3) break;
    const auto encontrado = porId.find(id);
    if (encontrado == porId.end() || std::find(tomados.begin(), tomados.end(), id) != tomados.end()) continue;
    primeros.push_back(*encontrado->second);
    tomados.push_back(id);
  }
  std::vector<std::pair<std::u16string, GroupBoardSummary>> resto;
  for (const GroupBoardSummary& tablero : tableros) {
    if (std::find(tomados.begin(), tomados.end(), tablero.id) != tomados.end()) continue;
    resto.emplace_back(utf16::aUtf16(claveDeTablero(tablero.name)), tablero);
  }
  // Stable, so boards whose folded names are equal keep the order they came in.
  std::stable_sort(resto.begin(), resto.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<GroupBoardSummary> otros;
  for (auto& [clave, tablero] : resto) otros.push_back(std::move(tablero));
  return {std::move(primeros), std::move(otros)};
}

namespace {

FilaDeTablero filaDe(const GroupBoardSummary& tablero) {
  return {tablero.id, tablero.name, tablero.openCount, tablero.avatarUrl};
}

std::vector<FilaDeTablero> filasDe(const std::vector<GroupBoardSummary>& tableros) {
  std::vector<FilaDeTablero> filas;
  for (const GroupBoardSummary& tablero : tableros) filas.push_back(filaDe(tablero));
  return filas;
}

}  // namespace

std::vector<SeccionDeTableros> seccionesDeTableros(const std::vector<GroupBoardSummary>& tableros, int misAbiertas,
                                                   const std::vector<std::string>& recientes,
                                                   std::string_view busqueda) {
  const std::string buscada = claveDeTablero(trim(busqueda));
  auto [primeros, otros] = ordenarTableros(tableros, recientes);
  const FilaDeTablero mio{std::nullopt, "Mi tablero", misAbiertas, std::nullopt};
  std::vector<SeccionDeTableros> secciones;
  if (buscada.empty()) {
    secciones.push_back({"Fijo", IconoDeSeccion::fijo, {mio}});
    if (!primeros.empty()) secciones.push_back({"Recientes", IconoDeSeccion::recientes, filasDe(primeros)});
    if (!otros.empty()) secciones.push_back({"Todos los tableros", IconoDeSeccion::ninguno, filasDe(otros)});
    return secciones;
  }
  // Matches keep this order: the user's own board, the recent ones, then the rest by name.
  std::vector<FilaDeTablero> todas{mio};
  for (const auto* grupo : {&primeros, &otros})
    for (const GroupBoardSummary& tablero : *grupo) todas.push_back(filaDe(tablero));
  SeccionDeTableros encontradas;
  for (FilaDeTablero& fila : todas)
    if (claveDeTablero(fila.nombre).find(buscada) != std::string::npos) encontradas.filas.push_back(std::move(fila));
  // Added even without matches, so a search gives exactly one section, possibly with no rows.
  secciones.push_back(std::move(encontradas));
  return secciones;
}

ListaDeTableros::ListaDeTableros(std::vector<GroupBoardSummary> tableros, int misAbiertas,
                                 std::vector<std::string> recientes)
    : tableros_(std::move(tableros)), misAbiertas_(misAbiertas), recientes_(std::move(recientes)) {
  buscar("");
}

// The sections are rebuilt before the flat list, which copies their rows; the old index would
// point at an unrelated row, so it returns to 0.
void ListaDeTableros::buscar(std::string texto) {
  busqueda_ = std::move(texto);
  secciones_ = seccionesDeTableros(tableros_, misAbiertas_, recientes_, busqueda_);
  visibles_.clear();
  for (const SeccionDeTableros& seccion : secciones_)
    visibles_.insert(visibles_.end(), seccion.filas.begin(), seccion.filas.end());
  seleccion_ = 0;
}

bool ListaDeTableros::mover(int paso) {
  // Also guards the clamp below, whose upper bound would be -1, under its lower bound of 0.
  if (visibles_.empty()) return false;
  // Signed, so moving up from row 0 gives -1 and clamps back to 0 instead of wrapping.
  const long siguiente = static_cast<long>(seleccion()) + paso;
  seleccion_ = static_cast<std::size_t>(std::clamp(siguiente, 0L, static_cast<long>(visibles_.size()) - 1));
  return true;
}

std::size_t ListaDeTableros::seleccion() const {
  return visibles_.empty() ? 0 : std::min(seleccion_, visibles_.size() - 1);
}

std::optional<FilaDeTablero> ListaDeTableros::elegida() const {
  if (visibles_.empty()) return std::nullopt;
  return visibles_[seleccion()];
}

Rectangulo lugarDelDesplegable(double ancho, double alto, std::optional<Rectangulo> ancla) {
  Rectangulo lugar;
  lugar.ancho = std::min(380.0, ancho - 16);
  // In a window 1000 wide, an anchor at 900 is pulled back to 612, leaving 8 beside the 380 wide
  // card. The inner max keeps the clamp's bounds in order in narrow windows.
  lugar.x = ancla ? std::clamp(ancla->x, 8.0, std::max(8.0, ancho - 388)) : (ancho - 380) / 2;
  lugar.y = ancla ? ancla->abajo() + 4 : 0.12 * alto;
  // Takes the height left under the card's top, less 16, within 200 to 520: a window 600 high
  // without an anchor gives 600 - 72 - 16 = 512.
  lugar.alto = std::clamp(alto - lugar.y - 16, 200.0, 520.0);
  return lugar;
}

}  // namespace zavilo
