// The chat filter dialog's emoji button opens the application's emoji picker:
// picks go into the filter's name at the caret and the menu stays open.

#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include "panel_fixture.h"

namespace zavilo::testing {
namespace {

using FiltroConEmoji = PanelFixture;

TEST_F(FiltroConEmoji, LosEmojisElegidosVanAlNombreEnElCursor) {
  abrir();
  pulsar("filtros-menu");
  pulsar("filtro-nuevo");
  ASSERT_TRUE(aparece("dialogo-filtro"));
  auto* nombre = buscarComo<Gtk::Entry>(*navegador, "filtro-nombre");
  ASSERT_NE(nombre, nullptr);
  nombre->set_text("Casa");
  nombre->set_position(0);
  pulsar("filtro-emoji");
  ASSERT_TRUE(aparece("filtro-emojis"));
  pulsar("emojis-grupo-0");
  pulsar("emoji-grinning face");
  pulsar("emoji-grinning face");
  EXPECT_EQ(nombre->get_text().raw(), "😀😀Casa");
  EXPECT_NE(en("filtro-emojis"), nullptr) << "picking leaves the menu open";
}

}  // namespace
}  // namespace zavilo::testing
