#include "core/media/documento_pdf.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <future>
#include <mutex>
#include <stdexcept>

namespace zavilo {

// The PDF library's document; released on the worker.
struct DocumentoPdf::Interno {
  const MotorPdf* motor = nullptr;
  void* documento = nullptr;
};

namespace {

// poppler's statics are set to go at exit when its library loads, after the
// worker was made, so they would go before it: documents still queued for
// release on the worker would reach them gone. This end, set up after the
// library loads, lets the worker finish its queue before they go.
struct FinDeLosTrabajosAlSalir {
  ~FinDeLosTrabajosAlSalir() {
    std::promise<void> hecho;
    trabajadorDePdf().post([&hecho] { hecho.set_value(); });
    hecho.get_future().wait();
  }
};

}  // namespace

const MotorPdf& motorPdf() {
  static std::mutex mutex;
  static const MotorPdf* motor = nullptr;
  std::lock_guard<std::mutex> cerrojo(mutex);
  if (motor) return *motor;
  // The library lies beside this one, in the build tree as in the bundle.
  Dl_info propia{};
  if (!dladdr(reinterpret_cast<void*>(&trabajadorDePdf), &propia) || !propia.dli_fname)
    throw std::runtime_error("no se sabe dónde está la biblioteca de PDF");
  const auto ruta = std::filesystem::path(propia.dli_fname).parent_path() / "libzavilo_pdf.so";
  // Kept for the life of the process: its documents may outlive any user.
  void* biblioteca = dlopen(ruta.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!biblioteca) throw std::runtime_error(std::string("no se pudo cargar la biblioteca de PDF: ") + dlerror());
  auto entrada = reinterpret_cast<EntradaDelMotorPdf>(dlsym(biblioteca, kEntradaDelMotorPdf));
  if (!entrada || !entrada()) {
    dlclose(biblioteca);
    throw std::runtime_error("la biblioteca de PDF no tiene su entrada");
  }
  static FinDeLosTrabajosAlSalir finAlSalir;
  motor = entrada();
  return *motor;
}

BackgroundWorker& trabajadorDePdf() {
  static BackgroundWorker trabajador("pdf");
  return trabajador;
}

namespace {

// Bigger surfaces are never made, whatever the zoom: the scale drops instead.
constexpr double kLadoMaximo = 8192;

void liberar(DocumentoPdf::Interno* interno) {
  if (interno->documento) interno->motor->cerrar(interno->documento);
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
    interno->motor = &motorPdf();
    Abierto a{interno, {}};
    std::string error;
    interno->documento = interno->motor->abrir(bytes.data(), bytes.size(), a.paginas, error);
    if (!interno->documento) throw PdfIlegible(error.empty() ? "documento ilegible" : error);
    if (a.paginas.empty()) throw PdfIlegible("el documento no tiene páginas");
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
    interno->motor->dibujar(interno->documento, indice, cr);
    cairo_destroy(cr);
    cairo_surface_flush(superficie.get());
    return superficie;
  });
}

}  // namespace zavilo
