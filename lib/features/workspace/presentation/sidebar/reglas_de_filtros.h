#pragma once
// The chat filter dialogs' rules without GTK: the people a new or edited
// filter can hold (`EleccionDeFiltro`, giving `DatosDeFiltro`), the emoji put
// into its name, and the bar's order with built-ins taken out and custom
// filters marked for deletion (`OrdenDeFiltros`, giving `BarraDeFiltros`).

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"

namespace zavilo {

// The name is at most this many grapheme clusters.
inline constexpr std::size_t kMaximoDelNombreDeFiltro = 30;

// The result of the filter dialog: a trimmed, non-empty name and the chosen
// contact keys in the order of the given contacts.
struct DatosDeFiltro {
  std::string nombre;
  std::vector<std::string> ids;
  bool operator==(const DatosDeFiltro&) const = default;
};

// The result of the order dialog.
struct BarraDeFiltros {
  std::vector<std::string> orden;
  std::vector<std::string> borrados;  // filter ids, in the order of marking
  bool operator==(const BarraDeFiltros&) const = default;
};

// A text with its selection, in UTF-16 offsets (negative: no selection).
struct ValorDeTexto {
  std::string texto;
  int inicio = -1;
  int fin = -1;
  bool operator==(const ValorDeTexto&) const = default;
};

// The emoji in place of the selection (at the end without one), the caret
// just after it; none when the name would pass the grapheme limit.
std::optional<ValorDeTexto> insertarEnNombre(const ValorDeTexto& valor, std::string_view emoji);

// Number of grapheme clusters of a text.
std::size_t grafemas(std::string_view texto);

// What the filter dialog holds while it is open.
class EleccionDeFiltro {
 public:
  EleccionDeFiltro(std::vector<Json> contactos, std::vector<std::string> idsIniciales);

  // The contacts whose lower-cased name or user name contains the trimmed,
  // lower-cased query, sorted by lower-cased name in UTF-16 code units.
  std::vector<const Json*> visibles(std::string_view consulta) const;
  bool elegido(const std::string& clave) const;
  void alternar(const std::string& clave);
  // "Elegí al menos uno", "1 elegido", "<n> elegidos".
  std::string cuenta() const;
  bool puedeGuardar(std::string_view nombre) const;
  // None unless it can be saved.
  std::optional<DatosDeFiltro> guardar(std::string_view nombre) const;
  const std::vector<Json>& contactos() const { return contactos_; }

 private:
  std::vector<Json> contactos_;
  std::vector<std::string> elegidos_;  // insertion order, no repeats
};

// What the order dialog holds while it is open.
class OrdenDeFiltros {
 public:
  explicit OrdenDeFiltros(std::vector<std::string> orden) : orden_(std::move(orden)) {}

  static bool esPropio(std::string_view clave) { return clave.starts_with("filtro:"); }

  const std::vector<std::string>& orden() const { return orden_; }
  const std::vector<std::string>& marcados() const { return marcados_; }
  // Moves the key at `desde` to `hasta`, counted before the removal.
  void mover(std::size_t desde, std::size_t hasta);
  void quitar(const std::string& clave);
  // Back at the end of the order, unmarked.
  void devolver(const std::string& clave);
  // The built-ins ("no_leidos", "grupos") that are out of the bar.
  std::vector<std::string> fijosSacados() const;
  BarraDeFiltros guardar() const;

 private:
  std::vector<std::string> orden_;
  std::vector<std::string> marcados_;
};

}  // namespace zavilo
