// A letter avatar painted from the circles kept by what they show looks as
// one drawn straight onto the target, for several people, sizes and scales,
// and a second painting of the same circle still does.

#include "core/widgets/letra_de_avatar.h"

#include <gtest/gtest.h>

#include <cairomm/surface.h>
#include <pangomm/layout.h>

#include "core/widgets/user_avatar.h"

namespace zavilo::testing {
namespace {

struct CasoDeLetra {
  const char* nombre;
  const char* persona;
  double radio;
  double escala;
};

class LetraDeAvatar : public ::testing::TestWithParam<CasoDeLetra> {
 protected:
  static constexpr int kLado = 64;

  // A surface of the case's scale over an opaque ground, as a card is.
  Cairo::RefPtr<Cairo::ImageSurface> lienzo() const {
    const double escala = GetParam().escala;
    auto superficie = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, static_cast<int>(kLado * escala),
                                                  static_cast<int>(kLado * escala));
    cairo_surface_set_device_scale(superficie->cobj(), escala, escala);
    auto cr = Cairo::Context::create(superficie);
    cr->set_source_rgb(0.98, 0.97, 0.95);
    cr->paint();
    return superficie;
  }

  // Paints the case's avatar centred at the middle, the context moved by `corrimiento` first.
  void pintar(const Cairo::RefPtr<Cairo::ImageSurface>& superficie, double corrimiento) const {
    auto cr = Cairo::Context::create(superficie);
    cr->translate(corrimiento, corrimiento);
    const OpcionesDeAvatar opciones = UserAvatar::fromName(GetParam().persona, {.radius = GetParam().radio});
    pintarLetraDeAvatar(cr, Pango::Layout::create(cr)->get_context(), Pango::FontDescription("Sans 10"), opciones, 0xFFFAF8F2, 32 - corrimiento,
                        32 - corrimiento, GetParam().radio);
    superficie->flush();
  }

  // The largest difference of one channel between the two.
  static int diferencia(const Cairo::RefPtr<Cairo::ImageSurface>& a, const Cairo::RefPtr<Cairo::ImageSurface>& b) {
    int peor = 0;
    for (int y = 0; y < a->get_height(); ++y) {
      const unsigned char* fa = a->get_data() + y * a->get_stride();
      const unsigned char* fb = b->get_data() + y * b->get_stride();
      for (int x = 0; x < a->get_width() * 4; ++x) peor = std::max(peor, std::abs(fa[x] - fb[x]));
    }
    return peor;
  }
};

TEST_P(LetraDeAvatar, PintadaDeLasGuardadasSeVeComoTrazadaEnElLugar) {
  // Half a pixel off in the context and back in the centre: the same place,
  // drawn where it lands rather than copied.
  auto trazada = lienzo();
  pintar(trazada, 0.5);
  auto primera = lienzo(), segunda = lienzo();
  pintar(primera, 0);
  pintar(segunda, 0);
  EXPECT_LE(diferencia(trazada, primera), 2);
  EXPECT_EQ(diferencia(primera, segunda), 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, LetraDeAvatar,
                         ::testing::Values(CasoDeLetra{"ana", "Ana Torres", 11, 1}, CasoDeLetra{"lucia", "Lucía Fernández", 11, 1},
                                           CasoDeLetra{"grande", "Beto Ruiz", 20, 1}, CasoDeLetra{"doble", "Ana Torres", 11, 2},
                                           CasoDeLetra{"medio_radio", "Carla", 10.5, 1}),
                         [](const ::testing::TestParamInfo<CasoDeLetra>& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
