/*
 * Feeds taps, drags, keys and text answers to an EditorDeMarcas and checks the marks, the
 * selection and the history they leave. Gestures go in as screen pixels and marks come back as
 * fractions of the picture, so the fixture sets the size on screen before any gesture. The chosen
 * tool, colour, selection and history live in the editor and carry over from step to step, so the
 * order of gestures within a test matters.
 */
#include "core/media/editor_de_marcas.h"

#include <gtest/gtest.h>

namespace zavilo {
namespace {

constexpr Argb kRojo = 0xffff0000;
constexpr Argb kAzul = 0xff0000ff;

// A photo shown at 1000 x 1000 px, so pixels read as thousandths.
class Editor : public ::testing::Test {
 protected:
  Editor() { e.ponerTamanoEnPantalla({1000, 1000}); }

  // The extra move at the midpoint makes a pencil drag leave three points: start, middle and end.
  void arrastrar(Punto desde, Punto hasta) {
    e.alEmpezar(desde);
    e.alMover({(desde.x + hasta.x) / 2, (desde.y + hasta.y) / 2});
    e.alMover(hasta);
    e.alTerminar();
  }
  // Both at() and std::get throw, so a missing mark or one of another kind fails the test instead
  // of reading the wrong thing.
  const Figura& figura(std::size_t i) { return std::get<Figura>(e.marcas().at(i)); }

  EditorDeMarcas e{kRojo};
};

TEST_F(Editor, PencilTapLeavesADotAndDragDrawsOverShapes) {
  e.alTocar({100, 100});
  ASSERT_EQ(e.marcas().size(), 1u);
  EXPECT_EQ(std::get<Trazo>(e.marcas()[0]).puntos, (std::vector<Punto>{{0.1, 0.1}}));
  EXPECT_EQ(std::get<Trazo>(e.marcas()[0]).color, kRojo);

  e.elegirHerramienta(HerramientaMarca::rectangulo);
  arrastrar({400, 400}, {600, 600});
  e.elegirHerramienta(HerramientaMarca::lapiz);
  arrastrar({400, 500}, {450, 500});  // starts on the rectangle's outline
  // Three marks show that the pencil drew a new stroke. Had it grabbed the rectangle there would
  // be two, and the corners checked below would have moved.
  ASSERT_EQ(e.marcas().size(), 3u);
  EXPECT_EQ(figura(1).rect, (Bordes{0.4, 0.4, 0.6, 0.6}));
  EXPECT_EQ(std::get<Trazo>(e.marcas()[2]).puntos.size(), 3u);
}

TEST_F(Editor, ShapeToolMovesOnTheOutlineAndCreatesInside) {
  e.elegirHerramienta(HerramientaMarca::rectangulo);
  arrastrar({100, 100}, {700, 700});
  arrastrar({400, 400}, {450, 450});  // inside, away from the outline: a new one
  ASSERT_EQ(e.marcas().size(), 2u);
  arrastrar({100, 400}, {150, 400});  // on the first one's left edge: moves it
  ASSERT_EQ(e.marcas().size(), 2u);
  // The drag went 50 px right, so 0.1 becomes 0.15 and 0.7 becomes 0.75 with the width unchanged.
  EXPECT_NEAR(figura(0).rect.izquierda, 0.15, 1e-9);
  EXPECT_NEAR(figura(0).rect.derecha, 0.75, 1e-9);
  EXPECT_EQ(e.elegida(), std::optional<std::size_t>(0));
}

TEST_F(Editor, TinyShapeLeavesNothingAndKeepsTheRedoStack) {
  e.elegirHerramienta(HerramientaMarca::circulo);
  arrastrar({100, 100}, {300, 300});
  e.deshacer();
  ASSERT_TRUE(e.puedeRehacer());
  // At 9 px both ways the shape is dropped before it enters the history, which is why redo
  // survives and undo stays empty.
  arrastrar({500, 500}, {509, 509});
  EXPECT_TRUE(e.marcas().empty());
  EXPECT_TRUE(e.puedeRehacer());
  EXPECT_FALSE(e.puedeDeshacer());
  // Thin in one direction only stays.
  arrastrar({500, 500}, {505, 600});
  EXPECT_EQ(e.marcas().size(), 1u);
  EXPECT_FALSE(e.elegida().has_value()) << "a new shape is not left selected";
}

TEST_F(Editor, ResizingPastTheOppositeCornerFlipsAndKeepsAMinimum) {
  e.elegirHerramienta(HerramientaMarca::rectangulo);
  arrastrar({200, 200}, {400, 400});
  e.alTocar({200, 300});  // select it by its outline
  ASSERT_EQ(e.elegida(), std::optional<std::size_t>(0));
  // The held corner ends at x 100, left of the fixed edge at 200, so the rectangle now spans 0.1
  // to 0.2. Its height would be 1 px and is raised to 10 px, hence 0.21.
  arrastrar({400, 400}, {100, 201});  // bottom-right corner past the left edge, almost flat
  EXPECT_NEAR(figura(0).rect.izquierda, 0.1, 1e-9);
  EXPECT_NEAR(figura(0).rect.derecha, 0.2, 1e-9);
  EXPECT_NEAR(figura(0).rect.arriba, 0.2, 1e-9);
  EXPECT_NEAR(figura(0).rect.abajo, 0.21, 1e-9);
  EXPECT_EQ(e.elegida(), std::optional<std::size_t>(0));
}

TEST_F(Editor, UndoRedoAndANewChangeEmptiesRedo) {
  e.elegirHerramienta(HerramientaMarca::rectangulo);
  arrastrar({100, 100}, {300, 300});
  e.deshacer();
  EXPECT_TRUE(e.marcas().empty());
  e.rehacer();
  EXPECT_EQ(e.marcas().size(), 1u);
  e.deshacer();
  arrastrar({500, 500}, {700, 700});
  EXPECT_FALSE(e.puedeRehacer());
  e.deshacer();
  e.deshacer();  // nothing left: no effect
  EXPECT_TRUE(e.marcas().empty());
}

TEST_F(Editor, ColourRecoloursTheSelectionWithHistory) {
  e.elegirColor(kAzul);  // nothing selected: only new marks
  EXPECT_FALSE(e.puedeDeshacer());
  e.elegirHerramienta(HerramientaMarca::texto);
  auto pedido = e.alTocar({100, 100});
  // A request without an index asks for a new text; one with an index edits the mark it points to.
  ASSERT_TRUE(pedido && !pedido->indice);
  e.alResponderTexto(*pedido, "  Hola  ");
  ASSERT_EQ(e.marcas().size(), 1u);
  EXPECT_EQ(std::get<TextoAnotado>(e.marcas()[0]).texto, "Hola");
  EXPECT_EQ(colorDe(e.marcas()[0]), kAzul);
  e.elegirHerramienta(HerramientaMarca::rectangulo);
  // The tap falls on the text placed at 100, 100 and selects it, so the next colour goes to that
  // mark and can be undone.
  e.alTocar({110, 110});
  e.elegirColor(kRojo);
  EXPECT_EQ(colorDe(e.marcas()[0]), kRojo);
  e.deshacer();
  EXPECT_EQ(colorDe(e.marcas()[0]), kAzul);
}

TEST_F(Editor, TextEditsByTap) {
  e.elegirHerramienta(HerramientaMarca::texto);
  e.alResponderTexto(*e.alTocar({100, 100}), "Hola");
  struct Caso {
    const char* nombre;
    std::optional<std::string> respuesta;
    std::size_t quedan;
    bool historial;
  } casos[] = {{"cancelled", std::nullopt, 1, false}, {"changed", "Chau", 1, true}, {"spaces only", "   ", 0, true}};
  // The rows share one editor and build on each other: "Hola" survives the cancel, becomes "Chau",
  // then blank text removes it. The single undo after the loop therefore brings back "Chau".
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const std::size_t antes = e.puedeDeshacer();
    auto pedido = e.alTocar({105, 105});
    ASSERT_TRUE(pedido && pedido->indice);
    e.alResponderTexto(*pedido, c.respuesta);
    EXPECT_EQ(e.marcas().size(), c.quedan);
    if (!c.historial) EXPECT_EQ(e.puedeDeshacer(), antes != 0);
  }
  e.deshacer();
  EXPECT_EQ(std::get<TextoAnotado>(e.marcas()[0]).texto, "Chau");
}

TEST_F(Editor, Keys) {
  using Cual = TeclaDeEditor::Cual;
  e.elegirHerramienta(HerramientaMarca::rectangulo);
  EXPECT_FALSE(e.alTeclear({Cual::borrar})) << "Delete without a selection goes on";
  // The flags after the key are Ctrl, Meta and Shift, in that order.
  EXPECT_TRUE(e.alTeclear({Cual::z, true})) << "undo is consumed even when empty";
  arrastrar({100, 100}, {300, 300});
  e.alTocar({100, 200});
  EXPECT_TRUE(e.alTeclear({Cual::borrar}));
  EXPECT_TRUE(e.marcas().empty());
  EXPECT_TRUE(e.alTeclear({Cual::z, false, true}));  // Meta+Z
  EXPECT_EQ(e.marcas().size(), 1u);
  // This redoes the deletion, so the rectangle goes away again.
  EXPECT_TRUE(e.alTeclear({Cual::z, true, false, true}));  // Ctrl+Shift+Z
  EXPECT_TRUE(e.marcas().empty());
  // Brings the rectangle back so that Ctrl+Y has a deletion to redo.
  e.alTeclear({Cual::z, true});
  EXPECT_TRUE(e.alTeclear({Cual::y, true}));
  EXPECT_TRUE(e.marcas().empty());
  EXPECT_FALSE(e.alTeclear({Cual::otra, true}));
}

}  // namespace
}  // namespace zavilo
