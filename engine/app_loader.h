#pragma once
// Opens the application library and runs its entry on a view.

#include <filesystem>
#include <future>
#include <memory>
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
//
// The library can start opening on a thread of its own (`openAhead`) while
// the caller starts GTK: the thread only maps the library and its own
// libraries, binds their symbols and runs their static initializers, none of
// which touch GTK, GDK or anything bound to a thread (zavilo_app has no
// static constructors of its own). It reads no environment (GModule's
// settings are read before it starts) and shares nothing with the caller but
// the result, handed over through a future; the entry itself always runs on
// the caller's thread, in `run`. Threads the caller makes meanwhile wait
// while the symbols are being bound (the C library holds its thread-storage
// lock), so it is best started before the caller makes any. Once the
// library is open, the same thread runs the library's optional preparation
// when told to (`prepareAhead`), and then ends on its own.
class AppLoader {
 public:
  explicit AppLoader(std::filesystem::path library);
  // Waits for an opening still under way, so the process never leaves in the
  // middle of one (a later start that hands its command line over ends so),
  // and lets the preparation go if it was not asked for; a preparation under
  // way is not waited for.
  ~AppLoader();
  AppLoader(const AppLoader&) = delete;
  AppLoader& operator=(const AppLoader&) = delete;

  // libzavilo_app.so in the project's library directory.
  static std::filesystem::path defaultLibrary(const Project& project);

  // Starts opening the library on a thread of its own; `run` then waits only
  // for what is left of it. A second call does nothing.
  void openAhead();

  // This instance opens the window: the library's preparation runs on the
  // opening's thread once the library is open. Without an opening ahead, or
  // once the loader is gone, it does nothing.
  void prepareAhead();

  // Opens the library (or takes the opening started ahead), keeps it loaded
  // for the life of the process (its widgets and their code outlive any
  // loader) and calls its entry with the view and the view's entry arguments.
  // On failure the view is untouched; the reason is written to stderr here,
  // on the caller's thread, whichever thread opened the library.
  AppLoadResult run(View& view);

 private:
  // The library opened with its entry and its preparation, or why not.
  struct Opened {
    void* entry = nullptr;
    void* prepare = nullptr;
    std::string error;
  };
  static Opened open(const std::filesystem::path& library);
  // Whether the thread that opened the library runs its preparation.
  class PrepareOrNot;

  std::filesystem::path library_;
  std::shared_future<Opened> ahead_;
  std::shared_ptr<PrepareOrNot> prepareOrNot_;
};

}  // namespace zavilo::engine
