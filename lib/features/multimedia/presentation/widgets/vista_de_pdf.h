#pragma once
// The pages of an open PDF in a scrolling, zooming view. Only the pages that
// the view reaches, and one on either side, are rendered (on the PDF worker)
// and kept; the others are dropped as the reader moves, so memory follows
// the view and not the document. Zoom and page moves ease over 200 ms on the
// given clock; the wheel, drags and arrow steps move at once.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <gtkmm/drawingarea.h>

#include "core/media/documento_pdf.h"
#include "core/media/zoom_de_pdf.h"
#include "core/runtime/alive.h"
#include "core/runtime/clock.h"

namespace zavilo {

class VistaDePdf : public Gtk::DrawingArea {
 public:
  static constexpr double kPasoDeFlecha = 48;
  static constexpr Millis kAnimacion{200};

  explicit VistaDePdf(Clock& reloj = Clock::system());
  ~VistaDePdf() override;

  void ponerDocumento(std::shared_ptr<DocumentoPdf> documento);
  bool listo() const { return documento_ && get_allocated_width() > 0; }
  const DisposicionDePdf* disposicion() const { return disposicion_ ? &*disposicion_ : nullptr; }
  int cantidadDePaginas() const { return disposicion_ ? disposicion_->cantidad() : 0; }

  const TransformacionDePdf& transformacion() const { return t_; }
  // Where a running animation ends, else where the view is.
  const TransformacionDePdf& destino() const { return animando() ? hasta_ : t_; }
  bool animando() const { return paso_.isActive(); }
  // Replaces the view's position at once, kept within the document; a
  // running animation stops where it is.
  void ponerTransformacion(TransformacionDePdf t);
  // Eases the view to `t` (kept within the document).
  void animarHacia(TransformacionDePdf t);
  // The page at the middle of the view, from 1; the one where an animation ends.
  std::optional<int> paginaActual() const { return paginaEn(t_); }
  std::optional<int> paginaDelDestino() const { return paginaEn(destino()); }
  void irAPagina(int pagina);
  // Fits the width, the page centred across and the height kept where it was.
  void ajustarAlAncho();
  // The zoom stops and the fit-to-width zoom for the view as it is now.
  std::vector<double> pasos() const;
  std::optional<double> ajuste() const;
  double zoomMinimo() const;

  // Pages rendered and kept now (for the tests and the benchmark).
  std::size_t paginasGuardadas() const { return cache_.size(); }
  std::size_t bytesGuardados() const;
  // Whether every page that the view reaches has been drawn from its render.
  bool vistaCompleta() const;

  // Every change of position or zoom; the first complete view of the document.
  sigc::signal<void()>& signal_cambio() { return cambio_; }
  sigc::signal<void()>& signal_primeraVista() { return primeraVista_; }
  // A double click, at a view point.
  std::function<void(double x, double y)> alDobleToque;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_scroll_event(GdkEventScroll* evento) override;
  bool on_button_press_event(GdkEventButton* evento) override;
  bool on_button_release_event(GdkEventButton* evento) override;
  bool on_motion_notify_event(GdkEventMotion* evento) override;
  void on_size_allocate(Gtk::Allocation& caja) override;

 private:
  struct Render {
    SuperficieDePagina superficie;
    double escala = 0;
    std::shared_ptr<std::atomic<bool>> cancelada;
    bool pedido = false;
  };

  TransformacionDePdf acotada(TransformacionDePdf t) const;
  void aplicar(TransformacionDePdf t);
  std::optional<int> paginaEn(const TransformacionDePdf& t) const;
  void pedirPaginas();
  std::pair<int, int> alcance() const;

  Clock& reloj_;
  Timer paso_;
  TransformacionDePdf desde_, hasta_;
  std::int64_t inicio_ = 0;

  std::shared_ptr<DocumentoPdf> documento_;
  std::optional<DisposicionDePdf> disposicion_;
  TransformacionDePdf t_;
  bool colocado_ = false;
  double anchoAnterior_ = 0;
  std::map<int, Render> cache_;
  bool avisoPrimeraVista_ = false;
  bool arrastrando_ = false;
  double ultimoX_ = 0, ultimoY_ = 0;
  sigc::signal<void()> cambio_, primeraVista_;
  Alive vida_;
};

}  // namespace zavilo
