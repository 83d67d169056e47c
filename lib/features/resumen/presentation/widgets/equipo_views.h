#pragma once
// The teams views of section 2: the phone and tablet home `EquipoInicio`
// (the user's status, their teams, the other teams and a way to everyone),
// the team page `EquipoPagina` pushed from a card, and the desktop view
// `EquipoEscritorio`, a list of teams beside the chosen team's detail. Each
// follows the overview controller and finds its teams again by id on every
// change; the people views they embed are the caller's.

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/notifier.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/equipo_detalle.h"

namespace zavilo {

// Builds the people view a teams view embeds (managed).
using VistaDePersonas = std::function<Gtk::Widget&()>;

// A team's card; `elegida` draws it selected (desktop).
class TarjetaEquipo : public Gtk::Button {
 public:
  TarjetaEquipo(const Equipo& equipo, MobileWorkspaceController& controller, std::function<void()> alTocar,
                bool elegida);
};

// The notice of an organisation without teams, with the admin panel's
// button for an administrator.
Gtk::Widget& SinEquipos(bool admin);

class EquipoInicio : public Gtk::Box {
 public:
  EquipoInicio(MobileWorkspaceController& controller, AccionesDeEquipos acciones, VistaDePersonas personas);
  ~EquipoInicio() override;

 private:
  void construir();
  void abrirPagina(const std::string& equipoId);

  MobileWorkspaceController& controller_;
  AccionesDeEquipos acciones_;
  VistaDePersonas vistaDePersonas_;
  // The people view shown while there are no teams: kept, so it keeps its page.
  Gtk::Widget* personas_ = nullptr;
  Gtk::ScrolledWindow* lista_ = nullptr;
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
};

class EquipoPagina : public Gtk::Box {
 public:
  EquipoPagina(std::string equipoId, MobileWorkspaceController& controller, AccionesDeEquipos acciones);

 private:
  void construir();

  std::string equipoId_;
  MobileWorkspaceController& controller_;
  AccionesDeEquipos acciones_;
  std::shared_ptr<EstadoDeEquipos> estado_ = std::make_shared<EstadoDeEquipos>();
  Gtk::Label* titulo_ = nullptr;
  Gtk::ScrolledWindow cuerpo_;
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
};

class EquipoEscritorio : public Gtk::Box {
 public:
  EquipoEscritorio(MobileWorkspaceController& controller, AccionesDeEquipos acciones, VistaDePersonas personas);
  ~EquipoEscritorio() override;

 private:
  void construir();
  void elegir(const std::string& equipoId);
  // Settles on the shown team when none, or one that went, is chosen.
  void asentarEleccion();

  MobileWorkspaceController& controller_;
  AccionesDeEquipos acciones_;
  VistaDePersonas vistaDePersonas_;
  std::shared_ptr<EstadoDeEquipos> estado_ = std::make_shared<EstadoDeEquipos>();
  Gtk::Widget* personas_ = nullptr;
  Gtk::Box* panes_ = nullptr;
  Gtk::ScrolledWindow* lista_ = nullptr;
  Gtk::ScrolledWindow* detalle_ = nullptr;
  UnaVezLuego luego_{[this] { construir(); }};
  ScopedConnection escucha_;
  UnaVezLuego eleccion_{[this] { asentarEleccion(); }};
};

}  // namespace zavilo
