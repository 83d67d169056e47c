// The starred messages panel over a connected controller whose repository
// answers as the test orders, with a real cache file: the spinner of the
// first load, the rows, opening one, taking a star away and the empty state.

#include "features/workspace/presentation/widgets/contenidos/mensajes_destacados_panel.h"

#include <gtkmm/label.h>

#include "unit/acciones/acciones_fixture.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {
namespace {

// Joins the GTK helpers with the fixture that provides the controller and the scripted repository.
// armar runs in SetUp, before abrir passes the controller to the panel.
class PanelDestacados : public ConGtk, public AccionesFixture {
 protected:
  void SetUp() override { armar(); }

  // The id is repeated inside the message, and its text derives from it: "d1" gives "texto de d1".
  // All rows share the same starredAt, so a test must not rely on that value for their order.
  Json destacado(const char* chat, const char* id, const char* nombre) {
    return {{"messageId", id},
            {"chatId", chat},
            {"chatName", nombre},
            {"starredAt", 5},
            {"message", mensaje(id, "u1", std::string("texto de ") + id)}};
  }

  // Opening a message is recorded as "chat/id", for instance "d/d1". The repository's answers must
  // be set before this call, as the panel requests its list on its own.
  MensajesDestacadosPanel& abrir() {
    auto* panel = Gtk::make_managed<MensajesDestacadosPanel>(
        *controller_, [this](const std::string& chat, const std::string& id) { abiertos_.push_back(chat + "/" + id); });
    panel->show_all();
    ventana_.mostrar(*panel);
    return *panel;
  }

  VentanaDePrueba ventana_{420, 600};
  std::vector<std::string> abiertos_;
};

TEST_F(PanelDestacados, EsperaLaPrimeraListaYLuegoMuestraLasFilas) {
  // Holding the answer keeps the first load pending for as long as the test needs. Otherwise the
  // spinner could be gone before it is looked for.
  repo_->retenidos.insert("misDestacados");
  auto& panel = abrir();
  ASSERT_TRUE(esperarHasta([&] { return repo_->cuantas("misDestacados") == 1; }));
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "destacados-cargando") != nullptr; }));
  repo_->esperando("misDestacados").front()->responder(
      Json::array({destacado("d", "d1", "Viejo nombre"), destacado("zz", "x1", "Chat que ya no está")}));
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "destacado-d1") != nullptr; }));
  EXPECT_EQ(buscar(panel, "destacado-x1"), nullptr);  // a chat the user no longer has
  // The row is announced as "Lucía", although the answer carries "Viejo nombre" as the chat's
  // name.
  EXPECT_EQ(nombreAccesible(*buscar(panel, "destacado-d1")), "Lucía: " + MensajeDestacado::vistaPreviaDe(
                                                                                mensaje("d1", "u1", "texto de d1")));
  ASSERT_TRUE(esperarVisible(*buscar(panel, "destacado-d1")));
  clic(*buscar(panel, "destacado-d1"));
  EXPECT_EQ(abiertos_, std::vector<std::string>{"d/d1"});
}

// With one starred message, removing its star must bring the empty state with its title. The empty
// record of openings shows that a click on the star does not also open the row.
TEST_F(PanelDestacados, QuitarLaUltimaEstrellaDejaElEstadoVacio) {
  repo_->responderSiempre("misDestacados", Json::array({destacado("d", "d1", "Lucía")}));
  repo_->responderSiempre("quitarDestacado", nullptr);
  auto& panel = abrir();
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "destacado-quitar-d1") != nullptr; }));
  ASSERT_TRUE(esperarVisible(*buscar(panel, "destacado-quitar-d1")));
  clic(*buscar(panel, "destacado-quitar-d1"));
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "vacio-destacados") != nullptr; }));
  EXPECT_EQ(buscar(panel, "destacado-d1"), nullptr);
  EXPECT_TRUE(abiertos_.empty());
  bool titulo = false;
  for (Gtk::Widget* w : todos(panel)) {
    if (auto* l = dynamic_cast<Gtk::Label*>(w)) titulo = titulo || l->get_text() == "No tenés mensajes destacados";
  }
  EXPECT_TRUE(titulo);
}

// The server refuses the removal with a 500, so the message is still starred and its row has to be
// there at the end, without the empty state.
TEST_F(PanelDestacados, UnaQuitadaRechazadaDevuelveLaFila) {
  repo_->responderSiempre("misDestacados", Json::array({destacado("d", "d1", "Lucía")}));
  repo_->fallarSiempre("quitarDestacado", 500, "No se pudo");
  auto& panel = abrir();
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "destacado-quitar-d1") != nullptr; }));
  ASSERT_TRUE(esperarVisible(*buscar(panel, "destacado-quitar-d1")));
  clic(*buscar(panel, "destacado-quitar-d1"));
  // The row is also on screen before the click, so finding it at once would prove nothing. The
  // test waits until the removal has been requested and lets the window draw before looking.
  ASSERT_TRUE(esperarHasta([&] { return repo_->cuantas("quitarDestacado") == 1; }));
  dejarDibujar();
  ASSERT_TRUE(esperarHasta([&] { return buscar(panel, "destacado-d1") != nullptr; }));
  EXPECT_EQ(buscar(panel, "vacio-destacados"), nullptr);
}

}  // namespace
}  // namespace zavilo::testing
