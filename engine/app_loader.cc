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

AppLoader::AppLoader(std::filesystem::path library)
    : library_(std::make_shared<LibraryOpening>(std::move(library), "la aplicación", kAppEntrySymbol,
                                                kAppPrepareSymbol)) {}

AppLoader::~AppLoader() {
  if (!prepareOrNot_) return;
  prepareOrNot_->decide(false);
  ahead_.wait();
}

std::filesystem::path AppLoader::defaultLibrary(const Project& project) {
  return project.libraryDirectory() / "libzavilo_app.so";
}

void AppLoader::openAhead(std::vector<std::shared_ptr<LibraryOpening>> first) {
  if (ahead_.valid()) return;
  // GModule reads its settings from the environment on its first opening:
  // read here, on the caller's thread, the thread reads no environment while
  // the caller may change it.
  g_module_close(g_module_open(nullptr, G_MODULE_BIND_LAZY));
  std::promise<void> opened;
  ahead_ = opened.get_future().share();
  prepareOrNot_ = std::make_shared<PrepareOrNot>();
  // Detached: what it shares with the loader and its callers it holds a
  // share of, and a preparation may take longer than the loader lives.
  std::thread([first = std::move(first), library = library_, prepareOrNot = prepareOrNot_,
               opened = std::move(opened)]() mutable {
    for (const std::shared_ptr<LibraryOpening>& each : first) each->open();
    const auto prepare = reinterpret_cast<AppPrepare>(library->open().optionalFunction);
    opened.set_value();
    if (prepareOrNot->wait() && prepare != nullptr) prepare();
  }).detach();
}

void AppLoader::prepareAhead() {
  if (prepareOrNot_) prepareOrNot_->decide(true);
}

AppLoadResult AppLoader::run(View& view) {
  // With an opening ahead, the library is opened on its thread after the
  // libraries before it, never here meanwhile.
  if (ahead_.valid()) ahead_.wait();
  const LibraryOpening::Result& opened = library_->open();
  if (opened.function == nullptr) {
    std::fprintf(stderr, "[engine] %s\n", opened.error.c_str());
    return AppLoadResult{.loaded = false, .error = opened.error};
  }
  const std::vector<std::string>& arguments = view.project().entryArguments();
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  reinterpret_cast<AppEntry>(opened.function)(&view, static_cast<int>(pointers.size()), pointers.data());
  return AppLoadResult{.loaded = true, .error = {}};
}

}  // namespace zavilo::engine
