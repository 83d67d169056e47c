#include "engine/app_loader.h"

#include "engine/app_entry.h"
#include "engine/project.h"
#include "engine/view.h"

#include <gmodule.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace zavilo::engine {
namespace {

AppLoadResult failure(std::string error) {
  std::fprintf(stderr, "[engine] %s\n", error.c_str());
  return AppLoadResult{.loaded = false, .error = std::move(error)};
}

}  // namespace

AppLoader::AppLoader(std::filesystem::path library) : library_(std::move(library)) {}

std::filesystem::path AppLoader::defaultLibrary(const Project& project) {
  return project.libraryDirectory() / "libzavilo_app.so";
}

AppLoadResult AppLoader::run(View& view) const {
  // Local binding keeps the application's symbols out of the global scope
  // where a plugin library could pick them up by accident.
  GModule* module = g_module_open(library_.c_str(), G_MODULE_BIND_LOCAL);
  if (module == nullptr) {
    return failure("No se pudo cargar la aplicación " + library_.string() + ": " + g_module_error());
  }
  gpointer symbol = nullptr;
  if (!g_module_symbol(module, kAppEntrySymbol, &symbol) || symbol == nullptr) {
    g_module_close(module);
    return failure("La biblioteca " + library_.string() + " no tiene la entrada " + kAppEntrySymbol);
  }
  g_module_make_resident(module);

  const std::vector<std::string>& arguments = view.project().entryArguments();
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  reinterpret_cast<AppEntry>(symbol)(&view, static_cast<int>(pointers.size()), pointers.data());
  return AppLoadResult{.loaded = true, .error = {}};
}

}  // namespace zavilo::engine
