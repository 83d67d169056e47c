#pragma once
// The resident memory of this process, read from /proc, for the benchmarks
// that bound what a screen keeps.

#include <fstream>
#include <string>

namespace zavilo::bench {

// A line of /proc/self/status in MB; 0 when /proc cannot tell.
inline double lineaDeEstadoMb(const std::string& clave) {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea))
    if (linea.rfind(clave, 0) == 0) return std::stod(linea.substr(clave.size())) / 1024.0;
  return 0;
}

// VmRSS of this process in MB: what it holds resident now.
inline double residenteMb() { return lineaDeEstadoMb("VmRSS:"); }
// VmHWM in MB: the most it has held resident since it started.
inline double picoResidenteMb() { return lineaDeEstadoMb("VmHWM:"); }

}  // namespace zavilo::bench
