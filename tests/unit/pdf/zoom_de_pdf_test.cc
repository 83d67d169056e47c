// The PDF viewer's rules as tables, and a document made with cairo opened and
// rendered on the PDF worker.

#include <gtest/gtest.h>

#include <cmath>

#include "core/media/zoom_de_pdf.h"
#include "support/pdf_de_prueba.h"
#include "support/task_outcome.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

TEST(PasosDeZoom, ElEjemploDelAjusteCercaDeUno) {
  // The special value 1.03 stands where 1.0 would be: the two are too close to be separate stops.
  // 0.9 and 1.1 are far enough away to stay.
  const std::vector<double> esperado{0.4, 0.5, 0.67, 0.75, 0.9, 1.03, 1.1, 1.25, 1.5,
                                     1.75, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0};
  auto pasos = pasosDeZoom({0.4, 1.03}, 0.4);
  ASSERT_EQ(pasos.size(), esperado.size());
  for (std::size_t i = 0; i < pasos.size(); ++i) EXPECT_NEAR(pasos[i], esperado[i], 1e-9) << i;
}

TEST(PasosDeZoom, NuncaDosValoresJuntosYSiempreDeMinimoAOcho) {
  struct Caso {
    std::vector<double> especiales;
    double minimo;
  };
  for (const Caso& c : {Caso{{0.2, 0.2}, 0.2}, Caso{{1.0, 1.002}, 0.3}, Caso{{9.0}, 0.5}, Caso{{}, 0.1},
                        Caso{{0.49, 0.5}, 0.25}, Caso{{0.01}, 0.5}}) {
    auto pasos = pasosDeZoom(c.especiales, c.minimo);
    // Needed before front and back, which are undefined on an empty vector.
    ASSERT_FALSE(pasos.empty());
    EXPECT_DOUBLE_EQ(pasos.front(), c.minimo);
    EXPECT_DOUBLE_EQ(pasos.back(), 8.0);
    // Specials such as 1.0 and 1.002 are 0.002 apart and cannot both remain. Those outside the
    // range, 9.0 or 0.01 with a minimum of 0.5, must not move either end.
    for (std::size_t i = 1; i < pasos.size(); ++i) EXPECT_GT(pasos[i] - pasos[i - 1], 0.005);
  }
}

TEST(PasosDeZoom, UnMinimoMayorQueOchoNoRompe) {
  // A minimum of 9 leaves no range below the ceiling of 8, so there is no fit. The list of stops
  // only has to hold something; its values are left open.
  EXPECT_FALSE(anchoDeAjuste(1000, 50, 9));
  auto pasos = pasosDeZoom({12}, 9);
  EXPECT_FALSE(pasos.empty());
}

TEST(AjusteDeAncho, YEstarAjustado) {
  EXPECT_NEAR(*anchoDeAjuste(611, 611, 0.1), 1.0, 1e-9);
  // 100 / 611 is about 0.16 and is raised to the minimum; in the next line about 164 is cut to 8.
  // A page width of 0 gives no fit instead of a division by zero.
  EXPECT_NEAR(*anchoDeAjuste(100, 611, 0.5), 0.5, 1e-9);
  EXPECT_NEAR(*anchoDeAjuste(100000, 611, 0.1), 8.0, 1e-9);
  EXPECT_FALSE(anchoDeAjuste(600, 0, 0.1));
  // The tolerance lies between 0.019 and 0.021, so a small drift still counts as fitted.
  EXPECT_TRUE(estaAjustado(1.019, 1.0));
  EXPECT_FALSE(estaAjustado(1.021, 1.0));
  EXPECT_FALSE(estaAjustado(1.0, std::nullopt));
}

TEST(DobleToque, AlternaEntreAjusteYAcercarse) {
  const auto pasos = pasosDeZoom({0.5, 0.8}, 0.5);
  EXPECT_EQ(objetivoDeDobleToque(0.8, 0.8, pasos), 1.0) << "fitted below 0.87: actual size";
  EXPECT_FALSE(objetivoDeDobleToque(1.0, 0.8, pasos)) << "not fitted: fit again";
  const auto otros = pasosDeZoom({0.5, 0.95}, 0.5);
  // From 0.95 the target is 1.1, not 1.0, which would hardly change the view.
  EXPECT_NEAR(*objetivoDeDobleToque(0.95, 0.95, otros), 1.1, 1e-9) << "the next stop above";
}

TEST(TeclasDePagina, DestinosLimitados) {
  EXPECT_EQ(paginaDestino(TeclaDePagina::ultima, 3, 12), 12);
  EXPECT_EQ(paginaDestino(TeclaDePagina::anterior, 1, 12), 1);
  EXPECT_EQ(paginaDestino(TeclaDePagina::siguiente, 12, 12), 12);
  // Pages count from 1, and with neither a current page nor a total the result is still 1.
  EXPECT_EQ(paginaDestino(TeclaDePagina::siguiente, std::nullopt, std::nullopt), 1);
  EXPECT_EQ(paginaDestino(TeclaDePagina::primera, 7, 12), 1);
}

TEST(TextoDeZoom, RedondeaYEsperaAlDocumento) {
  EXPECT_EQ(textoDeZoom(std::nullopt), "—");
  EXPECT_EQ(textoDeZoom(1.25), "125 %");
  // 99.5 rounds up to 100, and 100.6 to 101.
  EXPECT_EQ(textoDeZoom(0.995), "100 %");
  EXPECT_EQ(textoDeZoom(1.006), "101 %");
}

TEST(Disposicion, PaginasConMargenYAlcance) {
  DisposicionDePdf d({{100, 200}, {150, 100}, {100, 200}});
  // Each page carries 8 of margin on every side, so the widest gives 150 + 16 and the heights grow
  // by 16. Narrower pages are centred: (166 - 100) / 2 = 33.
  EXPECT_DOUBLE_EQ(d.ancho(), 166);
  EXPECT_DOUBLE_EQ(d.alto(), 216 + 116 + 216);
  EXPECT_DOUBLE_EQ(d.caja(1).y, 216 + 8);
  EXPECT_DOUBLE_EQ(d.caja(0).x, 33);
  EXPECT_EQ(d.paginaEn(0), 0);
  // A boundary belongs to the page below it, and a position past the end gives the last page.
  EXPECT_EQ(d.paginaEn(216), 1);
  EXPECT_EQ(d.paginaEn(1e9), 2);
  EXPECT_EQ(d.paginasEntre(200, 340), (std::pair<int, int>{0, 2}));
  // The smaller ratio wins: 500 / 116 would fit the width, but 216 / 216 limits the height to 1.
  EXPECT_NEAR(d.zoomDePagina(0, 500, 216), 1.0, 1e-9);
}

TEST(Transformacion, LimitadaAlDocumento) {
  // Narrower than the view: centred across; never past the top or the end.
  EXPECT_EQ(limitar({1, 50, 40}, 400, 300, 200, 1000), (TransformacionDePdf{1, 100, 0}));
  // The lowest offsets are view minus document: 400 - 800 and 300 - 1000.
  EXPECT_EQ(limitar({1, -900, -900}, 400, 300, 800, 1000), (TransformacionDePdf{1, -400, -700}));
  // The point under (100, 100) must stay there, so each offset becomes 100 - 100 * 2 = -100.
  const auto z = zoomEn({1, 0, 0}, 2, 100, 100);
  EXPECT_EQ(z, (TransformacionDePdf{2, -100, -100}));
}

TEST(ZoomDePdf, AnEasedZoomKeepsItsPointStillAllTheWay) {
  const TransformacionDePdf desde{0.8, 10, -40};
  const auto hasta = zoomEn(desde, 2.5, 300, 200);
  // Inside this loop t is the progress and hides the namespace alias of the same name.
  for (double t : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    SCOPED_TRACE(t);
    // The point under x = 300 is (300 - 10) / 0.8 = 362.5, so tx must equal 300 - 362.5 * zoom at
    // each step. Easing the offset and the zoom by different curves would make the point drift.
    const auto v = interpolar(desde, hasta, t);
    EXPECT_NEAR(v.zoom, 0.8 + 1.7 * t, 1e-12);
    // The document point under (300, 200) at the start stays under it.
    EXPECT_NEAR((300 - v.tx) / v.zoom, (300 - desde.tx) / desde.zoom, 1e-9);
    EXPECT_NEAR((200 - v.ty) / v.zoom, (200 - desde.ty) / desde.zoom, 1e-9);
  }
  // Compared exactly, so the animation ends on the target itself with no rounding left over.
  EXPECT_EQ(interpolar(desde, hasta, 1), hasta);
}

TEST(DocumentoPdf, AbreYRenderizaEnElTrabajador) {
  auto documento = t::await(DocumentoPdf::abrir(t::pdfDePrueba(3, 200, 100)));
  // Later lines index the pages, so a wrong count ends the test here.
  ASSERT_EQ(documento->paginas().size(), 3u);
  EXPECT_DOUBLE_EQ(documento->paginas()[0].ancho, 200);
  auto superficie = t::await(documento->renderizar(0, 2.0));
  ASSERT_TRUE(superficie);
  EXPECT_EQ(cairo_image_surface_get_width(superficie.get()), 400);
  EXPECT_EQ(cairo_image_surface_get_height(superficie.get()), 200);
  // The blue band at the top is drawn.
  const auto* pixeles = cairo_image_surface_get_data(superficie.get());
  // Rows can be padded, so the offset of a row uses the stride and not width times 4.
  const int stride = cairo_image_surface_get_stride(superficie.get());
  const auto* pixel = pixeles + 100 * stride + 200 * 4;  // (200, 100) in pixels: inside the band
  EXPECT_GT(pixel[0], pixel[2]) << "blue over red (BGRA)";

  // The flag is set before the call and page 1 exists, so the empty result can only come from the
  // cancellation. Page 7 of 3 also gives an empty result, not an exception.
  auto cancelada = std::make_shared<std::atomic<bool>>(true);
  EXPECT_FALSE(t::await(documento->renderizar(1, 1.0, cancelada)));
  EXPECT_FALSE(t::await(documento->renderizar(7, 1.0)));
}

TEST(DocumentoPdf, BytesQueNoSonPdfSonIlegibles) {
  std::vector<std::uint8_t> basura{'n', 'o', ' ', 'p', 'd', 'f'};
  // The failure inside the task has to reach the awaiting caller with its own type.
  EXPECT_THROW(t::await(DocumentoPdf::abrir(basura)), PdfIlegible);
}

}  // namespace
}  // namespace zavilo
