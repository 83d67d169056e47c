#include "engine/app_loader.h"

#include "engine/app_entry.h"
#include "engine/project.h"
#include "engine/view.h"

#include <gmodule.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace zavilo::engine {

AppLoader::AppLoader(std::filesystem::path library) : library_(std::move(library)) {}

AppLoader::~AppLoader() {
  if (ahead_.valid()) ahead_.wait();
}

std::filesystem::path AppLoader::defaultLibrary(const Project& project) {
  return project.libraryDirectory() / "libzavilo_app.so";
}

void AppLoader::openAhead() {
  if (ahead_.valid()) return;
  // GModule reads its settings from the environment on its first opening:
  // read here, on the caller's thread, the thread reads no environment while
  // the caller may change it.
  g_module_close(g_module_open(nullptr, G_MODULE_BIND_LAZY));
  ahead_ = std::async(std::launch::async, [library = library_] { return open(library); });
}

AppLoader::Opened AppLoader::open(const std::filesystem::path& library) {
  // Local binding keeps the application's symbols out of the global scope
  // where a plugin library could pick them up by accident.
  GModule* module = g_module_open(library.c_str(), G_MODULE_BIND_LOCAL);
  // GModule keeps its error per thread: it is read on the thread that opened.
  if (module == nullptr) {
    return Opened{.error = "No se pudo cargar la aplicación " + library.string() + ": " + g_module_error()};
  }
  gpointer symbol = nullptr;
  if (!g_module_symbol(module, kAppEntrySymbol, &symbol) || symbol == nullptr) {
    g_module_close(module);
    return Opened{.error = "La biblioteca " + library.string() + " no tiene la entrada " + kAppEntrySymbol};
  }
  g_module_make_resident(module);
  return Opened{.entry = symbol};
}

AppLoadResult AppLoader::run(View& view) {
  const Opened opened = ahead_.valid() ? ahead_.get() : open(library_);
  if (opened.entry == nullptr) {
    std::fprintf(stderr, "[engine] %s\n", opened.error.c_str());
    return AppLoadResult{.loaded = false, .error = opened.error};
  }
  const std::vector<std::string>& arguments = view.project().entryArguments();
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  reinterpret_cast<AppEntry>(opened.entry)(&view, static_cast<int>(pointers.size()), pointers.data());
  return AppLoadResult{.loaded = true, .error = {}};
}

}  // namespace zavilo::engine
