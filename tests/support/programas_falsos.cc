/*
 * Generates shell scripts in a temporary folder that shadows the real programs while the object
 * lives. PATH belongs to the whole process, so the constructor saves it and the destructor puts it
 * back; runs are read from a log file kept in the same folder.
 */
#include "support/programas_falsos.h"

#include <glib.h>
#include <sys/stat.h>

#include <fstream>

namespace zavilo::testing {

ProgramasFalsos::ProgramasFalsos() {
  const char* path = g_getenv("PATH");
  pathAnterior_ = path ? path : "";
  g_setenv("PATH", (carpeta_.path().string() + ":" + pathAnterior_).c_str(), TRUE);
}

// Runs before the member carpeta_ deletes its folder, so PATH stops naming it first.
ProgramasFalsos::~ProgramasFalsos() { g_setenv("PATH", pathAnterior_.c_str(), TRUE); }

void ProgramasFalsos::agregar(const std::string& nombre, const std::string& cuerpo) {
  const auto ruta = carpeta_.path() / nombre;
  // The log line precedes `cuerpo`, so a run that exits early is still recorded. The temporary
  // stream closes at the end of this statement, leaving the file complete before it is made
  // executable.
  std::ofstream(ruta) << "#!/bin/sh\n"
                      << "echo \"" << nombre << " $*\" >> '" << (carpeta_.path() / "corridas.log").string() << "'\n"
                      << cuerpo << "\n";
  ::chmod(ruta.c_str(), 0755);
}

void ProgramasFalsos::agregarHerramientasDeCaptura(const std::vector<std::string>& instalados,
                                                   const std::filesystem::path& imagen) {
  std::string lista;
  for (const auto& p : instalados) lista += p + " ";
  // With only maim installed the loop is "for p in maim ; do"; an empty list falls straight
  // through to exit 1.
  agregar("which", "for p in " + lista + "; do [ \"$p\" = \"$1\" ] && exit 0; done; exit 1");
  agregar("busctl",
          "[ \"$6\" = loadScript ] && echo \"${ZAVILO_FALSO_BUSCTL:-i 7}\"\n"
          "exit ${ZAVILO_FALSO_BUSCTL_CODIGO:-0}");
  agregar("xdotool");
  // The exit code is checked first, then ZAVILO_FALSO_SIN_ARCHIVO, which makes a tool succeed
  // without writing an image. The empty `for ultimo` loop leaves the last argument in that
  // variable.
  for (const char* herramienta : {"spectacle", "gnome-screenshot", "maim", "scrot"})
    agregar(herramienta,
            "codigo=${ZAVILO_FALSO_CODIGO:-0}\n"
            "[ \"$codigo\" != 0 ] && exit \"$codigo\"\n"
            "[ -n \"$ZAVILO_FALSO_SIN_ARCHIVO\" ] && exit 0\n"
            "for ultimo; do :; done\n"
            "/bin/cp '" + imagen.string() + "' \"$ultimo\"");
}

// Before any run there is no log, the stream fails to open and the list is empty.
std::vector<std::string> ProgramasFalsos::corridas() const {
  std::vector<std::string> lineas;
  std::ifstream log(carpeta_.path() / "corridas.log");
  for (std::string l; std::getline(log, l);) lineas.push_back(l);
  return lineas;
}

}  // namespace zavilo::testing
