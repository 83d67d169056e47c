/*
 * Opens the prompt that pedirTextoDeMarca shows and checks what its task answers for each way out
 * tried here: the accept button, the cancel button and Enter. The fixture shows a Navegador in a
 * test window with a label as its root; the prompt is requested through that label, and its
 * widgets are then looked up by name under the navigator. The three prompts run one after another
 * in one test, each awaited until done, so the name lookups find the current one.
 */
#include "features/workspace/presentation/widgets/dialogs/dialogo_de_texto.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegador.h"
#include "support/task_outcome.h"
#include "widget_support/arnes.h"

namespace zavilo {
namespace {

namespace t = zavilo::testing;

class DialogoDeTexto : public t::ConGtk, public ::testing::Test {
 public:
  DialogoDeTexto() {
    navegador_.ponerRaiz(*raiz_);
    ventana_.mostrar(navegador_);
  }
  Gtk::Entry& campo() {
    auto* c = t::buscarComo<Gtk::Entry>(navegador_, "marca-texto-campo");
    EXPECT_TRUE(c && t::esperarVisible(*c));
    return *c;
  }
  // Matches the exact text of any label under the dialog, so the title needs no name of its own.
  bool conTitulo(const std::string& titulo) {
    for (auto* w : t::todos(*t::buscar(navegador_, "marca-texto-dialogo")))
      if (auto* l = dynamic_cast<Gtk::Label*>(w); l && l->get_text() == titulo) return true;
    return false;
  }

  t::VentanaDePrueba ventana_{800, 600};
  Navegador& navegador_ = *Gtk::make_managed<Navegador>();
  Gtk::Label* raiz_ = Gtk::make_managed<Gtk::Label>("editor");
};

TEST_F(DialogoDeTexto, AnswersTheUntrimmedTextOrNothing) {
  auto nuevo = t::watch(pedirTextoDeMarca(*raiz_, ""));
  EXPECT_TRUE(conTitulo("Agregar texto"));
  EXPECT_EQ(campo().get_placeholder_text(), "Escribí acá");
  EXPECT_EQ(campo().get_max_length(), 200);
  campo().set_text(" Hola ");
  t::clic(*t::buscar(navegador_, "marca-texto-listo"));
  ASSERT_TRUE(t::esperarHasta([&] { return nuevo->done; }));
  EXPECT_EQ(nuevo->value, std::optional<std::optional<std::string>>(" Hola "));

  auto editado = t::watch(pedirTextoDeMarca(*raiz_, "Hola"));
  EXPECT_TRUE(conTitulo("Editar texto"));
  EXPECT_EQ(campo().get_text(), "Hola");
  t::clic(*t::buscar(navegador_, "marca-texto-cancelar"));
  ASSERT_TRUE(t::esperarHasta([&] { return editado->done; }));
  // Cancelling still finishes the task: the outer optional is filled and the inner one is empty.
  EXPECT_EQ(editado->value, std::optional<std::optional<std::string>>(std::optional<std::string>()));

  auto conEnter = t::watch(pedirTextoDeMarca(*raiz_, "Chau"));
  campo().activate();
  ASSERT_TRUE(t::esperarHasta([&] { return conEnter->done; }));
  EXPECT_EQ(conEnter->value, std::optional<std::optional<std::string>>("Chau"));
}

}  // namespace
}  // namespace zavilo
