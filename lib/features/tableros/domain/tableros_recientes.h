#pragma once
// The group boards opened most recently, most recent first, at most 8 and
// none twice, kept in the preferences under "tableros_recientes". The
// stored list is read once per process, at the latest by the first
// registration (whose write would otherwise replace it); ids registered
// before that read stay in front of it. Failed reads and writes only leave
// the list as this run made it.

#include <string>
#include <vector>

#include "core/runtime/notifier.h"

namespace zavilo {

class Preferences;

class TablerosRecientes : public Notifier {
 public:
  static constexpr const char* kClave = "tableros_recientes";
  static constexpr std::size_t kMaximo = 8;

  // The process's list, over the process's preferences (looked up at each
  // use: tests point them at a file of their own).
  static TablerosRecientes& instancia();
  explicit TablerosRecientes(Preferences* preferencias) : preferencias_(preferencias) {}

  const std::vector<std::string>& ids() const { return ids_; }
  // Reads the stored list the first time only.
  void cargar();
  // Puts `id` first and writes the whole list.
  void registrar(const std::string& id);

 private:
  void poner(std::vector<std::string> ids);
  Preferences& preferencias();

  Preferences* preferencias_;
  std::vector<std::string> ids_;
  bool cargado_ = false;
};

}  // namespace zavilo
