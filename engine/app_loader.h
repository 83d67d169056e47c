#pragma once
// Opens the application library and runs its entry on a view.

#include <filesystem>
#include <future>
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
// lock), so it is best started before the caller makes any.
class AppLoader {
 public:
  explicit AppLoader(std::filesystem::path library);
  // Waits for an opening still under way, so the process never leaves in the
  // middle of one (a later start that hands its command line over ends so).
  ~AppLoader();
  AppLoader(const AppLoader&) = delete;
  AppLoader& operator=(const AppLoader&) = delete;

  // libzavilo_app.so in the project's library directory.
  static std::filesystem::path defaultLibrary(const Project& project);

  // Starts opening the library on a thread of its own; `run` then waits only
  // for what is left of it. A second call does nothing.
  void openAhead();

  // Opens the library (or takes the opening started ahead), keeps it loaded
  // for the life of the process (its widgets and their code outlive any
  // loader) and calls its entry with the view and the view's entry arguments.
  // On failure the view is untouched; the reason is written to stderr here,
  // on the caller's thread, whichever thread opened the library.
  AppLoadResult run(View& view);

 private:
  // The library opened and its entry, or why not.
  struct Opened {
    void* entry = nullptr;
    std::string error;
  };
  static Opened open(const std::filesystem::path& library);

  std::filesystem::path library_;
  std::future<Opened> ahead_;
};

}  // namespace zavilo::engine
