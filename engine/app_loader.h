#pragma once
// Opens the application library and runs its entry on a view.

#include <filesystem>
#include <string>

namespace zavilo::engine {

class Project;
class View;

// What became of a load: on failure, the reason, also written to stderr.
struct AppLoadResult {
  bool loaded = false;
  std::string error;
};

// Loads zavilo_app (or another library with the same entry) and calls it.
class AppLoader {
 public:
  explicit AppLoader(std::filesystem::path library);

  // libzavilo_app.so in the project's library directory.
  static std::filesystem::path defaultLibrary(const Project& project);

  // Opens the library, keeps it loaded for the life of the process (its
  // widgets and their code outlive any loader) and calls its entry with the
  // view and the view's entry arguments. On failure the view is untouched.
  AppLoadResult run(View& view) const;

 private:
  std::filesystem::path library_;
};

}  // namespace zavilo::engine
