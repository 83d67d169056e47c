/*
 * Prepares the people lists for two layouts: fixed pages of nine for the phone grid, and a sorted
 * panel with counts per status for the desktop. The status a person shows comes from the caller's
 * `mostrado` function, which both the panel's order and its counts rely on, so both should be
 * given the same one.
 */
#include "features/resumen/domain/reglas_de_personas.h"

#include <algorithm>
#include <cmath>

#include "core/utils/utf16.h"

namespace zavilo {

std::vector<AvailabilityPerson> otrasPersonas(const std::vector<AvailabilityPerson>& personas) {
  std::vector<AvailabilityPerson> otras;
  for (const AvailabilityPerson& persona : personas) {
    if (!persona.isSelf) otras.push_back(persona);
  }
  return otras;
}

// Rounds up: 0 people give 0 pages, 9 give 1 and 10 give 2.
std::size_t PaginasDePersonas::cantidad(std::size_t personas) { return (personas + kPorPagina - 1) / kPorPagina; }

std::vector<AvailabilityPerson> PaginasDePersonas::de(const std::vector<AvailabilityPerson>& otras,
                                                      std::size_t pagina) {
  // Both ends are capped at the list's size, so a page past the end is empty. Of 20 people, page 2
  // holds indexes 18 and 19.
  const std::size_t desde = std::min(otras.size(), pagina * kPorPagina);
  const std::size_t hasta = std::min(otras.size(), desde + kPorPagina);
  return {otras.begin() + static_cast<std::ptrdiff_t>(desde), otras.begin() + static_cast<std::ptrdiff_t>(hasta)};
}

std::string PaginasDePersonas::texto(std::size_t actual, std::size_t paginas) {
  // The cap makes an empty list read "0 / 0" instead of "1 / 0".
  return std::to_string(std::min(actual + 1, paginas)) + " / " + std::to_string(paginas);
}

double PaginasDePersonas::altoDeFila(double alto) { return std::clamp((alto - 16) / 3, 126.0, 160.0); }

int columnasDelPanel(double ancho) {
  // A width of 1000 gives 952 / 260, about 3.7, so 3 columns.
  return std::clamp(static_cast<int>(std::floor((ancho - 48) / 260)), 1, 6);
}

std::vector<AvailabilityPerson> ordenDelPanel(std::vector<AvailabilityPerson> otras, const EstadoMostrado& mostrado) {
  struct Clave {
    bool apagada;
    std::u16string nombre;
  };
  std::vector<std::pair<Clave, AvailabilityPerson>> claves;
  for (AvailabilityPerson& persona : otras) {
    // Keys are computed before sorting so that `mostrado` runs once per person rather than on each
    // comparison. The key must be complete before `persona` is moved from.
    Clave clave{mostrado(persona).id == "offline", utf16::aUtf16(enMinusculas(persona.name))};
    claves.emplace_back(std::move(clave), std::move(persona));
  }
  std::stable_sort(claves.begin(), claves.end(), [](const auto& a, const auto& b) {
    if (a.first.apagada != b.first.apagada) return !a.first.apagada;
    return a.first.nombre < b.first.nombre;
  });
  std::vector<AvailabilityPerson> ordenadas;
  for (auto& [clave, persona] : claves) ordenadas.push_back(std::move(persona));
  return ordenadas;
}

std::vector<ConteoDeEstado> conteosPorEstado(const std::vector<AvailabilityPerson>& ordenadas,
                                             const EstadoMostrado& mostrado) {
  std::vector<ConteoDeEstado> conteos;
  for (const AvailabilityPerson& persona : ordenadas) {
    AvailabilityOption opcion = mostrado(persona);
    auto visto = std::find_if(conteos.begin(), conteos.end(),
                              [&](const ConteoDeEstado& conteo) { return conteo.opcion.id == opcion.id; });
    if (visto == conteos.end()) {
      conteos.push_back({std::move(opcion), 1});
    } else {
      // The newer option replaces the stored one, but the entry keeps its place. Given
      // ordenDelPanel's result, "offline" therefore comes last.
      visto->opcion = std::move(opcion);
      ++visto->cantidad;
    }
  }
  return conteos;
}

std::string ayudaDeBotonEstado(const AvailabilityOption& opcion, bool elegido) {
  return elegido ? "Tu estado actual" : "Cambiar a \"" + opcion.name + "\"";
}

}  // namespace zavilo
