// The selection and the search as the controller offers them on the active
// chat.

#include <gtest/gtest.h>

#include "unit/acciones/acciones_fixture.h"

namespace zavilo::testing {
namespace {

// Works on chat g, made active in the set-up because the selection and search calls name no chat.
// Messages are toggled one by one and read back as a list, while the search is opened, typed into,
// stepped and closed with avisos_ counting the notices.
class SeleccionYBusquedaTest : public AccionesFixture {
 protected:
  void SetUp() override {
    armar();
    controller_->activeChatId = "g";
  }
};

TEST_F(SeleccionYBusquedaTest, TheSelectionFollowsTheFeed) {
  // Tapped as g1, g3, g2, so the order of the taps cannot pass for the order of the feed.
  for (const char* id : {"g1", "g3", "g2"}) controller_->toggleMessageSelection(id);
  std::vector<std::string> orden;
  for (const Json& message : controller_->seleccionadosEnOrden()) orden.push_back(message["id"]);
  EXPECT_EQ(orden, (std::vector<std::string>{"g1", "g2", "g3"}));
  EXPECT_EQ(controller_->selectedMessageCount(), 3);
  controller_->toggleMessageSelection("g3");
  EXPECT_FALSE(controller_->isMessageSelected("g3"));
  // Only g3 is mine: the others cannot go for everyone.
  EXPECT_FALSE(controller_->puedoBorrarSeleccionParaTodos());
  controller_->clearMessageSelection();
  controller_->toggleMessageSelection("g3");
  EXPECT_TRUE(controller_->puedoBorrarSeleccionParaTodos());
  EXPECT_TRUE(controller_->selectionMode());
}

TEST_F(SeleccionYBusquedaTest, SearchingNotifiesAndSteppingWithoutHitsDoesNot) {
  controller_->openSearch();
  EXPECT_TRUE(controller_->busqueda().abierta());
  controller_->updateSearch("REUNIÓN");
  EXPECT_EQ(controller_->searchFocusedIndex(), 1);
  EXPECT_EQ(avisos_, 2);
  controller_->updateSearch("nada");
  controller_->stepSearch(1);
  // Opening and two texts make three notices; the step adds none.
  EXPECT_EQ(avisos_, 3);
  controller_->closeSearch();
  EXPECT_FALSE(controller_->busqueda().abierta());
  EXPECT_EQ(avisos_, 4);
}

}  // namespace
}  // namespace zavilo::testing
