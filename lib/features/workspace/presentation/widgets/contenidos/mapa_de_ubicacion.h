#pragma once
// The small map of a location: zoom-16 tiles of the tile server around the
// point (fetched through the tile store), the accuracy circle when it fits,
// the pin whose tip is the centre, and the attribution that opens the map
// site's licence. It cannot be dragged or zoomed.

#include <gtkmm/overlay.h>

#include "features/workspace/domain/models/ubicacion.h"

namespace zavilo {

class AlmacenDeImagenes;
class LienzoDelMapa;

class MapaDeUbicacion : public Gtk::Overlay {
 public:
  // `ancho` x `alto`; the tiles through `teselas`, the application's tile
  // store when none is given.
  MapaDeUbicacion(const Ubicacion& ubicacion, int ancho, int alto, AlmacenDeImagenes* teselas = nullptr);

  // How many tiles arrived, for the screen's tests.
  int teselasListas() const;

 private:
  LienzoDelMapa* lienzo_;
};

}  // namespace zavilo
