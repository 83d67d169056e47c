#pragma once
// How the controller asks the user for a picture or a file: the screens'
// picker and file chooser behind one small interface, so the actions that
// need one stay free of GTK and tests answer for the user.

#include <optional>
#include <string>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// Where a picture is taken from.
enum class OrigenDeImagen { camara, galeria };

// What the picker is asked for: where from, the largest size and the
// encoding quality of the picture it hands back.
struct PedidoDeEleccion {
  OrigenDeImagen origen = OrigenDeImagen::galeria;
  std::optional<int> anchoMaximo;
  std::optional<int> altoMaximo;
  int calidad = 85;
};

// A chosen file: its name, and its local path when it has one (a file of a
// remote folder may come without).
struct ArchivoElegido {
  std::string nombre;
  std::optional<std::string> ruta;
};

// The user's choice of a picture or a file; none when they cancelled.
class ElectorDeImagenes {
 public:
  virtual ~ElectorDeImagenes() = default;
  virtual Task<std::optional<ArchivoElegido>> elegirImagen(PedidoDeEleccion pedido) = 0;
  // One file among those with one of `extensiones` (without the dot).
  virtual Task<std::optional<ArchivoElegido>> elegirArchivo(std::vector<std::string> extensiones) = 0;
};

}  // namespace zavilo
