#pragma once
// The layout of a long list whose rows are built only while seen: where each
// row sits (its height measured once and cached by key, an estimate until
// then), which rows a viewport needs, and which scroll offset keeps the row
// under the reader's eye still when rows come or go. Reversed, row 0 sits at
// the bottom, as a chat feed's newest message does.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zavilo {

class DisposicionDeLista {
 public:
  explicit DisposicionDeLista(double alturaEstimada = 60, bool invertida = false)
      : estimada_(alturaEstimada), invertida_(invertida) {}

  // The rows, by key, in data order. Measured heights stay with their keys.
  void ponerClaves(std::vector<std::string> claves);
  const std::vector<std::string>& claves() const { return claves_; }
  bool invertida() const { return invertida_; }

  // Records a row's measured height; true when it moved anything.
  bool medir(const std::string& clave, double alto);
  bool medida(const std::string& clave) const { return alturas_.count(clave) > 0; }
  // Forgets every measurement (the width changed).
  void olvidarMedidas();

  double total() const;
  double alto(std::size_t indice) const;
  // The top of row `indice` in content coordinates.
  double arriba(std::size_t indice) const;
  std::optional<std::size_t> indiceDe(const std::string& clave) const;

  // Rows that meet [desde, hasta) in content coordinates, as indices.
  std::vector<std::size_t> enRango(double desde, double hasta) const;

  // The row under the reader's eye: the first row at the viewport's top (its
  // bottom when reversed), and its distance from there.
  struct Ancla {
    std::string clave;
    double distancia = 0;
  };
  std::optional<Ancla> ancla(double desplazamiento, double vista) const;
  // The scroll offset that puts the anchor back where it was, or none when
  // its row is gone.
  std::optional<double> desplazamientoPara(const Ancla& ancla, double vista) const;

 private:
  void recalcular() const;
  // The index whose span holds content offset y in data-order prefix space.
  std::size_t indiceEnPrefijo(double y) const;

  double estimada_;
  bool invertida_;
  std::vector<std::string> claves_;
  std::unordered_map<std::string, std::size_t> indices_;
  std::unordered_map<std::string, double> alturas_;  // measured, by key
  std::vector<double> alturaPorIndice_;               // the same, or the estimate, by index
  mutable std::vector<double> prefijo_;  // prefijo_[i] = heights of rows before i, in data order
  mutable bool sucio_ = true;
};

}  // namespace zavilo
