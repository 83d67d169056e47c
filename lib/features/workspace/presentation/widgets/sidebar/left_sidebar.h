#pragma once
// The workspace screen's left panel. It keeps no state of its own: the
// controller's `leftPanelMode` chooses one of six sub-panels (chat list,
// archived chats, new chat, profile, settings, starred messages), which
// cross-fade in 250 ms when the mode changes; every action changes the
// controller or calls one of the screen's callbacks. The notices of the
// controller refresh the shown sub-panel in place once, at the end of the
// main-loop turn they came in; before the panel's first frame, once as that
// frame starts.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <gtkmm/stack.h>

#include "core/runtime/fin_del_turno.h"
#include "core/runtime/notifier.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"
#include "features/workspace/presentation/widgets/sidebar/contexto_del_panel.h"

namespace zavilo {

class LeftSidebar : public Gtk::Box {
 public:
  LeftSidebar(WorkspaceController& controller, Glib::RefPtr<Gtk::EntryBuffer> chatSearchController,
              Glib::RefPtr<Gtk::EntryBuffer> contactSearchController, CallbacksDelPanel callbacks,
              ThemeController* tema = nullptr);
  ~LeftSidebar() override;

  // The title of a mode's sub-panel; none for "chats" and unknown texts.
  static std::optional<std::string> panelTitle(std::string_view modo) { return panel::panelTitle(modo); }
  // The main menu, anchored under `ancla`; returns at once and handles the
  // choice when the menu closes.
  static void showMainMenu(Gtk::Widget& ancla, WorkspaceController& controller, std::function<void()> onLogout,
                           std::function<void()> onLinkDevice, std::function<void()> onNewGroup,
                           std::function<void(Gtk::Widget&)> onAgentes = nullptr);

  // Reads the controller again now (the screen calls it when it rebuilds,
  // for example after crossing the desktop width); a refresh asked for by
  // notices of this turn is no longer needed.
  void actualizar();
  // Moves the keyboard focus to the chat search ("buscar-chat").
  void enfocarBusqueda();
  // The version shown at the foot of the settings.
  void ponerVersion(std::string version, std::string compilacion);

  SubPanelDelPanel* subPanel() const { return actual_; }
  Gtk::Stack& selector() { return selector_; }

 private:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_unmap() override;
  // What a notice of the controller asks for: one refresh.
  void pedirActualizacion();
  void mostrarModo(bool fundir);
  SubPanelDelPanel& construir(panel::SubPanel cual);
  // Every sub-panel but the one shown leaves the switcher.
  void soltarAnteriores();

  ContextoDelPanel contexto_;
  Gtk::Stack selector_;
  SubPanelDelPanel* actual_ = nullptr;
  panel::SubPanel modo_ = panel::SubPanel::chats;
  bool escritorio_ = true;
  int vistas_ = 0;  // names the stack's children apart
  FinDelTurno alAcabarElTurno_{[this] { actualizar(); }};
  bool dibujado_ = false;    // the panel has been in a frame
  guint antesDelCuadro_ = 0;  // the refresh waiting for the first frame
  ScopedConnection escucha_;
  ScopedConnection escuchaDeLista_;  // new messages reorder the list without a full notice
};

}  // namespace zavilo
