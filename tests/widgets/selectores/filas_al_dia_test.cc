// The chat pickers follow a chat renamed or given a new picture while they
// are open: that row shows it at once, every other row stays as built.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "fake_server/realtime_events.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "features/workspace/presentation/widgets/selectores/selector_de_chats.h"
#include "features/workspace/presentation/widgets/selectores/share_target_screen.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

// Declared ahead because the two types need each other: SelectorAbierto's callback takes the
// fixture, and the fixture's base class takes SelectorAbierto as its parameter type.
class FilasAlDiaTest;

struct SelectorAbierto {
  const char* nombre;
  const char* prefijoDeFila;  // the rows' names are this and the chat's id
  std::function<void(FilasAlDiaTest&)> abrir;
};
// googletest finds this overload by argument-dependent lookup and uses it to print the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const SelectorAbierto& selector, std::ostream* os) { *os << selector.nombre; }

class FilasAlDiaTest : public EspacioEnPantalla, public ::testing::TestWithParam<SelectorAbierto> {
 public:
  FilasAlDiaTest() : EspacioEnPantalla(599, 800) {}

  // Both openers are public because the lambdas in the parameter list at the end call them from
  // outside the class.
  void abrirHojaDeReenvio() { hoja_ = watch(showChatPickerSheet(raiz_, controller(), std::nullopt, nullptr)); }
  void abrirCompartir() {
    auto& pagina = *Gtk::make_managed<ShareTargetScreen>(
        controller(), std::vector<SharedItem>{{TipoCompartido::texto, "hola"}});
    pagina_ = watch(navegador_.push<std::string>(pagina));
  }

 protected:
  // Searches the tree again on each call, so after a rebuild it finds the new row; null means that
  // no such row is there.
  Gtk::Widget* fila(const std::string& id) { return buscar(navegador_, GetParam().prefijoDeFila + id); }

  std::shared_ptr<Outcome<void>> hoja_;
  std::shared_ptr<Outcome<std::optional<std::string>>> pagina_;
};

TEST_P(FilasAlDiaTest, UnChatRenombradoSeVeAlInstanteYLasDemasFilasQuedan) {
  auto& c = cargado();
  ASSERT_TRUE(esperarHasta([&] { return c.isConnected; }));
  const std::string renombrado = selectores::idDe(*c.chatsEnOrden().at(0));
  const std::string otro = selectores::idDe(*c.chatsEnOrden().at(1));
  GetParam().abrir(*this);
  // The second row must be mapped before its address is taken below, so that the comparisons start
  // from a row already on screen.
  ASSERT_TRUE(esperarHasta([&] { return fila(renombrado) && fila(otro) && fila(otro)->get_mapped(); }));
  // The address stands for the row's identity: finding the same pointer after an update shows that
  // the row was not built again.
  Gtk::Widget* otraFila = fila(otro);
  const std::string otroTitulo = textoDe(*otraFila, "fila-titulo");

  fake::FakeEvents eventos(server);
  eventos.actualizarChat(renombrado, Json{{"name", "Equipo renombrado"}});
  // Waiting for the controller first and the row second tells a failure to receive the event apart
  // from a failure to redraw.
  ASSERT_TRUE(esperarHasta([&] { return c.chatNameById(renombrado) == "Equipo renombrado"; }));
  ASSERT_TRUE(esperarHasta(
      [&] { return fila(renombrado) && textoDe(*fila(renombrado), "fila-titulo") == "Equipo renombrado"; }));
  EXPECT_EQ(nombreAccesible(*fila(renombrado)), "Equipo renombrado");
  EXPECT_EQ(fila(otro), otraFila);
  EXPECT_EQ(textoDe(*otraFila, "fila-titulo"), otroTitulo);

  // A new picture builds the row again too (its avatar is part of it).
  Gtk::Widget* antes = fila(renombrado);
  eventos.actualizarChat(renombrado, Json{{"avatarUrl", "/media/otra-foto.png"}});
  // A picture leaves no text to compare, so a different address is the sign of the rebuild. The
  // old pointer is just compared, not followed, since its widget may be gone.
  ASSERT_TRUE(esperarHasta([&] { return fila(renombrado) && fila(renombrado) != antes; }));
  EXPECT_EQ(textoDe(*fila(renombrado), "fila-titulo"), "Equipo renombrado");
  EXPECT_EQ(fila(otro), otraFila);
}

// The last argument turns the parameter's name into the end of the test's name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Selectores, FilasAlDiaTest,
    ::testing::Values(SelectorAbierto{"Reenviar", "reenviar-chat-", [](FilasAlDiaTest& t) { t.abrirHojaDeReenvio(); }},
                      SelectorAbierto{"Compartir", "compartir-chat-", [](FilasAlDiaTest& t) { t.abrirCompartir(); }}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
