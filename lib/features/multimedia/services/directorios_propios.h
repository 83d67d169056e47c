#pragma once
// The folders that belong to this application. A file named by a message's
// "localPath", or found in the media cache, is opened only when it lies inside
// one of them, so a map that points elsewhere cannot make the application open
// someone else's file.

#include <filesystem>
#include <vector>

namespace zavilo {

class DirectoriosPropios {
 public:
  explicit DirectoriosPropios(std::vector<std::filesystem::path> raices);

  // "$XDG_DATA_HOME/zavilo" (the local database, the media cache) and
  // "$XDG_CACHE_HOME/zavilo" (recordings and other temporary files).
  static DirectoriosPropios delUsuario();

  // Whether `file` is an existing regular file inside one of the folders once
  // every link on its way is resolved.
  bool contiene(const std::filesystem::path& file) const;

 private:
  std::vector<std::filesystem::path> raices_;
};

}  // namespace zavilo
