#pragma once
// The download icon of a media file: it follows the file's download state
// (Descargas) and shows a download arrow, a progress ring while the file is
// saved (turning without end while the progress is unknown), or a done mark.

#include <optional>
#include <string>

#include <gdkmm/rgba.h>

#include "core/runtime/notifier.h"
#include "features/multimedia/services/descargas.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class IconoDeDescarga : public Lienzo {
 public:
  // Without a URL it is the plain download icon. `colorLista` colours the
  // done mark (the normal colour when none).
  IconoDeDescarga(std::optional<std::string> url, int lado, Gdk::RGBA color,
                  std::optional<Gdk::RGBA> colorLista = std::nullopt);
  ~IconoDeDescarga() override;

  // The state drawn now.
  EstadoDeDescarga estado() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;

 private:
  void alCambiar();
  void dibujarFlecha(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::RGBA& color) const;
  void dibujarListo(const Cairo::RefPtr<Cairo::Context>& cr, const Gdk::RGBA& color) const;
  void dibujarAnillo(const Cairo::RefPtr<Cairo::Context>& cr, std::optional<double> progreso) const;

  std::optional<std::string> url_;
  int lado_;
  Gdk::RGBA color_;
  std::optional<Gdk::RGBA> colorLista_;
  ScopedConnection escucha_;
  guint giro_ = 0;  // tick callback while the progress is unknown
};

}  // namespace zavilo
