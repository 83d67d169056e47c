// The chat filter bar and its dialogs over the fake server: a new filter
// made in the dialog becomes the active chip, the order dialog takes a
// built-in out and marks a custom filter for deletion, choosing a chip only
// moves the mark, a row's handle moves
// by the keys, deleting asks first, and a chip's own menu.

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>

#include "features/workspace/presentation/widgets/sidebar/barra_de_filtros.h"
#include "panel_fixture.h"

namespace zavilo::testing {
namespace {

using Filtros = PanelFixture;

// Goes through the conditions for saving one at a time: no contact and no name, a contact with a
// blank name, and finally both.
TEST_F(Filtros, UnFiltroNuevoSeCreaYQuedaElegido) {
  abrir();
  pulsar("filtros-menu");
  pulsar("filtro-nuevo");
  ASSERT_TRUE(aparece("dialogo-filtro"));
  auto* guardar = en("filtro-guardar");
  ASSERT_NE(guardar, nullptr);
  EXPECT_EQ(texto("filtro-cuantos"), "Elegí al menos uno");
  EXPECT_FALSE(guardar->get_sensitive());

  auto* nombre = buscarComo<Gtk::Entry>(*navegador, "filtro-nombre");
  ASSERT_NE(nombre, nullptr);
  // The blank name goes in before the contact is ticked, so that the contact is no longer what is
  // missing when the button is checked again.
  nombre->set_text("   ");
  pulsar("filtro-contacto-u-lucia");
  EXPECT_EQ(texto("filtro-cuantos"), "1 elegido");
  EXPECT_FALSE(guardar->get_sensitive()) << "a blank name keeps saving off";
  // Spaces around the name do not prevent saving; the name read back at the end shows that they
  // are trimmed off.
  nombre->set_text(" Escakas ");
  EXPECT_TRUE(guardar->get_sensitive());

  // The search narrows the list by name or user name.
  buscarComo<Gtk::Entry>(*navegador, "filtro-buscar")->set_text("zzzz");
  EXPECT_TRUE(aparece("filtro-nadie"));
  buscarComo<Gtk::Entry>(*navegador, "filtro-buscar")->set_text("");

  pulsar("filtro-guardar");
  // A custom filter's key is "filtro:" followed by its id, and the new one is chosen without
  // pressing its chip.
  ASSERT_TRUE(esperarHasta([&] { return controller->chatFilter().starts_with("filtro:"); }));
  EXPECT_EQ(controller->nombreDeFiltro(controller->chatFilter()), "Escakas");
  // Skips the seven characters of "filtro:" to get the id that the chip is named after: the key
  // "filtro:f-clientes" belongs to "filtro-chip-f-clientes".
  EXPECT_TRUE(aparece("filtro-chip-" + controller->chatFilter().substr(7)));
}

TEST_F(Filtros, ElegirUnChipSoloMueveLaMarcaYLosChipsQuedan) {
  abrir();
  // The addresses are kept to compare later. If the bar built its chips again, a lookup by name
  // would still succeed but return other widgets.
  Gtk::Widget* grupos = en("filtro-chip-grupos");
  Gtk::Widget* noLeidos = en("filtro-chip-no_leidos");
  ASSERT_NE(grupos, nullptr);
  ASSERT_NE(noLeidos, nullptr);
  const auto elegido = [](Gtk::Widget* chip) { return chip->get_style_context()->has_class("elegido"); };
  EXPECT_FALSE(elegido(grupos));

  // Goes back to the first chip at the end, so that a mark has to be removed from each of the two
  // chips as well as put on.
  for (const char* clave : {"grupos", "no_leidos", "grupos"}) {
    pulsar(std::string("filtro-chip-") + clave);
    ASSERT_TRUE(esperarHasta([&] { return controller->chatFilter() == clave; })) << clave;
    // Lets the pending work finish first, since a rebuild of the bar could come after the
    // controller has changed.
    asentar();
    EXPECT_EQ(en("filtro-chip-grupos"), grupos) << "the chips are not built again";
    EXPECT_EQ(en("filtro-chip-no_leidos"), noLeidos);
    // Wrapped in a string_view to compare the text; comparing the bare pointers would compare
    // addresses.
    EXPECT_EQ(elegido(grupos), std::string_view(clave) == "grupos") << clave;
    EXPECT_EQ(elegido(noLeidos), std::string_view(clave) == "no_leidos") << clave;
  }
}

TEST_F(Filtros, UnClicEnLaFilaDelContactoLoEligeYElNombreCuentaSusLetras) {
  abrir();
  pulsar("filtros-menu");
  pulsar("filtro-nuevo");
  ASSERT_TRUE(aparece("dialogo-filtro"));
  EXPECT_EQ(texto("filtro-nombre-contador"), "0/30");
  buscarComo<Gtk::Entry>(*navegador, "filtro-nombre")->set_text("Migajeras 🍞");
  // Nine letters, a space and the emoji make 11. Counting UTF-8 bytes would give 14, as the emoji
  // takes four of them.
  EXPECT_EQ(texto("filtro-nombre-contador"), "11/30") << "an emoji counts as one";

  auto* marca = buscarComo<Gtk::CheckButton>(*navegador, "filtro-contacto-u-lucia");
  ASSERT_NE(marca, nullptr);
  // The check box sits directly inside its row, so its parent is the area that has to answer to
  // the click.
  Gtk::Widget* fila = marca->get_parent();
  ASSERT_NE(fila, nullptr);
  // On the row's picture, far from the box, once the dialog has stopped
  // sliding in: a click during the slide lands where the row is going to be.
  ASSERT_TRUE(esperarVisible(*fila));
  ASSERT_TRUE(esperarHasta([&] { return sinDeslizar(*fila); }));
  ASSERT_TRUE(esperarCuadro(*fila));
  clicEn(*fila, 20, fila->get_allocated_height() / 2.0);
  EXPECT_TRUE(marca->get_active());
  EXPECT_EQ(texto("filtro-cuantos"), "1 elegido");
  // The same click again must undo the choice, and the counter has to follow it both ways.
  clicEn(*fila, 20, fila->get_allocated_height() / 2.0);
  EXPECT_FALSE(marca->get_active());
  EXPECT_EQ(texto("filtro-cuantos"), "Elegí al menos uno");
}

// A built-in filter is taken off the bar and can be put back, while a custom one is marked for
// deletion and can be undone. Both changes reach the controller when the dialog is saved.
TEST_F(Filtros, OrdenarSacaUnFijoYBorraUnPropioAlGuardar) {
  abrir();
  const auto antes = controller->clavesDeLaBarra();
  // Makes sure the custom filter is there at the start, or its absence at the end would prove
  // nothing.
  ASSERT_NE(std::find(antes.begin(), antes.end(), "filtro:f-clientes"), antes.end());
  pulsar("filtros-menu");
  pulsar("filtros-ordenar");
  ASSERT_TRUE(aparece("dialogo-ordenar-filtros"));
  pulsar("orden-quitar-grupos");
  // Once taken out, the built-in's button is replaced by one that puts it back.
  ASSERT_TRUE(aparece("orden-poner-grupos"));
  pulsar("orden-quitar-filtro:f-clientes");
  ASSERT_TRUE(aparece("orden-deshacer-filtro:f-clientes"));
  // The undo button's accessible name includes the filter's own, so that a screen reader can tell
  // one row's button from another's.
  EXPECT_EQ(nombreAccesible(*en("orden-deshacer-filtro:f-clientes")), "Deshacer \"Clientes\"");
  pulsar("orden-guardar");

  // Both keys must be gone in the same reading, so a half-applied save does not pass.
  ASSERT_TRUE(esperarHasta([&] {
    const auto claves = controller->clavesDeLaBarra();
    return std::find(claves.begin(), claves.end(), "grupos") == claves.end() &&
           std::find(claves.begin(), claves.end(), "filtro:f-clientes") == claves.end();
  }));
  asentar();
  EXPECT_TRUE(esperarHasta([&] { return en("filtro-chip-grupos") == nullptr; }));
  EXPECT_TRUE(esperarHasta([&] { return en("filtro-chip-f-clientes") == nullptr; }));
}

TEST_F(Filtros, ElAsaDeUnFiltroSeMueveConLasFlechasYElFocoLaSigue) {
  abrir();
  const auto antes = controller->clavesDeLaBarra();
  // The last step moves the filter to the third place, so there have to be at least three.
  ASSERT_GE(antes.size(), 3u);
  ASSERT_EQ(antes[1], "grupos");
  pulsar("filtros-menu");
  pulsar("filtros-ordenar");
  ASSERT_TRUE(aparece("dialogo-ordenar-filtros"));
  // The handle as a screen reader finds it, read as the row's place.
  const std::string nombre = "Mover \"Grupos\"";
  // Looked up by its accessible name each time, because moving a row may leave another widget in
  // its place.
  auto asa = [&] { return controlLlamado(*navegador, nombre); };
  ASSERT_NE(asa(), nullptr);
  // Reads the place as assistive technology would: the handle is a slider whose value has a text
  // such as "2 de 5". The number itself is not asked for, and the text is a copy that has to be
  // freed.
  auto lugar = [&] {
    AtkObject* accesible = gtk_widget_get_accessible(asa()->gobj());
    EXPECT_EQ(atk_object_get_role(accesible), ATK_ROLE_SLIDER);
    gchar* texto = nullptr;
    atk_value_get_value_and_text(ATK_VALUE(accesible), nullptr, &texto);
    std::string dicho = texto ? texto : "";
    g_free(texto);
    return dicho;
  };
  const std::string de = " de " + std::to_string(antes.size());
  EXPECT_EQ(lugar(), "2" + de);
  // Keyboard focus needs an active window, so this comes before the Tab presses.
  activarVentana(*asa());
  // The limit of 40 presses keeps the test from looping for ever if the handle cannot be reached
  // with Tab.
  for (int i = 0; i < 40 && !asa()->is_focus(); ++i) tecla(*navegador, GDK_KEY_Tab);
  ASSERT_TRUE(asa()->is_focus());

  struct Paso {
    unsigned tecla, modificadores;
    std::string lugar;
  };
  // From place 2 the steps lead to 1, 1 again, 2 and 3. The third one has no modifier, so the
  // plain arrow must work as well as the one with Alt.
  const Paso pasos[] = {{GDK_KEY_Up, GDK_MOD1_MASK, "1" + de},
                        {GDK_KEY_Up, GDK_MOD1_MASK, "1" + de},  // already first
                        {GDK_KEY_Down, 0, "2" + de},
                        {GDK_KEY_Down, GDK_MOD1_MASK, "3" + de}};
  for (const Paso& paso : pasos) {
    tecla(*navegador, paso.tecla, paso.modificadores);
    ASSERT_NE(asa(), nullptr);
    EXPECT_EQ(lugar(), paso.lugar);
    // Without the focus following the handle, the next key press would go to another widget.
    EXPECT_TRUE(asa()->is_focus()) << paso.lugar;
  }
  pulsar("orden-guardar");
  auto despues = antes;
  // Builds the expected order by hand: taking "grupos" from index 1 and putting it back at index 2
  // turns a, grupos, b into a, b, grupos. With exactly three filters the insertion is at the end,
  // which is still valid.
  despues.erase(despues.begin() + 1);
  despues.insert(despues.begin() + 2, "grupos");
  EXPECT_TRUE(esperarHasta([&] { return controller->clavesDeLaBarra() == despues; }));
}

TEST_F(Filtros, BorrarDesdeElMenuDelChipPreguntaYCancelarNoToca) {
  abrir();
  pulsar("filtro-chip-f-producto", 3);
  ASSERT_TRUE(aparece("filtro-menu-editar"));
  // A custom filter's menu offers editing and deleting, but not taking it off the bar, which is
  // for the built-in ones.
  EXPECT_EQ(en("filtro-menu-sacar"), nullptr);
  pulsar("filtro-menu-borrar");
  ASSERT_TRUE(aparece("filtro-borrar-confirmar"));
  pulsar("cancelar");
  // Gives a wrong deletion time to show before the keys are read.
  dejarDibujar();
  auto claves = controller->clavesDeLaBarra();
  EXPECT_NE(std::find(claves.begin(), claves.end(), "filtro:f-producto"), claves.end());

  // The whole path is repeated after the cancel, which also shows that cancelling leaves the menu
  // usable.
  pulsar("filtro-chip-f-producto", 3);
  pulsar("filtro-menu-borrar");
  pulsar("filtro-borrar-confirmar");
  EXPECT_TRUE(esperarHasta([&] {
    const auto ahora = controller->clavesDeLaBarra();
    return std::find(ahora.begin(), ahora.end(), "filtro:f-producto") == ahora.end();
  }));
}

TEST_F(Filtros, UnToqueJustoEncimaDelChipLoElige) {
  abrir();
  ASSERT_TRUE(aparece("filtro-chip-grupos"));
  Gtk::Widget* chip = en("filtro-chip-grupos");
  ASSERT_TRUE(esperarVisible(*chip));
  // The chip has to be drawn lower than 44 for the test to make sense: the click below falls 4
  // pixels above its top edge, so it works only if the area that answers is taller than the chip.
  ASSERT_LT(chip->get_allocated_height(), 44);
  clicEn(*chip, 10, -4);
  EXPECT_TRUE(esperarHasta([&] { return controller->chatFilter() == "grupos"; }));
}

TEST_F(Filtros, UnFijoSeSacaDeLaBarraDesdeSuMenu) {
  abrir();
  ASSERT_TRUE(aparece("filtro-chip-no_leidos"));
  // Button 3 opens the chip's menu. Taking out a built-in filter asks for no confirmation, unlike
  // deleting a custom one.
  pulsar("filtro-chip-no_leidos", 3);
  pulsar("filtro-menu-sacar");
  EXPECT_TRUE(esperarHasta([&] {
    const auto claves = controller->clavesDeLaBarra();
    return std::find(claves.begin(), claves.end(), "no_leidos") == claves.end();
  }));
}

// The strip scrolls under a mouse drag that starts on a chip, and that
// drag chooses nothing; a press that barely moves still chooses the chip.
TEST_F(Filtros, LaTiraSeArrastraConElMouseSinElegirElChipDondeEmpieza) {
  abrir();
  ASSERT_TRUE(aparece("filtro-chip-grupos"));
  auto* barra = dynamic_cast<BarraDeFiltrosDelPanel*>(en("barra-de-filtros"));
  ASSERT_NE(barra, nullptr);
  // Narrow enough for the chips to overflow the strip.
  ventana.redimensionar(300, 600);
  dejarDibujar();
  auto ajuste = barra->tira().get_hadjustment();
  // There must be more than 40 pixels to scroll, or the drag would be stopped by the end of the
  // strip and the exact value expected below would be wrong.
  ASSERT_GT(ajuste->get_upper(), ajuste->get_page_size() + 40);
  const std::string antes = controller->chatFilter();

  Gtk::Widget* chip = en("filtro-chip-grupos");
  ASSERT_TRUE(esperarVisible(*chip));
  // Pressing at 8, 8 and moving 40 to the left pulls the content along with the pointer, so the
  // scroll position goes from 0 to 40.
  arrastrarEn(*chip, 8, 8, -40, 0);
  EXPECT_DOUBLE_EQ(ajuste->get_value(), 40);
  dejarDibujar();
  // Compared after drawing again, so that a choice made when the button was released would have
  // had time to show.
  EXPECT_EQ(controller->chatFilter(), antes);

  // From 40, a drag of 400 to the right would lead to -360, which has to be held at 0.
  arrastrarEn(barra->tira(), 60, 20, 400, 0);
  EXPECT_DOUBLE_EQ(ajuste->get_value(), 0) << "the strip stops at its start";

  chip = en("filtro-chip-grupos");
  // Two pixels are the small slip of an ordinary click, so this has to choose the chip instead of
  // counting as a drag.
  arrastrarEn(*chip, 8, 8, 2, 0);
  EXPECT_TRUE(esperarHasta([&] { return controller->chatFilter() == "grupos"; }));
}

}  // namespace
}  // namespace zavilo::testing
