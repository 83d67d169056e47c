#pragma once
// The notification daemon's ids of the notifications this program showed,
// kept in a file so that a later run can withdraw or replace one an earlier
// run left on screen. The ids are the daemon's own numbers and name nothing
// to another daemon: one started again numbers from 1, and may have given an
// earlier number to another program's notification. So the file names the
// daemon it holds ids of, and its ids count only for that daemon.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zavilo {

class IdsDeAvisos {
 public:
  // The file is "zavilo/avisos.json" below `carpeta` (the user's runtime
  // folder, which lasts as long as the session); its folder is private.
  explicit IdsDeAvisos(std::filesystem::path carpeta) : carpeta_(std::move(carpeta)) {}

  // Reads the ids kept for `demonio` (a name no other daemon instance
  // has); ids kept for another daemon are dropped. A file that cannot be
  // read counts as empty.
  void cargar(const std::string& demonio);

  // The daemon's id of our notification `id`, when one is kept.
  std::optional<std::uint32_t> de(int id) const;
  const std::map<int, std::uint32_t>& todos() const { return ids_; }

  // Keeps the daemon's id of notification `id`, shown by `demonio`. Failures
  // to write are logged: the notification is on screen all the same.
  void guardar(const std::string& demonio, int id, std::uint32_t delDemonio);
  void olvidar(int id);
  void olvidarTodos();

 private:
  void escribir();

  std::filesystem::path carpeta_;
  std::string demonio_;
  std::map<int, std::uint32_t> ids_;
};

}  // namespace zavilo
