#pragma once
// The chat list sub-panel: header (desktop), search pill, filter bar,
// divider, the row that leads to the archived chats and the rows or the
// empty state that fits. The list is never built again as a whole: new
// chats move keys, and only rows whose record changed are rebuilt.

#include <string>
#include <vector>

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include "core/widgets/ranura_con_apartados.h"
#include "features/workspace/presentation/widgets/sidebar/contexto_del_panel.h"
#include "features/workspace/presentation/widgets/sidebar/filas_de_chats.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {

class BarraDeFiltrosDelPanel;

class PanelDeChats : public SubPanelDelPanel {
 public:
  explicit PanelDeChats(ContextoDelPanel& contexto);
  void actualizar() override;

  FilasDeChats& filas() { return filas_; }
  void enfocarBusqueda() { busqueda_.campo().grab_focus(); }

 private:
  void ponerEncabezado();
  void actualizarArchivados();
  void actualizarLista();

  // The desktop's header, built the first time the desktop shows and kept
  // aside at narrower widths.
  RanuraConApartados& ranuraDeEncabezado_;
  Gtk::Widget* encabezado_ = nullptr;
  sidebar::PildoraDeBusqueda busqueda_;
  BarraDeFiltrosDelPanel* barra_;
  Gtk::Button filaArchivados_;
  Gtk::Label textoArchivados_;
  Gtk::Label sinLeer_;
  Gtk::Stack area_;
  FilasDeChats filas_;
  Gtk::Box ranuraVacia_;
  std::string claveVacia_;
  std::string tituloVacio_;
  std::optional<bool> escritorio_;
};

// Every chat in the archived sub-panel's order, the rows of the chat list
// with nothing filtered or searched.
class PanelDeArchivados : public SubPanelDelPanel {
 public:
  explicit PanelDeArchivados(ContextoDelPanel& contexto);
  void actualizar() override;

 private:
  Gtk::Stack area_;
  FilasDeChats filas_;
};

}  // namespace zavilo
