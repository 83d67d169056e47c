#pragma once
// The PDF viewer's rules without widgets: pages laid one under the other with
// a margin, which pages a view reaches, the zoom range and its stops, fitting
// to the width, the double tap, the view's position kept within the document,
// page keys and the zoom text.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/media/documento_pdf.h"

namespace zavilo {

constexpr double kZoomMaximo = 8;

// The zoom factors a viewer steps through, ascending, from `minimo` to 8.
std::vector<double> pasosDeZoom(const std::vector<double>& especiales, double minimo);

// Where a view of `anchoVista` fits the document's width; none when it cannot
// (no width, or a minimum above 8).
std::optional<double> anchoDeAjuste(double anchoVista, double anchoDocumento, double minimo);
// Within 2 % of the fit-to-width zoom.
bool estaAjustado(double zoom, std::optional<double> ajuste);

// The pages at zoom 1: each page with 8 points of margin around it.
class DisposicionDePdf {
 public:
  static constexpr double kMargen = 8;

  explicit DisposicionDePdf(std::vector<TamanoDePagina> paginas);

  int cantidad() const { return static_cast<int>(paginas_.size()); }
  double ancho() const { return ancho_; }
  double alto() const { return arriba_.empty() ? 0 : arriba_.back(); }
  // The page's rectangle at zoom 1 (left, top, width, height), centred across.
  struct Caja {
    double x, y, ancho, alto;
  };
  Caja caja(int indice) const;
  // The page under the document's height `y` (zoom 1), clamped to the pages.
  int paginaEn(double y) const;
  // The first and last page that a band of the document reaches.
  std::pair<int, int> paginasEntre(double y0, double y1) const;

  // The zoom at which the document covers the view both ways.
  double zoomDeCubrir(double anchoVista, double altoVista) const;
  // The zoom at which page `indice` with its margins fits inside the view.
  double zoomDePagina(int indice, double anchoVista, double altoVista) const;
  // The smaller of the two: the viewer's lowest zoom.
  double zoomMinimo(std::optional<int> paginaActual, double anchoVista, double altoVista) const;
  // The stops for this view: the page fit (or cover) and the width fit.
  std::vector<double> pasos(std::optional<int> paginaActual, double anchoVista, double altoVista) const;

 private:
  std::vector<TamanoDePagina> paginas_;
  std::vector<double> arriba_;  // top of each page's band, then the end
  double ancho_ = 0;
};

// Where the view shows the document: view = documento x zoom + (tx, ty).
struct TransformacionDePdf {
  double zoom = 1;
  double tx = 0;
  double ty = 0;
  bool operator==(const TransformacionDePdf&) const = default;
};

// Keeps the document inside the view: centred across when narrower than it,
// never scrolled past its edges.
TransformacionDePdf limitar(TransformacionDePdf t, double anchoVista, double altoVista, double anchoDoc,
                            double altoDoc);
// The view at progress `t` (0..1) from `desde` to `hasta`. Zoom and offsets
// move together, so a view point that both keep over one document point
// stays over it all the way.
TransformacionDePdf interpolar(const TransformacionDePdf& desde, const TransformacionDePdf& hasta, double t);
// Zooms to `zoom` keeping the document point under the view point (px, py) still.
TransformacionDePdf zoomEn(const TransformacionDePdf& t, double zoom, double px, double py);

// The double tap's target: the next stop above when fitted and the fit is
// at least 0.87, actual size when fitted below that; none means "fit again".
std::optional<double> objetivoDeDobleToque(double zoom, std::optional<double> ajuste,
                                           const std::vector<double>& pasos);

// Page keys of the viewer.
enum class TeclaDePagina { siguiente, anterior, primera, ultima };
// The page a key goes to (from 1), clamped to the document.
int paginaDestino(TeclaDePagina tecla, std::optional<int> actual, std::optional<int> total);

// "—" before the document is ready, else "125 %".
std::string textoDeZoom(std::optional<double> zoom);

}  // namespace zavilo
