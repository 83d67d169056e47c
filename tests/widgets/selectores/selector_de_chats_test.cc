/*
 * Drives the sheet that picks chats to forward to, from opening to its answer. The fixture's abrir
 * loads the chats, notes their ids in order, shows the sheet and waits until it is on screen; the
 * tests then tick rows, search, confirm or dismiss. A confirmed choice comes back through the
 * callback into ids_elegidos_, while hoja_ tells when the sheet has closed. Since abrir adds to
 * ids_, a test that opens the sheet twice must clear the ids in between.
 */
#include "features/workspace/presentation/widgets/selectores/selector_de_chats.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/searchentry.h>

#include "core/widgets/lista_bajo_demanda.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

class SelectorDeChatsTest : public EspacioEnPantalla, public ::testing::Test {
 protected:
  SelectorDeChatsTest() : EspacioEnPantalla(599, 800) {}

  // The ids include the excluded chat, so tests can check that its row is missing. A fatal
  // assertion in here leaves just this function, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void abrir(std::optional<std::string> excluido) {
    auto& c = cargado();
    for (const Json* chat : c.chatsEnOrden()) ids_.push_back(selectores::idDe(*chat));
    hoja_ = watch(showChatPickerSheet(raiz_, c, std::move(excluido), [this](std::vector<Json> elegidos) {
      EXPECT_EQ(selector(), nullptr);  // the sheet is gone first
      // Filled even for an empty choice, so nullopt keeps one meaning: the callback was not
      // called.
      ids_elegidos_.emplace();
      for (const Json& chat : elegidos) ids_elegidos_->push_back(selectores::idDe(chat));
    }));
    ASSERT_TRUE(esperarHasta([&] { return selector() && selector()->get_mapped(); }));
    ASSERT_TRUE(esperarVisible(*selector()));
  }
  Gtk::Widget* selector() { return buscar(navegador_, "selector-de-chats"); }
  // Dereferences the lookup directly, so the sheet must be open.
  Gtk::Button& confirmar() { return *buscarComo<Gtk::Button>(navegador_, "reenviar-confirmar"); }
  void buscarTexto(const std::string& texto) {
    buscarComo<Gtk::SearchEntry>(navegador_, "reenviar-buscar")->set_text(texto);
    dejarDibujar();
  }

  std::vector<std::string> ids_;
  std::shared_ptr<Outcome<void>> hoja_;
  std::optional<std::vector<std::string>> ids_elegidos_;
};

TEST_F(SelectorDeChatsTest, LeavesTheOpenChatOutAndAnswersTheTickedInOrder) {
  // Opened once just to learn the ids, then closed, because the chat to leave out has to be known
  // before the sheet is shown.
  ASSERT_NO_FATAL_FAILURE(abrir(std::nullopt));
  // Four are needed: index 0 is left out and indices 1 to 3 are ticked.
  ASSERT_GE(ids_.size(), 4u);
  navegador_.atras();
  ASSERT_TRUE(esperarHasta([&] { return hoja_->done; }));
  const std::string abierto = ids_[0];
  ids_.clear();
  ASSERT_NO_FATAL_FAILURE(abrir(abierto));

  EXPECT_EQ(buscar(navegador_, "reenviar-chat-" + ids_[0]), nullptr);
  EXPECT_EQ(textoDe(navegador_, "reenviar-confirmar"), "Elegí uno o más chats");
  EXPECT_FALSE(confirmar().get_sensitive());
  // Three quarters of the 800 pixel window is 600; with one pixel of slack the sheet must be at
  // least 599 high.
  EXPECT_GE(selector()->get_allocated_height(), 800 * 3 / 4 - 1);
  for (std::size_t i : {1u, 2u, 3u}) ASSERT_TRUE(tocar(navegador_, "reenviar-chat-" + ids_[i]));
  // A second tap unticks: of 1, 2 and 3 this leaves 1 and 3, hence the count of two here and those
  // two ids in the answer.
  ASSERT_TRUE(tocar(navegador_, "reenviar-chat-" + ids_[2]));
  EXPECT_EQ(textoDe(navegador_, "reenviar-confirmar"), "Enviar a 2 chats");

  // A search that hides a chosen chat keeps it chosen and counted.
  buscarTexto("zzz no existe");
  EXPECT_TRUE(muestra(navegador_, "Ningún chat coincide."));
  EXPECT_EQ(textoDe(navegador_, "reenviar-confirmar"), "Enviar a 2 chats");
  clic(confirmar());
  ASSERT_TRUE(esperarHasta([&] { return hoja_->done; }));
  EXPECT_EQ(ids_elegidos_, (std::vector<std::string>{ids_[1], ids_[3]}));
}

TEST_F(SelectorDeChatsTest, DismissingCallsNothing) {
  ASSERT_NO_FATAL_FAILURE(abrir(std::nullopt));
  // A chat is ticked first so that dismissing has something to throw away; with nothing ticked the
  // test would prove less.
  ASSERT_TRUE(tocar(navegador_, "reenviar-chat-" + ids_[0]));
  EXPECT_EQ(textoDe(navegador_, "reenviar-confirmar"), "Enviar a 1 chat");
  tecla(navegador_, GDK_KEY_Escape);
  ASSERT_TRUE(esperarHasta([&] { return hoja_->done; }));
  EXPECT_EQ(ids_elegidos_, std::nullopt);
}

TEST_F(SelectorDeChatsTest, ChatsThatArriveWhileOpenAreListed) {
  auto& c = controller();
  // The controller is not loaded yet, and no callback is given because nothing is confirmed here.
  hoja_ = watch(showChatPickerSheet(raiz_, c, std::nullopt, nullptr));
  // Waiting for the notice before loading makes sure the sheet was already open and empty when the
  // chats came.
  ASSERT_TRUE(esperarHasta([&] { return muestra(navegador_, "Cargando chats…"); }));
  auto carga = watch(c.loadFromBackend());
  ASSERT_TRUE(pumpUntil([&] { return carga->done; }));
  const std::string primero = selectores::idDe(*c.chatsEnOrden().front());
  EXPECT_TRUE(esperarHasta([&] { return buscar(navegador_, "reenviar-chat-" + primero) != nullptr; }));
  EXPECT_EQ(interactivosSinNombre(*selector()), std::vector<std::string>{});
}

TEST_F(SelectorDeChatsTest, OnlyANoticeThatChangesTheChatsBuildsTheListAgain) {
  ASSERT_NO_FATAL_FAILURE(abrir(std::nullopt));
  Gtk::Widget* fila = buscar(navegador_, "reenviar-chat-" + ids_[0]);
  ASSERT_NE(fila, nullptr);
  // The tick is a child of the row, so its address also reveals a row whose content was rebuilt
  // inside the same outer widget.
  Gtk::Widget* marca = buscar(*fila, "marca-vacia");
  ASSERT_NE(marca, nullptr);
  // A notice about something the sheet does not list keeps its rows as built.
  controller().notifyListeners();
  dejarDibujar();
  EXPECT_EQ(buscar(*fila, "marca-vacia"), marca);
  // A chat that arrives is listed.
  Json nuevo = *controller().chatsEnOrden().front();
  nuevo["id"] = "c-recien-llegado";
  nuevo["name"] = "Recién llegado";
  controller().agregarChatLocal(nuevo);
  dejarDibujar();
  // The layout's keys are the chats' ids, so a chat can be found here even if its row has no
  // widget yet.
  const auto& claves = buscarComo<ListaBajoDemanda>(navegador_, "lista")->disposicion().claves();
  EXPECT_NE(std::find(claves.begin(), claves.end(), "c-recien-llegado"), claves.end());
}

}  // namespace
}  // namespace zavilo::testing
