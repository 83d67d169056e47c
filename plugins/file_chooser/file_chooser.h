#pragma once
// The desktop's own open and save dialogs (the portal's when there is one),
// modal over the application's window. The runner publishes the GTK native
// dialogs under "file_chooser".

#include "core/runtime/task.h"
#include "engine/plugin_registry.h"

#include <optional>
#include <string>
#include <vector>

namespace zavilo::plugins {

// A named choice of files by MIME type ("image/*") or name pattern ("*.mp3").
struct FiltroDeArchivos {
  std::string nombre;
  std::vector<std::string> tipos;
  std::vector<std::string> patrones;
};

// What a dialog says: its title and buttons, the files an open dialog
// offers (all of them without a filter) and the name a save dialog proposes.
struct DialogoDeArchivo {
  std::string titulo;
  std::string aceptar;
  std::string cancelar;
  std::optional<FiltroDeArchivos> filtro;
  std::string nombrePropuesto;
};

class FileChooser : public engine::Plugin {
 public:
  // The path of the one file chosen; none when the dialog was cancelled.
  virtual Task<std::optional<std::string>> openFile(DialogoDeArchivo dialogo) = 0;
  // The paths of the files chosen at once, in the dialog's order; empty
  // when it was cancelled.
  virtual Task<std::vector<std::string>> openFiles(DialogoDeArchivo dialogo) = 0;
  // Where to save; overwriting a file that exists is confirmed first.
  virtual Task<std::optional<std::string>> saveFile(DialogoDeArchivo dialogo) = 0;
};

}  // namespace zavilo::plugins
