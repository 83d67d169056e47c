#include "engine/app_loader.h"

#include "engine/app_entry.h"
#include "engine/project.h"
#include "engine/view.h"

#include <gmodule.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace zavilo::engine {

// Decided once by the main thread, awaited by the opening's thread.
class AppLoader::PrepareOrNot {
 public:
  void decide(bool prepare) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!prepare_) prepare_ = prepare;
    }
    decided_.notify_one();
  }
  bool wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    decided_.wait(lock, [this] { return prepare_.has_value(); });
    return *prepare_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable decided_;
  std::optional<bool> prepare_;
};

AppLoader::AppLoader(std::filesystem::path library) : library_(std::move(library)) {}

AppLoader::~AppLoader() {
  if (!prepareOrNot_) return;
  prepareOrNot_->decide(false);
  ahead_.wait();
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
  std::promise<Opened> opened;
  ahead_ = opened.get_future().share();
  prepareOrNot_ = std::make_shared<PrepareOrNot>();
  // Detached: what it shares with the loader it holds a share of, and a
  // preparation may take longer than the loader lives.
  std::thread([library = library_, prepareOrNot = prepareOrNot_, opened = std::move(opened)]() mutable {
    Opened result = open(library);
    const auto prepare = reinterpret_cast<AppPrepare>(result.prepare);
    opened.set_value(std::move(result));
    if (prepareOrNot->wait() && prepare != nullptr) prepare();
  }).detach();
}

void AppLoader::prepareAhead() {
  if (prepareOrNot_) prepareOrNot_->decide(true);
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
  gpointer prepare = nullptr;
  if (!g_module_symbol(module, kAppPrepareSymbol, &prepare)) prepare = nullptr;
  return Opened{.entry = symbol, .prepare = prepare};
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
