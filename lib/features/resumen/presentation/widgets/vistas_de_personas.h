#pragma once
// Section 2's people views: on phones and tablets `PeopleGrid`, pages of
// nine people under the user's "Mi estado" card; on the desktop
// `DesktopPeoplePanel`, a scrolling grid of cards under the status control
// and the count per status. Both follow the overview controller
// themselves; the grid keeps its page across the controller's changes.

#include <functional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include "core/runtime/notifier.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/workspace/domain/models/availability.h"

namespace zavilo {

class MobileWorkspaceController;

// Opens a chat by its id (handed on to the person screen).
using AbrirChat = std::function<void(const std::string& chatId)>;

// A person of the grid: the ringed avatar, the name and the status.
class PersonTile : public Gtk::Button {
 public:
  PersonTile(const AvailabilityPerson& persona, const AvailabilityOption& opcion, std::function<void()> alTocar);
};

// A person of the desktop panel: a card with the avatar, name, status and a chevron.
class PersonaEscritorio : public Gtk::Button {
 public:
  PersonaEscritorio(const AvailabilityPerson& persona, const AvailabilityOption& opcion, std::function<void()> alTocar);
};

// "Cargando personas…" while loading, else the empty state with "Agregar un contacto".
Gtk::Widget& PeopleEmpty(bool loading, std::function<void()> onNewChat);

class PeopleGrid : public Gtk::Box {
 public:
  PeopleGrid(MobileWorkspaceController& controller, AbrirChat onOpenChat, std::function<void()> onNewChat);

  std::size_t paginaActual() const { return pagina_; }

 private:
  void construir();
  Gtk::Widget& tarjetaMiEstado(const AvailabilityPerson& yo);
  Gtk::Widget& pagina(const std::vector<AvailabilityPerson>& personas);
  void irA(std::size_t pagina);
  void ajustarFilas();

  MobileWorkspaceController& controller_;
  AbrirChat onOpenChat_;
  std::function<void()> onNewChat_;
  std::size_t pagina_ = 0;
  std::size_t paginas_ = 0;
  void mostrarPagina();

  Gtk::Stack* paginador_ = nullptr;
  Gtk::Button* anterior_ = nullptr;
  Gtk::Button* siguiente_ = nullptr;
  Gtk::Label* numero_ = nullptr;
  int altoDeFila_ = 0;
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
};

class DesktopPeoplePanel : public Gtk::Box {
 public:
  DesktopPeoplePanel(MobileWorkspaceController& controller, AbrirChat onOpenChat, std::function<void()> onNewChat);

 private:
  void construir();

  MobileWorkspaceController& controller_;
  AbrirChat onOpenChat_;
  std::function<void()> onNewChat_;
  int columnas_ = 0;
  // Kept across builds, so the reader's place in the list stays.
  Gtk::ScrolledWindow* desplazable_ = nullptr;
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
};

}  // namespace zavilo
