#pragma once
// A PDF made on the spot with cairo's PDF surface: `paginas` pages of the
// given size in points, each with its number written large, so a test or a
// benchmark can tell the pages apart without any file of its own.

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zavilo::testing {

inline std::vector<std::uint8_t> pdfDePrueba(int paginas, double ancho = 595, double alto = 842) {
  std::vector<std::uint8_t> bytes;
  auto escribir = [](void* destino, const unsigned char* datos, unsigned int largo) {
    auto* b = static_cast<std::vector<std::uint8_t>*>(destino);
    b->insert(b->end(), datos, datos + largo);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* superficie = cairo_pdf_surface_create_for_stream(escribir, &bytes, ancho, alto);
  cairo_t* cr = cairo_create(superficie);
  for (int i = 1; i <= paginas; ++i) {
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.8);
    cairo_rectangle(cr, 40, 40, ancho - 80, 60);
    cairo_fill(cr);
    cairo_set_font_size(cr, 120);
    cairo_move_to(cr, 60, alto / 2);
    cairo_show_text(cr, std::to_string(i).c_str());
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(superficie);
  cairo_surface_destroy(superficie);
  return bytes;
}

}  // namespace zavilo::testing
