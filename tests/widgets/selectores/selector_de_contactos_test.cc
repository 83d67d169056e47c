/*
 * Runs each test of the contact picker in two shapes, a dialog in a wide window and a sheet in a
 * narrow one. The window's width comes from the parameter and is set in the fixture's constructor,
 * before anything opens. Each test shows the picker, acts on rows named after the contacts' ids,
 * and reads the answer from the watched outcome: the ticked contacts, or an empty optional when
 * dismissed. Unlike a search in the tree, that answer also covers ticked contacts the filter is
 * hiding.
 */
#include "features/workspace/presentation/widgets/selectores/selector_de_contactos.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/searchentry.h>

#include "core/widgets/lista_bajo_demanda.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "widget_support/espacio_en_pantalla.h"

namespace zavilo::testing {
namespace {

struct FormaDelSelector {
  const char* nombre;
  int ancho;
  int anchoEsperado;  // -1: the window's
  int altoEsperado;
};

class SelectorDeContactosTest : public EspacioEnPantalla, public ::testing::TestWithParam<FormaDelSelector> {
 protected:
  // googletest sets the parameter before it builds the fixture, so GetParam can already be used
  // here.
  SelectorDeContactosTest() : EspacioEnPantalla(GetParam().ancho, 800) {}

  Gtk::Widget* selector() { return buscar(navegador_, "selector-de-contactos"); }
  std::string boton() { return textoDe(navegador_, "contactos-enviar"); }
};

TEST_P(SelectorDeContactosTest, FetchesContactsWhenNoneAndAnswersTheTickedOnes) {
  // Not loaded: the picker asks the server for the contacts itself.
  ASSERT_TRUE(controller().contacts().empty());
  auto eleccion = watch(mostrarSelectorDeContactos(raiz_, controller()));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "contacto-u-lucia") != nullptr; }));
  ASSERT_TRUE(esperarVisible(*selector()));
  // For the sheet -1 becomes the window's 599; the dialog keeps its own 420 in a window of 1000.
  const int ancho = GetParam().anchoEsperado < 0 ? GetParam().ancho : GetParam().anchoEsperado;
  EXPECT_EQ(selector()->get_allocated_width(), ancho);
  EXPECT_EQ(selector()->get_allocated_height(), GetParam().altoEsperado);
  EXPECT_EQ(boton(), "Elegí uno o más contactos");
  EXPECT_FALSE(buscar(navegador_, "contactos-enviar")->get_sensitive());

  ASSERT_TRUE(tocar(navegador_, "contacto-u-lucia"));
  ASSERT_TRUE(tocar(navegador_, "contacto-u-martin"));
  EXPECT_EQ(boton(), "Enviar 2 contactos");
  // Searched inside Martín's row, because Lucía's is ticked too and a search of the whole page
  // could find her mark.
  EXPECT_EQ(nombreAccesible(*buscar(*buscar(navegador_, "contacto-u-martin"), "marca-elegido")), "Elegido");
  // Unticking one of two also checks the wording: the number is shown for two contacts and dropped
  // for one.
  ASSERT_TRUE(tocar(navegador_, "contacto-u-lucia"));
  EXPECT_EQ(boton(), "Enviar contacto");
  // Hidden by the search, the chosen contact stays chosen.
  buscarComo<Gtk::SearchEntry>(navegador_, "contactos-buscar")->set_text("  @dherr ");
  // Diego is found by his handle, with outer spaces ignored. Waiting for Martín's row to go makes
  // sure the filter has been applied before the checks that follow.
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "contacto-u-martin") == nullptr; }));
  EXPECT_NE(buscar(navegador_, "contacto-u-diego"), nullptr);
  EXPECT_EQ(boton(), "Enviar contacto");
  ASSERT_TRUE(tocar(navegador_, "contactos-enviar"));
  ASSERT_TRUE(esperarHasta([&] { return eleccion->done; }));
  // Two levels are checked before the list is read: the outcome has a value, and that value is a
  // choice and not a dismissal.
  ASSERT_TRUE(eleccion->value && *eleccion->value);
  ASSERT_EQ((*eleccion->value)->size(), 1u);
  EXPECT_EQ(json::text((**eleccion->value)[0], "id"), "u-martin");
}

TEST_P(SelectorDeContactosTest, DismissingAnswersNothing) {
  auto eleccion = watch(mostrarSelectorDeContactos(raiz_, cargado()));
  // Ticked so that the dismissal has a choice to discard.
  ASSERT_TRUE(tocar(navegador_, "contacto-u-sofia"));
  buscarComo<Gtk::SearchEntry>(navegador_, "contactos-buscar")->set_text("nadie así");
  EXPECT_TRUE(esperarHasta([&] { return muestra(navegador_, "Ningún contacto coincide."); }));
  navegador_.atras();
  ASSERT_TRUE(esperarHasta([&] { return eleccion->done; }));
  // The outer optional must be filled even when dismissed; the empty one inside it is the answer.
  ASSERT_TRUE(eleccion->value);
  EXPECT_EQ(*eleccion->value, std::nullopt);
}

TEST_P(SelectorDeContactosTest, OnlyANoticeThatChangesTheContactsBuildsTheListAgain) {
  auto eleccion = watch(mostrarSelectorDeContactos(raiz_, cargado()));
  ASSERT_TRUE(esperarHasta([&] { return buscar(navegador_, "contacto-u-lucia") != nullptr; }));
  Gtk::Widget* marca = buscar(*buscar(navegador_, "contacto-u-lucia"), "marca-vacia");
  ASSERT_NE(marca, nullptr);
  // A notice about something the picker does not list keeps its rows as built.
  controller().notifyListeners();
  dejarDibujar();
  // The row is looked up afresh and its mark compared with the old address, so a rebuild of either
  // the row or its content would show.
  EXPECT_EQ(buscar(*buscar(navegador_, "contacto-u-lucia"), "marca-vacia"), marca);
  // A contact that arrives is listed.
  controller().agregarContacto({{"id", "u-recien-llegada"}, {"name", "Ana Recién Llegada"}});
  dejarDibujar();
  // The list's keys are the contacts' ids, and they include rows that may not have been built.
  const auto& claves = buscarComo<ListaBajoDemanda>(navegador_, "lista")->disposicion().claves();
  EXPECT_NE(std::find(claves.begin(), claves.end(), "u-recien-llegada"), claves.end());
}

// The expected heights differ as well: the dialog is 560 high, while the sheet takes 600, three
// quarters of the 800 pixel window.
INSTANTIATE_TEST_SUITE_P(Formas, SelectorDeContactosTest,
                         ::testing::Values(FormaDelSelector{"DesktopDialog", 1000, 420, 560},
                                           FormaDelSelector{"PhoneSheet", 599, -1, 600}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
}  // namespace zavilo::testing
