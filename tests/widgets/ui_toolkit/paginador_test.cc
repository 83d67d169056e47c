/*
 * Checks a horizontal pager that keeps only the pages around the current one alive and animates
 * its moves on a frame clock. The base fixture gives the pager a manual frame source, so an
 * animation advances only when a test issues a frame with a timestamp. One derived fixture uses
 * labels and records the pages on which the pager settles; the other paints solid colours and
 * counts draws, to show when a moving page is redrawn.
 */
#include "core/widgets/paginador.h"

#include <optional>
#include <gtest/gtest.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/settings.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/cuadros_manuales.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

// A pager of `claves` shown in a 400x300 window, its moves animated on the
// test's own frames.
class ConPaginador : public t::ConGtk, public ::testing::Test {
 protected:
  // Animations are enabled before the pager exists, and the frame source's raw pointer is taken
  // before its ownership moves into the pager. A failed wait here returns only from this method,
  // not from the test.
  void montar(Paginador::Fabrica fabrica, std::vector<std::string> claves) {
    animaciones_.emplace();
    auto cuadros = std::make_unique<t::CuadrosManuales>();
    cuadros_ = cuadros.get();
    paginador_ = Gtk::make_managed<Paginador>(std::move(fabrica), std::move(cuadros));
    paginador_->ponerPaginas(std::move(claves));
    ventana_.mostrar(*paginador_);
    ASSERT_TRUE(t::esperarVisible(*paginador_));
  }

  std::optional<t::ConAnimaciones> animaciones_;
  t::VentanaDePrueba ventana_{400, 300};
  // Not owned: it is valid only while the pager that holds the frame source lives.
  t::CuadrosManuales* cuadros_ = nullptr;
  Paginador* paginador_ = nullptr;
};

// Eight pages, "a" to "h", at indices 0 to 7, with a count of how many were built.
class PaginadorTest : public ConPaginador {
 protected:
  void SetUp() override {
    montar(
        [this](const std::string& clave) -> Gtk::Widget& {
          ++construidas_;
          auto* pagina = Gtk::make_managed<Gtk::Label>(clave);
          pagina->set_name("pagina-" + clave);
          return *pagina;
        },
        {"a", "b", "c", "d", "e", "f", "g", "h"});
    // Connected after mounting, so settling during setup is not recorded.
    paginador_->signal_asentado().connect([this](int i) { asentadas_.push_back(i); });
  }

  // Frames 16 ms apart until no animation runs (bounded).
  void animarHastaElFinal() {
    // At most 100 frames, or 1.6 seconds of animation time, so a move that never ends cannot hang
    // the test. The clock carries on from the previous call and never runs backwards.
    for (int i = 0; i < 100 && paginador_->animando(); ++i) cuadros_->cuadro(ms_ += 16);
    t::dejarDibujar();
  }

  // Where a live page sits, in the pager's coordinates, once laid out.
  int bordeDe(const std::string& clave) {
    t::esperarCuadro(*paginador_);
    Gtk::Widget* pagina = paginador_->paginaViva(clave);
    // A value no expected edge can match, so a page that is not alive fails the comparison.
    if (!pagina) return -9999;
    int x = 0, y = 0;
    pagina->translate_coordinates(*paginador_, 0, 0, x, y);
    return x;
  }

  int construidas_ = 0;
  std::int64_t ms_ = 0;
  std::vector<int> asentadas_;
};

// Each drag of -250 across the 400-pixel window turns one page. After five of them "a" is far
// outside the window of live pages, which holds the current page and its neighbours.
TEST_F(PaginadorTest, APointerDragTurnsThePageAndOnlyItsNeighboursLive) {
  EXPECT_TRUE(t::esperarHasta([&] { return paginador_->paginasVivas() == 2u; }))
      << "the first page and, after its frame, the next";
  for (int vuelta = 1; vuelta <= 5; ++vuelta) {
    t::arrastrarEn(*paginador_, 300, 150, -250, 4, 6);
    animarHastaElFinal();
    EXPECT_EQ(paginador_->pagina(), vuelta);
    EXPECT_DOUBLE_EQ(paginador_->posicion(), vuelta) << "settled on a whole page";
    EXPECT_LE(paginador_->paginasVivas(), 3u);
    EXPECT_EQ(bordeDe(paginador_->claves()[vuelta]), 0) << "the page in view starts at the left edge";
  }
  EXPECT_EQ(asentadas_, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(paginador_->paginaViva("a"), nullptr) << "pages that left the window are gone";

  // 60 pixels are only 15% of the page's width, so the pager returns to page 5.
  t::arrastrarEn(*paginador_, 100, 150, 60, 0, 3);
  animarHastaElFinal();
  EXPECT_EQ(paginador_->pagina(), 5) << "a short slow drag springs back";

  // 5 pixels across against 120 down: the pager must leave a mostly vertical drag alone.
  t::arrastrarEn(*paginador_, 200, 20, 5, 120, 4);
  animarHastaElFinal();
  EXPECT_EQ(paginador_->pagina(), 5) << "a vertical drag is the page's own";
}

TEST_F(PaginadorTest, GoingToAPageAnimatesOnTheFrameClock) {
  paginador_->irA(3, 260);
  ASSERT_TRUE(paginador_->animando());
  // The first frame's time becomes the start, so a 260 ms move begun at 1000 ends at 1260.
  cuadros_->cuadro(1000);
  EXPECT_DOUBLE_EQ(paginador_->posicion(), 0) << "the first frame is its start";
  cuadros_->cuadro(1130);
  // 1130 is half of the duration. A steady pace would be at 1.5 of 3, so the move must start fast
  // and slow down.
  EXPECT_GT(paginador_->posicion(), 1.5);
  EXPECT_LT(paginador_->posicion(), 3);
  EXPECT_LE(paginador_->paginasVivas(), 3u);
  EXPECT_TRUE(asentadas_.empty());
  cuadros_->cuadro(1260);
  EXPECT_FALSE(paginador_->animando());
  EXPECT_DOUBLE_EQ(paginador_->posicion(), 3);
  EXPECT_EQ(asentadas_, std::vector<int>{3});

  paginador_->irA(7);
  EXPECT_DOUBLE_EQ(paginador_->posicion(), 7) << "no duration jumps";
  EXPECT_EQ(asentadas_.back(), 7);
}

// A fraction of 0.75 makes pages 300 wide in a 400 window, so the next one starts at 300 and shows
// 100 pixels.
TEST_F(PaginadorTest, ANarrowerFractionLetsTheNextPagePeekIn) {
  paginador_->ponerFraccion(0.75);
  t::dejarDibujar();
  EXPECT_EQ(bordeDe("a"), 0);
  EXPECT_EQ(bordeDe("b"), 300);
  paginador_->irA(2);
  t::dejarDibujar();
  EXPECT_EQ(bordeDe("c"), 0);
  EXPECT_EQ(bordeDe("d"), 300);
}

TEST_F(PaginadorTest, NewKeysKeepThePageInViewAndItsWidget) {
  paginador_->irA(2);
  Gtk::Widget* c = paginador_->paginaViva("c");
  // "c" moves from index 2 to 3, and the pager follows the key without rebuilding its widget.
  paginador_->ponerPaginas({"z", "a", "b", "c", "d"});
  EXPECT_EQ(paginador_->pagina(), 3) << "the page in view follows its key";
  EXPECT_EQ(paginador_->paginaViva("c"), c);
  // "c" is gone and index 3 no longer exists, so the pager falls back to the last index, 1.
  paginador_->ponerPaginas({"z", "a"});
  EXPECT_EQ(paginador_->pagina(), 1) << "its key gone, the nearest index stays";
  const int antes = construidas_;
  paginador_->renovar("a");
  EXPECT_EQ(construidas_, antes + 1);
}

TEST_F(PaginadorTest, WheelAndArrowKeysTurnOnePage) {
  // Keys reach the pager only with its window active and the focus on it.
  t::activarVentana(*paginador_);
  paginador_->grab_focus();
  t::tecla(*paginador_, GDK_KEY_Right);
  animarHastaElFinal();
  EXPECT_EQ(paginador_->pagina(), 1);

  GdkEvent* e = gdk_event_new(GDK_SCROLL);
  // The event releases its window when freed, so it takes a reference of its own.
  e->scroll.window = GDK_WINDOW(g_object_ref(paginador_->get_window()->gobj()));
  e->scroll.direction = GDK_SCROLL_RIGHT;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(e);
  gdk_event_free(e);
  animarHastaElFinal();
  EXPECT_EQ(paginador_->pagina(), 2);
}

// Pages painted in one colour each, counting how often they are drawn.
class PaginasPintadasTest : public ConPaginador {
 protected:
  struct Pagina {
    Gtk::DrawingArea* area = nullptr;
    double rojo = 1;
    int dibujos = 0;
  };

  void SetUp() override {
    montar(
        [this](const std::string& clave) -> Gtk::Widget& {
          // References to std::map elements stay valid as others are inserted, so the draw handler
          // can keep p. Building a page again resets its colour and count.
          Pagina& p = paginas_[clave];
          p = Pagina{Gtk::make_managed<Gtk::DrawingArea>()};
          p.area->signal_draw().connect([&p](const Cairo::RefPtr<Cairo::Context>& cr) {
            ++p.dibujos;
            // 1 paints pure red and 0 pure blue, so the red channel alone tells the two states
            // apart.
            cr->set_source_rgb(p.rojo, 0, 1 - p.rojo);
            cr->paint();
            return true;
          });
          return *p.area;
        },
        {"a", "b", "c"});
  }

  // The pager as it paints now, read at (x, y): how red it is.
  double rojoEn(int x, int y) {
    auto imagen = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, paginador_->get_allocated_width(),
                                              paginador_->get_allocated_height());
    gtk_widget_draw(GTK_WIDGET(paginador_->gobj()), Cairo::Context::create(imagen)->cobj());
    // Cairo must finish pending drawing before the pixels are read directly.
    imagen->flush();
    // The stride is in bytes, so the row is found before the cast and x then steps over whole
    // 32-bit pixels, whose red lies in bits 16 to 23.
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(imagen->get_data() + y * imagen->get_stride()) + x;
    return ((*pixel >> 16) & 0xff) / 255.0;
  }

  std::map<std::string, Pagina> paginas_;
};

TEST_F(PaginasPintadasTest, PagesThatOnlyMoveAreNotDrawnAgainButAChangeShows) {
  paginador_->irA(1, 260);
  cuadros_->cuadro(1000);
  cuadros_->cuadro(1100);
  ASSERT_TRUE(t::esperarCuadro(*paginador_));
  ASSERT_TRUE(paginas_.count("b"));
  // Both pages have been drawn by now; these counts are the baseline for the frames that only move
  // them.
  const int a = paginas_["a"].dibujos, b = paginas_["b"].dibujos;
  EXPECT_GT(b, 0) << "the page coming into view is drawn";

  cuadros_->cuadro(1150);
  ASSERT_TRUE(t::esperarCuadro(*paginador_));
  ASSERT_TRUE(paginador_->animando());
  EXPECT_EQ(paginas_["a"].dibujos, a) << "moving, the page shows its picture";
  EXPECT_EQ(paginas_["b"].dibujos, b);
  // Page "b" starts at (1 - position) * 400, and 20 more lands inside it: at position 0.75 that is
  // x = 120.
  const int x = static_cast<int>(std::lround((1 - paginador_->posicion()) * 400)) + 20;
  EXPECT_GT(rojoEn(x, 150), 0.9) << "its picture stands where the page now is";

  // Changing the colour and queueing a draw must replace the stored picture in mid-move; a stale
  // one would still read red.
  paginas_["b"].rojo = 0;
  paginas_["b"].area->queue_draw();
  cuadros_->cuadro(1200);
  ASSERT_TRUE(t::esperarCuadro(*paginador_));
  EXPECT_GT(paginas_["b"].dibujos, b) << "a page that changed while moving is drawn again";
  const int x2 = static_cast<int>(std::lround((1 - paginador_->posicion()) * 400)) + 20;
  EXPECT_LT(rojoEn(x2, 150), 0.1);

  // Past the end at 1260, so the animation is over and "b" fills the pager from x = 0.
  cuadros_->cuadro(1300);
  EXPECT_FALSE(paginador_->animando());
  paginas_["b"].rojo = 1;
  paginas_["b"].area->queue_draw();
  ASSERT_TRUE(t::esperarCuadro(*paginador_));
  EXPECT_GT(rojoEn(20, 150), 0.9) << "at rest, pages draw themselves";
}

// A pager that was never placed in a window has no width to turn a drag into pages, so the whole
// drag sequence leaves the position at 0.
TEST_F(PaginadorTest, APagerNotLaidOutStaysWhereItIs) {
  Paginador suelto([](const std::string& clave) -> Gtk::Widget& { return *Gtk::make_managed<Gtk::Label>(clave); });
  suelto.ponerPaginas({"a", "b"});
  EXPECT_FALSE(suelto.mostrandoPaginas());
  suelto.empezarArrastre();
  suelto.moverArrastre(-100, 10);
  suelto.terminarArrastre();
  EXPECT_DOUBLE_EQ(suelto.posicion(), 0);
}

}  // namespace
}  // namespace zavilo
