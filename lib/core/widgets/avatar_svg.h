#pragma once
// An SVG avatar, drawn by the SVG renderer that loads on first use
// (`bibAvatarSvg`): nothing while the part or the file loads, the part's
// retry control when the part fails to load.

#include <string>

#include "features/multimedia/services/almacen_de_imagenes.h"

#include "core/widgets/carga_diferida.h"

namespace zavilo {

class AvatarSvg : public CargaDiferida {
 public:
  AvatarSvg(std::string url, double lado, AlmacenDeImagenes& almacen);
};

}  // namespace zavilo
