#pragma once
// A picture held in memory (a photo still being sent, a file about to be
// uploaded), decoded on the image worker at the size it is shown and drawn
// covering its box (cropping what does not fit), with rounded corners when
// asked; its box stays empty until then.

#include <cstdint>
#include <string>
#include <vector>

#include <gdkmm/pixbuf.h>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "core/widgets/lienzo.h"

namespace zavilo {

class FotoDeBytes : public Lienzo {
 public:
  // `anchoDeDecodificacion` in physical pixels; 0: the box at the screen's scale.
  FotoDeBytes(const std::vector<std::uint8_t>& bytes, int ancho, int alto, const std::string& descripcion,
              double radio = 0, int anchoDeDecodificacion = 0);
  ~FotoDeBytes() override;

  bool fallo() const { return fallo_; }
  // Emitted when the bytes do not decode.
  sigc::signal<void()>& signal_fallo() { return falloSenal_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Task<> decodificar(std::vector<std::uint8_t> bytes, int ancho, int alto);

  double radio_;
  bool fallo_ = false;
  Glib::RefPtr<Gdk::Pixbuf> imagen_;
  sigc::signal<void()> falloSenal_;
  Alive vida_;
};

}  // namespace zavilo
