#pragma once
// A PDF document opened by poppler (through the PDF library) on the PDF worker, which alone touches it:
// the page sizes are read once when it opens, and pages are rendered there at
// a scale into image surfaces that come back to the main loop. A render that
// is no longer wanted is skipped when its turn comes.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <cairo.h>

#include "core/media/motor_pdf.h"
#include "core/runtime/background_worker.h"
#include "core/runtime/task.h"

namespace zavilo {

// The one worker thread of PDF work.
BackgroundWorker& trabajadorDePdf();

// A rendered page; the surface is an ARGB32 image.
using SuperficieDePagina = std::shared_ptr<cairo_surface_t>;

// Raised when poppler cannot open the bytes (damaged, or protected by a password).
struct PdfIlegible : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class DocumentoPdf {
 public:
  // Opens the bytes on the worker, loading the PDF library first if need be.
  // Throws PdfIlegible, or std::runtime_error when the library is missing.
  static Task<std::shared_ptr<DocumentoPdf>> abrir(std::vector<std::uint8_t> bytes);
  ~DocumentoPdf();

  const std::vector<TamanoDePagina>& paginas() const { return paginas_; }

  // Page `indice` (from 0) at `escala` pixels per point on a white
  // background. `cancelada`, when set before the worker reaches the job,
  // skips it and gives a null surface.
  Task<SuperficieDePagina> renderizar(int indice, double escala,
                                      std::shared_ptr<std::atomic<bool>> cancelada = nullptr) const;

  struct Interno;

 private:
  explicit DocumentoPdf(std::shared_ptr<Interno> interno, std::vector<TamanoDePagina> paginas);
  std::shared_ptr<Interno> interno_;
  std::vector<TamanoDePagina> paginas_;
};

}  // namespace zavilo
