#pragma once
// The entry of the application library zavilo_app, which the engine looks
// up by name after opening the library. zavilo_app defines it; the engine
// only calls it.

namespace zavilo::engine {
class View;
}

// Runs once on the GTK main loop, after the runner has built and realized
// `view` and registered the plugins. `arguments` holds `argumentCount` entry
// arguments (the command line less the program name), valid during the call.
// The entry fills the view with the application's root widget and returns;
// it must not let an exception escape.
extern "C" __attribute__((visibility("default"))) void zavilo_app_main(
    zavilo::engine::View* view, int argumentCount, const char* const* arguments);

// Optional. Runs once on the thread that opened the library ahead of the
// entry (`AppLoader::openAhead`), and only in the instance that opens the
// window, while the main thread goes on with GTK's start and may already be
// in the entry. It starts work that needs neither GTK nor the main thread and
// hands what it gets to the main loop; it may block its own thread.
extern "C" __attribute__((visibility("default"))) void zavilo_app_prepare();

namespace zavilo::engine {

inline constexpr const char* kAppEntrySymbol = "zavilo_app_main";
using AppEntry = decltype(&zavilo_app_main);
inline constexpr const char* kAppPrepareSymbol = "zavilo_app_prepare";
using AppPrepare = decltype(&zavilo_app_prepare);

}  // namespace zavilo::engine
