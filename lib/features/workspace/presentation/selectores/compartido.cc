/*
 * Sums up shared items in a few words, naming their kind only when all of them are of the same
 * one.
 */
#include "features/workspace/presentation/selectores/compartido.h"

#include <algorithm>

namespace zavilo {
namespace {

std::string contados(std::size_t n, const std::string& uno, const std::string& varios) {
  return std::to_string(n) + " " + (n == 1 ? uno : varios);
}

}  // namespace

std::string resumenCompartido(const std::vector<SharedItem>& items) {
  // Without this return an empty list would read "Texto", since std::all_of holds for no items.
  if (items.empty()) return "";
  const auto todos = [&](TipoCompartido tipo) {
    return std::all_of(items.begin(), items.end(), [tipo](const SharedItem& item) { return item.tipo == tipo; });
  };
  // Texts carry no count, so several of them still read "Texto".
  if (todos(TipoCompartido::texto)) return "Texto";
  if (todos(TipoCompartido::imagen)) return contados(items.size(), "foto", "fotos");
  if (todos(TipoCompartido::video)) return contados(items.size(), "video", "videos");
  return contados(items.size(), "archivo", "archivos");
}

}  // namespace zavilo
