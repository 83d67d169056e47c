#pragma once
// The resident memory of this process, read from /proc, for the benchmarks
// that bound what a screen keeps.

#include <fstream>
#include <string>

namespace zavilo::bench {

// VmRSS of this process in MB; 0 when /proc cannot tell.
inline double residenteMb() {
  std::ifstream estado("/proc/self/status");
  std::string linea;
  while (std::getline(estado, linea))
    if (linea.rfind("VmRSS:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
  return 0;
}

}  // namespace zavilo::bench
