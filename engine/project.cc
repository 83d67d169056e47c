/*
 * Finds the application bundle from the path of the running executable and pairs it with the entry
 * arguments.
 */
#include "engine/project.h"

#include <system_error>
#include <utility>

namespace zavilo::engine {

std::filesystem::path executableDirectory() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // A target without a directory part counts as a failure too, so the result is "." and not an
  // empty path.
  if (error || !executable.has_parent_path()) return ".";
  return executable.parent_path();
}

Project::Project(std::filesystem::path bundleDirectory, std::vector<std::string> entryArguments)
    : bundleDirectory_(std::move(bundleDirectory)), entryArguments_(std::move(entryArguments)) {}

Project Project::ofRunningProgram(std::vector<std::string> entryArguments) {
  return Project(executableDirectory(), std::move(entryArguments));
}

}  // namespace zavilo::engine
