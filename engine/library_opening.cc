/*
 * Resolves a library's functions to raw addresses once and caches the outcome, so callers on
 * several threads share one stored result, whether success or failure.
 */
#include "engine/library_opening.h"

#include <gmodule.h>

#include <utility>

namespace zavilo::engine {

LibraryOpening::LibraryOpening(std::filesystem::path file, std::string whatItIs, std::string function,
                               std::string optionalFunction)
    : file_(std::move(file)),
      whatItIs_(std::move(whatItIs)),
      function_(std::move(function)),
      optionalFunction_(std::move(optionalFunction)) {}

const LibraryOpening::Result& LibraryOpening::open() {
  // A failed opening also counts as done: its error is kept and no later call tries again.
  std::call_once(once_, [this] { result_ = openHere(); });
  return result_;
}

LibraryOpening::Result LibraryOpening::openHere() const {
  // Local binding keeps the library's symbols out of the global scope, where
  // a library opened later could pick them up by accident.
  GModule* module = g_module_open(file_.c_str(), G_MODULE_BIND_LOCAL);
  if (module == nullptr) {
    return Result{.error = "No se pudo cargar " + whatItIs_ + " " + file_.string() + ": " + g_module_error()};
  }
  gpointer function = nullptr;
  // A symbol can exist with a null address, which could not be called, so it is refused too.
  if (!g_module_symbol(module, function_.c_str(), &function) || function == nullptr) {
    g_module_close(module);
    return Result{.error = "La biblioteca " + file_.string() + " no tiene la entrada " + function_};
  }
  // The module handle is dropped on return, so the addresses handed out rely on the library never
  // being unloaded.
  g_module_make_resident(module);
  gpointer optionalFunction = nullptr;
  // Absence here is no failure: `error` stays empty and the pointer null.
  if (!optionalFunction_.empty() && !g_module_symbol(module, optionalFunction_.c_str(), &optionalFunction)) {
    optionalFunction = nullptr;
  }
  return Result{.function = function, .optionalFunction = optionalFunction};
}

}  // namespace zavilo::engine
