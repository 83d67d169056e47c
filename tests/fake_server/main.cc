// zavilo-fake-server: the fake workspace server on a fixed port of
// 127.0.0.1 with its seeded workspace, for running the app without the real
// server. What people do on it is kept in a folder, so a later run goes on
// where the last one stopped. Stops on Ctrl+C or SIGTERM.

#include <glib-unix.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "fake_server/fake_workspace_server.h"

namespace {

struct Options {
  int port = 8787;
  std::filesystem::path folder = std::filesystem::path(g_get_user_data_dir()) / "zavilo-fake-server";
  bool forget = false;
  bool columnasPorEstado = true;
};

[[noreturn]] void usage(std::FILE* out, int status) {
  std::fprintf(out,
               "Uso: zavilo-fake-server [--port N] [--estado CARPETA] [--olvidar] [--sin-columnas-por-estado]\n"
               "  --port N          el puerto de 127.0.0.1 (por omisión 8787; 0 elige uno libre)\n"
               "  --estado CARPETA  dónde guarda lo que pasa (por omisión $XDG_DATA_HOME/zavilo-fake-server)\n"
               "  --olvidar         empieza de nuevo desde el espacio de muestra\n"
               "  --sin-columnas-por-estado  las cuentas ven el tablero clásico de los grupos\n");
  std::exit(status);
}

Options optionsFrom(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Reads both spellings: "--port=90" gives the text after the equals sign, while "--port 90"
    // takes the next argument and moves i past it, so the loop does not read 90 as an option. With
    // no argument left, usage ends the program.
    auto value = [&](const std::string& name) -> std::string {
      if (arg.starts_with(name + "=")) return arg.substr(name.size() + 1);
      if (i + 1 >= argc) usage(stderr, 2);
      return argv[++i];
    };
    if (arg == "--port" || arg.starts_with("--port=")) {
      const std::string port = value("--port");
      char* end = nullptr;
      const long number = std::strtol(port.c_str(), &end, 10);
      // An empty text parses as 0 with end on the terminator, so it needs its own test or it would
      // mean a free port. "80x" stops at the x and is refused, and a number too large for long
      // comes back as LONG_MAX, above 65535.
      if (port.empty() || *end != '\0' || number < 0 || number > 65535) {
        std::fprintf(stderr, "Puerto inválido: %s\n", port.c_str());
        std::exit(2);
      }
      options.port = static_cast<int>(number);
    } else if (arg == "--estado" || arg.starts_with("--estado=")) {
      options.folder = value("--estado");
      if (options.folder.empty()) usage(stderr, 2);
    } else if (arg == "--olvidar") {
      options.forget = true;
    } else if (arg == "--sin-columnas-por-estado") {
      options.columnasPorEstado = false;
    } else if (arg == "--help" || arg == "-h") {
      usage(stdout, 0);
    } else {
      std::fprintf(stderr, "Argumento desconocido: %s\n", arg.c_str());
      usage(stderr, 2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = optionsFrom(argc, argv);
  zavilo::fake::FakeWorkspaceServer server;
  server.setColumnasPorEstado(options.columnasPorEstado);
  try {
    // The kept state is loaded before the port opens, so the first request already sees it. An
    // exception from either call is printed and gives exit status 1.
    server.keepStateIn(options.folder, options.forget);
    server.start(options.port);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  server.setLogging(true);
  std::printf("Servidor de prueba de Zavilo en %s\n", server.baseUrl().c_str());
  std::printf("Guarda lo que pasa en %s (--olvidar empieza de nuevo)\n", options.folder.c_str());
  std::printf("Invitación para una persona nueva: BIENVENIDA\n");
  std::printf("Código para volver a entrar como Ana Torres: ANA-VUELVE\n");
  // Output to a pipe is buffered in full, and the loop below does not return until a signal;
  // without the flush, a program reading the address could wait for good.
  std::fflush(stdout);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = [](gpointer data) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
  };
  // GLib calls quit from the main loop, not inside the signal handler, so it may use GLib freely.
  // Leaving the loop this way lets main return and destroy the server.
  g_unix_signal_add(SIGINT, quit, loop);
  g_unix_signal_add(SIGTERM, quit, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
