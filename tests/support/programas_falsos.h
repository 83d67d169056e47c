#pragma once
// Stand-ins for the desktop's programs (ffmpeg, busctl, xdotool, which and
// the capture tools), written as small scripts into a folder put first on
// PATH. Each records its name and arguments in a log, one line per run, and
// does what the test sets through its environment.

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zavilo::testing {

class ProgramasFalsos {
 public:
  ProgramasFalsos();
  ~ProgramasFalsos();

  // Writes a program named `nombre` that logs its arguments and then runs `cuerpo` (sh).
  void agregar(const std::string& nombre, const std::string& cuerpo = "exit 0");
  // The capture tools and the window tools of a region capture; `instalados`
  // are the tools `which` finds. A capture tool copies `imagen` to its last
  // argument unless ZAVILO_FALSO_CODIGO gives another exit code.
  void agregarHerramientasDeCaptura(const std::vector<std::string>& instalados,
                                    const std::filesystem::path& imagen);

  // The runs so far, each as "program arg1 arg2 ...".
  std::vector<std::string> corridas() const;
  const std::filesystem::path& carpeta() const { return carpeta_.path(); }

 private:
  TempDir carpeta_;
  std::string pathAnterior_;
};

}  // namespace zavilo::testing
