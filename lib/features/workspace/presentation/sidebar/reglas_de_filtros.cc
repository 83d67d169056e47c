/*
 * Holds the editing state of the two filter dialogs and turns it into their results.
 * `EleccionDeFiltro` keeps the chosen keys apart from the contacts, so searching with `visibles`
 * does not touch the choice, and `guardar` matches the two again. `OrdenDeFiltros` moves keys
 * between the bar's order and a list marked for deletion; its `guardar` copies both out and
 * changes nothing. The name helpers count graphemes for the limit but place the caret in UTF-16
 * units.
 */
#include "features/workspace/presentation/sidebar/reglas_de_filtros.h"

#include <algorithm>

#include "core/utils/utf16.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

std::size_t grafemas(std::string_view texto) {
  std::size_t cuenta = 0;
  while (!texto.empty()) {
    // At least one byte goes each time, so the loop ends even if no grapheme is recognised.
    texto.remove_prefix(std::max<std::size_t>(1, utf16::firstGrapheme(texto).size()));
    ++cuenta;
  }
  return cuenta;
}

std::optional<ValorDeTexto> insertarEnNombre(const ValorDeTexto& valor, std::string_view emoji) {
  const std::u16string texto = utf16::aUtf16(valor.texto);
  // Both offsets start at the end, which makes a missing selection an insertion there. A selection
  // made backwards is put in order, and offsets past the text are cut to its length.
  std::size_t inicio = texto.size(), fin = texto.size();
  if (valor.inicio >= 0 && valor.fin >= 0) {
    inicio = std::min<std::size_t>(std::min(valor.inicio, valor.fin), texto.size());
    fin = std::min<std::size_t>(std::max(valor.inicio, valor.fin), texto.size());
  }
  const std::u16string nuevo = texto.substr(0, inicio) + utf16::aUtf16(emoji) + texto.substr(fin);
  const std::string utf8 = utf16::aUtf8(nuevo);
  // The limit applies to the result, so a full name of 30 still accepts an emoji that replaces a
  // selected grapheme.
  if (grafemas(utf8) > kMaximoDelNombreDeFiltro) return std::nullopt;
  // In UTF-16 units: an emoji of two units put at offset 1 leaves the caret at 3.
  const int caret = static_cast<int>(inicio + utf16::length(emoji));
  return ValorDeTexto{utf8, caret, caret};
}

EleccionDeFiltro::EleccionDeFiltro(std::vector<Json> contactos, std::vector<std::string> idsIniciales)
    : contactos_(std::move(contactos)) {
  // Repeated initial keys are dropped here; a repeat would inflate the count and survive one
  // `alternar`, which erases a single entry.
  for (auto& clave : idsIniciales) {
    if (!elegido(clave)) elegidos_.push_back(std::move(clave));
  }
}

// The pointers lead into `contactos_`, so they must not outlive this object. An empty query keeps
// every contact.
std::vector<const Json*> EleccionDeFiltro::visibles(std::string_view consulta) const {
  const std::string q = enMinusculas(trim(consulta));
  std::vector<std::pair<std::u16string, const Json*>> lista;
  for (const Json& contacto : contactos_) {
    const std::string nombre = enMinusculas(json::text(contacto, "name"));
    if (!q.empty() && nombre.find(q) == std::string::npos &&
        enMinusculas(json::text(contacto, "username")).find(q) == std::string::npos) {
      continue;
    }
    lista.emplace_back(utf16::aUtf16(nombre), &contacto);
  }
  // Stable, so contacts with equal names stay in the given order.
  std::stable_sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Json*> salida;
  for (const auto& [nombre, contacto] : lista) salida.push_back(contacto);
  return salida;
}

bool EleccionDeFiltro::elegido(const std::string& clave) const {
  return std::find(elegidos_.begin(), elegidos_.end(), clave) != elegidos_.end();
}

void EleccionDeFiltro::alternar(const std::string& clave) {
  auto it = std::find(elegidos_.begin(), elegidos_.end(), clave);
  if (it == elegidos_.end()) {
    elegidos_.push_back(clave);
  } else {
    elegidos_.erase(it);
  }
}

std::string EleccionDeFiltro::cuenta() const {
  if (elegidos_.empty()) return "Elegí al menos uno";
  if (elegidos_.size() == 1) return "1 elegido";
  return std::to_string(elegidos_.size()) + " elegidos";
}

bool EleccionDeFiltro::puedeGuardar(std::string_view nombre) const { return !trim(nombre).empty() && !elegidos_.empty(); }

// Walks the contacts and not the choice: the order of clicking is lost on purpose, and a chosen
// key that belongs to no contact is left out.
std::optional<DatosDeFiltro> EleccionDeFiltro::guardar(std::string_view nombre) const {
  if (!puedeGuardar(nombre)) return std::nullopt;
  DatosDeFiltro datos{std::string(trim(nombre)), {}};
  for (const Json& contacto : contactos_) {
    std::string clave = WorkspaceController::idDeContacto(contacto);
    if (elegido(clave)) datos.ids.push_back(std::move(clave));
  }
  return datos;
}

void OrdenDeFiltros::mover(std::size_t desde, std::size_t hasta) {
  if (desde >= orden_.size()) return;
  std::string clave = orden_[desde];
  orden_.erase(orden_.begin() + static_cast<std::ptrdiff_t>(desde));
  // Removing an earlier key shifts the target one place left. In a, b, c, d, moving 0 to 2 gives
  // b, a, c, d, while moving 3 to 1 needs no shift and gives a, d, b, c. A target past the end
  // means the end.
  const std::size_t destino = std::min(desde < hasta ? hasta - 1 : hasta, orden_.size());
  orden_.insert(orden_.begin() + static_cast<std::ptrdiff_t>(destino), std::move(clave));
}

// A built-in just leaves the bar and is found again by `fijosSacados`; a custom filter is also
// marked for deletion. A key that is not in the bar is ignored.
void OrdenDeFiltros::quitar(const std::string& clave) {
  auto it = std::find(orden_.begin(), orden_.end(), clave);
  if (it == orden_.end()) return;
  orden_.erase(it);
  if (esPropio(clave)) marcados_.push_back(clave);
}

void OrdenDeFiltros::devolver(const std::string& clave) {
  std::erase(marcados_, clave);
  // Appended only when absent, so returning a key that is already in the bar does not repeat it.
  if (std::find(orden_.begin(), orden_.end(), clave) == orden_.end()) orden_.push_back(clave);
}

std::vector<std::string> OrdenDeFiltros::fijosSacados() const {
  std::vector<std::string> salida;
  for (const char* fijo : {"no_leidos", "grupos"}) {
    if (std::find(orden_.begin(), orden_.end(), fijo) == orden_.end()) salida.emplace_back(fijo);
  }
  return salida;
}

BarraDeFiltros OrdenDeFiltros::guardar() const {
  BarraDeFiltros barra{orden_, {}};
  // Seven is the length of "filtro:", so "filtro:abc" gives "abc". The cut is valid because
  // `quitar` marks keys with that prefix alone.
  for (const std::string& clave : marcados_) barra.borrados.push_back(clave.substr(7));
  return barra;
}

}  // namespace zavilo
