#pragma once
// A QR code of a text, drawn black on white (libqrencode).


#include <string>
#include <vector>

#include "core/widgets/lienzo.h"

namespace zavilo {

// The modules of a QR code, row by row; empty when the text cannot be encoded.
struct MatrizQr {
  int lado = 0;
  std::vector<bool> oscuros;
};

// Exactly `texto`, as 8-bit data with medium error correction.
MatrizQr codificarQr(const std::string& texto);

class CodigoQr : public Lienzo {
 public:
  CodigoQr(const std::string& texto, int lado);
  const std::string& texto() const { return texto_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string texto_;
  MatrizQr matriz_;
};

}  // namespace zavilo
