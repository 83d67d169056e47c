#pragma once
// Where the application bundle lives and which arguments its entry receives.

#include <filesystem>
#include <string>
#include <vector>

namespace zavilo::engine {

// The directory of the running executable, read from /proc/self/exe; the
// current directory (".") when the link cannot be read.
std::filesystem::path executableDirectory();

// The application bundle (the executable's directory with "data" and "lib"
// beside it) and the entry arguments (the command line less the program name).
class Project {
 public:
  Project(std::filesystem::path bundleDirectory, std::vector<std::string> entryArguments);

  // The bundle of the program that is running now.
  static Project ofRunningProgram(std::vector<std::string> entryArguments);

  const std::filesystem::path& bundleDirectory() const { return bundleDirectory_; }
  // The asset bundle: "data" beside the executable.
  std::filesystem::path dataDirectory() const { return bundleDirectory_ / "data"; }
  // zavilo_app and the plugin libraries: "lib" beside the executable.
  std::filesystem::path libraryDirectory() const { return bundleDirectory_ / "lib"; }
  const std::vector<std::string>& entryArguments() const { return entryArguments_; }

 private:
  std::filesystem::path bundleDirectory_;
  std::vector<std::string> entryArguments_;
};

}  // namespace zavilo::engine
