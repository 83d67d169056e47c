#include "core/media/documento_pdf.h"

#include <poppler.h>

#include <algorithm>
#include <cmath>

namespace zavilo {

// The poppler document and the bytes it reads from; released on the worker.
struct DocumentoPdf::Interno {
  GBytes* bytes = nullptr;
  PopplerDocument* documento = nullptr;
};

BackgroundWorker& trabajadorDePdf() {
  static BackgroundWorker trabajador("pdf");
  return trabajador;
}

namespace {

// Bigger surfaces are never made, whatever the zoom: the scale drops instead.
constexpr double kLadoMaximo = 8192;

void liberar(DocumentoPdf::Interno* interno) {
  if (interno->documento) g_object_unref(interno->documento);
  if (interno->bytes) g_bytes_unref(interno->bytes);
  delete interno;
}

}  // namespace

DocumentoPdf::DocumentoPdf(std::shared_ptr<Interno> interno, std::vector<TamanoDePagina> paginas)
    : interno_(std::move(interno)), paginas_(std::move(paginas)) {}

DocumentoPdf::~DocumentoPdf() {
  // The document is only ever touched on the worker, its end included.
  trabajadorDePdf().post([interno = std::move(interno_)]() mutable { interno.reset(); });
}

Task<std::shared_ptr<DocumentoPdf>> DocumentoPdf::abrir(std::vector<std::uint8_t> bytes) {
  struct Abierto {
    std::shared_ptr<Interno> interno;
    std::vector<TamanoDePagina> paginas;
  };
  auto abierto = co_await trabajadorDePdf().run([bytes = std::move(bytes)]() mutable {
    std::shared_ptr<Interno> interno(new Interno, liberar);
    interno->bytes = g_bytes_new(bytes.data(), bytes.size());
    GError* error = nullptr;
    interno->documento = poppler_document_new_from_bytes(interno->bytes, nullptr, &error);
    if (!interno->documento) {
      std::string texto = error ? error->message : "documento ilegible";
      g_clear_error(&error);
      throw PdfIlegible(texto);
    }
    Abierto a{interno, {}};
    const int n = poppler_document_get_n_pages(interno->documento);
    if (n <= 0) throw PdfIlegible("el documento no tiene páginas");
    a.paginas.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      PopplerPage* pagina = poppler_document_get_page(interno->documento, i);
      TamanoDePagina t{612, 792};
      if (pagina) {
        poppler_page_get_size(pagina, &t.ancho, &t.alto);
        g_object_unref(pagina);
      }
      a.paginas.push_back(t);
    }
    return a;
  });
  co_return std::shared_ptr<DocumentoPdf>(new DocumentoPdf(std::move(abierto.interno), std::move(abierto.paginas)));
}

Task<SuperficieDePagina> DocumentoPdf::renderizar(int indice, double escala,
                                                  std::shared_ptr<std::atomic<bool>> cancelada) const {
  if (indice < 0 || indice >= static_cast<int>(paginas_.size())) co_return nullptr;
  const TamanoDePagina t = paginas_[static_cast<std::size_t>(indice)];
  escala = std::min(escala, kLadoMaximo / std::max({t.ancho, t.alto, 1.0}));
  co_return co_await trabajadorDePdf().run([interno = interno_, indice, escala, t, cancelada]() -> SuperficieDePagina {
    if (cancelada && cancelada->load()) return nullptr;
    const int w = std::max(1, static_cast<int>(std::ceil(t.ancho * escala)));
    const int h = std::max(1, static_cast<int>(std::ceil(t.alto * escala)));
    SuperficieDePagina superficie(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h), cairo_surface_destroy);
    cairo_t* cr = cairo_create(superficie.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, escala, escala);
    if (PopplerPage* pagina = poppler_document_get_page(interno->documento, indice)) {
      poppler_page_render(pagina, cr);
      g_object_unref(pagina);
    }
    cairo_destroy(cr);
    cairo_surface_flush(superficie.get());
    return superficie;
  });
}

}  // namespace zavilo
