#pragma once
// What the send-state controls show, without GTK: the upload ring for a
// progress value, and the texts and actions of the failure detail dialog.

#include <optional>
#include <string>

#include "features/workspace/domain/models/fallo_de_envio.h"

namespace zavilo::feed {

// The upload ring: spinning at 0 and at 1 or more (no percentage then),
// else a part of the circle and "<n> % subido" for assistive technology.
struct CirculoDeSubidaVisto {
  bool indeterminado = true;
  double fraccion = 0;
  std::optional<std::string> valorAccesible;
  bool operator==(const CirculoDeSubidaVisto&) const = default;
};
CirculoDeSubidaVisto circuloDeSubida(double progreso);

// The failure detail dialog: its title, body and detail, and whether it
// offers "Reintentar" besides "Quitar" and "Cerrar".
struct DetalleDeFallo {
  std::string titulo;
  std::string cuerpo;
  std::optional<std::string> detalle;
  bool conReintento = true;
  bool operator==(const DetalleDeFallo&) const = default;
};
DetalleDeFallo detalleDeFallo(const std::optional<FalloDeEnvio>& fallo);

}  // namespace zavilo::feed
