// zavilo-fake-server: the fake workspace server on a fixed port of
// 127.0.0.1 with its seeded workspace, for running the app without the real
// server. Stops on Ctrl+C or SIGTERM.

#include <glib-unix.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "fake_server/fake_workspace_server.h"

namespace {

int portFrom(int argc, char** argv) {
  int port = 8787;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      port = std::atoi(argv[++i]);
    } else if (arg.starts_with("--port=")) {
      port = std::atoi(arg.c_str() + 7);
    } else if (arg == "--help" || arg == "-h") {
      std::printf("Uso: zavilo-fake-server [--port N]   (por omisión 8787)\n");
      std::exit(0);
    } else {
      std::fprintf(stderr, "Argumento desconocido: %s\n", arg.c_str());
      std::exit(2);
    }
  }
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "Puerto inválido\n");
    std::exit(2);
  }
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  const int port = portFrom(argc, argv);
  zavilo::fake::FakeWorkspaceServer server;
  try {
    server.start(port);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  server.setLogging(true);
  std::printf("Servidor de prueba de Zavilo en %s\n", server.baseUrl().c_str());
  std::printf("Invitación para una persona nueva: BIENVENIDA\n");
  std::printf("Código para volver a entrar como Ana Torres: ANA-VUELVE\n");
  std::fflush(stdout);

  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  auto quit = [](gpointer data) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(data));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGINT, quit, loop);
  g_unix_signal_add(SIGTERM, quit, loop);
  g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return 0;
}
