// The PDF library: the one user of poppler, loaded on first use (see motor_pdf.h).
#include <poppler.h>

#include "core/media/motor_pdf.h"

namespace zavilo {
namespace {

// The poppler document and the bytes it reads from.
struct Documento {
  GBytes* bytes = nullptr;
  PopplerDocument* poppler = nullptr;
};

// Also takes a half-built document, as abrir passes one when poppler rejects the bytes. The
// document goes before the bytes it reads from.
void cerrar(void* documento) {
  auto* d = static_cast<Documento*>(documento);
  if (d->poppler) g_object_unref(d->poppler);
  if (d->bytes) g_bytes_unref(d->bytes);
  delete d;
}

void* abrir(const std::uint8_t* bytes, std::size_t tamano, std::vector<TamanoDePagina>& paginas,
            std::string& error) {
  auto* d = new Documento;
  // g_bytes_new copies, so the caller's buffer need not outlive this call.
  d->bytes = g_bytes_new(bytes, tamano);
  GError* fallo = nullptr;
  d->poppler = poppler_document_new_from_bytes(d->bytes, nullptr, &fallo);
  if (!d->poppler) {
    // The message is copied into `error` before g_clear_error frees it.
    error = fallo ? fallo->message : "documento ilegible";
    g_clear_error(&fallo);
    cerrar(d);
    return nullptr;
  }
  const int n = poppler_document_get_n_pages(d->poppler);
  // A negative count cast to size_t would ask for a huge reserve.
  paginas.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int i = 0; i < n; ++i) {
    // A page that cannot be loaded keeps this size, so the entries added still match the page
    // indices.
    TamanoDePagina t{612, 792};
    if (PopplerPage* pagina = poppler_document_get_page(d->poppler, i)) {
      poppler_page_get_size(pagina, &t.ancho, &t.alto);
      g_object_unref(pagina);
    }
    paginas.push_back(t);
  }
  return d;
}

void dibujar(void* documento, int indice, cairo_t* cr) {
  auto* d = static_cast<Documento*>(documento);
  // An index without a page draws nothing.
  if (PopplerPage* pagina = poppler_document_get_page(d->poppler, indice)) {
    poppler_page_render(pagina, cr);
    g_object_unref(pagina);
  }
}

constexpr MotorPdf kMotor{abrir, dibujar, cerrar};

}  // namespace
}  // namespace zavilo

// C linkage and default visibility keep the symbol findable under this plain name when the library
// is loaded at run time.
extern "C" __attribute__((visibility("default"))) const zavilo::MotorPdf* zavilo_motor_pdf() {
  return &zavilo::kMotor;
}
