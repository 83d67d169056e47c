/*
 * Maps each theme choice to its stored text, its display strings and its colours. One table serves
 * the lookups in both directions. load reads the choice without notifying, while setTema changes
 * it in memory, tells the listeners and then writes it. mode reduces the choice to three modes,
 * which colores combines with the system's preference.
 */
#include "core/apariencia/theme_controller.h"

#include <array>

namespace zavilo {
namespace {

constexpr const char* kClave = "zavilo_theme_mode";

struct Fila {
  TemaZavilo tema;
  std::string_view clave, etiqueta, icono;
};

// Rows must stay in the order of the enum, because fila uses the enum's value as the index:
// altoContraste is 2, so it picks the third row.
constexpr std::array<Fila, 4> kTemas{{
    {TemaZavilo::claro, "light", "Claro", "weather-clear-symbolic"},
    {TemaZavilo::oscuro, "dark", "Oscuro", "weather-clear-night-symbolic"},
    {TemaZavilo::altoContraste, "high_contrast", "Oscuro de alto contraste", "preferences-desktop-accessibility-symbolic"},
    {TemaZavilo::sistema, "system", "Según el sistema", "display-brightness-symbolic"},
}};

const Fila& fila(TemaZavilo tema) { return kTemas[static_cast<std::size_t>(tema)]; }

}  // namespace

std::string_view clave(TemaZavilo tema) { return fila(tema).clave; }
std::string_view etiqueta(TemaZavilo tema) { return fila(tema).etiqueta; }
std::string_view icono(TemaZavilo tema) { return fila(tema).icono; }

std::optional<TemaZavilo> deClave(std::optional<std::string_view> texto) {
  if (!texto) return std::nullopt;
  for (const Fila& f : kTemas) {
    if (f.clave == *texto) return f.tema;
  }
  return std::nullopt;
}

void ThemeController::load() {
  try {
    // Absent or unknown text comes out of deClave as none, which value_or covers; the catch covers
    // a read that throws.
    tema_ = deClave(preferencias_.getString(kClave)).value_or(TemaZavilo::sistema);
  } catch (...) {
    tema_ = TemaZavilo::sistema;
  }
}

void ThemeController::setTema(TemaZavilo tema) {
  if (tema == tema_) return;
  tema_ = tema;
  notifyListeners();
  // A store that cannot be written keeps the choice for this run only.
  try {
    preferencias_.setString(kClave, clave(tema));
  } catch (...) {
  }
}

ModoDeTema ThemeController::mode() const {
  switch (tema_) {
    case TemaZavilo::claro: return ModoDeTema::claro;
    case TemaZavilo::oscuro:
    case TemaZavilo::altoContraste: return ModoDeTema::oscuro;
    case TemaZavilo::sistema: break;
  }
  return ModoDeTema::sistema;
}

const ZaviloColors& ThemeController::colores(bool sistemaOscuro) const {
  const ModoDeTema modo = mode();
  // The system's preference counts only in sistema mode: claro with sistemaOscuro true still gives
  // light().
  const bool oscuro = modo == ModoDeTema::oscuro || (modo == ModoDeTema::sistema && sistemaOscuro);
  if (!oscuro) return ZaviloColors::light();
  return tema_ == TemaZavilo::altoContraste ? ZaviloColors::altoContraste() : ZaviloColors::dark();
}

}  // namespace zavilo
