// A margin deferred for one showing (a chat opened) waits for the frame even
// through other passes, and scrolling afterwards builds it ahead again.

#include "core/widgets/lista_bajo_demanda.h"

#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <string>
#include <vector>

namespace zavilo {
namespace {

std::vector<std::string> claves(const std::string& prefijo, int cuantas) {
  std::vector<std::string> lista;
  for (int i = 0; i < cuantas; ++i) lista.push_back(prefijo + std::to_string(i));
  return lista;
}

Gtk::Widget& fila(const std::string& clave) {
  auto* label = Gtk::make_managed<Gtk::Label>("Fila " + clave + (clave.back() % 2 ? "\nsegunda línea" : ""));
  label->set_xalign(0);
  return *label;
}

class MargenDiferidoTest : public zavilo::testing::ConGtk, public ::testing::TestWithParam<bool> {
 protected:
  ListaBajoDemanda& lista_ = *Gtk::make_managed<ListaBajoDemanda>(fila, 40, GetParam());
  zavilo::testing::VentanaDePrueba ventana_{400, 600};
  Glib::RefPtr<Gtk::Adjustment> ajuste_ = lista_.get_vadjustment();

  // Live rows beyond those in view (all alive after a pass): the margin's.
  std::size_t fueraDeLaVista() {
    const double desde = ajuste_->get_value();
    return lista_.filasVivas() - lista_.disposicion().enRango(desde, desde + ajuste_->get_page_size()).size();
  }
};

TEST_P(MargenDiferidoTest, UnaMostradaDiferidaEsperaAlCuadroYElDesplazamientoVuelveAConstruirloAntes) {
  lista_.ponerClaves(claves("a", 200));
  ventana_.mostrar(lista_);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return ajuste_->get_page_size() > 500 && fueraDeLaVista() > 3u; }));

  // Another chat: its margin is deferred for this showing only.
  lista_.diferirMargen(true);
  lista_.ponerClaves(claves("b", 200));
  lista_.diferirMargen(false);
  EXPECT_EQ(fueraDeLaVista(), 0u) << "the showing builds only the rows in view";
  lista_.actualizar();
  EXPECT_EQ(fueraDeLaVista(), 0u) << "a pass before the frame leaves the margin to its idle turn";
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return fueraDeLaVista() > 3u; })) << "the margin follows the frame";

  const double paso = ajuste_->get_page_size() * 2;
  lista_.desplazarA(GetParam() ? ajuste_->get_value() - paso : ajuste_->get_value() + paso);
  EXPECT_GT(fueraDeLaVista(), 3u) << "a scroll builds its margin at once again";
}

INSTANTIATE_TEST_SUITE_P(Modos, MargenDiferidoTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "invertida" : "normal");
                         });

}  // namespace
}  // namespace zavilo
