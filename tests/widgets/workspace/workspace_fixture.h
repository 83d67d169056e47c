#pragma once
// The workspace screen on the application's root over the fake server on
// loopback, entered at a width with its chats in: the fixture of the
// screen's widget tests.

#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/toaster.h"
#include "fake_server/realtime_events.h"
#include "features/tableros/domain/tableros_recientes.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/feed/feed_navigator.h"
#include "features/workspace/presentation/pantalla/navegacion_del_workspace.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"
#include "features/workspace/presentation/views/workspace_view.h"
#include "features/workspace/presentation/widgets/pie_dibujado.h"
#include "unit/controller/controller_access.h"
#include "widgets/shell/raiz_fixture.h"
#include <gdkmm/pixbuf.h>
#include <glibmm/convert.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <algorithm>
#include <fstream>
#include <gtkmm/window.h>

namespace zavilo::testing {

class Workspace : public RaizFixture {
 protected:
  // Opens the root with a session, at `ancho` px, once the chats are in.
  WorkspaceView& entrar(int ancho = 1280) {
    EXPECT_TRUE(iniciarSesion());
    abrir();
    ventana_.redimensionar(ancho, 760);
    EXPECT_TRUE(aparece("vista-workspace"));
    vista_ = buscarComo<WorkspaceView>(raiz(), "vista-workspace");
    EXPECT_TRUE(esperarHasta([this] { return !vista_->controller().chatsVisibles().empty(); }));
    if (ids().empty()) return *vista_;  // already failed above
    EXPECT_TRUE(aparece("fila-chat-" + ids().front()));
    const auto esperada = ancho > 900   ? pantalla::Disposicion::escritorio
                          : ancho >= 600 ? pantalla::Disposicion::tablet
                                         : pantalla::Disposicion::telefono;
    EXPECT_TRUE(disposicion(esperada));
    return *vista_;
  }
  WorkspaceController& controller() { return vista_->controller(); }
  std::vector<std::string> ids() {
    std::vector<std::string> ids;
    for (const Json* chat : controller().chatsVisibles()) ids.push_back(json::text(*chat, "id"));
    return ids;
  }
  std::string abierto() { return controller().chatCerrado ? "" : controller().activeChatId; }
  bool disposicion(pantalla::Disposicion esperada) {
    return esperarHasta([&] { return vista_->disposicion() == esperada; });
  }
  void teclear(unsigned keyval, unsigned modificadores = 0) { tecla(*vista_, keyval, modificadores); }
  // Whether the widget is on screen (not only built).
  bool seVe(std::string_view nombre) {
    Gtk::Widget* widget = buscar(raiz(), nombre);
    return widget != nullptr && widget->get_mapped();
  }
  void abrirChat(const std::string& id) {
    vista_->onChatSelected(id);
    ASSERT_TRUE(esperarHasta([&] { return abierto() == id; }));
  }
  // Asked for, the composer is made at once, also before any chat shows it.
  Gtk::TextView* campoDelCompositor() { return &vista_->columnaDelChat().partes().compositor.campo(); }

  WorkspaceView* vista_ = nullptr;
};

}  // namespace zavilo::testing
