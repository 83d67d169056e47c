/*
 * Computes the viewer's zoom stops, page positions and view offsets as plain arithmetic, with no
 * widget state. DisposicionDePdf measures the pages once in its constructor; its zoom methods
 * derive the lowest zoom from those sizes and pass the special fits to pasosDeZoom(). The free
 * functions take a transformation or a zoom and return a new value, so the caller holds the
 * current view.
 */
#include "core/media/zoom_de_pdf.h"

#include <algorithm>
#include <cmath>

namespace zavilo {
namespace {

constexpr double kPasos[] = {0.25, 0.33, 0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25,
                             1.5,  1.75, 2.0, 2.5, 3.0,  4.0,  5.0, 6.0, 8.0};

bool cerca(double a, double b) { return std::abs(a - b) / std::max(a, b) < 0.06; }

}  // namespace

// Special stops win over the fixed ones near them. With a minimum of 0.4 and specials 0.4 and
// 0.95, the fixed 0.9 and 1.0 are dropped, and the list starts 0.4, 0.5, 0.67, 0.75, 0.95, 1.1.
std::vector<double> pasosDeZoom(const std::vector<double>& especiales, double minimo) {
  // A minimum above 8 leaves no range: the viewer then stays at its minimum.
  const double techo = std::max(minimo, kZoomMaximo);
  std::vector<double> extras;
  // The 0.001 slack admits a fit that rounding put just outside the range; the clamp then brings
  // it back in.
  for (double v : especiales)
    if (v >= minimo - 0.001 && v <= kZoomMaximo + 0.001) extras.push_back(std::clamp(v, minimo, techo));
  std::vector<double> todos{minimo};
  todos.insert(todos.end(), extras.begin(), extras.end());
  for (double paso : kPasos) {
    if (paso <= minimo || paso >= kZoomMaximo) continue;
    if (std::none_of(extras.begin(), extras.end(), [&](double e) { return cerca(paso, e); })) todos.push_back(paso);
  }
  todos.push_back(kZoomMaximo);
  std::sort(todos.begin(), todos.end());
  // Merges values within 0.005 of the last one kept, such as a special equal to the minimum.
  std::vector<double> pasos;
  for (double v : todos)
    if (pasos.empty() || v - pasos.back() > 0.005) pasos.push_back(v);
  return pasos;
}

std::optional<double> anchoDeAjuste(double anchoVista, double anchoDocumento, double minimo) {
  // Written as !(x > 0) so that NaN is refused along with zero and negatives. The minimum is
  // tested here because std::clamp needs its lower bound not above the upper.
  if (!(anchoDocumento > 0) || !(anchoVista > 0) || minimo > kZoomMaximo) return std::nullopt;
  return std::clamp(anchoVista / anchoDocumento, minimo, kZoomMaximo);
}

bool estaAjustado(double zoom, std::optional<double> ajuste) {
  // With a fit of 1.25, a zoom of 1.27 is fitted (0.016) and 1.28 is not (0.024).
  return ajuste && std::abs(zoom - *ajuste) / *ajuste < 0.02;
}

// arriba_ gets one more value than there are pages. Two pages of 600 x 800 give 0, 816, 1632 and a
// width of 616, margins included.
DisposicionDePdf::DisposicionDePdf(std::vector<TamanoDePagina> paginas) : paginas_(std::move(paginas)) {
  double y = 0;
  for (const auto& p : paginas_) {
    arriba_.push_back(y);
    y += p.alto + 2 * kMargen;
    ancho_ = std::max(ancho_, p.ancho + 2 * kMargen);
  }
  arriba_.push_back(y);
}

DisposicionDePdf::Caja DisposicionDePdf::caja(int indice) const {
  // An index outside the pages throws std::out_of_range; a negative one becomes a huge unsigned
  // value and throws too.
  const auto& p = paginas_.at(static_cast<std::size_t>(indice));
  return {(ancho_ - p.ancho) / 2, arriba_[static_cast<std::size_t>(indice)] + kMargen, p.ancho, p.alto};
}

int DisposicionDePdf::paginaEn(double y) const {
  if (paginas_.empty()) return 0;
  // The search leaves out the closing value, which starts no page. With tops 0 and 816, y = 815
  // gives page 0 and y = 816 gives page 1; heights beyond either end are clamped. Margins belong
  // to their page's band.
  auto it = std::upper_bound(arriba_.begin(), arriba_.end() - 1, y);
  return std::clamp(static_cast<int>(it - arriba_.begin()) - 1, 0, cantidad() - 1);
}

std::pair<int, int> DisposicionDePdf::paginasEntre(double y0, double y1) const {
  return {paginaEn(y0), paginaEn(y1)};
}

double DisposicionDePdf::zoomDeCubrir(double anchoVista, double altoVista) const {
  // An empty document has no size to divide by, so it reports actual size.
  if (ancho_ <= 0 || alto() <= 0) return 1;
  return std::max(anchoVista / ancho_, altoVista / alto());
}

double DisposicionDePdf::zoomDePagina(int indice, double anchoVista, double altoVista) const {
  const auto& p = paginas_.at(static_cast<std::size_t>(std::clamp(indice, 0, cantidad() - 1)));
  return std::min(anchoVista / (p.ancho + 2 * kMargen), altoVista / (p.alto + 2 * kMargen));
}

double DisposicionDePdf::zoomMinimo(std::optional<int> paginaActual, double anchoVista, double altoVista) const {
  const double cubrir = zoomDeCubrir(anchoVista, altoVista);
  if (!paginaActual || paginas_.empty()) return cubrir;
  // For a 308 x 204 view of two 600 x 800 pages, covering needs 0.5 but one whole page needs 0.25,
  // so the minimum is 0.25.
  return std::min(cubrir, zoomDePagina(*paginaActual, anchoVista, altoVista));
}

std::vector<double> DisposicionDePdf::pasos(std::optional<int> paginaActual, double anchoVista,
                                            double altoVista) const {
  const double minimo = zoomMinimo(paginaActual, anchoVista, altoVista);
  std::vector<double> especiales{paginaActual && !paginas_.empty()
                                     ? zoomDePagina(*paginaActual, anchoVista, altoVista)
                                     : zoomDeCubrir(anchoVista, altoVista)};
  if (auto f = anchoDeAjuste(anchoVista, ancho_, minimo)) especiales.push_back(*f);
  return pasosDeZoom(especiales, minimo);
}

TransformacionDePdf limitar(TransformacionDePdf t, double anchoVista, double altoVista, double anchoDoc,
                            double altoDoc) {
  const double w = anchoDoc * t.zoom, h = altoDoc * t.zoom;
  // A 1000-wide document in a 400-wide view may have tx from -600 to 0: at -600 its right edge
  // meets the view's, at 0 its left edge does.
  t.tx = w <= anchoVista ? (anchoVista - w) / 2 : std::clamp(t.tx, anchoVista - w, 0.0);
  t.ty = h <= altoVista ? (altoVista - h) / 2 : std::clamp(t.ty, altoVista - h, 0.0);
  return t;
}

TransformacionDePdf interpolar(const TransformacionDePdf& desde, const TransformacionDePdf& hasta, double t) {
  auto mezcla = [t](double a, double b) { return a + (b - a) * t; };
  return {mezcla(desde.zoom, hasta.zoom), mezcla(desde.tx, hasta.tx), mezcla(desde.ty, hasta.ty)};
}

TransformacionDePdf zoomEn(const TransformacionDePdf& t, double zoom, double px, double py) {
  // Finds the document point under (px, py), then places it there again at the new zoom: from zoom
  // 1 and tx 0, going to 2 around px = 100 gives tx = -100. t.zoom must not be zero, and the
  // result is not limited to the edges; limitar() does that.
  const double dx = (px - t.tx) / t.zoom, dy = (py - t.ty) / t.zoom;
  return {zoom, px - dx * zoom, py - dy * zoom};
}

std::optional<double> objetivoDeDobleToque(double zoom, std::optional<double> ajuste,
                                           const std::vector<double>& pasos) {
  if (!ajuste || !estaAjustado(zoom, ajuste)) return std::nullopt;
  if (*ajuste < 0.87) return 1.0;
  for (double p : pasos)
    if (p > zoom + 1e-9) return p;
  return kZoomMaximo;
}

int paginaDestino(TeclaDePagina tecla, std::optional<int> actual, std::optional<int> total) {
  // An unknown or zero total counts as one page, which keeps the clamp's range valid; the
  // last-page key then gives 1.
  const int n = std::max(1, total.value_or(1));
  const int a = actual.value_or(1);
  int destino = a;
  switch (tecla) {
    case TeclaDePagina::siguiente: destino = a + 1; break;
    case TeclaDePagina::anterior: destino = a - 1; break;
    case TeclaDePagina::primera: destino = 1; break;
    case TeclaDePagina::ultima: destino = n; break;
  }
  return std::clamp(destino, 1, n);
}

std::string textoDeZoom(std::optional<double> zoom) {
  if (!zoom) return "—";
  return std::to_string(static_cast<long long>(std::llround(*zoom * 100))) + " %";
}

}  // namespace zavilo
