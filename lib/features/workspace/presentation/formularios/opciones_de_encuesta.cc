/*
 * Edits to the text or the removal of a field look it up by serial and have no effect when that
 * serial is gone. escribir grows the list through sumarCampo, while salir decides whether an
 * emptied field may go and leaves the removal to quitar, which restores the minimum and the empty
 * last field. reordenar and controlEn take positions instead and check them against the current
 * size.
 */
#include "features/workspace/presentation/formularios/opciones_de_encuesta.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo::formularios {

std::string CampoDeOpcion::clave() const { return "encuesta-opcion-" + std::to_string(serial); }

bool CampoDeOpcion::vacio() const { return trim(texto).empty(); }

OpcionesDeEncuesta::OpcionesDeEncuesta() {
  sumarCampo();
  sumarCampo();
}

// Gives one entry per field, in order, with blank fields included and nothing trimmed.
std::vector<std::string> OpcionesDeEncuesta::textos() const {
  std::vector<std::string> textos;
  for (const auto& campo : campos_) textos.push_back(campo.texto);
  return textos;
}

std::size_t OpcionesDeEncuesta::posicionDe(int serial) const {
  const auto es = std::find_if(campos_.begin(), campos_.end(), [serial](const auto& c) { return c.serial == serial; });
  return static_cast<std::size_t>(es - campos_.begin());
}

// siguiente_ only goes up, so the serial and clave of a removed field do not pass to a later one.
void OpcionesDeEncuesta::sumarCampo() { campos_.push_back({siguiente_++, {}}); }

void OpcionesDeEncuesta::escribir(int serial, std::string texto) {
  const std::size_t i = posicionDe(serial);
  if (i == campos_.size()) return;
  campos_[i].texto = std::move(texto);
  if (i + 1 == campos_.size() && !campos_[i].vacio() && campos_.size() < kMaximo) sumarCampo();
}

bool OpcionesDeEncuesta::salir(int serial) {
  const std::size_t i = posicionDe(serial);
  if (i == campos_.size() || !campos_[i].vacio() || i + 1 == campos_.size() || campos_.size() <= kMinimo) return false;
  quitar(serial);
  return true;
}

void OpcionesDeEncuesta::quitar(int serial) {
  const std::size_t i = posicionDe(serial);
  if (i == campos_.size()) return;
  campos_.erase(campos_.begin() + static_cast<std::ptrdiff_t>(i));
  if (campos_.empty() || (!campos_.back().vacio() && campos_.size() < kMaximo)) sumarCampo();
  while (campos_.size() < kMinimo) sumarCampo();
}

void OpcionesDeEncuesta::reordenar(std::size_t desde, std::size_t hasta) {
  if (desde >= campos_.size()) return;
  // Taking the field out shifts those after it down by one: with A, B, C, D, moving 0 to 3 inserts
  // at 2 and gives B, C, A, D, so A lands before D.
  if (desde < hasta) --hasta;
  hasta = std::min(hasta, campos_.size() - 1);
  CampoDeOpcion movido = std::move(campos_[desde]);
  campos_.erase(campos_.begin() + static_cast<std::ptrdiff_t>(desde));
  campos_.insert(campos_.begin() + static_cast<std::ptrdiff_t>(hasta), std::move(movido));
  // The "+ Agregar" field always ends up last.
  const auto vacio = std::find_if(campos_.rbegin(), campos_.rend(), [](const auto& c) { return c.vacio(); });
  if (vacio != campos_.rend() && vacio != campos_.rbegin()) {
    CampoDeOpcion ultimo = std::move(*vacio);
    // std::next(vacio).base() is the forward iterator to the element vacio refers to; vacio.base()
    // would erase the one after it.
    campos_.erase(std::next(vacio).base());
    campos_.push_back(std::move(ultimo));
  }
}

ControlDeOpcion OpcionesDeEncuesta::controlEn(std::size_t posicion) const {
  if (posicion >= campos_.size()) return ControlDeOpcion::ninguno;
  const bool ultimo = posicion + 1 == campos_.size();
  const bool vacio = campos_[posicion].vacio();
  if (ultimo && vacio) return ControlDeOpcion::ninguno;
  // With only two fields an empty one gets the move control, because removing it would go below
  // kMinimo.
  if (!vacio || campos_.size() <= kMinimo) return ControlDeOpcion::mover;
  return ControlDeOpcion::quitar;
}

}  // namespace zavilo::formularios
