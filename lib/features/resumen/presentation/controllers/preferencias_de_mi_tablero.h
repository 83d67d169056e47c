#pragma once
// How "Mi tablero" looks on this device: its view (list or board), the order
// of its classic columns and its two closable help notes. Each is a
// process-wide value notifier over one preferences key, read at most once
// per instance; nothing here goes to the server. The store's failures never
// surface: a failed read keeps the default, a failed write keeps the value
// in memory for the process.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/preferences/preferences.h"
#include "core/runtime/notifier.h"

namespace zavilo {

enum class VistaMiTablero { lista, tablero };

// The store a preference uses: the one it was given, else the process-wide
// one as it is at each use (tests point that one at other files).
class AlmacenDePreferencias {
 public:
  explicit AlmacenDePreferencias(Preferences* propio = nullptr) : propio_(propio) {}
  Preferences& operator*() const { return propio_ ? *propio_ : Preferences::instance(); }
  Preferences* operator->() const { return &**this; }

 private:
  Preferences* propio_;
};

// Stored as the member's name.
std::string_view nombreDeVista(VistaMiTablero vista);

// The chosen view; starts as the list.
class PreferenciaVistaMiTablero : public ValueNotifier<VistaMiTablero> {
 public:
  explicit PreferenciaVistaMiTablero(AlmacenDePreferencias preferencias = AlmacenDePreferencias())
      : ValueNotifier(VistaMiTablero::lista), preferencias_(preferencias) {}
  static PreferenciaVistaMiTablero& instancia();

  // Reads the stored view once; a text that names no view changes nothing.
  void cargar();
  // Sets the view and stores it; a later `cargar` never overrides it.
  void elegir(VistaMiTablero vista);
  bool cargada() const { return cargada_; }
  // Back to the list, to be read again.
  void olvidar();

 private:
  AlmacenDePreferencias preferencias_;
  bool cargada_ = false;
};

// The saved order of the classic columns, as column keys: "estado-" and a
// state's wire name, or "propia-" and an own column's id.
class OrdenMiTablero : public ValueNotifier<std::vector<std::string>> {
 public:
  explicit OrdenMiTablero(AlmacenDePreferencias preferencias = AlmacenDePreferencias()) : preferencias_(preferencias) {}
  static OrdenMiTablero& instancia();

  // Reads the stored order once.
  void cargar();
  // Sets the order and stores it.
  void guardar(std::vector<std::string> claves);
  bool cargada() const { return cargada_; }
  // Back to no saved order, to be read again.
  void olvidar();

  // The items in the saved order: the saved order places the state columns
  // and decides which places own columns take, while the own columns keep
  // their order among themselves from `items`. Unsaved items follow, in
  // their given order. The stored order is read first, so nothing is ever
  // arranged by (and then saved over) a default that merely was not read
  // yet.
  template <typename T>
  std::vector<T> aplicar(const std::vector<T>& items, const std::function<std::string(const T&)>& clave) {
    cargar();
    std::vector<std::string> claves;
    for (const T& item : items) claves.push_back(clave(item));
    std::vector<T> ordenados;
    for (std::size_t i : ordenDeIndices(claves)) ordenados.push_back(items[i]);
    return ordenados;
  }

  // `aplicar` on the keys themselves: indices into `claves` in their place.
  std::vector<std::size_t> ordenDeIndices(const std::vector<std::string>& claves) const;

 private:
  AlmacenDePreferencias preferencias_;
  bool cargada_ = false;
};

// Whether one of the board's help notes is shown (true until closed).
class AyudaDeMiTablero : public ValueNotifier<bool> {
 public:
  explicit AyudaDeMiTablero(std::string clave, AlmacenDePreferencias preferencias = AlmacenDePreferencias())
      : ValueNotifier(true), preferencias_(preferencias), clave_(std::move(clave)) {}
  // The board view's note ("mi_tablero_ayuda_tablero_cerrada").
  static AyudaDeMiTablero& tablero();
  // The list view's note ("mi_tablero_ayuda_lista_cerrada").
  static AyudaDeMiTablero& lista();

  // Reads the closed flag once.
  void cargar();
  // Hides the note for good and stores that.
  void cerrar();
  // Shown again, to be read again.
  void olvidar();
  const std::string& clave() const { return clave_; }

 private:
  AlmacenDePreferencias preferencias_;
  std::string clave_;
  bool cargada_ = false;
};

// The process-wide values above forget what they read, as in a new process:
// for tests, each of which points the preferences at a file of its own.
void olvidarPreferenciasDeMiTablero();

}  // namespace zavilo
