#pragma once
// Child processes started from an argument vector, never through a shell:
// the program is looked up on the search path, its diagnostic output is
// thrown away (so it never stalls on a full pipe), and GLib reaps every
// child when it ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

namespace zavilo {

// How a program ended and what it wrote to its standard output.
struct ResultadoDeProceso {
  int codigo = -1;  // the exit code; -1 when it was killed by a signal
  std::string salida;
};

// Runs `argv` to its end. Throws std::runtime_error when it cannot start.
Task<ResultadoDeProceso> ejecutarProceso(std::vector<std::string> argv);

// A running program whose standard output arrives in chunks as it writes it.
class ProcesoEnVivo {
 public:
  using AlLeer = std::function<void(const std::uint8_t* datos, std::size_t largo)>;
  using AlFallar = std::function<void(const std::string& error)>;

  // Starts `argv`; throws std::runtime_error when it cannot start. The
  // callbacks run on the main loop until the output ends or `matar` is called.
  ProcesoEnVivo(std::vector<std::string> argv, AlLeer alLeer, AlFallar alFallar);
  // Kills the program when it still runs.
  ~ProcesoEnVivo();

  // Sends the termination signal; no callback runs afterwards.
  void matar();

 private:
  struct Lectura;
  GObjectPtr<GSubprocess> proceso_;
  std::shared_ptr<Lectura> lectura_;
};

}  // namespace zavilo
