#include "core/widgets/lista_bajo_demanda.h"

#include "widget_support/arnes.h"

#include <gtest/gtest.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrollbar.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zavilo {
namespace {

std::vector<std::string> claves(int desde, int hasta) {
  std::vector<std::string> lista;
  for (int i = desde; i < hasta; ++i) lista.push_back(std::to_string(i));
  return lista;
}

// Rows of one to four lines, so heights are mixed and none is the estimate.
Gtk::Widget& fila(const std::string& clave) {
  const int lineas = 1 + std::stoi(clave) % 4;
  std::string texto = "Fila " + clave;
  for (int i = 1; i < lineas; ++i) texto += "\nlínea " + std::to_string(i);
  auto* label = Gtk::make_managed<Gtk::Label>(texto);
  label->set_name("fila-" + clave);
  label->set_xalign(0);
  return *label;
}

class ListaTest : public zavilo::testing::ConGtk, public ::testing::TestWithParam<bool> {
 protected:
  ListaBajoDemanda& lista_ = *Gtk::make_managed<ListaBajoDemanda>(fila, 40, GetParam());
  zavilo::testing::VentanaDePrueba ventana_{400, 600};
  Glib::RefPtr<Gtk::Adjustment> ajuste_ = lista_.get_vadjustment();

  void mostrar(int filas) {
    lista_.ponerClaves(claves(0, filas));
    ventana_.mostrar(lista_);
    zavilo::testing::esperarHasta([&] { return ajuste_->get_page_size() > 500 && lista_.filasVivas() > 5; });
    lista_.actualizar();
  }
  // Every live row is allocated at its place and at the list's width.
  bool filasEnSuLugar() {
    const auto& d = lista_.disposicion();
    for (const std::string& clave : d.claves()) {
      Gtk::Widget* f = lista_.filaDe(clave);
      if (!f) continue;
      const std::size_t i = *d.indiceDe(clave);
      const Gtk::Allocation a = f->get_allocation();
      if (a.get_y() != static_cast<int>(std::lround(d.arriba(i))) || a.get_width() != 400 ||
          a.get_height() != static_cast<int>(std::lround(d.alto(i)))) {
        return false;
      }
    }
    return true;
  }

  double enPantalla(const std::string& clave) {
    const auto& d = lista_.disposicion();
    return d.arriba(*d.indiceDe(clave)) - ajuste_->get_value();
  }
};

TEST_P(ListaTest, DiezMilFilasConPocasVivasDeUnExtremoAlOtro) {
  mostrar(10000);
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return filasEnSuLugar(); }, std::chrono::seconds(2)))
      << "rows laid out at once";
  ASSERT_NE(lista_.filaDe("0"), nullptr) << "the start edge shows row 0";
  EXPECT_LT(lista_.filasVivas(), 100u);
  std::size_t maximo = 0;
  const double paso = ajuste_->get_page_size() * 0.8;
  for (int vuelta = 0; vuelta < 20000; ++vuelta) {
    const double antes = ajuste_->get_value();
    lista_.desplazarA(GetParam() ? antes - paso : antes + paso);
    maximo = std::max(maximo, lista_.filasVivas());
    if (ajuste_->get_value() == antes) break;
  }
  EXPECT_NE(lista_.filaDe("9999"), nullptr) << "the far edge was reached";
  EXPECT_LT(maximo, 100u);
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return filasEnSuLugar(); })) << "rows drawn where the layout puts them";
  for (const std::string& clave : {"9999", "9998", "9997"}) {
    int minimo = 0, natural = 0;
    lista_.filaDe(clave)->get_preferred_height_for_width(400, minimo, natural);
    EXPECT_DOUBLE_EQ(lista_.disposicion().alto(*lista_.disposicion().indiceDe(clave)), minimo) << clave;
  }
}

TEST_P(ListaTest, AnteponerYAgregarGuardanLaFilaBajoLaVistaYSuEstado) {
  mostrar(200);
  lista_.desplazarA(GetParam() ? lista_.disposicion().total() / 2 : 3000);
  const std::string clave = lista_.disposicion().ancla(ajuste_->get_value(), ajuste_->get_page_size())->clave;
  Gtk::Widget* vista = lista_.filaDe(clave);
  ASSERT_NE(vista, nullptr);
  static_cast<Gtk::Label*>(vista)->set_text("editada");
  const double lugar = enPantalla(clave);

  std::vector<std::string> mas = claves(1000, 1050);
  mas.insert(mas.end(), lista_.disposicion().claves().begin(), lista_.disposicion().claves().end());
  lista_.ponerClaves(mas);
  EXPECT_EQ(lista_.filaDe(clave), vista);
  EXPECT_EQ(static_cast<Gtk::Label*>(vista)->get_text(), "editada");
  EXPECT_NEAR(enPantalla(clave), lugar, 0.5);

  std::vector<std::string> todas = lista_.disposicion().claves();
  for (const std::string& c : claves(2000, 2050)) todas.push_back(c);
  lista_.ponerClaves(todas);
  EXPECT_EQ(lista_.filaDe(clave), vista);
  EXPECT_NEAR(enPantalla(clave), lugar, 0.5);
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return filasEnSuLugar(); })) << "moved rows are placed";
}

TEST_P(ListaTest, EnElBordeSigueLasFilasNuevas) {
  mostrar(50);
  std::vector<std::string> mas = {"500"};
  mas.insert(mas.end(), lista_.disposicion().claves().begin(), lista_.disposicion().claves().end());
  lista_.ponerClaves(mas);
  EXPECT_NE(lista_.filaDe("500"), nullptr) << "the newest row at the start edge is shown";
}

TEST_P(ListaTest, ConElMargenDiferidoUnCuadroSoloPagaLasFilasALaVista) {
  lista_.diferirMargen(true);
  // Live rows that lie wholly outside the viewport: the margin's.
  auto fueraDeLaVista = [&] {
    const auto& d = lista_.disposicion();
    const double desde = ajuste_->get_value(), hasta = desde + ajuste_->get_page_size();
    int fuera = 0;
    for (const std::string& clave : d.claves()) {
      if (!lista_.filaDe(clave)) continue;
      const std::size_t i = *d.indiceDe(clave);
      if (d.arriba(i) + d.alto(i) <= desde || d.arriba(i) >= hasta) ++fuera;
    }
    return fuera;
  };
  std::optional<int> fueraAlDibujar;
  lista_.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        if (!fueraAlDibujar && ajuste_->get_page_size() > 500 && lista_.filasVivas() > 0) {
          fueraAlDibujar = fueraDeLaVista();
        }
        return false;
      },
      false);
  mostrar(200);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return fueraAlDibujar.has_value(); }));
  EXPECT_EQ(*fueraAlDibujar, 0) << "the first frame with rows shows only the rows in view";
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return fueraDeLaVista() > 3; })) << "the margin follows that frame";

  const double paso = ajuste_->get_page_size() * 2;
  lista_.desplazarA(GetParam() ? ajuste_->get_value() - paso : ajuste_->get_value() + paso);
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return fueraDeLaVista() > 3 && filasEnSuLugar(); }))
      << "a scroll gets its margin after its frame too";
}

TEST_P(ListaTest, LasFilasSeDibujanAlAnchoDeLaListaDesdeSuPrimerCuadro) {
  // The widths of the live rows each time the list draws them at a width.
  std::vector<std::pair<int, std::vector<int>>> dibujos;
  lista_.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        std::vector<int> anchos;
        for (const std::string& clave : lista_.disposicion().claves())
          if (Gtk::Widget* f = lista_.filaDe(clave); f && f->get_mapped()) anchos.push_back(f->get_allocated_width());
        if (!anchos.empty()) dibujos.emplace_back(lista_.get_allocated_width(), std::move(anchos));
        return false;
      },
      false);
  // Rows built before the list has a width, as a screen's first build makes them.
  mostrar(30);
  ventana_.redimensionar(320, 600);
  zavilo::testing::esperarCuadro(lista_);
  ASSERT_FALSE(dibujos.empty());
  for (const auto& [ancho, anchos] : dibujos)
    EXPECT_EQ(anchos, std::vector<int>(anchos.size(), ancho)) << "a frame at " << ancho << " px";
  EXPECT_EQ(dibujos.back().first, 320);
}

TEST_P(ListaTest, DormidaNoTieneFilasPeroSiSuDisposicion) {
  mostrar(200);
  lista_.dormir(true);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return lista_.filasVivas() == 0; }));
  // The layout still answers where each row is, built or not.
  const auto& d = lista_.disposicion();
  for (const char* clave : {"0", "3", "7"}) {
    const double y = d.arriba(*d.indiceDe(clave)) + 1 - ajuste_->get_value();
    if (y < 0 || y > ajuste_->get_page_size()) continue;
    EXPECT_EQ(lista_.claveEn(y), std::optional<std::string>(clave));
  }
  lista_.dormir(false);
  EXPECT_GT(lista_.filasVivas(), 5u) << "awake, the rows in view are built at once";
  EXPECT_NE(lista_.filaDe("0"), nullptr);
}

TEST_P(ListaTest, RenovarConstruyeDeNuevoSoloEsaFila) {
  mostrar(50);
  Gtk::Widget* quieta = lista_.filaDe("0");
  Gtk::Widget* vieja = lista_.filaDe("1");
  ASSERT_NE(quieta, nullptr);
  ASSERT_NE(vieja, nullptr);
  lista_.renovar("1");
  lista_.actualizar();
  EXPECT_EQ(lista_.filaDe("0"), quieta);
  ASSERT_NE(lista_.filaDe("1"), nullptr);
  EXPECT_NE(lista_.filaDe("1"), vieja);
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return filasEnSuLugar(); }));
}

TEST_P(ListaTest, UnaFilaRetenidaViveLejosDeLaVista) {
  mostrar(2000);
  Gtk::Widget* retenida = lista_.filaDe("2");
  ASSERT_NE(retenida, nullptr);
  lista_.retener(retenida);
  lista_.desplazarA(GetParam() ? 0 : lista_.disposicion().total());
  EXPECT_EQ(lista_.filaDe("2"), retenida);
  lista_.dormir(true);
  lista_.actualizar();
  EXPECT_EQ(lista_.filaDe("2"), retenida) << "asleep too";
  lista_.retener(nullptr);
  lista_.actualizar();
  EXPECT_EQ(lista_.filaDe("2"), nullptr);
}

TEST_P(ListaTest, ConReciclajeLasClavesNuevasTomanLasFilasQueSalen) {
  int soltadas = 0;
  lista_.reciclarCon({[&](Gtk::Widget&) { ++soltadas; },
                      [&](Gtk::Widget& w, const std::string& clave) {
                        // Keys from 2000 on refuse the rows offered: new ones are built.
                        if (std::stoi(clave) >= 2000) return false;
                        auto& label = dynamic_cast<Gtk::Label&>(w);
                        label.set_name("fila-" + clave);
                        label.set_text("Fila " + clave);
                        return true;
                      },
                      {}});
  mostrar(20);
  auto vivasDe = [&](int desde, int hasta) {
    std::set<Gtk::Widget*> vivas;
    for (const std::string& clave : claves(desde, hasta))
      if (Gtk::Widget* f = lista_.filaDe(clave)) vivas.insert(f);
    return vivas;
  };
  const auto primeras = vivasDe(0, 20);

  lista_.ponerClaves(claves(1000, 1020));
  lista_.actualizar();
  const auto segundas = vivasDe(1000, 1020);
  ASSERT_FALSE(segundas.empty());
  int reusadas = 0;
  for (const std::string& clave : claves(1000, 1020)) {
    Gtk::Widget* f = lista_.filaDe(clave);
    if (!f) continue;
    reusadas += primeras.count(f);
    EXPECT_EQ(f->get_name(), "fila-" + clave);
    EXPECT_TRUE(f->get_visible());
  }
  EXPECT_GT(reusadas, 0);
  EXPECT_GT(soltadas, 0);
  EXPECT_LE(lista_.filasApartadas(), 24u);
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return filasEnSuLugar(); }, std::chrono::seconds(2)));

  // Rows refused are let go, never shown for another key.
  lista_.ponerClaves(claves(2000, 2020));
  lista_.actualizar();
  for (const std::string& clave : claves(2000, 2020)) {
    Gtk::Widget* f = lista_.filaDe(clave);
    if (!f) continue;
    EXPECT_FALSE(primeras.count(f) || segundas.count(f)) << clave;
    EXPECT_EQ(f->get_name(), "fila-" + clave);
  }
}

// A row put aside that fits a key (its owner can show it there with what it
// has) is taken for it before the others: here, rows of keys of the same parity.
TEST_P(ListaTest, ConReciclajeUnaClaveTomaPrimeroLaFilaQueLeEncaja) {
  std::map<Gtk::Widget*, int> mostraba;
  const auto paridad = [&](Gtk::Widget& w, const std::string& clave) {
    auto antes = mostraba.find(&w);
    return antes != mostraba.end() && antes->second % 2 == std::stoi(clave) % 2;
  };
  lista_.reciclarCon({nullptr,
                      [&](Gtk::Widget& w, const std::string& clave) {
                        dynamic_cast<Gtk::Label&>(w).set_name("fila-" + clave);
                        return true;
                      },
                      paridad});
  mostrar(20);
  for (const std::string& clave : claves(0, 20))
    if (Gtk::Widget* f = lista_.filaDe(clave)) mostraba[f] = std::stoi(clave);
  // Odd keys, fewer than the odd rows put aside among the even ones.
  std::vector<std::string> impares;
  for (int i = 1001; i < 1010; i += 2) impares.push_back(std::to_string(i));
  lista_.ponerClaves(impares);
  lista_.actualizar();
  int reusadas = 0;
  for (const std::string& clave : impares) {
    Gtk::Widget* f = lista_.filaDe(clave);
    auto antes = f ? mostraba.find(f) : mostraba.end();
    if (antes == mostraba.end()) continue;
    ++reusadas;
    EXPECT_EQ(antes->second % 2, 1) << clave << " took the row of " << antes->second;
  }
  EXPECT_GT(reusadas, 0);
}

// Out of its window (a screen rearranged) the list is still told of changes:
// they must not move its view into the scrollbar it had in the window.
TEST_P(ListaTest, FueraDeSuVentanaCambiaSinQuejasDeGtk) {
  mostrar(300);
  lista_.desplazarA(ajuste_->get_upper() / 2);
  ASSERT_TRUE(zavilo::testing::esperarCuadro(lista_));
  auto superpuesta = [&] { return lista_.get_vscrollbar()->get_style_context()->has_class("overlay-indicator"); };
  ASSERT_TRUE(superpuesta());
  lista_.reference();
  ventana_.ventana().remove();
  ASSERT_FALSE(lista_.get_realized());
  {
    const zavilo::testing::QuejasDeGtk quejas;
    // Fewer rows: the view's offset is brought back within the content.
    lista_.ponerClaves(claves(0, 3));
    EXPECT_TRUE(quejas.quejas().empty()) << quejas.texto();
  }
  // Back in a window it shows the new rows, its scrollbar over them again.
  ventana_.mostrar(lista_);
  lista_.unreference();
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return lista_.filaDe("2") != nullptr; }));
  EXPECT_TRUE(superpuesta());
}

INSTANTIATE_TEST_SUITE_P(Modos, ListaTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "invertida" : "normal"); });

TEST_P(ListaTest, UnaFilaQueCreceDespuesEmpujaALasDemas) {
  mostrar(50);
  ASSERT_TRUE(filasEnSuLugar());
  // A row's content shown after it was measured, as a retry button or an
  // answer that arrives late would be.
  auto* fila3 = dynamic_cast<Gtk::Label*>(lista_.filaDe("3"));
  ASSERT_NE(fila3, nullptr);
  const int antes = fila3->get_allocated_height();
  fila3->set_text(fila3->get_text() + "\nuna\nlínea\nmás");
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return fila3->get_allocated_height() > antes; }));
  EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return filasEnSuLugar(); }));
}

// Rows of a long wrapped text: their heights follow the list's width.
Gtk::Widget& filaQueSeDobla(const std::string& clave) {
  auto* label = Gtk::make_managed<Gtk::Label>("Fila " + clave + std::string(6, ' ') +
                                              "con un texto largo que se dobla en más líneas cuanto más angosta es");
  label->set_line_wrap(true);
  label->set_xalign(0);
  return *label;
}

class ListaQueCambiaDeAncho : public zavilo::testing::ConGtk, public ::testing::TestWithParam<bool> {
 protected:
  ListaBajoDemanda& lista_ = *Gtk::make_managed<ListaBajoDemanda>(filaQueSeDobla, 40, GetParam());
  zavilo::testing::VentanaDePrueba ventana_{400, 600};
};

TEST_P(ListaQueCambiaDeAncho, IrYVolverDeAnchoNoConstruyeFilasDeNuevo) {
  lista_.ponerClaves(claves(0, 400));
  ventana_.mostrar(lista_);
  zavilo::testing::esperarHasta([&] { return lista_.get_vadjustment()->get_page_size() > 500; });
  lista_.actualizar();
  std::vector<std::pair<std::string, Gtk::Widget*>> antes;
  for (const std::string& clave : lista_.disposicion().claves())
    if (Gtk::Widget* f = lista_.filaDe(clave)) antes.emplace_back(clave, f);
  ASSERT_FALSE(antes.empty());
  // Narrower, rows grow and some pass the margin; back at the first width
  // they are the same rows.
  ventana_.redimensionar(320, 600);
  lista_.actualizar();
  ventana_.redimensionar(400, 600);
  lista_.actualizar();
  for (const auto& [clave, f] : antes) EXPECT_EQ(lista_.filaDe(clave), f) << clave;
  // A scroll drops what lies past the margin (300, the default) again.
  auto ajuste = lista_.get_vadjustment();
  lista_.desplazarA(ajuste->get_value() + (GetParam() ? -1 : 1) * ajuste->get_page_size());
  const auto& d = lista_.disposicion();
  const double desde = ajuste->get_value() - 300, hasta = ajuste->get_value() + ajuste->get_page_size() + 300;
  for (const std::string& clave : d.claves()) {
    if (!lista_.filaDe(clave)) continue;
    const std::size_t i = *d.indiceDe(clave);
    EXPECT_TRUE(d.arriba(i) + d.alto(i) >= desde && d.arriba(i) <= hasta) << clave;
  }
}

INSTANTIATE_TEST_SUITE_P(Modos, ListaQueCambiaDeAncho, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "invertida" : "derecha"; });

// A row whose building sets off a new list (a factory that reads state and
// so notifies): the new keys take the list's place once the pass that was
// building rows ends, not under it.
TEST(ListaQueCambiaMientrasConstruye, LasClavesNuevasLleganAlTerminarLaPasada) {
  zavilo::testing::ConGtk gtk;
  ListaBajoDemanda* lista = nullptr;
  bool cambiada = false;
  lista = Gtk::make_managed<ListaBajoDemanda>(
      [&](const std::string& clave) -> Gtk::Widget& {
        if (clave == "2" && !cambiada) {
          cambiada = true;
          lista->ponerClaves({"nueva-a", "nueva-b"});
        }
        auto* label = Gtk::make_managed<Gtk::Label>("Fila " + clave);
        label->set_name("fila-" + clave);
        return *label;
      },
      40, false);
  zavilo::testing::VentanaDePrueba ventana(400, 600);
  lista->ponerClaves(claves(0, 6));
  ventana.mostrar(*lista);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return lista->filaDe("nueva-b") != nullptr; }));
  EXPECT_EQ(lista->disposicion().claves(), (std::vector<std::string>{"nueva-a", "nueva-b"}));
  EXPECT_EQ(lista->filaDe("0"), nullptr);
  EXPECT_EQ(lista->filasVivas(), 2u);
}

}  // namespace
}  // namespace zavilo

namespace zavilo {
namespace {

// A row with a window of its own (as a row that takes clicks has) that
// counts how often it is measured for a width: a row moved in the layer
// throws its cached size away and is measured again.
class FilaQueCuenta : public Gtk::EventBox {
 public:
  // A type of its own, so that GTK asks this class for its measures.
  explicit FilaQueCuenta(int& cuenta) : Glib::ObjectBase("ZaviloFilaQueCuenta"), cuenta_(cuenta) {
    set_visible_window(true);
  }

 protected:
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override {
    ++cuenta_;
    Gtk::EventBox::get_preferred_height_for_width_vfunc(ancho, minimo, natural);
  }
  void get_preferred_height_vfunc(int& minimo, int& natural) const override {
    ++cuenta_;
    Gtk::EventBox::get_preferred_height_vfunc(minimo, natural);
  }

 private:
  int& cuenta_;
};

class ListaQueCuentaMedidas : public zavilo::testing::ConGtk, public ::testing::TestWithParam<bool> {
 protected:
  std::map<std::string, int> medidas_;  // measures of each key's row
  ListaBajoDemanda& lista_ = *Gtk::make_managed<ListaBajoDemanda>(
      [this](const std::string& clave) -> Gtk::Widget& {
        auto* caja = Gtk::make_managed<FilaQueCuenta>(medidas_[clave]);
        const int lineas = 1 + std::stoi(clave) % 4;
        std::string texto = "Fila " + clave;
        for (int i = 1; i < lineas; ++i) texto += "\nlínea " + std::to_string(i);
        caja->add(*Gtk::make_managed<Gtk::Label>(texto));
        caja->show_all();
        return *caja;
      },
      40, GetParam());
  zavilo::testing::VentanaDePrueba ventana_{400, 600};
  Glib::RefPtr<Gtk::Adjustment> ajuste_ = lista_.get_vadjustment();

  // Every live row's window stands where the layout puts the row.
  bool ventanasEnSuLugar() {
    const auto& d = lista_.disposicion();
    for (const std::string& clave : d.claves()) {
      Gtk::Widget* f = lista_.filaDe(clave);
      if (!f) continue;
      if (!f->get_realized() || !f->get_mapped()) return false;
      int x = 0, y = 0;
      f->get_window()->get_position(x, y);
      if (x != 0 || y != static_cast<int>(std::lround(d.arriba(*d.indiceDe(clave))))) return false;
    }
    return true;
  }
};

TEST_P(ListaQueCuentaMedidas, LasFilasQueSoloCambianDeLugarNoSeMidenDeNuevo) {
  lista_.ponerClaves(claves(0, 400));
  ventana_.mostrar(lista_);
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return ajuste_->get_page_size() > 500 && lista_.filasVivas() > 5; }));
  lista_.actualizar();
  ASSERT_TRUE(zavilo::testing::esperarHasta([&] { return ventanasEnSuLugar(); }));
  ASSERT_GT(medidas_.at("0"), 0) << "the rows count their measures";
  // Scrolling towards rows not measured yet: in a reversed list each one
  // measured changes the total, and every row in view moves.
  for (int paso = 0; paso < 12; ++paso) {
    const std::set<std::string> antes = [&] {
      std::set<std::string> vivas;
      for (const std::string& c : lista_.disposicion().claves())
        if (lista_.filaDe(c)) vivas.insert(c);
      return vivas;
    }();
    const std::map<std::string, int> medidasAntes = medidas_;
    lista_.desplazarA(ajuste_->get_value() + (GetParam() ? -150 : 150));
    ASSERT_TRUE(zavilo::testing::esperarCuadro(lista_));
    for (const std::string& c : antes)
      if (lista_.filaDe(c)) EXPECT_EQ(medidas_.at(c), medidasAntes.at(c)) << "fila " << c << ", paso " << paso;
    EXPECT_TRUE(zavilo::testing::esperarHasta([&] { return ventanasEnSuLugar(); })) << "paso " << paso;
  }
  // The layer allocated again on its own (the window asked to lay out) puts
  // no row back at its first spot.
  ventana_.ventana().queue_resize();
  ASSERT_TRUE(zavilo::testing::esperarCuadro(lista_));
  EXPECT_TRUE(ventanasEnSuLugar());
}

INSTANTIATE_TEST_SUITE_P(Modos, ListaQueCuentaMedidas, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "invertida" : "normal"); });

}  // namespace
}  // namespace zavilo
