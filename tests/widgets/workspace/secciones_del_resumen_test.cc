// The overview's sections in the workspace screen over the fake server: the
// desktop's "Mi tablero" and "Equipo" beside the rail, and the phone's
// bottom bar at 560 pixels leading to the personal board's list.

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "widgets/shell/raiz_fixture.h"

namespace zavilo::testing {
namespace {

// Drives the whole signed-in application by widget name: press a section, wait for its widgets,
// then compare its texts with values computed from the controllers' own data. A test calls entrar
// first, since it sets vista_, which the task helper and the test bodies read. What arrives later
// is polled with esperarHasta.
class SeccionesDelResumen : public RaizFixture {
 protected:
  WorkspaceView& entrar(int ancho) {
    // The checks here are EXPECT because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(iniciarSesion());
    abrir();
    ventana_.redimensionar(ancho, 760);
    EXPECT_TRUE(aparece("vista-workspace"));
    vista_ = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
    EXPECT_TRUE(esperarHasta([this] { return !vista_->controller().chatsVisibles().empty(); }));
    return *vista_;
  }
  std::string texto(std::string_view nombre) {
    auto* etiqueta = buscarComo<Gtk::Label>(raiz(), nombre);
    // A label that isn't there yet reads as empty, so a polled comparison just fails and is tried
    // again.
    return etiqueta ? std::string(etiqueta->get_text()) : "";
  }
  // A row of one of the user's tasks, once the overview loaded them.
  bool muestraUnaTarea() {
    return esperarHasta([&] {
      // The tasks are read anew on each poll, so a list that is empty at first can still fill in
      // before the wait ends.
      for (const MobileTask& tarea : vista_->resumen().tasks())
        if (buscar(raiz(), "task-" + tarea.id)) return true;
      return false;
    });
  }

  WorkspaceView* vista_ = nullptr;
};

TEST_F(SeccionesDelResumen, TheDesktopShowsBothSectionsWithTheirHeaders) {
  entrar(1280);
  pulsar("riel-mi-tablero");
  ASSERT_TRUE(aparece("resumen-escritorio-mi-tablero"));
  EXPECT_EQ(texto("resumen-titulo"), "Mi tablero");
  EXPECT_TRUE(aparece("mi-tablero-nueva-tarea"));
  EXPECT_TRUE(aparece("resumen-actualizar"));
  ASSERT_TRUE(muestraUnaTarea());
  const auto& tareas = vista_->resumen().tasks();
  // Counted only after a task row has appeared, so the list is loaded. With three tasks and one
  // completed this gives 2, and the label must read "2 tuyas abiertas"; exactly one open task
  // takes the singular.
  const long abiertas = std::count_if(tareas.begin(), tareas.end(),
                                      [](const MobileTask& t) { return t.workflowState != TaskWorkflow::completed; });
  EXPECT_TRUE(esperarHasta([&] {
    return texto("resumen-abiertas") == (abiertas == 1 ? std::string("1 tuya abierta")
                                                      : std::to_string(abiertas) + " tuyas abiertas");
  })) << texto("resumen-abiertas");
  EXPECT_TRUE(aparece("task-section-surface"));

  pulsar("riel-equipo");
  ASSERT_TRUE(aparece("resumen-escritorio-estado"));
  EXPECT_TRUE(esperarHasta([&] { return texto("resumen-titulo") == "Equipo"; })) << texto("resumen-titulo");
  // Checked once, without waiting, because the title has already changed to the other section.
  EXPECT_EQ(buscar(raiz(), "mi-tablero-nueva-tarea"), nullptr);
}

TEST_F(SeccionesDelResumen, ThePhonesBottomBarLeadsToTheBoardsList) {
  entrar(560);
  ASSERT_TRUE(aparece("navegacion-inicio"));
  const int sinLeer = vista_->controller().chatsSinLeerParaAvisar();
  auto* chats = buscarComo<Gtk::Button>(raiz(), "inicio-chats");
  ASSERT_NE(chats, nullptr);
  // With no unread chats the tooltip is plain "Chats"; with 4 it is "Chats, 4 sin leer".
  EXPECT_EQ(std::string(chats->get_tooltip_text()),
            sinLeer < 1 ? std::string("Chats") : "Chats, " + std::to_string(sinLeer) + " sin leer");
  pulsar("inicio-mi-tablero");
  ASSERT_TRUE(aparece("inicio-mi-tablero-cuerpo"));
  EXPECT_TRUE(aparece("mi-tablero-titulo-tus-tareas"));
  ASSERT_TRUE(muestraUnaTarea());
  // The organisation has teams: the third section is "Equipo".
  auto* equipo = buscar(raiz(), "inicio-equipo");
  ASSERT_NE(equipo, nullptr);
  auto rotulo = [&] {
    // Takes the first label found inside the button, or an empty string if it has none.
    for (Gtk::Widget* w : todos(*equipo))
      if (auto* l = dynamic_cast<Gtk::Label*>(w)) return std::string(l->get_text());
    return std::string();
  };
  EXPECT_TRUE(esperarHasta([&] { return rotulo() == "Equipo"; })) << rotulo();
  // The bar must still be there after leading to a section.
  EXPECT_TRUE(aparece("navegacion-inicio"));
}

}  // namespace
}  // namespace zavilo::testing
