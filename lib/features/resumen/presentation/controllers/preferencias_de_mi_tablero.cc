/*
 * Loads, changes and resets each display choice through one shared pattern. A flag marks a value
 * as settled: `cargar` sets it before reading, and choosing sets it too, so a late load cannot
 * replace a choice already made. Choosing changes the value in memory before writing it to the
 * store, while `olvidar` restores the default and leaves the stored entry alone. The column order
 * also turns a list of keys into a permutation of indices, which `aplicar` uses to arrange items.
 */
#include "features/resumen/presentation/controllers/preferencias_de_mi_tablero.h"

#include <algorithm>
#include <map>

namespace zavilo {
namespace {

constexpr std::string_view kClaveDeVista = "mi_tablero_vista";
constexpr std::string_view kClaveDeOrden = "mi_tablero_orden";
constexpr std::string_view kPrefijoPropia = "propia-";

}  // namespace

std::string_view nombreDeVista(VistaMiTablero vista) {
  return vista == VistaMiTablero::tablero ? "tablero" : "lista";
}

PreferenciaVistaMiTablero& PreferenciaVistaMiTablero::instancia() {
  static PreferenciaVistaMiTablero preferencia;
  return preferencia;
}

void PreferenciaVistaMiTablero::cargar() {
  if (cargada_) return;
  cargada_ = true;
  const auto guardada = preferencias_->getString(kClaveDeVista);
  // A stored text that equals neither name falls through the loop, so the value keeps its default.
  for (VistaMiTablero vista : {VistaMiTablero::lista, VistaMiTablero::tablero}) {
    if (guardada == nombreDeVista(vista)) setValue(vista);
  }
}

void PreferenciaVistaMiTablero::elegir(VistaMiTablero vista) {
  cargada_ = true;
  setValue(vista);
  preferencias_->setString(kClaveDeVista, nombreDeVista(vista));
}

void PreferenciaVistaMiTablero::olvidar() {
  cargada_ = false;
  setValue(VistaMiTablero::lista);
}

OrdenMiTablero& OrdenMiTablero::instancia() {
  static OrdenMiTablero orden;
  return orden;
}

void OrdenMiTablero::cargar() {
  if (cargada_) return;
  cargada_ = true;
  if (auto guardado = preferencias_->getStringList(kClaveDeOrden)) setValue(std::move(*guardado));
}

void OrdenMiTablero::guardar(std::vector<std::string> claves) {
  cargada_ = true;
  // Passed without a move because `claves` is still needed for the write below.
  setValue(claves);
  preferencias_->setStringList(kClaveDeOrden, claves);
}

void OrdenMiTablero::olvidar() {
  cargada_ = false;
  setValue({});
}

// Sorts by saved place, then refills the own columns' places. With "propia-a", "estado-x",
// "propia-b" saved and "estado-x", "propia-b", "propia-a" given, the sort yields 2, 0, 1 and the
// refill turns that into 1, 0, 2.
std::vector<std::size_t> OrdenMiTablero::ordenDeIndices(const std::vector<std::string>& claves) const {
  std::vector<std::size_t> indices(claves.size());
  for (std::size_t i = 0; i < claves.size(); ++i) indices[i] = i;
  const std::vector<std::string>& guardado = value();
  if (guardado.empty()) return indices;
  // A key saved twice takes its last place.
  std::map<std::string, std::size_t> lugarGuardado;
  for (std::size_t i = 0; i < guardado.size(); ++i) lugarGuardado[guardado[i]] = i;
  auto lugar = [&](std::size_t i) {
    auto guardada = lugarGuardado.find(claves[i]);
    // An unsaved key ranks after each saved one: with 3 saved keys, index 1 gets place 4.
    return guardada != lugarGuardado.end() ? guardada->second : guardado.size() + i;
  };
  std::stable_sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) { return lugar(a) < lugar(b); });
  // Own columns fill the own places in their given order.
  auto esPropia = [&](std::size_t i) { return std::string_view(claves[i]).starts_with(kPrefijoPropia); };
  std::vector<std::size_t> propias;
  for (std::size_t i = 0; i < claves.size(); ++i) {
    if (esPropia(i)) propias.push_back(i);
  }
  std::size_t siguiente = 0;
  for (std::size_t& indice : indices) {
    // `indices` is a permutation, so it holds as many own columns as `propias` and `siguiente`
    // cannot run past the end.
    if (esPropia(indice)) indice = propias[siguiente++];
  }
  return indices;
}

AyudaDeMiTablero& AyudaDeMiTablero::tablero() {
  static AyudaDeMiTablero ayuda("mi_tablero_ayuda_tablero_cerrada");
  return ayuda;
}

AyudaDeMiTablero& AyudaDeMiTablero::lista() {
  static AyudaDeMiTablero ayuda("mi_tablero_ayuda_lista_cerrada");
  return ayuda;
}

void AyudaDeMiTablero::cargar() {
  if (cargada_) return;
  cargada_ = true;
  // The store holds "closed" and the value holds "shown", so a stored true becomes false here.
  if (preferencias_->getBool(clave_) == true) setValue(false);
}

void AyudaDeMiTablero::cerrar() {
  cargada_ = true;
  setValue(false);
  preferencias_->setBool(clave_, true);
}

void AyudaDeMiTablero::olvidar() {
  cargada_ = false;
  setValue(true);
}

void olvidarPreferenciasDeMiTablero() {
  PreferenciaVistaMiTablero::instancia().olvidar();
  OrdenMiTablero::instancia().olvidar();
  AyudaDeMiTablero::tablero().olvidar();
  AyudaDeMiTablero::lista().olvidar();
}

}  // namespace zavilo
