#pragma once
// The left panel on a test window inside the application's navigator, over
// a controller loaded from the fake server on loopback with its real socket;
// toasts and the controller's timers on the manual clock.

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include "core/widgets/toaster.h"
#include "features/workspace/presentation/widgets/sidebar/dibujo_de_fila_de_chat.h"
#include "features/workspace/presentation/widgets/sidebar/filas_de_chats.h"
#include "features/workspace/presentation/widgets/sidebar/left_sidebar.h"
#include "features/workspace/presentation/widgets/sidebar/panel_de_chats.h"
#include "unit/realtime_events/espacio_de_prueba.h"
#include "widget_support/arnes.h"

namespace zavilo::testing {

class PanelFixture : public ConGtk, public EspacioDePrueba {
 protected:
  PanelFixture() { Toaster::usarReloj(&clock); }
  ~PanelFixture() override {
    Toaster::ocultar();
    Toaster::usarReloj(nullptr);
  }

  // A loaded controller with its socket connected, and the panel showing it.
  LeftSidebar& abrir(bool escritorio = true) {
    controller = crear(/*socketReal=*/true);
    controller->isDesktopLayout = escritorio;
    cargar(*controller);
    EXPECT_TRUE(pumpUntil([&] { return controller->isConnected; }));
    callbacks.onChatSelected = [this](const std::string& id) { abiertos.push_back(id); };
    callbacks.onOpenGroupBoard = [this](const std::string& id) { tableros.push_back(id); };
    callbacks.onLogout = [this] { ++salidas; };
    panel = Gtk::make_managed<LeftSidebar>(*controller, busqueda, contactos, callbacks, tema);
    navegador = Gtk::make_managed<Navegador>();
    navegador->ponerRaiz(*panel);
    ventana.mostrar(*navegador);
    asentar();
    return *panel;
  }

  // Lets the list build and lay out what the scroll shows.
  void asentar() {
    dejarDibujar();
    if (auto* chats = panelDeChats()) chats->filas().lista().actualizar();
    dejarDibujar();
  }

  PanelDeChats* panelDeChats() { return dynamic_cast<PanelDeChats*>(panel->subPanel()); }
  FilasDeChats& filas() { return panelDeChats()->filas(); }
  std::vector<std::string> orden() { return filas().lista().disposicion().claves(); }
  FilaDeChat* fila(const std::string& id) { return filas().filaDe(id); }
  // What a chat's row draws now, while it is alive.
  const VistaDeFila* vista(const std::string& id) {
    auto* dibujo = fila(id) ? buscarComo<DibujoDeFilaDeChat>(*fila(id), "fila-dibujo") : nullptr;
    return dibujo ? &dibujo->vista() : nullptr;
  }

  // The widget of that name on screen (a sub-panel fading out is not).
  Gtk::Widget* en(std::string_view nombre) {
    for (Gtk::Widget* w : todos(*navegador)) {
      if (w->get_name().raw() == nombre && w->get_mapped()) return w;
    }
    return nullptr;
  }
  bool aparece(std::string_view nombre) {
    return esperarHasta([&] { return en(nombre) != nullptr; }, std::chrono::seconds(5));
  }
  void pulsar(std::string_view nombre, int boton = 1) {
    ASSERT_TRUE(pulsarCuandoEste([&] { return en(nombre); }, nullptr, boton)) << nombre;
  }
  std::string texto(std::string_view nombre) {
    auto* label = buscarComo<Gtk::Label>(*navegador, nombre);
    return label ? label->get_text().raw() : "";
  }
  // Right click on a chat's row: its menu at the pointer.
  void menuDe(const std::string& id) {
    ASSERT_TRUE(pulsarCuandoEste(
        [&]() -> Gtk::Widget* { return fila(id) ? buscar(*fila(id), "fila-chat-" + id) : nullptr; }, nullptr, 3))
        << id;
  }
  bool toastDice(const std::string& titulo, const std::string& descripcion = {}) {
    return esperarHasta([&] {
      return texto("toast-titulo") == titulo && (descripcion.empty() || texto("toast-descripcion") == descripcion);
    });
  }

  Glib::RefPtr<Gtk::EntryBuffer> busqueda = Gtk::EntryBuffer::create();
  Glib::RefPtr<Gtk::EntryBuffer> contactos = Gtk::EntryBuffer::create();
  CallbacksDelPanel callbacks;
  std::vector<std::string> abiertos, tableros;
  int salidas = 0;
  LeftSidebar* panel = nullptr;
  Navegador* navegador = nullptr;
  ThemeController* tema = nullptr;  // the settings' theme tile follows it when set
  VentanaDePrueba ventana{1100, 800};
};

}  // namespace zavilo::testing
