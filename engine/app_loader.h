#pragma once
// Opens the application library and runs its entry on a view.

#include "engine/library_opening.h"

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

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
// the caller starts GTK, after other libraries the caller needs first (the
// runner's plugins): the thread only maps each library and its own
// libraries, binds their symbols and runs their static initializers, none of
// which touch GTK, GDK or anything bound to a thread (zavilo_app, the core
// and the plugins have no static constructors of their own). It reads no
// environment (GModule's settings are read before it starts) and shares
// nothing with the caller but the openings' results; the entry itself always
// runs on the caller's thread, in `run`. Threads the caller makes meanwhile
// wait while a library's symbols are being bound (the C library holds its
// thread-storage lock for each opening), and so does any library the caller
// opens or looks into (GModule's lock and the loader's), so it is best
// started before the caller makes threads, and each opening is of one
// library, the caller waiting at most for the one under way. Once the
// library is open, the same thread runs the library's optional preparation
// when told to (`prepareAhead`), and then ends on its own.
class AppLoader {
 public:
  explicit AppLoader(std::filesystem::path library);
  // Waits for the openings still under way, so the process never leaves in
  // the middle of one (a later start that hands its command line over ends
  // so), and lets the preparation go if it was not asked for; a preparation
  // under way is not waited for.
  ~AppLoader();
  AppLoader(const AppLoader&) = delete;
  AppLoader& operator=(const AppLoader&) = delete;

  // libzavilo_app.so in the project's library directory.
  static std::filesystem::path defaultLibrary(const Project& project);

  // Starts opening, on a thread of its own, the libraries `first` one at a
  // time and in their order, and then the library; `run` then waits only for
  // what is left of it. Whoever needs one of `first` asks it (`open`) and
  // waits only for that one. A second call does nothing.
  void openAhead(std::vector<std::shared_ptr<LibraryOpening>> first = {});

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
  // Whether the thread that opened the library runs its preparation.
  class PrepareOrNot;

  std::shared_ptr<LibraryOpening> library_;
  // Ready once the thread ahead has opened every library it was given.
  std::shared_future<void> ahead_;
  std::shared_ptr<PrepareOrNot> prepareOrNot_;
};

}  // namespace zavilo::engine
